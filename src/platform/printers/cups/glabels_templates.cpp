/*
 * Turns the XML template files of gLabels into LabelStock values with every length in points. The
 * paper sizes are read first, because a template may name its paper by id; then each template file
 * is parsed into TemplateEntry values. Trouble travels upwards as text and ends as a line in the
 * caller's warnings, so a bad file or template costs only itself. Templates that copy another are
 * filled in after all folders are read, since the one they name may come later. The outcome of the
 * first full read is kept for the life of the process.
 */
#include "platform/printers/cups/glabels_templates.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace vt {

namespace {

namespace fs = std::filesystem;

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using XmlParser = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

// libxml2 takes its strings as unsigned char; the bytes stay the same and nothing is copied.
const xmlChar* xml(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The node type is checked before the name, because text and comment nodes sit among the elements
// in the tree.
bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, xml(name));
}

std::string nameOf(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

// Direct children only, in document order. The default empty prefix matches every element, and the
// nodes stay the property of their document, so it must outlive the result.
std::vector<xmlNode*> childElements(xmlNode* parent, std::string_view prefix = {}) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && nameOf(child).starts_with(prefix))
      children.push_back(child);
  return children;
}

// An attribute that is absent gives nothing, while one that is there but empty gives an empty
// string. The length reader depends on the difference: absent takes a fallback or is a problem,
// empty is 0.
std::optional<std::string> attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, xml(name));
  if (!value) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  // xmlGetProp hands over a copy that the caller must free, so the text is taken into a
  // std::string first.
  xmlFree(value);
  return text;
}

// The result is a view into the text passed in and lives no longer than that. " 2 in\n" has its
// first other character at 1 and its last at 4, which gives the 4 characters "2 in"; text of
// blanks alone gives an empty view.
std::string_view withoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// gLabels writes a length as a number and a unit, pt, in, mm, cm or pc, perhaps with a blank
// between; a bare number is in points. An empty one, which some of its own files have
// (x0=""), it reads as 0.
std::optional<double> glabelsLength(std::string_view text) {
  text = withoutBlanks(text);
  if (text.empty()) return 0.0;
  double value = 0;
  // from_chars stops at the first character that is not part of the number and ignores the locale,
  // so a decimal point is read the same everywhere. For "1.5 pc" it leaves " pc", which is trimmed
  // and looked up to give 1.5 * 12 = 18 points.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which would otherwise pass as lengths.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  const std::string_view unit =
      withoutBlanks(text.substr(static_cast<std::size_t>(end - text.data())));
  const std::pair<std::string_view, double> units[] = {{"", 1.0},
                                                       {"pt", 1.0},
                                                       {"in", PointsPerInch},
                                                       {"mm", PointsPerMillimetre},
                                                       {"cm", 10 * PointsPerMillimetre},
                                                       {"pc", 12.0}};
  for (const auto& [name, points] : units)
    if (unit == name) return value * points;
  // A unit that is not in the table makes the whole length unreadable; it is not taken as points.
  return std::nullopt;
}

// The attributes of one element, read as numbers; the first that cannot be read is kept as
// the problem, and reading goes on with 0 so that one check at the end serves.
class Attributes {
 public:
  // The node is borrowed, so the document must stay alive as long as this object.
  explicit Attributes(xmlNode* node) : node_(node) {}

  double length(const char* name, std::optional<double> fallback = std::nullopt) {
    const std::optional<std::string> text = attribute(node_, name);
    // The fallback stands in for an absent attribute only. One that is there but cannot be read is
    // a problem even when a fallback was given.
    if (!text) return fallback ? *fallback : missing(name);
    const std::optional<double> value = glabelsLength(*text);
    if (!value) return unreadable(name, *text, "a length");
    return *value;
  }

  int count(const char* name) {
    const std::optional<std::string> text = attribute(node_, name);
    if (!text) return static_cast<int>(missing(name));
    int value = 0;
    const std::string_view digits = withoutBlanks(*text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be digits: "2.5" stops at the point and is refused, as are an empty
    // text, a number too large for an int, and 0, since a grid needs at least one column and row.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1)
      return static_cast<int>(unreadable(name, *text, "a whole number from 1"));
    return value;
  }

  // Empty as long as everything asked for so far could be read. Check it after the last read and
  // before using the figures, since a 0 may stand for a failed one.
  const std::string& problem() const { return problem_; }

 private:
  double missing(const char* name) {
    // Later problems are dropped, so a warning names the first cause in the order the attributes
    // were asked for.
    if (problem_.empty()) problem_ = "<" + nameOf(node_) + "> has no " + name;
    return 0;
  }
  double unreadable(const char* name, const std::string& text, const char* wanted) {
    if (problem_.empty())
      problem_ = "<" + nameOf(node_) + "> " + name + "=\"" + text + "\" is not " + wanted;
    return 0;
  }

  xmlNode* node_;
  std::string problem_;
};

// One <Template>: a stock, one that copies another ("equiv"), or nothing when it is of a shape
// no stock has; problem says why its figures could not be read.
struct TemplateEntry {
  // Its figures count only when usable is true; a template that copies another fills in just the
  // name and description here.
  LabelStock stock;
  std::string equivalentOf;  // the name of the template it copies
  bool usable = false;
  std::string problem;
};

// Must run before the layout and the margin are read, as both work from the label's width and
// height. A round label is stored as a square whose corner radius is half its side: a radius of 50
// gives 100 by 100 with corners of 50.
void readLabelSize(Attributes& label, bool round, LabelStock& stock) {
  if (round) {
    stock.cornerRadius = label.length("radius");
    stock.labelWidth = stock.labelHeight = 2 * stock.cornerRadius;
  } else {
    stock.labelWidth = label.length("width");
    stock.labelHeight = label.length("height");
    stock.cornerRadius = label.length("round", 0.0);
  }
}

void readMargin(xmlNode* shape, bool round, LabelStock& stock, std::string& problem) {
  const std::vector<xmlNode*> margins = childElements(shape, "Markup-margin");
  const double shorter = std::min(stock.labelWidth, stock.labelHeight);
  // Without a margin of its own, a small label keeps room for text inside the usual one.
  stock.margin = std::min(DefaultLabelMargin, shorter / 4);
  if (!margins.empty()) {
    Attributes margin(margins.front());
    // Only the first margin element counts. If its size cannot be read the margin becomes 0, but
    // the problem set on the next line keeps the template from being used.
    stock.margin = margin.length("size");
    problem = margin.problem();
  }
  // Text goes in the square inside a round label.
  if (round) stock.margin += stock.cornerRadius * (1 - std::sqrt(0.5));
}

void readLayout(Attributes& layout, LabelStock& stock) {
  stock.columns = layout.count("nx");
  stock.rows = layout.count("ny");
  stock.originX = layout.length("x0", 0.0);
  stock.originY = layout.length("y0", 0.0);
  stock.pitchX = layout.length("dx", 0.0);
  stock.pitchY = layout.length("dy", 0.0);
  // A single column or row may leave its pitch out.
  if (stock.columns == 1 && stock.pitchX == 0) stock.pitchX = stock.labelWidth;
  // With more than one row or column a missing pitch stays 0, because the fallback covers only a
  // grid with nothing to step to.
  if (stock.rows == 1 && stock.pitchY == 0) stock.pitchY = stock.labelHeight;
}

// The label's shape and size from <Label-rectangle> or <Label-round>, its margin and grid
// from their <Markup-margin> and <Layout>; false for any other shape or several grids.
bool readShape(xmlNode* shape, LabelStock& stock, std::string& problem) {
  const bool round = isElement(shape, "Label-round");
  if (!round && !isElement(shape, "Label-rectangle")) return false;
  const std::vector<xmlNode*> layouts = childElements(shape, "Layout");
  if (layouts.size() != 1) return false;
  Attributes label(shape), layout(layouts.front());
  // The size comes first, because the layout may take its pitch from it and the margin its
  // default.
  readLabelSize(label, round, stock);
  readLayout(layout, stock);
  std::string marginProblem;
  readMargin(shape, round, stock, marginProblem);
  // One problem is reported per template, the label's own before the layout's and the margin's.
  problem = !label.problem().empty()    ? label.problem()
            : !layout.problem().empty() ? layout.problem()
                                        : marginProblem;
  return true;
}

// Within a tenth of a point, so that the same size written in two units still matches: 30 mm is
// about 85.04 points and agrees with a plain 85.
bool nearly(double a, double b) {
  return std::abs(a - b) < 0.1;
}

// A label the size of a page of no paper size, alone on it: the page of a label printer. A
// full-sheet label on Letter or A4 stays a sheet.
void markRoll(LabelStock& stock) {
  // The page, the grid and the label size must all be filled in by now.
  stock.roll = stock.columns == 1 && stock.rows == 1 && nearly(stock.originX, 0) &&
               nearly(stock.originY, 0) && nearly(stock.page.width, stock.labelWidth) &&
               nearly(stock.page.height, stock.labelHeight);
  // The page takes the label's exact size, which removes the small difference that the comparison
  // allowed.
  if (stock.roll) stock.page = {stock.labelWidth, stock.labelHeight};
}

// Returns the problem, or an empty string when the page is known. Call it after the shape has been
// read, since a page with its own width and height is compared with the label.
std::string readPage(xmlNode* node, const PaperSizes& papers, LabelStock& stock) {
  const std::string size = attribute(node, "size").value_or("Other");
  if (const auto known = papers.find(size); known != papers.end()) {
    // A page found by name returns here and is never tested for being a roll.
    stock.page = known->second;
    return {};
  }
  if (size != "Other" && size != "other") return "its paper size \"" + size + "\" is unknown";
  Attributes attributes(node);
  stock.page = {attributes.length("width"), attributes.length("height")};
  markRoll(stock);
  return attributes.problem();
}

// Ends in one of four ways: usable with all figures, a copy with equivalentOf set, a problem to
// warn about, or none of these for a shape that is passed over silently.
TemplateEntry readTemplate(xmlNode* node, const PaperSizes& papers) {
  TemplateEntry entry;
  const std::string brand = attribute(node, "brand").value_or("");
  const std::string part = attribute(node, "part").value_or("");
  if (brand.empty() || part.empty()) {
    entry.problem = "a <Template> has no brand or part";
    return entry;
  }
  entry.stock.name = canonicalStockName(brand + "-" + part);
  entry.stock.description =
      attribute(node, "description")
          .value_or(attribute(node, "_description").value_or("gLabels template"));
  if (const std::optional<std::string> equivalent = attribute(node, "equiv")) {
    // The copied template is looked for under the same brand, and its name goes through the same
    // canonical form as stock names, so that the lookup by name can match.
    entry.equivalentOf = canonicalStockName(brand + "-" + *equivalent);
    return entry;
  }
  const std::vector<xmlNode*> shapes = childElements(node, "Label-");
  if (shapes.size() != 1 || !readShape(shapes.front(), entry.stock, entry.problem)) return entry;
  // The page is read only if the shape had no problem, so the first one found is not overwritten.
  if (entry.problem.empty()) entry.problem = readPage(node, papers, entry.stock);
  if (!entry.problem.empty()) {
    entry.problem = "template " + entry.stock.name + ": " + entry.problem;
    return entry;
  }
  entry.usable = true;
  return entry;
}

// The checks are made on the open descriptor rather than on the path, so they hold for the very
// file that is read. The descriptor stays the caller's to close.
std::optional<std::string> regularFileBytes(int fd, std::string& reason) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  // The XML parser takes at most INT_MAX bytes; no template file comes near.
  if (!S_ISREG(info.st_mode) || info.st_size > INT_MAX) {
    reason = S_ISREG(info.st_mode) ? "too large" : "not a regular file";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // Only the end of the file finishes the loop with success; a short read just goes round again,
    // and one interrupted by a signal is retried.
    if (got == 0) return bytes;
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
  }
}

// The bytes of a regular file, or nothing with the system's reason.
std::optional<std::string> fileBytes(const std::string& path, std::string& reason) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the check for a
  // regular file could turn it away.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> bytes = regularFileBytes(fd, reason);
  close(fd);
  return bytes;
}

// Call it while the parser still exists, since the error belongs to it. libxml2 ends its messages
// with a newline, which is trimmed to keep the warning on one line.
std::string xmlProblem(xmlParserCtxt* parser) {
  const xmlError* error = xmlCtxtGetLastError(parser);
  std::string reason(error && error->message ? withoutBlanks(error->message) : "unknown error");
  if (error && error->line > 0) reason += " (line " + std::to_string(error->line) + ")";
  return reason;
}

// The document of an XML file whose root is the element wanted, or nullptr with a warning.
XmlDocument readXml(const std::string& path, const char* root, std::vector<std::string>& warnings) {
  XmlDocument none(nullptr, xmlFreeDoc);
  std::string reason;
  const std::optional<std::string> bytes = fileBytes(path, reason);
  if (!bytes) {
    warnings.push_back(path + ": skipped, cannot be read: " + reason);
    return none;
  }
  xmlInitParser();
  XmlParser parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!parser) {
    warnings.push_back(path + ": skipped, cannot be read: out of memory");
    return none;
  }
  // The options keep libxml2 from fetching anything over the network and from printing its own
  // messages, so trouble shows only in the warnings.
  XmlDocument document(
      xmlCtxtReadMemory(parser.get(), bytes->data(), static_cast<int>(bytes->size()), path.c_str(),
                        nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!document) {
    warnings.push_back(path + ": skipped, not well-formed XML: " + xmlProblem(parser.get()));
    return none;
  }
  const xmlNode* top = xmlDocGetRootElement(document.get());
  if (!top || !isElement(top, root)) {
    warnings.push_back(path + ": skipped, its root element is not <" + root + ">");
    return none;
  }
  return document;
}

// The document lives until the end of this function and the entries hold copies, so nothing
// returned points into the XML tree.
std::vector<TemplateEntry> readTemplateFile(const std::string& path, const PaperSizes& papers,
                                            std::vector<std::string>& warnings) {
  std::vector<TemplateEntry> entries;
  const XmlDocument document = readXml(path, "Glabels-templates", warnings);
  if (!document) return entries;
  for (xmlNode* node : childElements(xmlDocGetRootElement(document.get()), "Template")) {
    // childElements matches by prefix, so an element whose name merely begins with Template gets
    // this far.
    if (!isElement(node, "Template")) continue;
    TemplateEntry entry = readTemplate(node, papers);
    if (!entry.problem.empty()) warnings.push_back(path + ": " + entry.problem + ", skipped");
    // Entries with a problem are kept as well; they are not usable and name no original, so
    // resolved passes over them.
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool isTemplateFile(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.ends_with(".template") || name.ends_with("-templates.xml");
}

// The template files of a folder by name; a folder that is not there has none.
std::vector<std::string> templateFiles(const std::string& folder,
                                       std::vector<std::string>& warnings) {
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
      warnings.push_back(folder + ": cannot be read: " + error.message());
    return files;
  }
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    // An entry whose type cannot be found out counts as no regular file and is left out.
    if (isTemplateFile(entry.path()) && entry.is_regular_file(ignored))
      files.push_back(entry.path().string());
  }
  // A directory lists its files in no fixed order. Sorting makes the order of the stocks, and
  // which of two templates of one name is copied, the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// The sizes known without a paper-sizes.xml.
PaperSizes commonPaperSizes() {
  return {{"A4", A4Paper}, {"US-Letter", LetterPaper}};
}

// The first folder that has the file decides alone; sizes from several folders are not merged.
PaperSizes papersOf(const std::vector<std::string>& folders, std::vector<std::string>& warnings) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/paper-sizes.xml";
    std::error_code error;
    if (fs::is_regular_file(path, error)) return readGlabelsPaperSizes(path, warnings);
  }
  return commonPaperSizes();
}

// The equivalents take the geometry of the template they name, under their own name.
std::vector<LabelStock> resolved(const std::vector<TemplateEntry>& entries) {
  // Holds pointers into entries, which must not change while the map is in use. Of several usable
  // templates with one name, the first is the one copied.
  std::map<std::string, const LabelStock*> byName;
  for (const TemplateEntry& entry : entries)
    if (entry.usable) byName.try_emplace(entry.stock.name, &entry.stock);
  std::vector<LabelStock> stocks;
  for (const TemplateEntry& entry : entries) {
    if (entry.usable) stocks.push_back(entry.stock);
    if (entry.equivalentOf.empty()) continue;
    const auto original = byName.find(entry.equivalentOf);
    // The name is unknown, or belongs to a template that is itself a copy or could not be used.
    // Copies are followed one step only, so a circle of them cannot loop.
    if (original == byName.end()) continue;
    LabelStock copy = *original->second;
    copy.name = entry.stock.name;
    stocks.push_back(std::move(copy));
  }
  return stocks;
}

}  // namespace

PaperSizes readGlabelsPaperSizes(const std::string& path, std::vector<std::string>& warnings) {
  // The file adds to the common sizes and may replace them by id; if it cannot be read, they are
  // still returned along with the warning.
  PaperSizes papers = commonPaperSizes();
  const XmlDocument document = readXml(path, "Glabels-paper-sizes", warnings);
  if (!document) return papers;
  for (xmlNode* node : childElements(xmlDocGetRootElement(document.get()), "Paper-size")) {
    Attributes attributes(node);
    const std::string id = attribute(node, "id").value_or("");
    const PaperSize size{attributes.length("width"), attributes.length("height")};
    if (!id.empty() && attributes.problem().empty()) papers[id] = size;
  }
  return papers;
}

// The order is one of precedence: the user's own folder comes before the system's, and the readers
// favour what they meet first.
std::vector<std::string> glabelsTemplateFolders(const Environment& environment) {
  std::string config = environment.configHome;
  if (config.empty() && !environment.home.empty()) config = environment.home + "/.config";
  std::vector<std::string> folders;
  if (!config.empty()) folders.push_back(config + "/libglabels/templates");
  std::string data = environment.dataDirs;
  if (data.empty()) data = "/usr/local/share:/usr/share";
  // Empty parts of the list are skipped. "/a::/b" gives "/a" from 0 to 2, nothing at 3, and "/b"
  // from 4 to 6; start is then 7, past the size of 6, and the loop ends.
  for (std::size_t start = 0; start <= data.size();) {
    const std::size_t end = std::min(data.find(':', start), data.size());
    if (end > start)
      folders.push_back(data.substr(start, end - start) + "/libglabels-3.0/templates");
    start = end + 1;
  }
  return folders;
}

std::vector<LabelStock> readGlabelsTemplates(const std::vector<std::string>& folders,
                                             std::vector<std::string>& warnings) {
  const PaperSizes papers = papersOf(folders, warnings);
  std::vector<TemplateEntry> entries;
  // Folders are read in the order given, and the files of each by name, so entries keep the
  // precedence of the folders.
  for (const std::string& folder : folders)
    for (const std::string& file : templateFiles(folder, warnings)) {
      std::vector<TemplateEntry> read = readTemplateFile(file, papers, warnings);
      std::move(read.begin(), read.end(), std::back_inserter(entries));
    }
  return resolved(entries);
}

std::vector<LabelStock> installedGlabelsStocks(const std::vector<std::string>& folders,
                                               std::vector<std::string>& warnings) {
  // Must stand before stocks, whose initializer writes into it.
  static std::vector<std::string> firstWarnings;
  // Read once, on the first call; later calls get the same stocks whatever folders they pass. The
  // warnings of that read are added again on each call.
  static const std::vector<LabelStock> stocks = readGlabelsTemplates(folders, firstWarnings);
  warnings.insert(warnings.end(), firstWarnings.begin(), firstWarnings.end());
  return stocks;
}

}  // namespace vt

// SPDX-License-Identifier: MIT
#include "printing/glabels_templates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "printing/label_stocks.h"

namespace vt {

namespace {

std::vector<const XmlElement*> childElements(const XmlElement& parent,
                                             std::string_view prefix = {}) {
  std::vector<const XmlElement*> children;
  for (const XmlElement& child : parent.children)
    if (child.name.starts_with(prefix)) children.push_back(&child);
  return children;
}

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
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
  return std::nullopt;
}

// The attributes of one element, read as numbers; the first that cannot be read is kept as
// the problem, and reading goes on with 0 so that one check at the end serves.
class Attributes {
 public:
  explicit Attributes(const XmlElement& element) : element_(element) {}

  // A length of a stock, which no page is beyond.
  double length(const char* name, std::optional<double> fallback = std::nullopt) {
    const std::optional<std::string> text = element_.attribute(name);
    if (!text) return fallback ? *fallback : missing(name);
    const std::optional<double> value = glabelsLength(*text);
    if (!value) return unreadable(name, *text, "is not a length");
    if (!(std::abs(*value) <= LongestLength))
      return unreadable(name, *text, "is beyond " + std::string(LongestLengthText) + " either way");
    return *value;
  }

  // A length that is at least the shortest, as a label's side or a page's is.
  double side(const char* name, double shortest, const char* shortestText) {
    const double value = length(name);
    if (problem_.empty() && value < shortest)
      return unreadable(name, *element_.attribute(name),
                        "is less than " + std::string(shortestText));
    return value;
  }

  int count(const char* name) {
    const std::optional<std::string> text = element_.attribute(name);
    if (!text) return static_cast<int>(missing(name));
    int value = 0;
    const std::string_view digits = withoutBlanks(*text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1)
      return static_cast<int>(unreadable(name, *text, "is not a whole number from 1"));
    return value;
  }

  const std::string& problem() const { return problem_; }

 private:
  double missing(const char* name) {
    if (problem_.empty()) problem_ = "<" + element_.name + "> has no " + name;
    return 0;
  }
  // The attribute as the file has it, and what is wrong with it.
  double unreadable(const char* name, const std::string& text, const std::string& fault) {
    if (problem_.empty())
      problem_ = "<" + element_.name + "> " + name + "=\"" + text + "\" " + fault;
    return 0;
  }

  const XmlElement& element_;
  std::string problem_;
};

// One <Template>: a stock, one that copies another ("equiv"), or nothing when it is of a shape
// no stock has; problem says why its figures could not be read.
struct TemplateEntry {
  LabelStock stock;
  std::string equivalentOf;  // the name of the template it copies
  bool usable = false;
  std::string problem;
  std::string file;  // where it is
};

void readLabelSize(Attributes& label, bool round, LabelStock& stock) {
  if (round) {
    stock.cornerRadius = label.side("radius", ShortestSide / 2, "0.5 mm");
    stock.labelWidth = stock.labelHeight = 2 * stock.cornerRadius;
  } else {
    stock.labelWidth = label.side("width", ShortestSide, "1 mm");
    stock.labelHeight = label.side("height", ShortestSide, "1 mm");
    stock.cornerRadius = label.length("round", 0.0);
  }
}

void readMargin(const XmlElement& shape, bool round, LabelStock& stock, std::string& problem) {
  const std::vector<const XmlElement*> margins = childElements(shape, "Markup-margin");
  const double shorter = std::min(stock.labelWidth, stock.labelHeight);
  // Without a margin of its own, a small label keeps room for text inside the usual one.
  stock.margin = std::min(DefaultLabelMargin, shorter / 4);
  if (!margins.empty()) {
    Attributes margin(*margins.front());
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
  if (stock.rows == 1 && stock.pitchY == 0) stock.pitchY = stock.labelHeight;
}

// The label's shape and size from <Label-rectangle> or <Label-round>, its margin and grid
// from their <Markup-margin> and <Layout>; false for any other shape or several grids.
bool readShape(const XmlElement& shape, LabelStock& stock, std::string& problem) {
  const bool round = shape.name == "Label-round";
  if (!round && shape.name != "Label-rectangle") return false;
  const std::vector<const XmlElement*> layouts = childElements(shape, "Layout");
  if (layouts.size() != 1) return false;
  Attributes label(shape), layout(*layouts.front());
  readLabelSize(label, round, stock);
  readLayout(layout, stock);
  std::string marginProblem;
  readMargin(shape, round, stock, marginProblem);
  problem = !label.problem().empty()    ? label.problem()
            : !layout.problem().empty() ? layout.problem()
                                        : marginProblem;
  return true;
}

bool nearly(double a, double b) {
  return std::abs(a - b) < 0.1;
}

// A label the size of a page of no paper size, alone on it: the page of a label printer. A
// full-sheet label on Letter or A4 stays a sheet.
void markRoll(LabelStock& stock) {
  stock.roll = stock.columns == 1 && stock.rows == 1 && nearly(stock.originX, 0) &&
               nearly(stock.originY, 0) && nearly(stock.page.width, stock.labelWidth) &&
               nearly(stock.page.height, stock.labelHeight);
  if (stock.roll) stock.page = {stock.labelWidth, stock.labelHeight};
}

std::string readPage(const XmlElement& element, const PaperSizes& papers, LabelStock& stock) {
  const std::string size = element.attribute("size").value_or("Other");
  if (const auto known = papers.find(size); known != papers.end()) {
    stock.page = known->second;
    return {};
  }
  if (size != "Other" && size != "other") return "its paper size \"" + size + "\" is unknown";
  Attributes attributes(element);
  stock.page = {attributes.side("width", ShortestSide, "1 mm"),
                attributes.side("height", ShortestSide, "1 mm")};
  markRoll(stock);
  return attributes.problem();
}

TemplateEntry readTemplate(const XmlElement& element, const PaperSizes& papers) {
  TemplateEntry entry;
  const std::string brand = element.attribute("brand").value_or("");
  const std::string part = element.attribute("part").value_or("");
  if (brand.empty() || part.empty()) {
    entry.problem = "a <Template> has no brand or part";
    return entry;
  }
  entry.stock.name = canonicalStockName(brand + "-" + part);
  entry.stock.description =
      element.attribute("description")
          .value_or(element.attribute("_description").value_or("gLabels template"));
  if (const std::optional<std::string> equivalent = element.attribute("equiv")) {
    entry.equivalentOf = canonicalStockName(brand + "-" + *equivalent);
    return entry;
  }
  const std::vector<const XmlElement*> shapes = childElements(element, "Label-");
  if (shapes.size() != 1 || !readShape(*shapes.front(), entry.stock, entry.problem)) return entry;
  if (entry.problem.empty()) entry.problem = readPage(element, papers, entry.stock);
  if (!entry.problem.empty()) {
    entry.problem = "template " + entry.stock.name + ": " + entry.problem;
    return entry;
  }
  entry.usable = true;
  return entry;
}

// The root element of the file when it is the one wanted; otherwise nothing, with a warning.
std::optional<XmlElement> readRoot(const std::string& path, const char* root, XmlFiles& files,
                                   std::vector<std::string>& warnings) {
  XmlFile file = files.read(path);
  if (!file.root) {
    warnings.push_back(path + ": skipped, " + file.problem);
    return std::nullopt;
  }
  if (file.root->name != root) {
    warnings.push_back(path + ": skipped, its root element is not <" + root + ">");
    return std::nullopt;
  }
  return std::move(file.root);
}

std::vector<TemplateEntry> readTemplateFile(const std::string& path, const PaperSizes& papers,
                                            XmlFiles& files, std::vector<std::string>& warnings) {
  std::vector<TemplateEntry> entries;
  const std::optional<XmlElement> root = readRoot(path, "Glabels-templates", files, warnings);
  if (!root) return entries;
  for (const XmlElement* element : childElements(*root, "Template")) {
    if (element->name != "Template") continue;
    TemplateEntry entry = readTemplate(*element, papers);
    entry.file = path;
    if (!entry.problem.empty()) warnings.push_back(path + ": " + entry.problem + ", skipped");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string fileName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

bool isTemplateFile(const std::string& path) {
  const std::string name = fileName(path);
  return name.ends_with(".template") || name.ends_with("-templates.xml");
}

// The regular files of one folder of the database, and why it could not be read.
struct Folder {
  std::vector<std::string> files;
  std::string problem;
};

std::vector<Folder> listFolders(const std::vector<std::string>& folders, XmlFiles& files) {
  std::vector<Folder> listed;
  for (const std::string& folder : folders) {
    Folder one;
    one.files = files.regularFiles(folder, one.problem);
    listed.push_back(std::move(one));
  }
  return listed;
}

// The sizes known without a paper-sizes.xml.
PaperSizes commonPaperSizes() {
  return {{"A4", A4Paper}, {"US-Letter", LetterPaper}};
}

PaperSizes papersOf(const std::vector<Folder>& folders, XmlFiles& files,
                    std::vector<std::string>& warnings) {
  for (const Folder& folder : folders)
    for (const std::string& path : folder.files)
      if (fileName(path) == "paper-sizes.xml") return readGlabelsPaperSizes(path, files, warnings);
  return commonPaperSizes();
}

// A stock whose geometry cannot be is named with its problem, and kept, so that a job
// naming it is told why it cannot have it.
void checkGeometry(const LabelStock& stock, const std::string& file,
                   std::vector<std::string>& warnings) {
  const std::string problem = stockProblem(stock);
  if (!problem.empty())
    warnings.push_back(file + ": template " + stock.name + ": " + problem + ", skipped");
}

// The equivalents take the geometry of the template they name, under their own name.
std::vector<LabelStock> resolved(const std::vector<TemplateEntry>& entries,
                                 std::vector<std::string>& warnings) {
  std::map<std::string, const LabelStock*> byName;
  for (const TemplateEntry& entry : entries)
    if (entry.usable) byName.try_emplace(entry.stock.name, &entry.stock);
  std::vector<LabelStock> stocks;
  for (const TemplateEntry& entry : entries) {
    if (entry.usable) stocks.push_back(entry.stock);
    if (!entry.equivalentOf.empty()) {
      const auto original = byName.find(entry.equivalentOf);
      if (original == byName.end()) continue;
      LabelStock copy = *original->second;
      copy.name = entry.stock.name;
      stocks.push_back(std::move(copy));
    }
    if (entry.usable || !entry.equivalentOf.empty())
      checkGeometry(stocks.back(), entry.file, warnings);
  }
  return stocks;
}

}  // namespace

PaperSizes readGlabelsPaperSizes(const std::string& path, XmlFiles& files,
                                 std::vector<std::string>& warnings) {
  PaperSizes papers = commonPaperSizes();
  const std::optional<XmlElement> root = readRoot(path, "Glabels-paper-sizes", files, warnings);
  if (!root) return papers;
  for (const XmlElement* element : childElements(*root, "Paper-size")) {
    Attributes attributes(*element);
    const std::string id = element->attribute("id").value_or("");
    const PaperSize size{attributes.side("width", ShortestSide, "1 mm"),
                         attributes.side("height", ShortestSide, "1 mm")};
    if (!id.empty() && attributes.problem().empty()) papers[id] = size;
  }
  return papers;
}

std::vector<std::string> glabelsTemplateFolders(const Environment& environment) {
  std::string config = environment.configHome;
  if (config.empty() && !environment.home.empty()) config = environment.home + "/.config";
  std::vector<std::string> folders;
  if (!config.empty()) folders.push_back(config + "/libglabels/templates");
  if (!environment.home.empty()) folders.push_back(environment.home + "/.glabels");
  std::string data = environment.dataDirs;
  if (data.empty()) data = "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= data.size();) {
    const std::size_t end = std::min(data.find(':', start), data.size());
    if (end > start)
      folders.push_back(data.substr(start, end - start) + "/libglabels-3.0/templates");
    start = end + 1;
  }
  return folders;
}

std::vector<LabelStock> readGlabelsTemplates(const std::vector<std::string>& folders,
                                             XmlFiles& files, std::vector<std::string>& warnings) {
  const std::vector<Folder> listed = listFolders(folders, files);
  const PaperSizes papers = papersOf(listed, files, warnings);
  std::vector<TemplateEntry> entries;
  for (std::size_t at = 0; at < folders.size(); ++at) {
    if (!listed[at].problem.empty())
      warnings.push_back(folders[at] + ": cannot be read: " + listed[at].problem);
    for (const std::string& file : listed[at].files) {
      if (!isTemplateFile(file)) continue;
      std::vector<TemplateEntry> read = readTemplateFile(file, papers, files, warnings);
      std::move(read.begin(), read.end(), std::back_inserter(entries));
    }
  }
  return resolved(entries, warnings);
}

}  // namespace vt

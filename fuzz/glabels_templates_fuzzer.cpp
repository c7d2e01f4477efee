// SPDX-License-Identifier: MIT
// Any gLabels template file and paper-sizes.xml (the input split at its first zero byte: the
// paper sizes before it, the templates after), read with the program's own XML parser: the
// same stocks and warnings every time; a stock whose geometry passes the check lists in one
// line and prints at no offset, and one that fails it is named in a warning with its problem;
// every paper size read is one a stock may have.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/xml/xml_reader.h"
#include "printing/glabels_templates.h"
#include "printing/label_stocks.h"
#include "printing/page_layout.h"
#include "printing/stock_listing.h"

namespace {

const std::string Folder = "/templates";
const std::string PaperFile = Folder + "/paper-sizes.xml";
const std::string TemplateFile = Folder + "/fuzz-templates.xml";

// The two files in memory, read with the parser the printing module uses.
class MemoryXmlFiles : public vt::XmlFiles {
 public:
  explicit MemoryXmlFiles(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
  std::vector<std::string> regularFiles(const std::string& folder, std::string&) override {
    std::vector<std::string> paths;
    if (folder == Folder)
      for (const auto& entry : texts_) paths.push_back(entry.first);
    return paths;
  }
  vt::XmlFile read(const std::string& path) override { return vt::parseXml(texts_.at(path), path); }

 private:
  std::map<std::string, std::string> texts_;
};

bool sameStocks(const std::vector<vt::LabelStock>& a, const std::vector<vt::LabelStock>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name ||
        vt::stockListing({}, {a[i]}, "") != vt::stockListing({}, {b[i]}, ""))
      return false;
  return true;
}

bool warned(const std::vector<std::string>& warnings, const std::string& text) {
  for (const std::string& warning : warnings)
    if (warning.find(text) != std::string::npos) return true;
  return false;
}

void checkStock(const vt::LabelStock& stock, const std::vector<std::string>& warnings) {
  const std::string problem = vt::stockProblem(stock);
  if (!problem.empty()) {
    FUZZ_CHECK(warned(warnings, "template " + stock.name + ": " + problem + ", skipped"));
    FUZZ_CHECK(!vt::chooseStock(stock.name, {stock}).ok() ||
               vt::findStock(vt::builtInStocks(), stock.name));
    return;
  }
  FUZZ_CHECK(vt::stockListing({}, {stock}, "").size() == 1);
  FUZZ_CHECK(!vt::offsetProblem(stock, {}, 0, "").has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  std::map<std::string, std::string> texts{{TemplateFile, input}};
  if (split != std::string::npos)
    texts = {{PaperFile, input.substr(0, split)}, {TemplateFile, input.substr(split + 1)}};
  MemoryXmlFiles files(texts);

  std::vector<std::string> warnings;
  const std::vector<vt::LabelStock> stocks = vt::readGlabelsTemplates({Folder}, files, warnings);
  std::vector<std::string> again;
  FUZZ_CHECK(sameStocks(stocks, vt::readGlabelsTemplates({Folder}, files, again)));
  FUZZ_CHECK(warnings == again);
  for (const vt::LabelStock& stock : stocks) checkStock(stock, warnings);

  if (split == std::string::npos) return 0;
  std::vector<std::string> paperWarnings;
  for (const auto& [id, paper] : vt::readGlabelsPaperSizes(PaperFile, files, paperWarnings)) {
    FUZZ_CHECK(!id.empty());
    for (double side : {paper.width, paper.height})
      FUZZ_CHECK(side >= vt::ShortestSide && side <= vt::LongestLength);
  }
  return 0;
}

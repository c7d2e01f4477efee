// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/page_output.h"

namespace vt::test {

// A renderer that keeps what a job draws, page by page; a test sets the step that fails.
class RecordedPages : public PageRenderer {
 public:
  struct Label {
    PlacedLabel placed;
    LabelLines lines;
  };
  struct Page {
    std::vector<Label> labels;
    std::vector<PlacedLabel> outlines;
    bool ended = false;
  };

  int failingStep = 0;  // the 1-based step of a document (any call) that fails, 0 for none
  int stepFailure = 160;

  std::vector<Page> pages;
  PaperSize documentPage;
  PrinterTarget* documentTarget = nullptr;
  TextStyle documentStyle;
  int documents = 0;
  int finishes = 0;
  int steps = 0;

  // The font a name gives; none for the one asked, as if installed.
  std::optional<FontFound> foundFont;
  FontFound findFont(const std::string& font) override {
    return foundFont ? *foundFont : PageRenderer::findFont(font);
  }

  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page,
                                              const TextStyle& style) override {
    ++documents;
    documentTarget = &output;
    documentPage = page;
    documentStyle = style;
    return std::make_unique<Document>(*this);
  }

 private:
  class Document : public PageDocument {
   public:
    explicit Document(RecordedPages& record) : record_(record) {}
    Status beginPage() override {
      return step([this] { record_.pages.emplace_back(); });
    }
    Status drawLabel(const PlacedLabel& label, const LabelLines& lines,
                     MissingCharacters* /*missing*/) override {
      return step([&] { record_.pages.back().labels.push_back({label, lines}); });
    }
    Status drawOutline(const PlacedLabel& label) override {
      return step([&] { record_.pages.back().outlines.push_back(label); });
    }
    Status endPage() override {
      return step([this] { record_.pages.back().ended = true; });
    }
    Status finish() override {
      return step([this] { ++record_.finishes; });
    }

   private:
    template <typename Keep>
    Status step(Keep keep) {
      if (++record_.steps == record_.failingStep) return record_.stepFailure;
      keep();
      return {};
    }
    RecordedPages& record_;
  };
};

}  // namespace vt::test

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A PDF as a person sees it, through poppler's tools: its pages and their size (pdfinfo),
// where its words stand (pdftotext -bbox), and the page as printed (pdftoppm). Lengths are
// in points from the page's top-left corner.
namespace vt::test::pdf {

struct Size {
  double width = 0;
  double height = 0;
};

struct Area {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

struct Info {
  int pages = 0;
  Size pageSize;
};

inline Info info(const std::string& path) {
  const std::string out = commandOutput("pdfinfo " + quoted(path) + " 2>&1");
  Info info;
  std::smatch match;
  if (std::regex_search(out, match, std::regex(R"(Pages:\s+(\d+))")))
    info.pages = std::stoi(match[1]);
  if (std::regex_search(out, match, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")))
    info.pageSize = {std::stod(match[1]), std::stod(match[2])};
  return info;
}

struct Word {
  Area box;
  std::string text;  // UTF-8
};

// The words of one page (from 1), in the order pdftotext reads them.
inline std::vector<Word> words(const std::string& path, int page) {
  const std::string p = std::to_string(page);
  const std::string out =
      commandOutput("pdftotext -bbox -f " + p + " -l " + p + " " + quoted(path) + " - 2>&1");
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<Word> found;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), word); it != std::sregex_iterator();
       ++it) {
    const double x0 = std::stod((*it)[1]), y0 = std::stod((*it)[2]);
    found.push_back({{x0, y0, std::stod((*it)[3]) - x0, std::stod((*it)[4]) - y0}, (*it)[5]});
  }
  return found;
}

inline std::string text(const std::string& path, int page) {
  const std::string p = std::to_string(page);
  return commandOutput("pdftotext -f " + p + " -l " + p + " " + quoted(path) + " - 2>&1");
}

// A page rendered in grey, 0 black to 255 white.
struct Picture {
  int width = 0;
  int height = 0;
  double dpi = 0;
  std::vector<uint8_t> pixels;
  uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // A pixel's centre in points from the page's top-left corner.
  double pointsOf(int pixel) const { return (pixel + 0.5) * 72.0 / dpi; }
  int pixelOf(double points) const { return static_cast<int>(points * dpi / 72.0); }
};

inline Picture render(const std::string& path, int page, int dpi) {
  const std::string p = std::to_string(page);
  const std::string stem = path + ".page" + p;
  commandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + p + " -l " + p +
                " -singlefile " + quoted(path) + " " + quoted(stem));
  std::ifstream in(stem + ".pgm", std::ios::binary);
  std::string magic;
  int maximum = 0;
  Picture picture;
  picture.dpi = dpi;
  in >> magic >> picture.width >> picture.height >> maximum;
  in.get();
  picture.pixels.assign(std::istreambuf_iterator<char>(in), {});
  std::remove((stem + ".pgm").c_str());
  if (magic != "P5" || maximum != 255 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width * picture.height))
    picture = {};
  return picture;
}

}  // namespace vt::test::pdf

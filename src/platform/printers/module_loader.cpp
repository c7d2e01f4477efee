/*
 * Loads the program's two shared libraries on demand and hands out one module object from each for
 * the rest of the process. Both public getters go through load() to moduleEntry(), which finds the
 * file and its entry symbol. A failure comes back as a null pointer with its text in the caller's
 * error string, which success leaves untouched.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "platform/printers/pages_module.h"
#include "platform/printers/printing_module.h"

namespace vt {

namespace {

std::string executableDirectory() {
  std::array<char, PATH_MAX> path{};
  // readlink adds no terminator, so the string is built from the length: /opt/app/bin/tool gives
  // /opt/app/bin.
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  std::string directory(path.data(), static_cast<std::size_t>(length));
  return directory.substr(0, directory.find_last_of('/'));
}

// Beside the executable in the build tree, under the prefix's lib directory when installed.
// `kind` names the module in messages: "printing module".
void* moduleEntry(const std::string& kind, const std::string& file, const char* symbol,
                  std::string& error) {
  const std::string directory = executableDirectory();
  for (const std::string& path :
       {directory + "/" + file, directory + "/../lib/vellotagger/" + file}) {
    // Only a file that is absent sends the search on to the next place. One that exists but fails
    // to load ends it, so its own reason is reported.
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror names the file and what it lacks, e.g. a library the module needs.
      const char* reason = ::dlerror();
      error = "the " + kind + " cannot be loaded: " + (reason ? std::string(reason) : path);
      return nullptr;
    }
    void* entry = ::dlsym(handle, symbol);
    if (!entry) error = path + ": not a " + kind + " of this program";
    return entry;
  }
  error = "the " + kind + " " + file + " is not installed";
  return nullptr;
}

template <typename Module>
Module* load(const std::string& kind, const std::string& file, const char* symbol,
             std::string& error) {
  using Entry = Module* (*)();
  auto entry = reinterpret_cast<Entry>(moduleEntry(kind, file, symbol, error));
  return entry ? entry() : nullptr;
}

}  // namespace

PrintingModule* printingModule(std::string& error) {
  // Both statics are set once, on the first call, and loadError comes first because the load
  // writes to it. A failure is kept too: later calls do not try again but copy the same text.
  static std::string loadError;
  static PrintingModule* const module = load<PrintingModule>(
      "printing module", "libvellotagger-printing.so", "vellotagger_printing_module", loadError);
  if (!module) error = loadError;
  return module;
}

PagesModule* pagesModule(std::string& error) {
  static std::string loadError;
  static PagesModule* const module = load<PagesModule>("pages module", "libvellotagger-pages.so",
                                                       "vellotagger_pages_module", loadError);
  if (!module) error = loadError;
  return module;
}

std::string pagesProblem() {
  std::string error;
  PagesModule* pages = pagesModule(error);
  return pages ? pages->problem() : error;
}

}  // namespace vt

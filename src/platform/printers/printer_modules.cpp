// SPDX-License-Identifier: MIT
#include "platform/printers/printer_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "platform/printers/build_identity.h"

namespace vt {

namespace {

std::string executableDirectory() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  std::string directory(path.data(), static_cast<std::size_t>(length));
  return directory.substr(0, directory.find_last_of('/'));
}

// The folder the modules were installed in: VELLOTAGGER_MODULE_DIR is relative to the program's
// own folder, so that an installed tree works wherever it was put, or absolute.
std::string installedModuleDirectory(const std::string& programDirectory) {
  const std::string folder = VELLOTAGGER_MODULE_DIR;
  return folder.starts_with('/') ? folder : programDirectory + "/" + folder;
}

// Why the module at path, just loaded, must not be used: it is no module of the program's, or
// one of another build, whose objects need not be laid out as this build's are; empty when it
// is of this build.
std::string refusal(void* handle, const std::string& kind, const std::string& path) {
  using Build = const char* (*)();
  const auto build = reinterpret_cast<Build>(::dlsym(handle, "vellotagger_module_build"));
  if (!build) return path + ": not a " + kind + " of this program";
  const std::string identity = build() ? build() : "";
  if (identity == buildIdentity()) return {};
  return "the " + kind + " " + path + " is from another build (" + identity + "; this program is " +
         buildIdentity() + ")";
}

// Beside the executable in the build tree, in the modules' folder when installed.
// `kind` names the module in messages: "printing module". A module once loaded stays: what it
// made may live as long as the program.
void* moduleEntry(const std::string& kind, const std::string& file, const char* symbol,
                  std::string& error) {
  const std::string directory = executableDirectory();
  for (const std::string& path :
       {directory + "/" + file, installedModuleDirectory(directory) + "/" + file}) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror names the file and what it lacks, e.g. a library the module needs.
      const char* reason = ::dlerror();
      error = "the " + kind + " cannot be loaded: " + (reason ? std::string(reason) : path);
      return nullptr;
    }
    error = refusal(handle, kind, path);
    if (!error.empty()) {
      ::dlclose(handle);
      return nullptr;
    }
    void* entry = ::dlsym(handle, symbol);
    if (!entry) error = path + ": not a " + kind + " of this program";
    return entry;
  }
  error = "the " + kind + " " + file + " is not installed";
  return nullptr;
}

template <typename Module, typename Made>
Module* make(Made& made, const ModuleSettings& settings, const std::string& kind,
             const std::string& file, const char* symbol, std::string& error) {
  if (!made.tried) {
    made.tried = true;
    using Entry = Module* (*)(const ModuleSettings&);
    if (auto entry = reinterpret_cast<Entry>(moduleEntry(kind, file, symbol, made.error)))
      made.module.reset(entry(settings));
  }
  if (!made.module) error = made.error;
  return made.module.get();
}

}  // namespace

PrintingModule* PrinterModules::printing(std::string& error) {
  return make<PrintingModule>(printing_, settings_, "printing module", "libvellotagger-printing.so",
                              "vellotagger_printing_module", error);
}

PagesModule* PrinterModules::pages(std::string& error) {
  return make<PagesModule>(pages_, settings_, "pages module", "libvellotagger-pages.so",
                           "vellotagger_pages_module", error);
}

std::string PrinterModules::pagesProblem() {
  std::string error;
  PagesModule* module = pages(error);
  return module ? module->problem() : error;
}

}  // namespace vt

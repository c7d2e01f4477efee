/*
 * Finds the printing module's shared library at run time, loads it and hands out the object its
 * entry function returns. The path of the running executable yields two candidate paths, tried in
 * order. The outcome of the first call, module or error text, is kept in statics and repeated to
 * later callers, so a failed load is not retried.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "platform/printing_module.h"

namespace vt {

namespace {

constexpr char ModuleFile[] = "libvellotagger-printing.so";

// readlink adds no terminator, so its returned length bounds the string. "/usr/bin/app" gives
// "/usr/bin".
std::string executableDirectory() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  std::string directory(path.data(), static_cast<std::size_t>(length));
  return directory.substr(0, directory.find_last_of('/'));
}

// Beside the executable in the build tree, under the prefix's lib directory when installed.
PrintingModule* load(std::string& error) {
  const std::string directory = executableDirectory();
  for (const std::string& path :
       {directory + "/" + ModuleFile, directory + "/../lib/vellotagger/" + ModuleFile}) {
    // Only an absent file moves the search on; one that exists but fails to load ends it with an
    // error.
    if (::access(path.c_str(), F_OK) != 0) continue;
    // RTLD_NOW resolves functions at load time, so a missing one is reported here and not in the
    // middle of printing.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror names the file and what it lacks, e.g. a library the module needs.
      const char* reason = ::dlerror();
      error =
          std::string("the printing module cannot be loaded: ") + (reason ? reason : path.c_str());
      return nullptr;
    }
    using Entry = PrintingModule* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "vellotagger_printing_module"));
    if (!entry) {
      error = path + ": not a printing module of this program";
      return nullptr;
    }
    // The handle is left open because the returned object's code lives in the library.
    return entry();
  }
  error = std::string("the printing module ") + ModuleFile + " is not installed";
  return nullptr;
}

}  // namespace

PrintingModule* printingModule(std::string& error) {
  static std::string loadError;
  static PrintingModule* const module = load(loadError);
  if (!module) error = loadError;
  return module;
}

}  // namespace vt

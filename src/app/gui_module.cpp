/*
 * Loads the window module from under the program's own directory and passes QX's arguments and
 * unlock state to its QxGuiMain entry.
 */
#include "app/gui_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "frame/file_search.h"

namespace qx {

int RunGuiModule(char* program, const std::vector<std::string>& arguments,
                 const Unlock& unlock) {
  const std::string module = ProgramDirectory() + "/" + QX_LIBDIR_REL + "/qxgui.so";
  // RTLD_NOW resolves every symbol while loading, so an unresolved library fails here rather than
  // later.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto* entry = handle ? reinterpret_cast<GuiMain*>(dlsym(handle, "QxGuiMain")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "qx: cannot load the window part: %s\n", dlerror());
    return 1;
  }
  return entry(program, arguments, unlock);
}

}  // namespace qx

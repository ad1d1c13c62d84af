// Mesa's drivers keep a few allocations until the process ends, and SDL unloads them when the
// view closes, so that the leak checker cannot even name them. Under the sanitizers the view's
// tests keep the drivers loaded (see view_fixture.hpp) and these suppressions name them; our own
// code is still checked.
#include <dlfcn.h>

#include "view_fixture.hpp"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libgbm.so\n";
}

namespace TestSupport {

void KeepGlDriversLoaded() {
    static const bool once = [] {
        for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)once;
}

}  // namespace TestSupport

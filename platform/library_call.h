// One entry point of a library loaded at run time (the sound server's, speech's, X11's),
// looked up by name, for the bindings that load such a library only when its service is there.
#pragma once

#include <dlfcn.h>

// Looks up name in the loaded library into fn; false when the library lacks it.
template <typename F>
bool library_call(void* library, const char* name, F* fn) {
    void* p = dlsym(library, name);
    *fn = reinterpret_cast<F>(p);
    return p != nullptr;
}

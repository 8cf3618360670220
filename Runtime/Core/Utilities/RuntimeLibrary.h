#pragma once
// Shared libraries opened at run time rather than linked: a dependency only
// some runs use (movie decoding, URL loading, outline tessellation) then
// costs nothing at process start, and a missing one fails the feature that
// needs it instead of the whole process.
#include <dlfcn.h>
#include <cstring>

// Opens the library of that file name with its symbols kept local (they
// never resolve another library's calls); null when it cannot be loaded.
// The library stays loaded for the life of the process.
inline void* OpenRuntimeLibrary(const char* fileName)
{
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

// Why the last open or resolve failed; empty when it did not.
inline const char* RuntimeLibraryError()
{
    const char* text = dlerror();
    return text != nullptr ? text : "";
}

// Sets call to the library's function of that name; false, with call null,
// when the library has none.
template<class Function>
bool ResolveRuntimeCall(void* library, const char* name, Function& call)
{
    static_assert(sizeof(Function) == sizeof(void*), "a call is one code address");
    void* address = library != nullptr ? dlsym(library, name) : nullptr;
    memcpy(&call, &address, sizeof(call));
    return address != nullptr;
}

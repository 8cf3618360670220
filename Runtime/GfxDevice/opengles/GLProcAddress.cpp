// Finding GL entry points and the current native context.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <mutex>
#include "Platform/Host/HostGLContext.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
void* s_Program = nullptr;
std::once_flag s_ProgramOnce;
// Not owned: nothing here deletes the table, so whoever sets it must clear it before destroying
// the table.
GLFunctionTable* s_CurrentTable = nullptr;
}

void* GetGLProcAddress(const char* name)
{
    // A null path opens the main program itself, so dlsym also searches the libraries loaded with
    // it. The handle is kept for later lookups.
    std::call_once(s_ProgramOnce, [] { s_Program = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY); });
    return s_Program != nullptr ? dlsym(s_Program, name) : nullptr;
}

void* GetGLExtensionProcAddress(const char* name)
{
    void* address = GetGLProcAddress(name);
    // EGL may return a non-null stub for an unknown name, so an address alone doesn't prove
    // support.
    return address != nullptr ? address : reinterpret_cast<void*>(eglGetProcAddress(name));
}

uint64_t GetCurrentContextHandle()
{
    const HostGLContext* context = HostGLContext::GetCurrent();
    return context != nullptr ? reinterpret_cast<uint64_t>(context->GetNativeHandle()) : kNoGLContext;
}

GLFunctionTable* GetCurrentGLFunctionTable()
{
    return s_CurrentTable;
}

void SetCurrentGLFunctionTable(GLFunctionTable* table)
{
    s_CurrentTable = table;
}

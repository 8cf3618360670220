#include "Runtime/Core/Startup/SystemCopyBuffer.h"

// Made by a static initialiser and destroyed at exit; read and written on the
// main thread only.
static core::string s_SystemCopyBuffer;

core::string GetSystemCopyBuffer()
{
    return s_SystemCopyBuffer;
}

void SetSystemCopyBuffer(const core::string& text)
{
    s_SystemCopyBuffer = text;
}

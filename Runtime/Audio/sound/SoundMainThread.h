#pragma once
// The rule of the sound manager, its sounds and channels: main thread only.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/CurrentThread.h"

// False, with "Function <signature> may only be called from main thread!"
// logged, off the main thread.
inline bool SoundOnMainThread(const char* signature)
{
    if (CurrentThreadIsMainThread())
        return true;
    ErrorString(FormatStringTemp("Function %s may only be called from main thread!", signature).c_str());
    return false;
}

#pragma once
// The kit's global functions: system creation, the debug level, the output
// the host chose for its runs, and the process-wide mutex. Memory set-up is
// in AudioKitMemory.h.
#include "Platform/AudioKit/AudioKitTypes.h"

class Mutex;

namespace AudioKit
{
    class System;

    Result System_Create(System** system);

    // This kit writes no debug output: both answer ERR_UNSUPPORTED.
    Result Debug_GetLevel(unsigned int* level);
    Result Debug_SetLevel(unsigned int level);

    // What OUTPUTTYPE_AUTODETECT means for systems created from now on: the
    // host's choice before start-up (SDL audio unless it says otherwise).
    void SetDefaultOutput(OutputType output);
    OutputType GetDefaultOutput();

    // One recursive mutex for the whole process, for caches shared by every
    // system (bank headers, codec setups). Never taken by the mixer thread.
    Mutex& GetGlobalMutex();
}

/*
 * Creates systems in the kit's memory and holds the process-wide default output and mutex, while
 * the debug level calls only refuse.
 */
#include "Platform/AudioKit/AudioKit.h"
#include <atomic>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace AudioKit
{
    namespace
    {
        std::atomic<OutputType> g_DefaultOutput{ OUTPUTTYPE_SDL };
    }

    Result System_Create(System** system)
    {
        if (system == nullptr)
            return ERR_INVALID_PARAM;
        System* created = KitNew<System>(MEMORY_NORMAL, "System");
        if (created == nullptr)
            return ERR_MEMORY;
        // Counted only once the system exists, so a failed creation does not block a later
        // Memory_Initialize.
        NoteSystemCreated();
        *system = created;
        return OK;
    }

    Result Debug_GetLevel(unsigned int*)
    {
        return ERR_UNSUPPORTED;
    }

    Result Debug_SetLevel(unsigned int)
    {
        return ERR_UNSUPPORTED;
    }

    void SetDefaultOutput(OutputType output)
    {
        // Autodetect is stored as SDL, so GetDefaultOutput always answers a concrete output.
        g_DefaultOutput.store(output == OUTPUTTYPE_AUTODETECT ? OUTPUTTYPE_SDL : output);
    }

    OutputType GetDefaultOutput()
    {
        return g_DefaultOutput.load();
    }

    Mutex& GetGlobalMutex()
    {
        // Made on the first call, which C++ keeps to one construction even when threads race.
        static Mutex mutex;
        return mutex;
    }
}

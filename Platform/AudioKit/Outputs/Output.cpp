/*
 * Creates and destroys the outputs by type, and holds the driver helpers they share. The outputs
 * with a single made-up driver answer GetDriverInfo through GetSingleDriverInfo, which, like the
 * SDL output, derives the driver's GUID from its name.
 */
#include "Platform/AudioKit/Outputs/Output.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Outputs/ManualStepOutput.h"
#include "Platform/AudioKit/Outputs/NoSoundOutput.h"
#include "Platform/AudioKit/Outputs/SDLOutput.h"

namespace AudioKit
{
    namespace
    {
        const char* const kOutputSource = "Output";
    }

    // A type without a case here gives null too, so null does not always mean that memory ran out.
    // What it returns goes back through DestroyOutput, which uses the same memory category.
    Output* CreateOutput(OutputType type)
    {
        switch (type)
        {
            case OUTPUTTYPE_NOSOUND: return KitNew<NoSoundOutput>(MEMORY_NORMAL, kOutputSource);
            case OUTPUTTYPE_MANUALSTEP: return KitNew<ManualStepOutput>(MEMORY_NORMAL, kOutputSource);
            case OUTPUTTYPE_SDL: return KitNew<SDLOutput>(MEMORY_NORMAL, kOutputSource);
            default: return nullptr;
        }
    }

    void DestroyOutput(Output* output)
    {
        KitDelete(output, MEMORY_NORMAL, kOutputSource);
    }

    // The same name gives the same GUID on each run, and two drivers with equal names share one.
    // The cast to unsigned char keeps bytes above 127 from being sign-extended into the hash.
    GUID GuidFromName(const char* name)
    {
        // Two 64-bit FNV-1a hashes from different starting values.
        uint64_t halves[2] = { 0xcbf29ce484222325ull, 0x84222325cbf29ce4ull };
        for (uint64_t& hash : halves)
            for (const char* c = name; *c != '\0'; ++c)
                hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001b3ull;
        GUID guid;
        std::memcpy(guid.bytes, halves, sizeof(guid.bytes));
        return guid;
    }

    Result GetSingleDriverInfo(const char* driverName, int driver, char* name, int nameLength, GUID* guid)
    {
        if (driver != 0)
            return ERR_INVALID_PARAM;
        // Cuts the name to fit and terminates it: "No sound" with nameLength 6 becomes "No so".
        if (name != nullptr && nameLength > 0)
            std::snprintf(name, size_t(nameLength), "%s", driverName);
        if (guid != nullptr)
            *guid = GuidFromName(driverName);
        return OK;
    }
}

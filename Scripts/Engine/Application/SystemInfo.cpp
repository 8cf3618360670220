/*
 * Answers script queries about the device, the quality settings and memory by forwarding them to
 * internal calls, which are found by the script method's full signature text. Each forwarding
 * function keeps its ICall in a function-local static, built on the first call and reused
 * afterwards; the results themselves are not cached. The 32-bit memory total has no internal call
 * of its own and goes through the 64-bit one.
 */
#include "Scripts/Engine/Application/SystemInfo.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    Ref<String> SystemInfo::get_operatingSystem()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.SystemInfo::get_operatingSystem()" };
        return s_Call();
    }

    int32_t SystemInfo::get_operatingSystemFamily()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.SystemInfo::get_operatingSystemFamily()" };
        return s_Call();
    }

    bool SystemInfo::get_supportsImageEffects()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.SystemInfo::get_supportsImageEffects()" };
        return s_Call();
    }

    Ref<String> SystemInfo::get_deviceUniqueIdentifier()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.SystemInfo::get_deviceUniqueIdentifier()" };
        return s_Call();
    }

    Ref<String> SystemInfo::get_deviceModel()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.SystemInfo::get_deviceModel()" };
        return s_Call();
    }

    void QualitySettings::set_vSyncCount(int32_t count)
    {
        // The text spells the parameter as its script type, so int32_t here pairs with
        // System.Int32 there; change both together.
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.QualitySettings::set_vSyncCount(System.Int32)" };
        s_Call(count);
    }

    int32_t QualitySettings::get_activeColorSpace()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.QualitySettings::get_activeColorSpace()" };
        return s_Call();
    }

    namespace Profiling
    {
        int64_t Profiler::GetTotalAllocatedMemoryLong()
        {
            static ICall<int64_t()> s_Call{ "TarvoEngine.Profiling.Profiler::GetTotalAllocatedMemoryLong()" };
            return s_Call();
        }

        // The cast keeps the total modulo 2^32: 5368709120 bytes come back as 1073741824.
        uint32_t Profiler::GetTotalAllocatedMemory() { return static_cast<uint32_t>(GetTotalAllocatedMemoryLong()); }
    }
}

#pragma once
// Facts about the device and the engine: "TarvoEngine.SystemInfo", the two
// members of "TarvoEngine.QualitySettings" scripts use, and
// "TarvoEngine.Profiling.Profiler"'s memory total.
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class SystemInfo : public ScriptObject
    {
        TARVO_CLASS_NAMED(SystemInfo, ScriptObject, "SystemInfo", "TarvoEngine", kEngineImage)
    public:
        static Ref<String> get_operatingSystem();
        static int32_t get_operatingSystemFamily();
        static bool get_supportsImageEffects();
        static Ref<String> get_deviceUniqueIdentifier();
        static Ref<String> get_deviceModel();
    };

    class QualitySettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(QualitySettings, ScriptObject, "QualitySettings", "TarvoEngine", kEngineImage)
    public:
        static void set_vSyncCount(int32_t count);
        // 0 gamma, 1 linear.
        static int32_t get_activeColorSpace();
    };

    namespace Profiling
    {
        class Profiler : public ScriptObject
        {
            TARVO_CLASS_NAMED(Profiler, ScriptObject, "Profiler", "TarvoEngine.Profiling", kEngineImage)
        public:
            // The bytes every allocator holds, added up.
            static int64_t GetTotalAllocatedMemoryLong();
            // The low 32 bits of the same total. Obsolete: "GetTotalAllocatedMemory
            // has been deprecated since it is limited to 4GB. Please use
            // GetTotalAllocatedMemoryLong() instead." (the runtime has no
            // obsolete mark to carry the text).
            static uint32_t GetTotalAllocatedMemory();
        };
    }
}

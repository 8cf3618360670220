#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

ManagerTable g_ManagerTable;

// The class of each slot, by exact name; no class is registered under the
// names of slots 15, 17, 18, 23, 25 and 28, which therefore stay empty.
static const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager", "BuildSettings",
    "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface",
    "NavMeshProjectSettings", "Physics2DSettings", "TarvoAdsManager", "ClusterInputManager",
    "RuntimeInitializeOnLoadManager", "CloudWebServicesManager", "TarvoAnalyticsManager",
    "TarvoConnectSettings", "CrashReportManager", "PerformanceReportingManager",
    "OcclusionCullingSettings", "RenderSettings", "LightmapSettings", "NavMeshSettings"
};

void SetManager(int32_t slot, Object* manager)
{
    g_ManagerTable.managers[slot] = manager;
}

void InitializeManagerTableClasses()
{
    const TypeRegistry& registry = GetTypeRegistry();
    for (int32_t slot = 0; slot < kManagerCount; ++slot)
        g_ManagerTable.classes[slot] = registry.FindTypeByName(kManagerClassNames[slot]);
}

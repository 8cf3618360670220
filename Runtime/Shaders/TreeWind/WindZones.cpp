/*
 * Keeps one shared zone list behind a lazy pointer and registers it for creation at start-up.
 */
#include "Runtime/Shaders/TreeWind/WindZones.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

namespace
{
LazyStaticPointer<WindZoneList> s_WindZones(kMemPhysics, 16);
}

WindZoneList& GetWindZones()
{
    return *s_WindZones;
}

void RegisterWindZoneList()
{
    s_WindZones.Register("WindZoneList", "Physics", true, 0);
}

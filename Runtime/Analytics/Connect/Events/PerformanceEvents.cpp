#include "Runtime/Analytics/Connect/Events/PerformanceEvents.h"

#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Analytics
{
void SceneLoadTimeEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    writer.Transfer(scene_name, "scene_name");
    writer.Transfer(scene_index, "scene_index");
    writer.Transfer(background_time, "background_time");
    writer.Transfer(integrate_time, "integrate_time");
    writer.Transfer(ts_integrate_time, "ts_integrate_time");
    writer.Transfer(total_time, "total_time");
}

void StartupTimeEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    const std::pair<uint64_t*, const char*> milestones[] = { { &gfx_done, "gfx_done" }, { &assemblies_done, "assemblies_done" },
        { &domain_done, "domain_done" }, { &first_scene, "first_scene" }, { &scene_init, "scene_init" }, { &scene_done, "scene_done" } };
    for (const auto& milestone : milestones)
        if (*milestone.first != 0)
            writer.Transfer(*milestone.first, milestone.second);
}
} // namespace Analytics
} // namespace TarvoEngine

#pragma once
// Performance reporting's events: a scene's loading times and the
// start-up's milestones.
#include <cstdint>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"

namespace TarvoEngine
{
namespace Analytics
{
class SceneLoadTimeEvent : public CloudWebService::CloudServiceEvent
{
public:
    SceneLoadTimeEvent() : CloudServiceEvent("sceneLoadingTime", 0) {}
    void WriteFields(JsonTreeWriter& writer) override;

    core::string scene_name{ kMemCloudService };
    int32_t scene_index = 0;
    // Nanoseconds.
    uint64_t background_time = 0;
    uint64_t integrate_time = 0;
    uint64_t ts_integrate_time = 0;
    uint64_t total_time = 0;
};

class StartupTimeEvent : public CloudWebService::CloudServiceEvent
{
public:
    StartupTimeEvent() : CloudServiceEvent("startupTime", 1) {}
    // Each milestone only when known (not 0).
    void WriteFields(JsonTreeWriter& writer) override;

    // Microseconds since start-up.
    uint64_t gfx_done = 0;
    uint64_t assemblies_done = 0;
    uint64_t domain_done = 0;
    uint64_t first_scene = 0;
    uint64_t scene_init = 0;
    uint64_t scene_done = 0;
};
} // namespace Analytics
} // namespace TarvoEngine

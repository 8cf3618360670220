#pragma once
// The per-camera culling jobs over the scene parts: each non-empty part is
// split into ranges of at least 256 nodes, each range keeps the nodes that
// pass the layer and LOD test, the planes, the layer distance and the
// optional custom test, and a combine job per part packs the ranges' kept
// indices into one dense list.
#include "Runtime/Core/Jobs/JobFence.h"

struct SceneCullingParameters;
struct CullingOutput;

enum { kSceneCullingMinNodesPerJob = 256 };

// Each output list needs room for its part's count and is reset to count 0
// before its jobs start; a part without room (null indices) stays empty.
// fence receives one fence over every part's jobs (empty when nothing was
// scheduled). parameters and output must outlive the fence.
void ScheduleSceneCullingJobs(JobFence& fence, JobFence dependency, const SceneCullingParameters& parameters, CullingOutput& output);

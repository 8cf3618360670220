#pragma once
// A camera render's snapshot gets its own copy of the cull's visible lights
// (each record holding its own reference, so the main thread may change
// lights while render jobs read them) and the per-node light lists, made by
// jobs behind the snapshot's light-list fence.
#include <cstdint>

class CameraLightList;
class CullResults;
class SharedRendererScene;

void PrepareSceneLights(const CullResults& results, SharedRendererScene& scene);
// The snapshot's lights; null when the cull found none.
const CameraLightList* GetSceneLights(const SharedRendererScene& scene);

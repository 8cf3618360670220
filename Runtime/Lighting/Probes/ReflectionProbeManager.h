#pragma once
// The reflection probes: the enabled probes, their refreshes queued and
// spread over frames, the pooled render textures they render into, and the
// published data renderers blend from (one box and data entry per cube
// probe, and the scene's default reflection that the render settings hand
// over). No component of this engine adds probes, so in the player the list
// is empty and renderers receive the default reflection. Created and
// destroyed with the render settings' class; main thread only.
#include <cstdint>
#include <deque>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Lighting/Probes/ReflectionProbe.h"
#include "Runtime/Objects/Modules/LightModule.h"

class Camera;
class RenderTexture;
class TarvoScene;

// One pooled pair of render textures: A is rendered into, B holds the
// filtered result.
struct ProbeRenderData
{
    uint64_t key[2];
    bool free;
    RenderTexture* textureA;
    RenderTexture* textureB;
    bool owned;
};

enum ReflectionProbeTaskKind : int32_t
{
    kProbeTaskRenderFaces = 0,
    kProbeTaskFilter = 1,
    kProbeTaskFinish = 2,
    kProbeTaskAllAtOnce = 3
};

struct ReflectionProbeRefreshTask
{
    int32_t kind;
    ReflectionProbe* probe;
    // Bit i: cube face i; 63 all six.
    int32_t faceMask;
};

class ReflectionProbeManager
{
public:
    ReflectionProbeManager();
    ~ReflectionProbeManager();

    // Instance ID of the default reflection cubemap (0 none) and the
    // intensity its decode values take.
    void SetDefaultReflection(int32_t cubemapInstanceID, float intensity);

    // Enabling and disabling a probe; the caller keeps it alive until it is
    // removed. Removal drops its queued tasks and its pool entry.
    void AddProbe(ReflectionProbe& probe);
    void RemoveProbe(ReflectionProbe& probe);
    const dynamic_array<ReflectionProbe*>& GetProbes() const { return m_Probes; }
    // The enabled cube probe on the game object; null for none.
    const ReflectionProbe* FindProbe(const GameObject* gameObject) const;

    // Queues a refresh (slicing: 0 all faces then filter and finish over
    // three frames, 1 a face a frame, 2 everything in the next frame) into
    // the target render texture (instance ID, 0: the probe's own); one in
    // flight is kept unless forced. Answers the probe's render ID.
    int32_t ScheduleRefresh(ReflectionProbe& probe, int32_t slicing, int32_t targetTexture, bool force);
    // Every enabled real-time probe refreshed every frame.
    void ScheduleEveryFrameProbes();
    // Once a frame after the off-screen cameras: the next-frame tasks and
    // one sliced task, while the quality level allows real-time probes.
    // True when a probe finished.
    bool ProcessTasks();
    // The default blend from the default reflection (the built-in
    // "TarvoBlackCube" without one), and a box and data entry per enabled
    // cube probe.
    void RebuildProbeData();
    // Removes the pool entries not in use, destroying their textures when
    // asked and they own them.
    void ReleaseFreeRenderData(bool destroyTextures);

    const ReflectionProbeSetData& GetPublishedData() const { return m_Published; }
    // The default reflection and the published probes as the deferred
    // reflections draw them.
    DeferredReflectionsView GetDeferredReflections() const;
    const dynamic_array<ProbeRenderData*>& GetRenderDataPool() const { return m_Pool; }
    size_t GetQueuedTaskCount() const { return m_ImmediateTasks.size() + m_SlicedTasks.size(); }
    // The hidden probe camera, made on first use.
    Camera* GetCamera();

private:
    bool IsEnabled(const ReflectionProbe& probe) const;
    void Enqueue(int32_t kind, ReflectionProbe& probe, int32_t faceMask);
    // The kinds' steps; the finish answers true.
    bool Execute(const ReflectionProbeRefreshTask& task);
    void RenderFaces(ReflectionProbe& probe, int32_t faceMask);
    void FilterFirstMip(ReflectionProbe& probe, int32_t faceMask);
    void Finish(ReflectionProbe& probe);
    // The probe's pool entry, taken from the free ones of its key or made.
    ProbeRenderData* AcquireRenderData(const ReflectionProbe& probe);
    // Publishes every cube probe with the black cube, so that probes
    // rendered with one bounce do not reflect each other.
    void PublishBlackProbes();
    void PublishProbe(const ReflectionProbe& probe, int32_t textureInstanceID, ReflectionProbeData& data, AABB& bounds) const;
    ReflectionProbeBlendSlot MakeDefaultSlot() const;
    void RebuildDeferredProbes();
    // The masked faces (a cube) or the card into the probe's texture A with
    // the probe camera.
    void RenderProbe(ReflectionProbe& probe, int32_t faceMask);
    void DestroyProbeCamera();
    static void OnActiveSceneChanged(TarvoScene* previous, TarvoScene* next);

    int32_t m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    int32_t m_CameraID = 0;
    dynamic_array<ReflectionProbe*> m_Probes;
    int32_t m_RealtimeSetting = -1;
    dynamic_array<ProbeRenderData*> m_Pool;
    dynamic_array<ReflectionProbeRefreshTask> m_ImmediateTasks;
    std::deque<ReflectionProbeRefreshTask> m_SlicedTasks;
    ReflectionProbeSetData m_Published;
    dynamic_array<DeferredReflectionProbe> m_DeferredProbes;
    bool m_AcceptingTasks = true;
};

// Null outside the render settings class's lifetime.
ReflectionProbeManager* GetReflectionProbeManager();
void CreateReflectionProbeManager();
void DestroyReflectionProbeManager();
// A probe texture's side: within 16..2048, a size outside taking the
// nearer limit with its warning.
int32_t ClampReflectionProbeResolution(int32_t size, const ReflectionProbe& probe);
// Non-zero while a reflection probe renders (the skybox then draws no sun
// colour); nested probe renders count once each.
int32_t GetReflectionProbeRenderDepth();
// Counts one probe render for its duration.
class ReflectionProbeRenderScope
{
public:
    ReflectionProbeRenderScope();
    ~ReflectionProbeRenderScope();
    ReflectionProbeRenderScope(const ReflectionProbeRenderScope&) = delete;
    ReflectionProbeRenderScope& operator=(const ReflectionProbeRenderScope&) = delete;
};

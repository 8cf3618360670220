/*
 * Keeps the list of enabled probes, turns refresh requests into queued tasks, runs those over
 * frames and publishes the boxes and textures that renderers blend from. A request goes from
 * ScheduleRefresh through Enqueue into an immediate or a sliced queue; ProcessTasks later hands it
 * to Execute, which renders, filters and finishes. The probe carries the state that links these
 * steps: its pool entry, in-flight flag and index into the published arrays. Changes to the list
 * or the default reflection reach the published data at the next RebuildProbeData, which also
 * rebuilds the deferred copy.
 */
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Lighting/GIReadiness.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
ReflectionProbeManager* s_ReflectionProbes = nullptr;

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Missing quality settings or a missing current level count as off, so ProcessTasks then leaves
// its queues alone.
bool RealtimeProbesAllowed()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    const QualitySetting* level = settings != nullptr ? settings->GetCurrent() : nullptr;
    return level != nullptr && level->realtimeReflectionProbes;
}

// Without render settings the answer is 1, which selects the single-bounce path in RenderFaces.
int32_t ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_ReflectionBounces : 1;
}

// A null texture decodes with usage mode 0, so the black cube fallback still gets valid values
// scaled by the intensity.
Vector4f DecodeValues(const Texture* texture, float intensity)
{
    const int32_t colorSpace = GetActiveColorSpace();
    return GetTextureDecodeValuesScaled(texture != nullptr ? texture->GetUsageMode() : 0, colorSpace == 1, colorSpace, intensity);
}
}

ReflectionProbeManager::ReflectionProbeManager()
    : m_Probes(kMemDynamicArray), m_Pool(kMemRenderer), m_ImmediateTasks(kMemRenderer), m_Published(kMemRenderer), m_DeferredProbes(kMemRenderer)
{
    GetGlobalCallbacks().activeSceneChanged.Register(&OnActiveSceneChanged);
}

ReflectionProbeManager::~ReflectionProbeManager()
{
    GetGlobalCallbacks().activeSceneChanged.Unregister(&OnActiveSceneChanged);
    // Probes that outlive the manager keep nothing of its pool.
    for (ReflectionProbe* probe : m_Probes)
    {
        // The probes let go of their entries first, because the pool is destroyed just below and
        // these pointers would dangle.
        probe->activeRender = nullptr;
        probe->refreshInFlight = false;
        probe->dataIndex = -1;
    }
    // Marking the whole pool free makes the release below take every entry, including those of
    // refreshes cut short.
    for (ProbeRenderData* entry : m_Pool)
        entry->free = true;
    ReleaseFreeRenderData(true);
    DestroyProbeCamera();
}

// Stores the values only; MakeDefaultSlot reads them at the next RebuildProbeData.
void ReflectionProbeManager::SetDefaultReflection(int32_t cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultIntensity = intensity;
}

// Adding a probe twice keeps one entry, so a single removal is enough to disable it.
void ReflectionProbeManager::AddProbe(ReflectionProbe& probe)
{
    if (!IsEnabled(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbeManager::RemoveProbe(ReflectionProbe& probe)
{
    auto found = std::find(m_Probes.begin(), m_Probes.end(), &probe);
    if (found == m_Probes.end())
        return;
    // Shifts the later probes down rather than swapping in the last, which keeps the order that
    // FindProbe and the published indices follow.
    std::copy(found + 1, m_Probes.end(), found);
    m_Probes.pop_back();
    auto ofProbe = [&probe](const ReflectionProbeRefreshTask& task) { return task.probe == &probe; };
    // The tasks hold raw probe pointers, so both queues must drop them before the caller may free
    // the probe.
    m_ImmediateTasks.resize_uninitialized(size_t(std::remove_if(m_ImmediateTasks.begin(), m_ImmediateTasks.end(), ofProbe) - m_ImmediateTasks.begin()));
    m_SlicedTasks.erase(std::remove_if(m_SlicedTasks.begin(), m_SlicedTasks.end(), ofProbe), m_SlicedTasks.end());
    // The pool entry is handed back, not destroyed; another probe can take it until
    // ReleaseFreeRenderData removes it.
    if (probe.activeRender != nullptr)
        probe.activeRender->free = true;
    probe.activeRender = nullptr;
    probe.refreshInFlight = false;
    probe.dataIndex = -1;
}

// With several cube probes on one object the earliest added wins; card probes are passed over
// because they have no published entry.
const ReflectionProbe* ReflectionProbeManager::FindProbe(const GameObject* gameObject) const
{
    if (gameObject == nullptr)
        return nullptr;
    for (const ReflectionProbe* probe : m_Probes)
        if (probe->gameObject == gameObject && probe->type == kReflectionProbeCube)
            return probe;
    return nullptr;
}

// Being in the list is what enabled means here. The search compares addresses and does not read
// the probe.
bool ReflectionProbeManager::IsEnabled(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

int32_t ReflectionProbeManager::ScheduleRefresh(ReflectionProbe& probe, int32_t slicing, int32_t targetTexture, bool force)
{
    if (!IsEnabled(probe))
    {
        WarningString("Attempting to update a disabled Reflection Probe. Action will be ignored.", probe.GetInstanceID());
        return probe.renderId;
    }
    // An unforced request during a refresh changes nothing, so a sliced refresh can run to its end
    // even when it is asked for again every frame.
    if (probe.refreshInFlight && !force)
        return probe.renderId;
    probe.refreshInFlight = false;
    // Gives up the entry of an earlier refresh; RenderFaces acquires one again when the first new
    // task runs.
    if (probe.activeRender != nullptr)
        probe.activeRender->free = true;
    probe.activeRender = nullptr;
    probe.targetTexture = targetTexture;
    probe.refreshRequested = true;
    if (slicing == kReflectionProbeNoTimeSlicing)
        Enqueue(kProbeTaskAllAtOnce, probe, 63);
    else
    {
        // One task per face, the mask holding a single bit: face 2 gives 1 << 2 = 4. With filter
        // and finish that makes 8 tasks, against 3 when one task carries all six faces (63).
        if (slicing == kReflectionProbeIndividualFaces)
            for (int32_t face = 0; face < 6; ++face)
                Enqueue(kProbeTaskRenderFaces, probe, 1 << face);
        else
            Enqueue(kProbeTaskRenderFaces, probe, 63);
        // Queued after the faces because the sliced queue runs strictly from the front: filtering
        // needs the rendered faces, and finishing needs the filtered result.
        Enqueue(kProbeTaskFilter, probe, 63);
        Enqueue(kProbeTaskFinish, probe, 63);
        probe.refreshInFlight = true;
    }
    // The render ID is the frame number of the request, so probes scheduled in the same frame
    // share it.
    probe.renderId = CurrentFrame();
    return probe.renderId;
}

void ReflectionProbeManager::Enqueue(int32_t kind, ReflectionProbe& probe, int32_t faceMask)
{
    if (!IsEnabled(probe))
        return;
    // False while ProcessTasks runs. A probe render that asks for another refresh is refused here
    // instead of growing the queues being worked on.
    if (!m_AcceptingTasks)
    {
        WarningString(FormatStringTemp("Reflection Probe '%s' cannot schedule a refresh at this point. Recursive rendering has been detected.",
                          probe.GetName())
                          .c_str(),
            probe.GetInstanceID());
        return;
    }
    const ReflectionProbeRefreshTask task{ kind, &probe, faceMask };
    if (kind != kProbeTaskAllAtOnce)
    {
        m_SlicedTasks.push_back(task);
        return;
    }
    // One all-at-once task already covers the whole refresh, so a second for the same probe would
    // repeat the work in the same frame.
    for (const ReflectionProbeRefreshTask& queued : m_ImmediateTasks)
        if (queued.kind == kProbeTaskAllAtOnce && queued.probe == &probe)
            return;
    probe.refreshInFlight = true;
    m_ImmediateTasks.push_back(task);
}

void ReflectionProbeManager::ScheduleEveryFrameProbes()
{
    for (size_t i = 0; i < m_Probes.size(); ++i)
    {
        ReflectionProbe& probe = *m_Probes[i];
        // Not forced: a probe sliced by individual faces starts its next refresh after its 8 tasks
        // are done, not every frame.
        if (probe.refreshMode == kReflectionProbeEveryFrame && probe.mode == kReflectionProbeRealtime)
            ScheduleRefresh(probe, probe.timeSlicingMode, 0, false);
    }
}

bool ReflectionProbeManager::ProcessTasks()
{
    const bool allowed = RealtimeProbesAllowed();
    m_RealtimeSetting = allowed ? 1 : 0;
    // Returns before touching the queues, so the tasks stay and resume once the quality level
    // allows them.
    if (!allowed)
        return false;
    m_AcceptingTasks = false;
    bool finished = false;
    // Tasks of probes refreshed on awake wait for the GI's lighting.
    const bool lightingReady = IsGILightingReady();
    dynamic_array<ReflectionProbeRefreshTask> waiting(kMemTempAlloc);
    // The loop walks a copy with the member already emptied, so a task that removes a probe cannot
    // disturb the iteration.
    const dynamic_array<ReflectionProbeRefreshTask> immediate = m_ImmediateTasks;
    m_ImmediateTasks.clear();
    for (const ReflectionProbeRefreshTask& task : immediate)
    {
        if (task.probe->refreshMode == kReflectionProbeOnAwake && !lightingReady)
            waiting.push_back(task);
        else if (IsEnabled(*task.probe))
            finished |= Execute(task);
    }
    // Replaces the member outright. Nothing queued during the loop can be lost, as Enqueue refuses
    // tasks until the flag is set again.
    m_ImmediateTasks = waiting;
    if (!m_SlicedTasks.empty())
    {
        // One sliced task per call, shared by all probes: two probes with 3 tasks each need 6
        // calls. It is copied and popped before it runs.
        const ReflectionProbeRefreshTask task = m_SlicedTasks.front();
        m_SlicedTasks.pop_front();
        finished |= Execute(task);
    }
    m_AcceptingTasks = true;
    return finished;
}

bool ReflectionProbeManager::Execute(const ReflectionProbeRefreshTask& task)
{
    ReflectionProbe& probe = *task.probe;
    switch (task.kind)
    {
        case kProbeTaskRenderFaces:
            RenderFaces(probe, task.faceMask);
            return false;
        case kProbeTaskFilter:
            FilterFirstMip(probe, task.faceMask);
            return false;
        case kProbeTaskFinish:
            Finish(probe);
            return true;
        case kProbeTaskAllAtOnce:
        {
            // A setting of 0 still renders once; a setting of 3 runs three complete passes within
            // this one task.
            const int32_t bounces = std::max(ReflectionBounces(), 1);
            for (int32_t bounce = 0; bounce < bounces; ++bounce)
            {
                RenderFaces(probe, 63);
                FilterFirstMip(probe, 63);
                Finish(probe);
            }
            return true;
        }
        default:
            return false;
    }
}

void ReflectionProbeManager::RenderFaces(ReflectionProbe& probe, int32_t faceMask)
{
    // The first face task acquires the entry and later ones reuse it, so all six faces land in the
    // same textures.
    if (probe.activeRender == nullptr)
        probe.activeRender = AcquireRenderData(probe);
    if (probe.activeRender == nullptr)
        return;
    if (ReflectionBounces() == 1)
    {
        // The black cubes must be in place before the render, and the rebuild after it puts the
        // real textures back for the ordinary renderers.
        PublishBlackProbes();
        RenderProbe(probe, faceMask);
        RebuildProbeData();
        return;
    }
    RenderProbe(probe, faceMask);
}

ReflectionProbeBlendSlot ReflectionProbeManager::MakeDefaultSlot() const
{
    const Texture* texture = PPtr<Texture>(m_DefaultReflection);
    ReflectionProbeBlendSlot slot = {};
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite extents let the default reflection enclose any renderer; box projection stays 0
    // from the value initialisation.
    slot.box = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    slot.textureId = static_cast<int32_t>(texture != nullptr ? texture->GetTextureID() : GetBlackCubeTextureID());
    slot.hdrDecode = DecodeValues(texture, m_DefaultIntensity);
    return slot;
}

void ReflectionProbeManager::PublishProbe(const ReflectionProbe& probe, int32_t textureInstanceID, ReflectionProbeData& data, AABB& bounds) const
{
    const Transform* transform = probe.gameObject != nullptr ? probe.gameObject->FindTransform() : nullptr;
    // A probe without a game object or transform is published at the origin with an identity
    // matrix.
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Texture* texture = PPtr<Texture>(textureInstanceID);
    data.textureId = static_cast<int32_t>(texture != nullptr ? texture->GetTextureID() : GetBlackCubeTextureID());
    data.hdrDecode = DecodeValues(texture, probe.intensity);
    data.boxOffset = probe.boxOffset;
    data.blendDistance = probe.blendDistance;
    if (transform != nullptr)
        data.localToWorld = transform->GetLocalToWorldMatrix();
    else
        data.localToWorld.SetIdentity();
    data.importance = probe.importance;
    // The instance ID is 0 when the texture does not resolve, even though textureId then names the
    // black cube.
    data.textureInstanceId = texture != nullptr ? textureInstanceID : 0;
    data.boxProjection = probe.boxProjection;
    data.probeInstanceId = probe.GetInstanceID();
    // The offset is added in world axes, without the transform's rotation or scale. Half the
    // absolute size is the extent: a size of (-4, 2, 6) gives (2, 1, 3).
    bounds = AABB(position + probe.boxOffset,
        Vector3f(std::fabs(probe.boxSize.x) * 0.5f, std::fabs(probe.boxSize.y) * 0.5f, std::fabs(probe.boxSize.z) * 0.5f));
}

void ReflectionProbeManager::RebuildProbeData()
{
    const ReflectionProbeBlendSlot slot = MakeDefaultSlot();
    m_Published.defaultBlend.Clear();
    m_Published.defaultBlend.slots[0] = slot;
    m_Published.defaultBlend.slots[1] = slot;
    m_Published.bounds.clear();
    m_Published.data.clear();
    m_Published.bounds.reserve(m_Probes.size());
    m_Published.data.reserve(m_Probes.size());
    for (ReflectionProbe* probe : m_Probes)
    {
        // Card probes are captures of their own: nothing to blend from.
        if (probe->type != kReflectionProbeCube)
        {
            probe->dataIndex = -1;
            continue;
        }
        // The index fits both arrays, which grow in step. Skipped cards take no slot, so a card
        // followed by a cube gives the cube index 0.
        probe->dataIndex = int64_t(m_Published.data.size());
        m_Published.data.push_back(ReflectionProbeData{});
        m_Published.bounds.push_back(AABB());
        PublishProbe(*probe, probe->GetTexture(), m_Published.data.back(), m_Published.bounds.back());
    }
    // Comes last because the deferred list is copied from the arrays just filled.
    RebuildDeferredProbes();
}

void ReflectionProbeManager::PublishBlackProbes()
{
    // Swaps textures only; boxes, importance and indices stay, so blending still picks the same
    // probes.
    for (ReflectionProbeData& data : m_Published.data)
    {
        data.textureId = static_cast<int32_t>(GetBlackCubeTextureID());
        data.textureInstanceId = 0;
    }
}

void ReflectionProbeManager::RebuildDeferredProbes()
{
    m_DeferredProbes.clear();
    for (size_t i = 0; i < m_Published.data.size(); ++i)
    {
        const ReflectionProbeData& data = m_Published.data[i];
        const AABB& bounds = m_Published.bounds[i];
        DeferredReflectionProbe probe;
        probe.importance = static_cast<int16_t>(data.importance);
        probe.centre = bounds.m_Center;
        // The deferred form wants the full size: an extent of (2, 1, 3) becomes (4, 2, 6).
        probe.size = bounds.m_Extent * 2.0f;
        probe.blendDistance = data.blendDistance;
        // The probe's own position, which differs from the box centre by the box offset.
        probe.position = data.localToWorld.GetPosition();
        probe.boxProjection = data.boxProjection;
        probe.texture = data.textureId;
        probe.decode = data.hdrDecode;
        m_DeferredProbes.push_back(probe);
    }
}

// The view points into m_DeferredProbes, so it holds until the next rebuild. Both default slots
// are equal, so the first serves as the fallback.
DeferredReflectionsView ReflectionProbeManager::GetDeferredReflections() const
{
    const ReflectionProbeBlendSlot& fallback = m_Published.defaultBlend.slots[0];
    return DeferredReflectionsView{ m_DeferredProbes.data(), int32_t(m_DeferredProbes.size()), fallback.textureId, fallback.hdrDecode };
}

// Goes through the global pointer, as a static callback has no instance. Entries still held by a
// refresh are not free and survive the scene change.
void ReflectionProbeManager::OnActiveSceneChanged(TarvoScene*, TarvoScene*)
{
    if (s_ReflectionProbes != nullptr)
        s_ReflectionProbes->ReleaseFreeRenderData(true);
}

ReflectionProbeManager* GetReflectionProbeManager() { return s_ReflectionProbes; }

// A repeated call keeps the existing manager with its probes and queues.
void CreateReflectionProbeManager()
{
    if (s_ReflectionProbes == nullptr)
        s_ReflectionProbes = NewWithLabel<ReflectionProbeManager>(kMemRenderer);
}

void DestroyReflectionProbeManager()
{
    DeleteWithLabel(s_ReflectionProbes, kMemRenderer);
    // Cleared so that the getter answers null and a later create builds a new manager.
    s_ReflectionProbes = nullptr;
}

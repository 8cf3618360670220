/*
 * Turns a camera's view into one metric per LOD group and from it picks a level mask and a fade.
 * CalculateLODMasks finds or makes the camera's record and, when it is stale, Recompute runs
 * SelectLOD over the groups. SelectLOD reads the mask and fade left by the previous update, which
 * is how animated fades advance from frame to frame. ComputeLODFade later turns a group's result
 * into the value for one renderer. In a two-level mask the fade is the weight of the finer level,
 * the lower bit.
 */
#include "Runtime/Rendering/Renderers/LODGroupManager.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Memory/Memory.h"

struct LODGroupManager::CameraRecord
{
    const Camera* camera;
    double lastUpdate;
    dynamic_array<uint8_t> masks;
    dynamic_array<float> fades;
};

static LODGroupManager* s_LODGroupManagerInstance = nullptr;

LODGroupManager::LODGroupManager()
    : m_LODBias(1.0f), m_MaximumLODLevel(0), m_FadeDuration(0.5f)
{
    // Takes the reserved slot, so groups pushed later have indices from 1.
    m_Groups.push_back(LODGroupEntry{});
}

LODGroupManager::~LODGroupManager()
{
    for (CameraRecord* record : m_CameraRecords)
        DeleteWithLabel(record, kMemRenderer);
}

LODMaskResult LODGroupManager::CalculateLODMasks(const LODParameters& parameters, const Camera* camera, float deltaTime, double now)
{
    CameraRecord* record = nullptr;
    for (CameraRecord* candidate : m_CameraRecords)
        if (candidate->camera == camera)
            record = candidate;
    if (record == nullptr)
    {
        record = NewWithLabel<CameraRecord>(kMemRenderer);
        record->camera = camera;
        // Zero makes a new record count as stale, so it is computed in this same call once now is
        // past 0.001.
        record->lastUpdate = 0.0;
        record->masks.resize_initialized(m_Groups.size(), 0);
        record->fades.resize_initialized(m_Groups.size(), 0.0f);
        m_CameraRecords.push_back(record);
    }
    if (now - record->lastUpdate > 0.001)
    {
        record->lastUpdate = now;
        Recompute(*record, parameters, deltaTime);
    }
    // The pointers lead into the record itself: a later recompute for this camera overwrites the
    // values, and dropping the record ends their life.
    return LODMaskResult{ record->masks.data(), record->fades.data(), static_cast<int32_t>(record->masks.size()) };
}

void LODGroupManager::Recompute(CameraRecord& record, const LODParameters& parameters, float deltaTime) const
{
    // The angle works out to half the field of view in radians: 60 degrees gives pi / 6, whose
    // tangent is about 0.577.
    const float size = parameters.isOrthographic ? parameters.orthoSize : std::tan(parameters.fieldOfView / 360.0f * 2.0f * 3.14159265358979f * 0.5f);
    // A larger bias lowers the metric, so finer levels last to greater distances. With a size of
    // 0.577 and bias 1 the scale is about 1.155, and a group 10 units away gets a metric of about
    // 11.55.
    const float scale = 2.0f * size / m_LODBias;
    const uint32_t firstMask = 1u << std::min(m_MaximumLODLevel, 7);
    // The share of a whole fade this update covers: 0.1 s of a 0.5 s duration is 0.2.
    const float step = deltaTime / m_FadeDuration;
    // Groups added after the record was made have no slot in it, so the smaller count bounds the
    // loop.
    const size_t count = std::min(m_Groups.size(), record.masks.size());
    if (count > 0)
        record.fades[0] = 0.0f;
    for (size_t i = 1; i < count; ++i)
    {
        const LODGroupEntry& group = m_Groups[i];
        const Vector3f offset = parameters.cameraPosition - group.referencePoint;
        // Distance does not change the size on an orthographic view, so there the scale alone is
        // the metric.
        const float metric = parameters.isOrthographic ? scale : std::sqrt(scale * scale * SqrMagnitude(offset));
        SelectLOD(group, metric, firstMask, step, record.masks[i], record.fades[i]);
    }
}

static bool IsAnimatedLODFade(uint32_t parameter)
{
    return (parameter & ~static_cast<uint32_t>(LODGroupManager::kFadeAnimatedVariantBit)) == LODGroupManager::kFadeAnimated;
}

// The animated cross-fade into level bit m; false when it does not apply.
static bool ApplyAnimatedLODTransition(uint32_t parameter, uint32_t m, float step, uint8_t& mask, float& fade)
{
    // Without elapsed time no fade advances, and the caller switches straight to the level.
    if (step <= 0.0f)
        return false;
    const uint32_t previous = mask;
    if ((parameter & LODGroupManager::kFadeAnimatedVariantBit) != 0)
    {
        // Moving to a coarser level: from 0b01 to m = 0b10 the mask becomes 0b11 and the fade
        // falls from 1 to 0, after which 0b10 remains. For level 0, m >> 1 is 0, so a group with
        // an empty mask starts here too, with just its own bit.
        if (previous == (m >> 1))
        {
            mask = static_cast<uint8_t>(m | (m >> 1));
            fade = 1.0f;
            return true;
        }
        if (previous == (m | (m >> 1)))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(m);
                fade = 0.0f;
            }
            return true;
        }
    }
    const uint32_t upper = (m << 1) & 0xFEu;
    // Moving to a finer level: from 0b10 to m = 0b01 the mask becomes 0b11 and the fade rises from
    // 0 to 1. A fade that was running the other way continues from its current value.
    if (previous == upper)
    {
        mask = static_cast<uint8_t>(m | (m << 1));
        fade = 0.0f;
        return true;
    }
    if (previous == (upper | m))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = static_cast<uint8_t>(m);
            fade = 0.0f;
        }
        return true;
    }
    // Reached for a settled level and for jumps of more than one level; the caller then sets the
    // plain mask.
    return false;
}

void LODGroupManager::SelectLOD(const LODGroupEntry& group, float metric, uint32_t firstMask, float step, uint8_t& mask, float& fade) const
{
    // Comes before the culling test, so a forced group keeps its mask at whatever metric.
    if (group.forcedMask != 0)
    {
        mask = static_cast<uint8_t>(group.forcedMask);
        fade = 0.0f;
        return;
    }
    const int32_t count = std::clamp<int32_t>(group.lodCount, 0, kMaximumLODLevels);
    if (count <= m_MaximumLODLevel || metric >= group.cullValue)
    {
        if (count == 0 || !IsAnimatedLODFade(group.fadeParameters[count - 1]))
        {
            mask = 0;
            fade = 0.0f;
            return;
        }
        // The bit one past the last level stands for culled: with two levels it is 0b100, and the
        // fade out of level 1 uses 0b110.
        const uint32_t culled = 1u << count;
        const uint32_t fading = (culled >> 1) | culled;
        // A fade-out starts just from the last level alone or continues one already running. From
        // another mask the group goes straight to the culled bit, and once there it stays.
        if (step <= 0.0f || (mask != (culled >> 1) && mask != fading))
        {
            mask = static_cast<uint8_t>(culled);
            fade = 0.0f;
        }
        else if (mask == (culled >> 1))
        {
            mask = static_cast<uint8_t>(fading);
            fade = 1.0f;
        }
        else
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(culled);
                fade = 0.0f;
            }
        }
        return;
    }
    int32_t level = std::max(m_MaximumLODLevel, 0);
    uint32_t m = firstMask;
    while (level < count && metric >= group.switchValues[level])
    {
        ++level;
        m <<= 1;
    }
    // The metric can pass the last switch value while still under the cull value; no level is
    // drawn then.
    if (level >= count)
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    const float switchValue = group.switchValues[level];
    const uint32_t parameter = group.fadeParameters[level];
    const float width = std::bit_cast<float>(parameter);
    // The percentage and animated markers have the sign bit set, so as floats they are not above 0
    // and cannot pass for a width.
    if (width > 0.0f)
    {
        // The zone lies just below the switch value: at 10 with width 2, metric 9 gives mask 0b11
        // and fade (10 - 9) / 2 = 0.5.
        const bool fading = switchValue - metric < width;
        mask = static_cast<uint8_t>(fading ? (m | (m << 1)) : m);
        fade = fading ? (switchValue - metric) / width : 0.0f;
    }
    else if (parameter == kFadePercentage)
    {
        // The fade is the position between the level's two bounds: from 2 to 10, metric 4 gives
        // 0.25. The mask keeps a single bit.
        const float previous = level > 0 ? group.switchValues[level - 1] : group.baseSwitchValue;
        mask = static_cast<uint8_t>(m);
        fade = (metric - previous) / (switchValue - previous);
    }
    else if (!IsAnimatedLODFade(parameter) || !ApplyAnimatedLODTransition(parameter, m, step, mask, fade))
    {
        mask = static_cast<uint8_t>(m);
        fade = 0.0f;
    }
}

void LODGroupManager::RemoveCamera(const Camera* camera)
{
    for (size_t i = 0; i < m_CameraRecords.size(); ++i)
    {
        if (m_CameraRecords[i]->camera != camera)
            continue;
        DeleteWithLabel(m_CameraRecords[i], kMemRenderer);
        // The last record fills the gap. Order is free to change because records are found by
        // camera, and there is at most one for each.
        m_CameraRecords[i] = m_CameraRecords.back();
        m_CameraRecords.pop_back();
        return;
    }
}

void LODGroupManager::GarbageCollectCameraRecords(double now)
{
    for (size_t i = 0; i < m_CameraRecords.size();)
    {
        if (now - m_CameraRecords[i]->lastUpdate <= m_FadeDuration)
        {
            ++i;
            continue;
        }
        // The index stays put after this, so the record moved in from the end is tested as well.
        DeleteWithLabel(m_CameraRecords[i], kMemRenderer);
        m_CameraRecords[i] = m_CameraRecords.back();
        m_CameraRecords.pop_back();
    }
}

void LODGroupManager::GetManagersForCamera(const Camera*, dynamic_array<LODGroupManager*>& managers)
{
    managers.resize_initialized(1, nullptr);
    // Null when the manager has not been created, so callers must check the slot.
    managers[0] = s_LODGroupManagerInstance;
}

float LODGroupManager::ComputeLODFade(uint32_t rendererMask, uint32_t groupMask, float groupFade)
{
    const int bits = std::popcount(groupMask);
    // A single level reports its fade negated, 0.25 as -0.25, which tells it apart from a
    // cross-fade; a negative group fade becomes 0.
    if (bits == 1)
        return std::min(-groupFade, 0.0f);
    // A renderer belonging to both levels is drawn whole through the cross-fade. An empty group
    // mask ends here too.
    if ((rendererMask & groupMask) == groupMask || bits >= 3)
        return 0.0f;
    // Finds the lower bit of the adjacent pair: for 0b110, the floor 4 plus 1 rounds up to 8, and
    // 8 >> 2 is 0b010.
    const uint32_t lower = std::bit_ceil(std::bit_floor(groupMask) + 1u) >> 2;
    // Keeps the value off 0, 0.5 and 1, so the two levels get different weights that add up to 1:
    // a fade of 0.5 gives 0.499 and 0.501.
    const float x = groupFade <= 0.5f ? std::clamp(groupFade, 0.001f, 0.499f) : std::clamp(groupFade, 0.501f, 0.999f);
    return (rendererMask & lower) != 0 ? x : 1.0f - x;
}

LODGroupManager* GetLODGroupManagerInstance()
{
    return s_LODGroupManagerInstance;
}

void CreateLODGroupManager()
{
    if (s_LODGroupManagerInstance != nullptr)
        return;
    s_LODGroupManagerInstance = NewWithLabel<LODGroupManager>(kMemRenderer);
    SetLODGroupManager(s_LODGroupManagerInstance);
}

void DestroyLODGroupManager()
{
    if (s_LODGroupManagerInstance == nullptr)
        return;
    // Uninstalled before the delete, so the quality settings do not hold a pointer to a destroyed
    // manager.
    SetLODGroupManager(nullptr);
    DeleteWithLabel(s_LODGroupManagerInstance, kMemRenderer);
    s_LODGroupManagerInstance = nullptr;
}

/*
 * Keeps flare entries in slots whose indices stay stable, and for each registered camera an array
 * of visibilities with the same indexing. An update sorts the used slots into groups, and each
 * group's job tests its flares and steps their values directly in the camera's array. Adding a
 * flare therefore has to reset or append a value in every array. Free functions turn an image
 * index into its texture rectangle and convert brightness to and from its encoded form.
 */
#include "Runtime/Rendering/Effects/FlareManager.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Flares handed to one visibility job.
const int32_t kFlaresPerVisibilityJob = 10;

struct FlareVisibilityItem
{
    // The slot in the manager's entries, and so the element of the visibility array that this item
    // writes.
    int32_t index;
    Vector3f viewport;
    Vector3f position;
    int32_t ignoreLayers;
    float fadeSpeed;
    bool directional;
};

struct FlareVisibilityGroup
{
    float farPlane;
    Vector3f cameraPosition;
    float delta;
    // Points into the camera's own array, which must not be resized while jobs run. Each slot
    // appears in only one item, so jobs write different elements and need no lock.
    float* visibility;
    int32_t count;
    FlareVisibilityItem items[kFlaresPerVisibilityJob];
};

bool IsFlareSeen(const FlareVisibilityGroup& group, const FlareVisibilityItem& item)
{
    const Vector3f& viewport = item.viewport;
    // Written as a negated inside test so that a NaN coordinate also counts as outside.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return false;
    // Behind the camera the projection mirrors into the viewport.
    if (viewport.z <= 0.0f || (!item.directional && viewport.z >= group.farPlane))
        return false;
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return true;
    Vector3f direction = item.directional ? -item.position : item.position - group.cameraPosition;
    const float distance = item.directional ? kDirectionalFlareDistance : Magnitude(direction);
    // A flare exactly at the camera gives no direction to cast along, so this returns before the
    // normalisation.
    if (distance <= 0.0f)
        return true;
    direction = Normalize(direction);
    RaycastHit hit;
    // The mask is inverted from ignored layers to layers that can block: 4 leaves every bit set
    // but the third, and -1 leaves none.
    return !raycast->Raycast(group.cameraPosition, direction, ~item.ignoreLayers, 1, hit, distance);
}

void FadeFlareGroup(void* userData, uint32_t job)
{
    const FlareVisibilityGroup& group = static_cast<const FlareVisibilityGroup*>(userData)[job];
    for (int32_t i = 0; i < group.count; ++i)
    {
        const FlareVisibilityItem& item = group.items[i];
        const float target = IsFlareSeen(group, item) ? 1.0f : 0.0f;
        // With speed 3 and a delta of 0.02 a seen flare gains 0.06 per update and a hidden one
        // loses 0.03. The clamps below stop the value at exactly 0 or 1.
        const float step = item.fadeSpeed * group.delta;
        float& value = group.visibility[item.index];
        if (target > value)
            value = std::min(1.0f, value + step);
        else if (target < value)
            value = std::max(0.0f, value - step * 0.5f);
    }
}
}

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        // Clears what the previous flare left in the slot. The values are zeroed for each camera
        // too, or the new flare would start at the old one's visibility.
        m_Entries[i] = FlareEntry();
        for (auto& camera : m_Visibility)
            camera.second[i] = 0.0f;
        return int32_t(i);
    }
    // A new entry counts as used at once, so the slot is taken even before UpdateFlare fills it.
    m_Entries.push_back(FlareEntry());
    for (auto& camera : m_Visibility)
        camera.second.push_back(0.0f);
    return int32_t(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional, float brightness,
    const ColorRGBAf& color, float fadeSpeed, int32_t layers, int32_t ignoreLayers)
{
    if (index < 0 || size_t(index) >= m_Entries.size())
        return;
    FlareEntry& entry = m_Entries[size_t(index)];
    // Only the pointer is kept, so the Flare must outlive its use by this entry.
    entry.flare = flare;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layers = layers;
    entry.ignoreLayers = ignoreLayers;
    entry.used = true;
}

void FlareManager::DeleteFlare(int32_t index)
{
    // The slot stays in place so that other indices remain valid; AddFlare hands it out again
    // later.
    if (index >= 0 && size_t(index) < m_Entries.size())
        m_Entries[size_t(index)].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // For a camera already registered emplace returns the existing array, so its fades carry on.
    dynamic_array<float>& visibility = m_Visibility.emplace(camera.GetInstanceID(), dynamic_array<float>(kMemRenderer)).first->second;
    visibility.resize_initialized(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Visibility.erase(camera.GetInstanceID());
}

const dynamic_array<float>* FlareManager::GetVisibilities(const Camera& camera) const
{
    const auto it = m_Visibility.find(camera.GetInstanceID());
    return it != m_Visibility.end() ? &it->second : nullptr;
}

void FlareManager::UpdateVisibility(Camera& camera)
{
    const auto it = m_Visibility.find(camera.GetInstanceID());
    if (it == m_Visibility.end())
        return;
    dynamic_array<float>& visibility = it->second;
    visibility.resize_initialized(m_Entries.size(), 0.0f);
    const TimeManager* time = GetTimeManager();
    const float delta = time != nullptr ? time->GetDeltaTime() : 1.0f;
    const Vector3f cameraPosition = camera.GetPosition();

    dynamic_array<FlareVisibilityGroup> groups(kMemTempJobAlloc);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        if (!entry.used)
            continue;
        if (groups.empty() || groups.back().count == kFlaresPerVisibilityJob)
        {
            FlareVisibilityGroup group = {};
            group.farPlane = camera.GetFar();
            group.cameraPosition = cameraPosition;
            group.delta = delta;
            group.visibility = visibility.data();
            groups.push_back(group);
        }
        // Fetched after push_back, which may move the groups in memory.
        FlareVisibilityGroup& group = groups.back();
        // A direction has no place of its own; one step along it from the camera gives a point
        // that projects to the same spot on screen.
        const Vector3f world = entry.directional ? cameraPosition + entry.position : entry.position;
        group.items[group.count++] =
            FlareVisibilityItem{ int32_t(i), camera.WorldToViewportPoint(world), entry.position, entry.ignoreLayers, entry.fadeSpeed, entry.directional };
    }
    if (groups.empty())
        return;
    // Without a job queue the same function runs over the groups one by one on this thread.
    if (GetJobQueue() == nullptr)
    {
        for (uint32_t job = 0; job < uint32_t(groups.size()); ++job)
            FadeFlareGroup(groups.data(), job);
        return;
    }
    // The values are read as soon as the camera draws its flares.
    JobFence fence;
    ScheduleParallelJobs(fence, &FadeFlareGroup, groups.data(), uint32_t(groups.size()), nullptr);
    // The wait also keeps the local groups alive until the last job has read them.
    WaitForJobFence(fence);
}

FlareManager& GetFlareManager()
{
    static FlareManager manager;
    return manager;
}

Rectf GetFlareImageRect(int32_t layout, int32_t index, float halfTexelX, float halfTexelY)
{
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    const auto cell = [&](float x, float y, float w, float h) {
        u0 = x;
        v0 = y;
        u1 = x + w;
        v1 = y + h;
    };
    // In both layouts image 0 fills the upper half. Layout 0 puts images 1 to 4 in a two by two
    // block below it; layout 1 stacks 1 and 2 on the left and sets the rest in pairs on the right.
    // Image 10 of layout 1 has column 7 % 2 = 1 and row 7 / 2 = 3, so its cell starts at (0.75,
    // 0.875).
    if (layout == 0 || layout == 1)
    {
        if (index == 0)
            cell(0.0f, 0.0f, 1.0f, 0.5f);
        else if (layout == 0)
            cell(index == 2 || index == 4 ? 0.5f : 0.0f, index <= 2 ? 0.5f : 0.75f, 0.5f, 0.25f);
        else if (index <= 2)
            cell(0.0f, index == 1 ? 0.5f : 0.75f, 0.5f, 0.25f);
        else
            cell(0.5f + 0.25f * float((index - 3) % 2), 0.5f + 0.125f * float((index - 3) / 2), 0.25f, 0.125f);
    }
    else if (layout >= 2)
    {
        // A grid of n by n cells counted along the rows: layout 3 gives n = 2, and image 3 is the
        // cell at (0.5, 0.5).
        const int32_t n = layout - 1;
        const float side = 1.0f / float(n);
        cell(side * float(index % n), side * float(index / n), side, side);
    }
    // v runs downwards in the layouts.
    return Rectf(u0 + halfTexelX, 1.0f - v1 + halfTexelY, (u1 - u0) - 2.0f * halfTexelX, (v1 - v0) - 2.0f * halfTexelY);
}

float EncodeFlareBrightness(float value)
{
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 1.0f / 2.2f);
}

float DecodeFlareBrightness(float value)
{
    // This limit is the encoder's 0.0031308 times 12.92, so a value is decoded by the branch that
    // matches its encoding.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}

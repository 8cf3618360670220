/*
 * Tracks lens flares in numbered slots and keeps, for each registered camera, a fade value per
 * slot. AddFlare hands out the slot index, UpdateFlare fills the slot, and UpdateVisibility moves
 * a camera's values towards 1 or 0 depending on whether the flare is seen. The entry array and the
 * cameras' fade arrays share that index, so they must stay equally long. The free functions at the
 * end compute image cells and convert brightness.
 */
#include "Runtime/Camera/Effects/FlareManager.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Directional flares are tested along this much of their ray.
const float kDirectionalFlareDistance = 10000.0f;

bool IsFlareSeen(const Camera& camera, const Vector3f& cameraPosition, const FlareEntry& entry)
{
    const Vector3f world = entry.directional ? cameraPosition + entry.position : entry.position;
    const Vector3f viewport = camera.WorldToViewportPoint(world);
    // Written as a negated "inside" test, so a NaN coordinate also counts as not seen. Points
    // exactly on the border are outside.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return false;
    if (!entry.directional && viewport.z >= camera.GetFar())
        return false;
    // Without a raycast module nothing can block the flare, so being in view is enough.
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return true;
    Vector3f direction = entry.directional ? -entry.position : entry.position - cameraPosition;
    const float distance = entry.directional ? kDirectionalFlareDistance : Magnitude(direction);
    // A flare at the camera's own position has no direction to normalise.
    if (distance <= 0.0f)
        return true;
    direction = Normalize(direction);
    RaycastHit hit;
    // Any hit within the distance hides the flare. Inverting the mask lets the ray pass through
    // the ignored layers.
    return !raycast->Raycast(cameraPosition, direction, ~entry.ignoreLayers, 1, hit, distance);
}
}

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        // A reused slot also gets its fade cleared for every camera, so the new flare does not
        // inherit the old one's visibility.
        m_Entries[i] = FlareEntry();
        for (auto& camera : m_Visibility)
            camera.second[i] = 0.0f;
        return int32_t(i);
    }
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
    entry.flare = flare;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layers = layers;
    entry.ignoreLayers = ignoreLayers;
    // This also revives a slot freed by DeleteFlare, so an index must not be updated after it is
    // deleted.
    entry.used = true;
}

void FlareManager::DeleteFlare(int32_t index)
{
    // The slot is only marked free, never erased, so the other flares' indices stay valid.
    if (index >= 0 && size_t(index) < m_Entries.size())
        m_Entries[size_t(index)].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // emplace leaves an existing entry alone, so adding a camera twice keeps its fades.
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
    // Without a time manager a whole second is assumed.
    const float delta = time != nullptr ? time->GetDeltaTime() : 1.0f;
    const Vector3f cameraPosition = camera.GetPosition();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        if (!entry.used)
            continue;
        const float target = IsFlareSeen(camera, cameraPosition, entry) ? 1.0f : 0.0f;
        // Fading out runs at half the speed of fading in. With fadeSpeed 3 and a delta of 0.1 the
        // step is 0.3: four updates from 0 to 1, seven back to 0.
        const float step = entry.fadeSpeed * delta;
        float& value = visibility[i];
        if (target > value)
            value = std::min(1.0f, value + step);
        else if (target < value)
            value = std::max(0.0f, value - step * 0.5f);
    }
}

FlareManager& GetFlareManager()
{
    static FlareManager manager;
    return manager;
}

// Cells are laid out from the top down and flipped at the end, then inset by half a texel on each
// side. Layout 0, index 1 covers v 0.5 to 0.75 from the top, which becomes 0.25 to 0.5. A negative
// layout keeps the whole image.
Rectf GetFlareImageRect(int32_t layout, int32_t index, float halfTexelX, float halfTexelY)
{
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    const auto cell = [&](float x, float y, float w, float h) {
        u0 = x;
        v0 = y;
        u1 = x + w;
        v1 = y + h;
    };
    if (layout == 0 || layout == 1)
    {
        // Index 0 takes the top half. In layout 0, indices 1 to 4 form a two-by-two grid below; in
        // layout 1, 1 and 2 stack on the left and later ones fill small cells on the right, index
        // 6 landing at (0.75, 0.625).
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
        // A square grid with n cells a side: layout 4 gives three, so index 5 is the last cell of
        // the second row.
        const int32_t n = layout - 1;
        const float side = 1.0f / float(n);
        cell(side * float(index % n), side * float(index / n), side, side);
    }
    // v runs downwards in the layouts.
    return Rectf(u0 + halfTexelX, 1.0f - v1 + halfTexelY, (u1 - u0) - 2.0f * halfTexelX, (v1 - v0) - 2.0f * halfTexelY);
}

// Uses the sRGB curve up to 1 and a plain 2.2 power above it; exactly 1 skips the power function.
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

// Inverse of EncodeFlareBrightness, branch by branch: its threshold 0.04045 is 0.0031308 times
// 12.92.
float DecodeFlareBrightness(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}

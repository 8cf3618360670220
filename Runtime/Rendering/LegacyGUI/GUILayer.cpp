/*
 * Draws the registered GUI elements from back to front and finds the one under a screen point.
 * Both paths walk the registry's ids, resolve them to objects and filter them by layer mask, but
 * only drawing applies queued registry changes. A hit test therefore sees the elements as of the
 * last drawing. The class hooks at the end tie the registry's lifetime to this class.
 */
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"

#include <algorithm>
#include <vector>

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"
#include "Runtime/Rendering/LegacyGUI/GUIElementRegistry.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

namespace
{
// The layer elements are never hit on.
constexpr uint32_t kIgnoreRaycastLayer = 2;

// The depth key for both sorting and hit testing. An element without a GameObject or Transform
// counts as z 0.
float LocalZ(const GUIElement& element)
{
    GameObject* gameObject = element.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool IsInMask(const GUIElement& element, uint32_t mask)
{
    const GameObject* gameObject = element.GetGameObject();
    // The range check comes before the shift because shifting a 32-bit value by 32 or more is
    // undefined. Layer 3 tests bit 8 of the mask.
    return gameObject != nullptr && gameObject->GetLayer() < 32 && (mask & (1u << gameObject->GetLayer())) != 0;
}
}

const TypeRecord* GUILayer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GUILayer::GetStaticTypeRecord()
{
    return &TypeRecords::GUILayer;
}

void GUILayer::Render(uint32_t cullingMask, ShaderPassContext& context, const Rectf& cameraRect)
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (registry == nullptr)
        return;
    registry->ApplyPending();
    if (registry->GetElements().empty())
        return;
    std::vector<GUIElement*> elements;
    // An id that resolves to no object is skipped, so a stale entry does no harm to the drawing.
    for (const int32_t id : registry->GetElements())
        if (GUIElement* element = PPtr<GUIElement>(id))
            elements.push_back(element);
    // The set yields ascending ids and the stable sort keeps that order among equal z, so of two
    // such elements the one with the greater id is drawn later.
    std::stable_sort(elements.begin(), elements.end(), [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    GfxDevice& device = GetGfxDevice();
    // The device's setting is shared state; it is saved here and put back after the last element.
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    for (GUIElement* element : elements)
        if (IsInMask(*element, cullingMask))
            element->RenderGUIElement(cameraRect, context);
    device.SetSRGBWrite(sRGBWrite);
}

GUIElement* GUILayer::HitTest(const Vector3f& screenPoint) const
{
    GameObject* gameObject = GetGameObject();
    Camera* camera = gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord())) : nullptr;
    GUIElementRegistry* registry = GetGUIElementRegistry();
    ScreenManager* screen = GetScreenManagerPtr();
    if (camera == nullptr || registry == nullptr || screen == nullptr)
        return nullptr;
    const Rectf viewport = camera->GetScreenViewportRect();
    const float vx = (screenPoint.x - viewport.x) / viewport.width;
    const float vy = (screenPoint.y - viewport.y) / viewport.height;
    // Written as a negated test so that NaN is rejected too, as when a viewport of width 0 gives 0
    // / 0. The upper bounds are exclusive.
    if (!(vx >= 0.0f && vx < 1.0f && vy >= 0.0f && vy < 1.0f))
        return nullptr;
    const float qx = vx * float(screen->GetWidth());
    const float qy = vy * float(screen->GetHeight());
    const uint32_t mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    for (const int32_t id : registry->GetElements())
    {
        GUIElement* element = PPtr<GUIElement>(id);
        if (element == nullptr || !IsInMask(*element, mask))
            continue;
        const Rectf rect = element->GetScreenRect(viewport);
        // Left and lower edges belong to the rectangle, right and upper ones do not, so elements
        // that merely touch never share a point.
        if (!(rect.x <= qx && qx < rect.x + rect.width && rect.y <= qy && qy < rect.y + rect.height))
            continue;
        const float z = LocalZ(*element);
        // The strict comparison keeps the earlier, smaller id on equal z. Testing best first lets
        // an element with negative z win, since bestZ means nothing until then.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void GUILayer::InitializeClass()
{
    CreateGUIElementRegistry();
}

void GUILayer::CleanupClass()
{
    DestroyGUIElementRegistry();
}

void RegisterGUILayerClass()
{
    SetClassFactory(TypeRecords::GUILayer, &ObjectFactoryOf<GUILayer>, sizeof(GUILayer));
    SetClassHooks(TypeRecords::GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass);
}

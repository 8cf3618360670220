#pragma once
// GUILayer (class ID 92): on a camera's GameObject, switches that camera's
// legacy GUI drawing on. Its class initialisation makes the GUI element
// registry and its clean-up destroys it.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

class GUIElement;
struct ShaderPassContext;

class GUILayer : public Behaviour
{
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    // Applies the registry's pending changes, then draws the elements of the
    // culling mask into the camera's pixel rectangle, smaller local z first,
    // with sRGB writes off.
    static void Render(uint32_t cullingMask, ShaderPassContext& context, const Rectf& cameraRect);
    // The element at a screen point for this layer's camera: among the
    // registered elements of its culling mask (layer 2 never counts) whose
    // rectangle holds the point, the greatest local z, the smaller instance
    // id on equal z. Pending registry changes are not applied.
    GUIElement* HitTest(const Vector3f& screenPoint) const;

    static void InitializeClass();
    static void CleanupClass();
};

void RegisterGUILayerClass();

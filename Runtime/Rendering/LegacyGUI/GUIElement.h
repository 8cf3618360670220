#pragma once
// GUIElement (class ID 133, abstract): a flat element of the legacy
// screen-space GUI. While active and enabled it is in the GUI element
// registry (from the next GUI drawing on); a camera with an enabled GUI
// layer draws it and hit-tests it inside the camera's pixel rectangle.
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

struct ShaderPassContext;

class GUIElement : public Behaviour
{
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Queue the element's add or remove in the registry.
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Draws the element into the camera rectangle (pixels, origin 0).
    virtual void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) = 0;
    // The element's rectangle relative to the camera viewport's origin, y up.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
};

void RegisterGUIElementClass();

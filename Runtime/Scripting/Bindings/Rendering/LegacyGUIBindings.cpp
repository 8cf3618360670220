// The internal calls of the script legacy GUI (GUILayer.HitTest,
// GUIElement.GetScreenRect, GUITexture's texture and colour) and of
// Graphics.Internal_DrawTexture, which the immediate-mode GUI draws its
// textures through. A null or destroyed receiver raises
// NullReferenceException.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    ScriptObject* HitTest(ScriptObject* self, Vector3f* screenPosition)
    {
        GUILayer* layer = NativeOrRaise<GUILayer>(self);
        // The layer gives back a native element, and the script needs its wrapper. When the
        // receiver does not resolve, the hit test is not run and null is returned.
        return layer != nullptr ? WrapperOf(layer->HitTest(*screenPosition)) : nullptr;
    }

    // Without a camera the element is measured against the whole screen.
    void GetScreenRect(ScriptObject* self, ScriptObject* cameraObject, Rectf* result)
    {
        GUIElement* element = NativeOrRaise<GUIElement>(self);
        if (element == nullptr)
            return;
        // Only a null reference means "no camera". A camera reference that is given but has no
        // native object goes on to NativeOrRaise below.
        if (cameraObject == nullptr)
        {
            // With no screen manager the element is measured against a default Rectf. On a 1280 by
            // 720 screen the rectangle is (0, 0, 1280, 720).
            const ScreenManager* screen = GetScreenManagerPtr();
            *result = element->GetScreenRect(screen != nullptr ? Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight())) : Rectf());
            return;
        }
        // The result is written only when the camera resolves; otherwise the caller's rectangle
        // keeps its old contents.
        if (Camera* camera = NativeOrRaise<Camera>(cameraObject))
            *result = element->GetScreenRect(camera->GetScreenViewportRect());
    }

    void SetTexture(ScriptObject* self, ScriptObject* texture)
    {
        // The receiver must resolve, but the texture may be null: NativeOrNull passes that on, so
        // a script can assign null without an exception.
        if (GUITexture* element = NativeOrRaise<GUITexture>(self))
            element->SetTexture(NativeOrNull<Texture>(texture));
    }

    void SetColor(ScriptObject* self, ColorRGBAf* color)
    {
        if (GUITexture* element = NativeOrRaise<GUITexture>(self))
            element->SetColor(*color);
    }

    void DrawTexture(InternalDrawTextureArguments* arguments)
    {
        DrawTextureFromArguments(*arguments);
    }
}

// Defined outside the unnamed namespace, so native code can draw through the same path as the
// script call.
void DrawTextureFromArguments(const InternalDrawTextureArguments& arguments)
{
    // Texture and material arrive as script references and are resolved here, at the time of the
    // draw. Either may be null, in which case null is handed to DrawGUITexture.
    DrawGUITexture(arguments.screenRect, NativeOrNull<Texture>(arguments.texture), arguments.sourceRect, arguments.leftBorder, arguments.rightBorder,
        arguments.topBorder, arguments.bottomBorder, arguments.color, 1.0f, NativeOrNull<Material>(arguments.material), arguments.pass);
}

void RegisterLegacyGUIBindings()
{
    RegisterInternalCall("TarvoEngine.GUILayer::INTERNAL_CALL_HitTest", &HitTest);
    RegisterInternalCall("TarvoEngine.GUIElement::INTERNAL_CALL_GetScreenRect", &GetScreenRect);
    RegisterInternalCall("TarvoEngine.GUITexture::set_texture", &SetTexture);
    RegisterInternalCall("TarvoEngine.GUITexture::INTERNAL_set_color", &SetColor);
    // This call belongs to the script class Graphics but is registered here, so
    // RegisterGraphicsBindings alone does not provide it.
    RegisterInternalCall("TarvoEngine.Graphics::Internal_DrawTexture", &DrawTexture);
}

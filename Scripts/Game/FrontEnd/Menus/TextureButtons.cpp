/*
 * Both components poll the mouse every frame against a rectangle kept since Start, recolour their
 * GUITexture and send a message by name on a click. The toggle does all its drawing in Refresh,
 * which reads hovered and isOn, so Update settles both before calling it.
 */
#include "Scripts/Game/FrontEnd/Menus/TextureButtons.h"

#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Half grey, as a legacy texture draws unchanged.
        constexpr float kHalf = 128.0f / 255.0f;

        // The component's object must have a GUITexture. Callers keep the result, so a texture
        // moved later still reacts at its old place.
        Rect ScreenRectOf(MonoBehaviour& component) { return component.GetComponent<GUITexture>()->GetScreenRect(Camera::get_main()); }
        bool PointerOver(const Rect& rect) { return rect.Contains(Input::get_mousePosition()); }
        // True only in the frame the button goes down, so holding it does not repeat the click.
        bool LeftClicked() { return Input::GetMouseButtonDown(0); }
    }

    void TextureButton::Ctor()
    {
        normalColor = Color(kHalf, kHalf, kHalf, kHalf);
        hoverColor = Color(kHalf, kHalf, kHalf, kHalf);
    }

    void TextureButton::Start() { screenRect = ScreenRectOf(*this); }

    void TextureButton::Update()
    {
        Ref<GUITexture> texture = GetComponent<GUITexture>();
        if (!PointerOver(screenRect))
        {
            texture->set_color(normalColor);
            return;
        }
        texture->set_color(hoverColor);
        if (LeftClicked())
            receiver->SendMessage(message);
    }

    void TextureToggle::Ctor()
    {
        onColor = Color(kHalf, kHalf, kHalf, kHalf);
        // Same grey as the on colour, but alpha is about 0.19 instead of 0.50, so the off state
        // looks fainter.
        offColor = Color(kHalf, kHalf, kHalf, 48.0f / 255.0f);
    }

    void TextureToggle::Start()
    {
        screenRect = ScreenRectOf(*this);
        // False leaves out inactive children; without a match Refresh skips the tint.
        childText = GetComponentInChildren<GUIText>(false);
        Refresh();
    }

    void TextureToggle::Update()
    {
        hovered = PointerOver(screenRect);
        if (hovered && LeftClicked())
        {
            // Flipped before sending, so a receiver that reads isOn sees the new state.
            isOn = !isOn;
            receiver->SendMessage(message);
        }
        Refresh();
    }

    void TextureToggle::Refresh()
    {
        const Color colour = isOn ? onColor : offColor;
        Ref<GUITexture> texture = GetComponent<GUITexture>();
        texture->set_texture(hovered ? hoverTexture : normalTexture);
        texture->set_color(colour);
        // Alpha is scaled too: the default on colour gives 0.50 * 1.75, about 0.88, in all four
        // channels.
        if (childText)
            childText->set_color(Color(colour.r * kTextBrightness, colour.g * kTextBrightness, colour.b * kTextBrightness, colour.a * kTextBrightness));
    }
}

/*
 * Implements the immediate-mode controls and GUI state that scripts use, splitting the work with
 * native code. Color, changed, enabled and the materials live natively and are reached through
 * internal calls, while the current skin is held in s_Skin. Labels, buttons and toggles hand their
 * rectangle, content and style record to native code; boxes, sliders and textures are handled on
 * this side. Controls check that a GUI pass is running before they draw or react. The registration
 * function at the end publishes the methods to scripts by name.
 */
#include "Scripts/Engine/IMGUI/GUI.h"

#include <bit>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Serialization/ValueTypes/DrawTextureArguments.h"
#include "Scripts/Engine/IMGUI/Controls/SliderHandler.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUIClip.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoEngine
{
    namespace
    {
        // Computed once per name.
        template<const char* const& Name>
        int32_t HintOf()
        {
            // Each name gets its own instantiation and with it its own s_Hint. The static is set
            // on the first call and then kept, so a control kind passes the same hint on every
            // event without building the string again.
            static const int32_t s_Hint = ObjectGetHashCode(String::NewFromUTF8(Name));
            return s_Hint;
        }
    }

    int32_t GUI::BoxHint() { return HintOf<IMGUITexts::kBoxHintName>(); }
    int32_t GUI::ToggleHint() { return HintOf<IMGUITexts::kToggleHintName>(); }
    int32_t GUI::ButtonGridHint() { return HintOf<IMGUITexts::kButtonGridHintName>(); }
    int32_t GUI::SliderHint() { return HintOf<IMGUITexts::kSliderHintName>(); }
    int32_t GUI::BeginGroupHint() { return HintOf<IMGUITexts::kBeginGroupHintName>(); }

    // Returns the stored skin as it is; a missing skin is replaced when set_skin stores it, not
    // here.
    Ref<GUISkin> GUI::get_skin()
    {
        GUIUtility::CheckOnGUI();
        return s_Skin;
    }

    void GUI::set_skin(const Ref<GUISkin>& value)
    {
        GUIUtility::CheckOnGUI();
        // op_Equality rather than a plain pointer test, because it also treats a destroyed skin as
        // equal to null. Passing null is therefore the way back to the default skin.
        Ref<GUISkin> skin = Object::op_Equality(value, nullptr) ? GUIUtility::GetDefaultSkin() : value;
        s_Skin = skin;
        skin->MakeCurrent();
    }

    // Unlike the skin accessors, this and the other state accessors below do not call CheckOnGUI
    // themselves.
    Color GUI::get_color()
    {
        // A function-local static, so the ICall is built on the first call and reused. The string
        // identifies the native entry and must stay in step with it.
        static ICall<void(ColorRGBAf*)> s_Call{ "TarvoEngine.GUI::INTERNAL_get_color(TarvoEngine.Color&)" };
        ColorRGBAf color;
        s_Call(&color);
        // Copies the bytes unchanged and compiles only while both color types have the same size;
        // a reordering of their fields would not be caught.
        return std::bit_cast<Color>(color);
    }

    void GUI::set_color(Color value)
    {
        static ICall<void(ColorRGBAf*)> s_Call{ "TarvoEngine.GUI::INTERNAL_set_color(TarvoEngine.Color&)" };
        ColorRGBAf color = ToNative(value);
        s_Call(&color);
    }

    bool GUI::get_changed()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.GUI::get_changed()" };
        return s_Call();
    }

    void GUI::set_changed(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.GUI::set_changed(System.Boolean)" };
        s_Call(value);
    }

    bool GUI::get_enabled()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.GUI::get_enabled()" };
        return s_Call();
    }

    void GUI::set_enabled(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.GUI::set_enabled(System.Boolean)" };
        s_Call(value);
    }

    // The matrix belongs to the clip stack, so both accessors forward to GUIClip and GUI keeps no
    // copy that could go stale.
    Matrix4x4 GUI::get_matrix() { return GUIClip::GetMatrix(); }
    void GUI::set_matrix(Matrix4x4 value) { GUIClip::SetMatrix(value); }

    void GUI::set_tooltip(const Ref<String>& value)
    {
        static ICall<void(Ref<String>)> s_Call{ "TarvoEngine.GUI::Internal_SetTooltip(System.String)" };
        s_Call(value);
    }

    Ref<Material> GUI::get_blendMaterial()
    {
        static ICall<Ref<Material>()> s_Call{ "TarvoEngine.GUI::get_blendMaterial()" };
        return s_Call();
    }

    Ref<Material> GUI::get_blitMaterial()
    {
        static ICall<Ref<Material>()> s_Call{ "TarvoEngine.GUI::get_blitMaterial()" };
        return s_Call();
    }

    bool GUI::get_usePageScrollbars()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.GUI::get_usePageScrollbars()" };
        return s_Call();
    }

    void GUI::InternalRepaintEditorWindow()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GUI::InternalRepaintEditorWindow()" };
        s_Call();
    }

    // The text overloads wrap the string with GUIContent::Temp and end in the content overload,
    // which makes the native call. This one also reads the style from the current skin, so a skin
    // must have been set before.
    void GUI::Label(Rect position, const Ref<String>& text) { Label(position, GUIContent::Temp(text), get_skin()->get_label()); }

    void GUI::Label(Rect position, const Ref<String>& text, const Ref<GUIStyle>& style) { Label(position, GUIContent::Temp(text), style); }

    void GUI::Label(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        static ICall<void(Rectf*, Ref<GUIContent>, intptr_t)> s_Call{
            "TarvoEngine.GUI::INTERNAL_CALL_DoLabel(TarvoEngine.Rect&,TarvoEngine.GUIContent,System.IntPtr)" };
        Rectf rect = ToNative(position);
        // The native side receives the style's record pointer rather than the style object, so
        // style must not be null.
        s_Call(&rect, content, style->m_Ptr);
    }

    void GUI::Box(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        // Ids depend on the sequence of GetControlID calls, so taking this one on a repaint alone
        // would shift the ids of the controls after the box from one event to the next.
        const int32_t id = GUIUtility::GetControlID(BoxHint(), FocusType::Passive);
        if (Event::get_current()->get_type() == EventType::Repaint)
            style->Draw(position, content, id, false);
    }

    bool GUI::Button(Rect position, const Ref<String>& text) { return Button(position, GUIContent::Temp(text), get_skin()->get_button()); }

    bool GUI::Button(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        static ICall<bool(Rectf*, Ref<GUIContent>, intptr_t)> s_Call{
            "TarvoEngine.GUI::INTERNAL_CALL_DoButton(TarvoEngine.Rect&,TarvoEngine.GUIContent,System.IntPtr)" };
        Rectf rect = ToNative(position);
        return s_Call(&rect, content, style->m_Ptr);
    }

    bool GUI::Toggle(Rect position, bool value, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        // Unlike Button, the toggle takes its id on this side, from the hint and the position, and
        // passes it to the native call.
        const int32_t id = GUIUtility::GetControlID(ToggleHint(), FocusType::Passive, position);
        static ICall<bool(Rectf*, int32_t, bool, Ref<GUIContent>, intptr_t)> s_Call{
            "TarvoEngine.GUI::INTERNAL_CALL_DoToggle(TarvoEngine.Rect&,System.Int32,System.Boolean,TarvoEngine.GUIContent,System.IntPtr)" };
        Rectf rect = ToNative(position);
        return s_Call(&rect, id, value, content, style->m_Ptr);
    }

    double GUI::Now() { return double(Time::get_realtimeSinceStartup()); }

    float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue, const Ref<GUIStyle>& slider, const Ref<GUIStyle>& thumb)
    {
        // Size 0 gives the thumb no extent in value units, and the final 0 makes Slider take a
        // control id itself.
        return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, 0);
    }

    float GUI::Slider(Rect position, float value, float size, float start, float end, const Ref<GUIStyle>& slider, const Ref<GUIStyle>& thumb, bool horiz,
        int32_t id)
    {
        GUIUtility::CheckOnGUI();
        // 0 stands for no id yet. A caller that passes its own id has already taken it, and a
        // second one here would disturb the id sequence.
        if (id == 0)
            id = GUIUtility::GetControlID(SliderHint(), FocusType::Passive, position);
        // The handler exists for this one call, so it cannot remember a held trough between
        // events; that repeat state sits in the statics scrollTroughSide and nextScrollStepTime.
        SliderHandler handler{ position, value, size, start, end, slider, thumb, horiz, id };
        return handler.Handle();
    }

    void GUI::DrawTexture(Rect position, const Ref<Texture>& image, TextureScaleMode scaleMode, bool alphaBlend, float imageAspect)
    {
        GUIUtility::CheckOnGUI();
        // Tested before the texture, so a null image warns on a repaint and not on layout and
        // input events as well.
        if (Event::get_current()->get_type() != EventType::Repaint)
            return;
        if (Object::op_Equality(image, nullptr))
        {
            Debug::LogWarning(String::NewFromUTF8(IMGUITexts::kDrawTextureNull));
            return;
        }
        // Exactly 0 selects the texture's own ratio. The casts keep the fraction: a 128 by 256
        // texture gives 0.5, where integer division would give 0.
        if (imageAspect == 0)
            imageAspect = float(image->get_width()) / float(image->get_height());
        const Ref<Material> material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
        // The tint from set_color applies to textures too, narrowed here from float channels to
        // one byte each.
        const Color32 color = Color32::op_Implicit(get_color());
        InternalDrawTextureArguments arguments{};
        Rect screenRect, sourceRect;
        // Scale mode and aspect are resolved here into where to draw and which part of the texture
        // to take. The native call gets the two rectangles and not the mode.
        CalculateScaledTextureRects(position, scaleMode, imageAspect, &screenRect, &sourceRect);
        arguments.screenRect = ToNative(screenRect);
        arguments.sourceRect = ToNative(sourceRect);
        arguments.color = ColorRGBA32(color.r, color.g, color.b, color.a);
        // Every pass of the material.
        arguments.pass = -1;
        // The struct carries the objects without their Refs. The caller's image and the local
        // material stay in scope until the native call has returned.
        arguments.texture = image.GetObject();
        arguments.material = material.GetObject();
        // This entry belongs to Graphics, not GUI, and its name has no parameter list, unlike the
        // calls above.
        static ICall<void(InternalDrawTextureArguments*)> s_Call{ "TarvoEngine.Graphics::Internal_DrawTexture" };
        s_Call(&arguments);
    }
}

// The aliases spell out one signature each, because the address of an overloaded method is
// ambiguous until a cast picks the overload. A new overload of such a method needs its own alias
// and its own line in the table.
void RegisterGUIScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using LabelText = void (*)(Rect, const Ref<String>&);
    using LabelTextStyle = void (*)(Rect, const Ref<String>&, const Ref<GUIStyle>&);
    using LabelContent = void (*)(Rect, const Ref<GUIContent>&, const Ref<GUIStyle>&);
    using ButtonText = bool (*)(Rect, const Ref<String>&);
    using ButtonContent = bool (*)(Rect, const Ref<GUIContent>&, const Ref<GUIStyle>&);
    using DrawTextureImage = void (*)(Rect, const Ref<Texture>&);
    using DrawTextureMode = void (*)(Rect, const Ref<Texture>&, TextureScaleMode);
    using DrawTextureBlend = void (*)(Rect, const Ref<Texture>&, TextureScaleMode, bool);
    using DrawTextureAspect = void (*)(Rect, const Ref<Texture>&, TextureScaleMode, bool, float);
    using TextField = void (*)(Rect, int32_t, const Ref<GUIContent>&, bool, int32_t, const Ref<GUIStyle>&);
    using SecureTextField = void (*)(Rect, int32_t, const Ref<GUIContent>&, bool, int32_t, const Ref<GUIStyle>&, const Ref<String>&);
    using MaskedTextField = void (*)(Rect, int32_t, const Ref<GUIContent>&, bool, int32_t, const Ref<GUIStyle>&, const Ref<String>&, char16_t);
    using GridTexts = int32_t (*)(Rect, int32_t, const Ref<Array<Ref<String>>>&, int32_t);
    using GridContents = int32_t (*)(Rect, int32_t, const Ref<Array<Ref<GUIContent>>>&, int32_t, const Ref<GUIStyle>&);
    // Overloads are registered under the same script name, so their signatures are what tells them
    // apart.
    r.Class<GUI>("TarvoEngine", "GUI")
        .TARVO_METHOD(GUI, get_skin)
        .TARVO_METHOD(GUI, set_skin)
        .TARVO_METHOD(GUI, get_color)
        .TARVO_METHOD(GUI, set_color)
        .TARVO_METHOD(GUI, get_changed)
        .TARVO_METHOD(GUI, set_changed)
        .TARVO_METHOD(GUI, get_enabled)
        .TARVO_METHOD(GUI, set_enabled)
        .TARVO_METHOD(GUI, get_matrix)
        .TARVO_METHOD(GUI, set_matrix)
        .TARVO_METHOD(GUI, set_tooltip)
        .TARVO_METHOD(GUI, get_blendMaterial)
        .TARVO_METHOD(GUI, get_blitMaterial)
        .TARVO_METHOD(GUI, get_usePageScrollbars)
        .TARVO_METHOD(GUI, InternalRepaintEditorWindow)
        .Method<static_cast<LabelText>(&GUI::Label)>("Label")
        .Method<static_cast<LabelTextStyle>(&GUI::Label)>("Label")
        .Method<static_cast<LabelContent>(&GUI::Label)>("Label")
        .TARVO_METHOD(GUI, Box)
        .Method<static_cast<ButtonText>(&GUI::Button)>("Button")
        .Method<static_cast<ButtonContent>(&GUI::Button)>("Button")
        .TARVO_METHOD(GUI, Toggle)
        .TARVO_METHOD(GUI, HorizontalSlider)
        .TARVO_METHOD(GUI, Slider)
        .Method<static_cast<DrawTextureImage>(&GUI::DrawTexture)>("DrawTexture")
        .Method<static_cast<DrawTextureMode>(&GUI::DrawTexture)>("DrawTexture")
        .Method<static_cast<DrawTextureBlend>(&GUI::DrawTexture)>("DrawTexture")
        .Method<static_cast<DrawTextureAspect>(&GUI::DrawTexture)>("DrawTexture")
        .TARVO_METHOD(GUI, BeginGroup)
        .TARVO_METHOD(GUI, EndGroup)
        .TARVO_METHOD(GUI, CalculateScaledTextureRects)
        .Method<static_cast<TextField>(&GUI::DoTextField)>("DoTextField")
        .Method<static_cast<SecureTextField>(&GUI::DoTextField)>("DoTextField")
        .Method<static_cast<MaskedTextField>(&GUI::DoTextField)>("DoTextField")
        .TARVO_METHOD(GUI, MaskedPasswordText)
        .Method<static_cast<GridTexts>(&GUI::SelectionGrid)>("SelectionGrid")
        .Method<static_cast<GridContents>(&GUI::SelectionGrid)>("SelectionGrid")
        .TARVO_METHOD(GUI, DoButtonGrid)
        .TARVO_METHOD(GUI, CalcTotalHorizSpacing)
        .TARVO_METHOD(GUI, CalcMouseRects)
        .TARVO_METHOD(GUI, GetButtonGridMouseSelection)
        .TARVO_METHOD(GUI, Window)
        .TARVO_METHOD(GUI, DoWindow)
        .TARVO_METHOD(GUI, DragWindow)
        .TARVO_METHOD(GUI, CallWindowDelegate);
    // Kept in a variable because the builder is needed twice: for the parent and declaring class,
    // and for the members the delegate type registers itself. The namespace is empty because the
    // type is nested in GUI.
    ScriptClassBuilder<GUI::WindowFunction> windowFunction = r.Class<GUI::WindowFunction>("", "WindowFunction");
    windowFunction.Parent<MulticastDelegate>().DeclaredIn<GUI>();
    GUI::WindowFunction::RegisterScriptMembers(windowFunction);
    // Slider and layout classes are registered from here, so a caller of this function gets them
    // as well.
    RegisterSliderScriptClasses(r);
    RegisterGUILayoutScriptClasses(r);
    r.Class<TextureScaleMode>("TarvoEngine", "TextureScaleMode")
        .Value("Stretch", TextureScaleMode::Stretch)
        .Value("Crop", TextureScaleMode::Crop)
        .Value("Fit", TextureScaleMode::Fit);
}

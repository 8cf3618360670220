#pragma once
// "TarvoEngine.GUI": what an OnGUI method draws and handles controls with.
// Each control draws on a repaint and reacts to input on the other events
// for one control, returning its new value; every one refuses to run
// outside a GUI pass. Label, button and toggle are handled natively.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/GUITextureScale.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

class String;

namespace TarvoEngine
{
    class GUIContent;
    class GUISkin;
    class GUIStyle;
    class Material;
    class Texture;

    class GUI : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUI, ScriptObject, "GUI", "TarvoEngine", kEngineImage)
    public:
        // The skin controls draw with; a missing or destroyed one is
        // replaced by the default skin, and the result is made current.
        static Ref<GUISkin> get_skin();
        static void set_skin(const Ref<GUISkin>& value);

        // Native, per display: the tint of what is drawn next, whether a
        // control changed its value, whether controls react to input.
        static Color get_color();
        static void set_color(Color value);
        static bool get_changed();
        static void set_changed(bool value);
        static bool get_enabled();
        static void set_enabled(bool value);
        // The GUI transformation of the clip stack.
        static Matrix4x4 get_matrix();
        static void set_matrix(Matrix4x4 value);
        static void set_tooltip(const Ref<String>& value);
        // The GUI texture materials with and without alpha blending.
        static Ref<Material> get_blendMaterial();
        static Ref<Material> get_blitMaterial();
        static bool get_usePageScrollbars();
        static void InternalRepaintEditorWindow();

        // In the skin's label style.
        static void Label(Rect position, const Ref<String>& text);
        static void Label(Rect position, const Ref<String>& text, const Ref<GUIStyle>& style);
        static void Label(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        // Takes its id on every event, draws on a repaint only and never
        // uses the event.
        static void Box(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        // True in the event in which the button was clicked.
        static bool Button(Rect position, const Ref<String>& text);
        static bool Button(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        static bool Toggle(Rect position, bool value, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        // A slider from leftValue to rightValue (either may be the larger).
        static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, const Ref<GUIStyle>& slider, const Ref<GUIStyle>& thumb);
        // size is the thumb's extent in value units; id 0 takes a new
        // control id.
        static float Slider(Rect position, float value, float size, float start, float end, const Ref<GUIStyle>& slider, const Ref<GUIStyle>& thumb,
            bool horiz, int32_t id);
        // On a repaint only; a null texture warns and draws nothing. An image
        // aspect of 0 takes the texture's.
        static void DrawTexture(Rect position, const Ref<Texture>& image) { DrawTexture(position, image, TextureScaleMode::Stretch); }
        static void DrawTexture(Rect position, const Ref<Texture>& image, TextureScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true); }
        static void DrawTexture(Rect position, const Ref<Texture>& image, TextureScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0);
        }
        static void DrawTexture(Rect position, const Ref<Texture>& image, TextureScaleMode scaleMode, bool alphaBlend, float imageAspect);
        // A group: its style drawn behind it (unless both are the shared
        // none objects), its controls placed relative to it and clipped to
        // it until EndGroup, in the same event.
        static void BeginGroup(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        static void EndGroup();

        // "GUI+WindowFunction": a window's contents, given its id; a
        // combined one runs its targets in the order they were combined.
        class WindowFunction : public DelegateOf<WindowFunction, void(int32_t)>
        {
            TARVO_CLASS_NAMED(WindowFunction, MulticastDelegate, "WindowFunction", "", kEngineImage)
        };
        // A movable window that must be declared in every pass it is to
        // exist in; the native window list keeps its rect and runs func for
        // it. The rect it has after this event.
        static Rect Window(int32_t id, Rect clientRect, const Ref<WindowFunction>& func, const Ref<String>& text);
        static Rect DoWindow(int32_t id, Rect clientRect, const Ref<WindowFunction>& func, const Ref<GUIContent>& title, const Ref<GUIStyle>& style,
            const Ref<GUISkin>& skin, bool forceRect);
        // Inside a window function: the window can be dragged by this part
        // of it (window coordinates).
        static void DragWindow(Rect position);
        // Called by the native window list: func between the window's
        // layout and its skin (instanceID is not used).
        static void CallWindowDelegate(const Ref<WindowFunction>& func, int32_t id, int32_t instanceID, const Ref<GUISkin>& skin, int32_t forceRect,
            float width, float height, const Ref<GUIStyle>& style);
        // A text field editing the content's text (cut to maxLength code
        // units unless it is negative). With a secure text the field is a
        // password field showing maskChar for each of its code units.
        static void DoTextField(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style)
        {
            DoTextField(position, id, content, multiline, maxLength, style, Ref<String>(), 0);
        }
        static void DoTextField(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style,
            const Ref<String>& secureText)
        {
            DoTextField(position, id, content, multiline, maxLength, style, secureText, 0);
        }
        static void DoTextField(Rect position, int32_t id, const Ref<GUIContent>& content, bool multiline, int32_t maxLength, const Ref<GUIStyle>& style,
            const Ref<String>& secureText, char16_t maskChar);
        // The mask on Repaint and MouseDown events, the password otherwise.
        static Ref<String> MaskedPasswordText(const Ref<String>& password, char16_t maskChar);
        // A grid of buttons, xCount to a row, of which the selected one is
        // drawn on; the new selection.
        static int32_t SelectionGrid(Rect position, int32_t selected, const Ref<Array<Ref<String>>>& texts, int32_t xCount);
        static int32_t SelectionGrid(Rect position, int32_t selected, const Ref<Array<Ref<GUIContent>>>& contents, int32_t xCount, const Ref<GUIStyle>& style);
        static int32_t DoButtonGrid(Rect position, int32_t selected, const Ref<Array<Ref<GUIContent>>>& contents, int32_t xCount, const Ref<GUIStyle>& style,
            const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle);
        static int32_t CalcTotalHorizSpacing(int32_t xCount, const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle);
        static Ref<Array<Rect>> CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth, float elemHeight, const Ref<GUIStyle>& style,
            const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle);
        // The first cell containing the point; else, with findNearest, the
        // nearest one; else -1.
        static int32_t GetButtonGridMouseSelection(const Ref<Array<Rect>>& buttonRects, Vector2 mousePos, bool findNearest);

        // The screen and source rectangles of a texture drawn by the mode.
        static bool CalculateScaledTextureRects(Rect position, TextureScaleMode mode, float imageAspect, Rect* screenRect, Rect* sourceRect)
        {
            return TarvoEngine::CalculateScaledTextureRects(position, mode, imageAspect, *screenRect, *sourceRect);
        }

        // The control-id hints: the hash of a fixed name per control kind.
        static int32_t BoxHint();
        static int32_t ToggleHint();
        static int32_t ButtonGridHint();
        static int32_t SliderHint();
        static int32_t BeginGroupHint();

        // The trough side a held slider repeats towards, and when it steps
        // next, in the engine's real time since start-up (seconds): a clock
        // set back cannot stall it, and headless runs repeat by their own
        // clock.
        static inline int32_t scrollTroughSide = 0;
        static inline double nextScrollStepTime = 0;
        // The text field holding the on-screen keyboard; -1 for none.
        static inline int32_t s_HotTextField = -1;
        static double Now();

    private:
        static inline StaticRef<GUISkin> s_Skin;
    };
}

class ScriptRegistration;

void RegisterGUIScriptClasses(ScriptRegistration& r);

/*
 * Declares the script-visible style object and the two argument records its native drawing takes.
 * Each state or offset property is an inline pair that passes a fixed index to a shared private
 * helper, so StateAt, AssignStateAt, OffsetAt and AssignOffsetAt carry the behaviour of all
 * twelve. Construction goes through Init or InitCopy and finalization through Cleanup, so those
 * three bracket the life of the object's native side. The statics at the end of the class are
 * common to all styles rather than kept per instance.
 */
#pragma once
// "TarvoEngine.GUIStyle": how a control looks. The data is a native record
// that draws and measures; this object forwards every property and call to
// it, and makes the wrappers of the record's eight states and four offsets
// on first access (kept, never replaced by a set: a set copies the other
// record into this one).
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleState.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

// Must stay at global scope. Declared inside the namespace it would become a separate type,
// TarvoEngine::String, and the signatures below would no longer mean the runtime's string.
class String;

namespace TarvoEngine
{
    class Font;
    class GUIContent;
    class RectOffset;
    class Texture;

    // Passed by reference to the native draw.
    struct Internal_DrawArguments
    {
        TARVO_STRUCT_NAMED(Internal_DrawArguments, "Internal_DrawArguments", "TarvoEngine", kEngineImage)
        intptr_t target = 0;
        Rect position;
        // The flags are 32-bit integers although the Draw methods take bool: a true converts to 1,
        // and each flag fills four bytes of a record that native code reads by its layout.
        int32_t isHover = 0;
        int32_t isActive = 0;
        int32_t on = 0;
        int32_t hasKeyboardFocus = 0;
    };

    // Holds everything the plain record does, but the selection data sits between position and the
    // flags. The layouts part after position, so neither record can be passed where the other is
    // expected.
    struct Internal_DrawWithTextSelectionArguments
    {
        TARVO_STRUCT_NAMED(Internal_DrawWithTextSelectionArguments, "Internal_DrawWithTextSelectionArguments", "TarvoEngine", kEngineImage)
        intptr_t target = 0;
        Rect position;
        int32_t firstPos = 0;
        int32_t lastPos = 0;
        Color cursorColor;
        Color selectionColor;
        int32_t isHover = 0;
        int32_t isActive = 0;
        int32_t on = 0;
        int32_t hasKeyboardFocus = 0;
        int32_t drawSelectionAsComposition = 0;
    };

    // C++ construction alone leaves m_Ptr at 0 and the wrapper fields empty. Script construction
    // is the separate Ctor call, which has to follow before the style is used.
    class GUIStyle : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIStyle, ScriptObject, "GUIStyle", "TarvoEngine", kEngineImage)
    public:
        // Native state indices, in field order.
        static constexpr int32_t kStateCount = 8;
        // Native offset indices: margin comes before padding.
        static constexpr int32_t kBorderIndex = 0;
        // These numbers select the native record's slot. Swapping margin and padding would still
        // compile, but set_margin would then write the native padding.
        static constexpr int32_t kMarginIndex = 1;
        static constexpr int32_t kPaddingIndex = 2;
        static constexpr int32_t kOverflowIndex = 3;

        void Ctor() { Init(); }
        void Ctor(const Ref<GUIStyle>& other) { InitCopy(other); }
        // Cleanup is private and nothing public releases a style early, so the native side is held
        // until the object is finalized.
        void Finalize() override { Cleanup(); }

        // The engine's serializer calls this after reading a style, maybe on
        // the loading thread.
        void InternalOnAfterDeserialize();

        Ref<String> get_name();
        void set_name(const Ref<String>& value);

        // Indices 0 to 3 are the plain states and 4 to 7 their "on" versions in the same order, so
        // an "on" state is its plain index plus 4: hover is 1 and onHover is 5.
        Ref<GUIStyleState> get_normal() { return StateAt(0); }
        // Because the set copies, changing another style's state after assigning it here does not
        // alter this style, and a wrapper obtained earlier from get_normal stays the current one.
        void set_normal(const Ref<GUIStyleState>& value) { AssignStateAt(0, value); }
        Ref<GUIStyleState> get_hover() { return StateAt(1); }
        void set_hover(const Ref<GUIStyleState>& value) { AssignStateAt(1, value); }
        Ref<GUIStyleState> get_active() { return StateAt(2); }
        void set_active(const Ref<GUIStyleState>& value) { AssignStateAt(2, value); }
        Ref<GUIStyleState> get_focused() { return StateAt(3); }
        void set_focused(const Ref<GUIStyleState>& value) { AssignStateAt(3, value); }
        Ref<GUIStyleState> get_onNormal() { return StateAt(4); }
        void set_onNormal(const Ref<GUIStyleState>& value) { AssignStateAt(4, value); }
        Ref<GUIStyleState> get_onHover() { return StateAt(5); }
        void set_onHover(const Ref<GUIStyleState>& value) { AssignStateAt(5, value); }
        Ref<GUIStyleState> get_onActive() { return StateAt(6); }
        void set_onActive(const Ref<GUIStyleState>& value) { AssignStateAt(6, value); }
        Ref<GUIStyleState> get_onFocused() { return StateAt(7); }
        void set_onFocused(const Ref<GUIStyleState>& value) { AssignStateAt(7, value); }

        Ref<RectOffset> get_border() { return OffsetAt(kBorderIndex); }
        void set_border(const Ref<RectOffset>& value) { AssignOffsetAt(kBorderIndex, value); }
        Ref<RectOffset> get_margin() { return OffsetAt(kMarginIndex); }
        void set_margin(const Ref<RectOffset>& value) { AssignOffsetAt(kMarginIndex, value); }
        Ref<RectOffset> get_padding() { return OffsetAt(kPaddingIndex); }
        void set_padding(const Ref<RectOffset>& value) { AssignOffsetAt(kPaddingIndex, value); }
        Ref<RectOffset> get_overflow() { return OffsetAt(kOverflowIndex); }
        void set_overflow(const Ref<RectOffset>& value) { AssignOffsetAt(kOverflowIndex, value); }

        ImagePosition get_imagePosition();
        void set_imagePosition(ImagePosition value);
        TextAnchor get_alignment();
        void set_alignment(TextAnchor value);
        bool get_wordWrap();
        void set_wordWrap(bool value);
        TextClipping get_clipping();
        void set_clipping(TextClipping value);
        Vector2 get_contentOffset();
        void set_contentOffset(Vector2 value);
        // Obsolete: things go inside a group instead.
        Vector2 get_clipOffset() { return get_Internal_clipOffset(); }
        void set_clipOffset(Vector2 value) { set_Internal_clipOffset(value); }
        // Reaches the same value as clipOffset. Registration puts the obsolete mark on the
        // clipOffset pair only, so this pair can be used without it.
        Vector2 get_Internal_clipOffset();
        void set_Internal_clipOffset(Vector2 value);
        float get_fixedWidth();
        void set_fixedWidth(float value);
        float get_fixedHeight();
        void set_fixedHeight(float value);
        bool get_stretchWidth();
        void set_stretchWidth(bool value);
        bool get_stretchHeight();
        void set_stretchHeight(bool value);
        int32_t get_fontSize();
        void set_fontSize(int32_t value);
        FontStyle get_fontStyle();
        void set_fontStyle(FontStyle value);
        bool get_richText();
        void set_richText(bool value);
        Ref<Font> get_font();
        void set_font(const Ref<Font>& value);
        // The native line height snapped to the nearest integer, halves to
        // the even neighbour.
        float get_lineHeight();

        // Argument count separates most overloads: five for flags alone, three or four with a
        // control ID. The text, image and content forms all take six and differ only in the second
        // argument, so a null there needs a typed Ref to choose one.
        void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, const Ref<String>& text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, const Ref<Texture>& image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, const Ref<GUIContent>& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
        void Draw(Rect position, const Ref<GUIContent>& content, int32_t controlID);
        void Draw(Rect position, const Ref<GUIContent>& content, int32_t controlID, bool on);
        void DrawCursor(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t character);
        void DrawWithTextSelection(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t firstSelectedCharacter,
            int32_t lastSelectedCharacter);
        void DrawWithTextSelection(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t firstSelectedCharacter,
            int32_t lastSelectedCharacter, bool drawSelectionAsComposition);
        void DrawPrefixLabel(Rect position, const Ref<GUIContent>& content, int32_t controlID, bool on);
        void SetMouseTooltip(const Ref<String>& tooltip, Rect screenRect);

        Vector2 CalcSize(const Ref<GUIContent>& content);
        Vector2 CalcSizeWithConstraints(const Ref<GUIContent>& content, Vector2 constraints);
        float CalcHeight(const Ref<GUIContent>& content, float width);
        void CalcMinMaxWidth(const Ref<GUIContent>& content, float* minWidth, float* maxWidth);
        // This and GetCursorStringIndex convert in opposite directions. Give both the same
        // rectangle and content, or an index turned into a point will not match when turned back.
        Vector2 GetCursorPixelPosition(Rect position, const Ref<GUIContent>& content, int32_t cursorStringIndex);
        int32_t GetCursorStringIndex(Rect position, const Ref<GUIContent>& content, Vector2 cursorPixelPosition);
        int32_t GetNumCharactersThatFitWithinWidth(const Ref<String>& text, float width);
        Vector2 CalcScreenSize(Vector2 contentSize);

        static Ref<GUIStyle> get_none();
        static void SetDefaultFont(const Ref<Font>& font);
        // The font drawing falls back to for a style without one: the font
        // set above, else the built-in default font.
        static Ref<Font> GetDefaultFont();
        // A style of the current skin by name; without a skin, logs and
        // gives the skin's error style.
        static Ref<GUIStyle> op_Implicit(const Ref<String>& name);
        // There is no setter in this class and the flag is private, so it reads true unless a
        // member changes it.
        static bool get_showKeyboardFocus() { return s_ShowKeyboardFocus; }

        Ref<String> ToString();

        // These fields are public because the registration function takes their member addresses
        // from outside the class; scripts are told they are private.
        intptr_t m_Ptr = 0;
        Ref<GUIStyleState> m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
        // Declared with padding before margin, the reverse of the native indices: padding is index
        // 2 but the second field here. An index must therefore be mapped to its field by name, not
        // by position.
        Ref<RectOffset> m_Border, m_Padding, m_Margin, m_Overflow;
        Ref<Font> m_FontInternal;

    private:
        void Init();
        void InitCopy(const Ref<GUIStyle>& other);
        void Cleanup();
        // Returns the field itself by reference rather than a copy of the handle, so a wrapper
        // made on first access can be stored through it. Valid indices run from 0 to kStateCount -
        // 1, that is 7.
        Ref<GUIStyleState>& StateField(int32_t index);
        Ref<RectOffset>& OffsetField(int32_t index);
        intptr_t StatePtr(int32_t index);
        Ref<GUIStyleState> StateAt(int32_t index);
        void AssignStateAt(int32_t index, const Ref<GUIStyleState>& state);
        Ref<RectOffset> OffsetAt(int32_t index);
        void AssignOffsetAt(int32_t index, const Ref<RectOffset>& offset);
        void DrawContent(Rect position, const Ref<GUIContent>& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

        // Being inline, these statics can be defined in the header while all source files that
        // include it share one copy.
        static inline bool s_ShowKeyboardFocus = true;
        static inline StaticRef<GUIStyle> s_None;
        static inline StaticRef<Font> s_DefaultFont;
    };
}

class ScriptRegistration;

// Covers the four setting enums, both draw records and GUIStyleState as well as GUIStyle.
void RegisterGUIStyleScriptClasses(ScriptRegistration& r);

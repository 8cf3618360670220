/*
 * Forwards a style's properties, measuring and drawing to engine functions identified by signature
 * text, and keeps script-side wrappers for its states and offsets. A forwarding method holds a
 * static ICall and passes either the style object or its m_Ptr; rectangles, vectors and colours
 * cross as native copies by address. State and offset wrappers are made on first use around engine
 * pointers and kept in fields chosen by index, though deserialization makes the states at once.
 * The Draw overloads end in DrawContent or in the control ID variant. Cursor and selection drawing
 * take colours from the skin's settings, and conversion from a string goes through the current
 * skin.
 */
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Serialization/ValueTypes/GUIStyleDrawArguments.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoEngine
{
    namespace
    {

        // The cursor's colour now: the settings' colour in the first half of
        // each flash period after the last input, clear in the second half;
        // always the colour when the cursor does not flash.
        Color FlashingCursorColor(const Ref<GUISettings>& settings)
        {
            static ICall<float()> s_Offset{ "TarvoEngine.GUIStyle::Internal_GetCursorFlashOffset()" };
            const float flash = settings->get_cursorFlashSpeed();
            // Needed before the division: fmod by zero gives NaN, NaN compares false with 0.5, and
            // a steady cursor would then stay clear.
            if (flash == 0.0f)
                return settings->get_cursorColor();
            // With a period of 1 second and an offset of 10, a time of 12.3 gives t = 0.3 and the
            // colour shows; 12.7 gives 0.7 and the cursor is clear.
            const float t = std::fmod(Time::get_realtimeSinceStartup() - s_Offset(), flash);
            return t / flash < 0.5f ? settings->get_cursorColor() : Color(0, 0, 0, 0);
        }
    }

// Writes a getter and setter pair for one simple property. Type is what scripts see and Native
// what the engine call carries, with a cast each way. Each generated function has its own static
// call object, and the property name is pasted into the engine function's name, so it must match
// the engine's spelling.
#define TARVO_GUISTYLE_PROPERTY(Type, Native, name)                                                             \
    Type GUIStyle::get_##name()                                                                                \
    {                                                                                                          \
        static ICall<Native(Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::get_" #name };                      \
        return static_cast<Type>(s_Call(this));                                                                \
    }                                                                                                          \
    void GUIStyle::set_##name(Type value)                                                                      \
    {                                                                                                          \
        static ICall<void(Ref<GUIStyle>, Native)> s_Call{ "TarvoEngine.GUIStyle::set_" #name };                \
        s_Call(this, static_cast<Native>(value));                                                              \
    }

    // The four enum types travel as int32_t; for the bool, float and integer properties both types
    // are the same and the casts change nothing.
    TARVO_GUISTYLE_PROPERTY(ImagePosition, int32_t, imagePosition)
    TARVO_GUISTYLE_PROPERTY(TextAnchor, int32_t, alignment)
    TARVO_GUISTYLE_PROPERTY(bool, bool, wordWrap)
    TARVO_GUISTYLE_PROPERTY(TextClipping, int32_t, clipping)
    TARVO_GUISTYLE_PROPERTY(float, float, fixedWidth)
    TARVO_GUISTYLE_PROPERTY(float, float, fixedHeight)
    TARVO_GUISTYLE_PROPERTY(bool, bool, stretchWidth)
    TARVO_GUISTYLE_PROPERTY(bool, bool, stretchHeight)
    TARVO_GUISTYLE_PROPERTY(int32_t, int32_t, fontSize)
    TARVO_GUISTYLE_PROPERTY(FontStyle, int32_t, fontStyle)
    TARVO_GUISTYLE_PROPERTY(bool, bool, richText)
#undef TARVO_GUISTYLE_PROPERTY

#define TARVO_GUISTYLE_VECTOR(name)                                                                                       \
    Vector2 GUIStyle::get_##name()                                                                                        \
    {                                                                                                                     \
        static ICall<void(Ref<GUIStyle>, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_get_" #name "(TarvoEngine.Vector2&)" }; \
        Vector2f value;                                                                                                   \
        s_Call(this, &value);                                                                                             \
        return FromNative(value);                                                                                         \
    }                                                                                                                     \
    void GUIStyle::set_##name(Vector2 value)                                                                              \
    {                                                                                                                     \
        static ICall<void(Ref<GUIStyle>, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_set_" #name "(TarvoEngine.Vector2&)" }; \
        Vector2f native = ToNative(value);                                                                                \
        s_Call(this, &native);                                                                                            \
    }

    TARVO_GUISTYLE_VECTOR(contentOffset)
    TARVO_GUISTYLE_VECTOR(Internal_clipOffset)
#undef TARVO_GUISTYLE_VECTOR

    void GUIStyle::Init()
    {
        static ICall<void(Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::Init()" };
        s_Call(this);
    }

    // Hands both styles to the engine; the wrapper fields of this object are not touched here.
    void GUIStyle::InitCopy(const Ref<GUIStyle>& other)
    {
        static ICall<void(Ref<GUIStyle>, Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::InitCopy(TarvoEngine.GUIStyle)" };
        s_Call(this, other);
    }

    void GUIStyle::Cleanup()
    {
        static ICall<void(Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::Cleanup()" };
        s_Call(this);
    }

    // Rebuilds the script side after loading. The font and the backgrounds are fetched through
    // engine calls other than those used by get_font and ReadBackground, so the two paths should
    // not be merged. Offsets are left for OffsetAt to wrap on demand.
    void GUIStyle::InternalOnAfterDeserialize()
    {
        static ICall<Ref<Font>(Ref<GUIStyle>)> s_Font{ "TarvoEngine.GUIStyle::GetFontInternalDuringLoadingThread()" };
        m_FontInternal = s_Font(this);
        for (int32_t i = 0; i < kStateCount; ++i)
        {
            Ref<GUIStyleState> state = New<GUIStyleState>(RefTo(this), StatePtr(i));
            state->ReadBackgroundFromDeserialization();
            // Replaces whatever wrapper was there; from now on StateAt finds the field filled and
            // does not read the background again.
            StateField(i) = state;
        }
    }

    Ref<String> GUIStyle::get_name()
    {
        static ICall<Ref<String>(Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::get_name()" };
        return s_Call(this);
    }

    void GUIStyle::set_name(const Ref<String>& value)
    {
        static ICall<void(Ref<GUIStyle>, Ref<String>)> s_Call{ "TarvoEngine.GUIStyle::set_name(System.String)" };
        s_Call(this, value);
    }

    // Indices 0 to 3 are normal, hover, active and focused, and 4 to 7 the same four in their "on"
    // form, so OnHover is 1 + 4 = 5. The same index goes to the engine in StatePtr and
    // AssignStateAt, so the order here must stay in step with the engine's. It is not
    // range-checked.
    Ref<GUIStyleState>& GUIStyle::StateField(int32_t index)
    {
        Ref<GUIStyleState>* fields[kStateCount] = { &m_Normal, &m_Hover, &m_Active, &m_Focused, &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused };
        return *fields[index];
    }

    // Border, margin, padding and overflow are 0 to 3, again shared with the engine calls and
    // unchecked.
    Ref<RectOffset>& GUIStyle::OffsetField(int32_t index)
    {
        // The array is local but holds addresses of members, so the reference returned outlives
        // it.
        Ref<RectOffset>* fields[] = { &m_Border, &m_Margin, &m_Padding, &m_Overflow };
        return *fields[index];
    }

    // The engine writes the address of the state's data through the last argument; the result is a
    // raw pointer for a GUIStyleState to wrap.
    intptr_t GUIStyle::StatePtr(int32_t index)
    {
        static ICall<void(Ref<GUIStyle>, int32_t, intptr_t*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr" };
        intptr_t pointer = 0;
        s_Call(this, index, &pointer);
        return pointer;
    }

    // Wraps a state on first request and returns the same object afterwards, so changes made
    // through one caller's reference are seen by the others.
    Ref<GUIStyleState> GUIStyle::StateAt(int32_t index)
    {
        Ref<GUIStyleState>& field = StateField(index);
        if (field.IsNull())
        {
            field = New<GUIStyleState>(RefTo(this), StatePtr(index));
            // Done once, on creation; later background changes reach the wrapper through its own
            // set_background.
            field->ReadBackground();
        }
        return field;
    }

    // Passes only the native pointer on and leaves the wrapper field as it is. The state must not
    // be null, since its m_Ptr is read without a test.
    void GUIStyle::AssignStateAt(int32_t index, const Ref<GUIStyleState>& state)
    {
        static ICall<void(Ref<GUIStyle>, int32_t, intptr_t)> s_Call{ "TarvoEngine.GUIStyle::AssignStyleState" };
        s_Call(this, index, state->m_Ptr);
    }

    // Works like StateAt, wrapping on first request and reusing the object, but there is nothing
    // further to read after creation.
    Ref<RectOffset> GUIStyle::OffsetAt(int32_t index)
    {
        static ICall<void(Ref<GUIStyle>, int32_t, intptr_t*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr" };
        Ref<RectOffset>& field = OffsetField(index);
        if (field.IsNull())
        {
            intptr_t pointer = 0;
            s_Call(this, index, &pointer);
            // The wrapper is given this style along with the pointer because the offsets it refers
            // to were obtained from the style.
            field = New<RectOffset>(Ref<ScriptObject>(RefTo(this)), pointer);
        }
        return field;
    }

    // As with states, the offset must not be null and the cached wrapper field is not changed
    // here.
    void GUIStyle::AssignOffsetAt(int32_t index, const Ref<RectOffset>& offset)
    {
        static ICall<void(Ref<GUIStyle>, int32_t, intptr_t)> s_Call{ "TarvoEngine.GUIStyle::AssignRectOffset" };
        s_Call(this, index, offset->m_Ptr);
    }

    // Asks the engine each time and does not read m_FontInternal.
    Ref<Font> GUIStyle::get_font()
    {
        static ICall<Ref<Font>(Ref<GUIStyle>)> s_Call{ "TarvoEngine.GUIStyle::GetFontInternal()" };
        return s_Call(this);
    }

    void GUIStyle::set_font(const Ref<Font>& value)
    {
        static ICall<void(Ref<GUIStyle>, Ref<Font>)> s_Call{ "TarvoEngine.GUIStyle::SetFontInternal(TarvoEngine.Font)" };
        s_Call(this, value);
        // Keeps the script-side reference in step with the font just given to the engine.
        m_FontInternal = value;
    }

    // A height of 12.5 comes out as 12 and 13.5 as 14, under the default rounding mode.
    float GUIStyle::get_lineHeight()
    {
        static ICall<float(intptr_t)> s_Call{ "TarvoEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)" };
        // Double precision, ties to the even neighbour.
        return static_cast<float>(std::nearbyint(static_cast<double>(s_Call(m_Ptr))));
    }

    // Shared end of the four Draw overloads that take explicit state flags. The flags are packed
    // as 1 or 0 into a native structure that lives only for the call, while the content goes as a
    // separate argument. The initialisers follow the structure's field order, so four neighbouring
    // integers can be swapped without a compile error.
    void GUIStyle::DrawContent(Rect position, const Ref<GUIContent>& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        static ICall<void(Ref<GUIContent>, GUIStyleDrawArguments*)> s_Call{
            "TarvoEngine.GUIStyle::Internal_Draw(TarvoEngine.GUIContent,TarvoEngine.Internal_DrawArguments&)" };
        GUIStyleDrawArguments arguments{ m_Ptr, ToNative(position), isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0, hasKeyboardFocus ? 1 : 0 };
        s_Call(content, &arguments);
    }

    // Draws the style without text or image by passing the shared empty content.
    void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        DrawContent(position, GUIContent::get_none(), isHover, isActive, on, hasKeyboardFocus);
    }

    // The string is turned into a GUIContent first, so that text, image and content all take one
    // path.
    void GUIStyle::Draw(Rect position, const Ref<String>& text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        DrawContent(position, GUIContent::Temp(text), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, const Ref<Texture>& image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        DrawContent(position, GUIContent::Temp(image), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, const Ref<GUIContent>& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        DrawContent(position, content, isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle::Draw(Rect position, const Ref<GUIContent>& content, int32_t controlID) { Draw(position, content, controlID, false); }

    // Hover, active and focus are not passed; the engine receives the control ID and the on flag
    // in their place.
    void GUIStyle::Draw(Rect position, const Ref<GUIContent>& content, int32_t controlID, bool on)
    {
        static ICall<void(intptr_t, Rectf*, Ref<GUIContent>, int32_t, bool)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2" };
        // Null content is reported and nothing is drawn, so the engine call below is reached only
        // with a content object.
        if (content.IsNull())
        {
            Debug::LogError(String::NewFromUTF8(IMGUITexts::kDrawNullContent));
            return;
        }
        Rectf rect = ToNative(position);
        s_Call(m_Ptr, &rect, content, controlID, on);
    }

    // Draws the text cursor at a character index, using the colour of the current flash phase.
    void GUIStyle::DrawCursor(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t character)
    {
        static ICall<void(intptr_t, Rectf*, Ref<GUIContent>, int32_t, ColorRGBAf*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor" };
        (void)controlID;
        // Other events leave before the skin, its settings or the flash time are read.
        if (Event::get_current()->get_type() != EventType::Repaint)
            return;
        // In the dark half of the period the colour is fully transparent, and the engine call is
        // still made with it.
        ColorRGBAf colour = ToNative(FlashingCursorColor(GUI::get_skin()->get_settings()));
        Rectf rect = ToNative(position);
        s_Call(m_Ptr, &rect, content, character, &colour);
    }

    // Forwards with the composition flag off.
    void GUIStyle::DrawWithTextSelection(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t firstSelectedCharacter,
        int32_t lastSelectedCharacter)
    {
        DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
    }

    // Collects the selection range, both colours and the interaction state into one native
    // structure. Unlike DrawCursor it makes no test of the event type, so the request goes on
    // during any event.
    void GUIStyle::DrawWithTextSelection(Rect position, const Ref<GUIContent>& content, int32_t controlID, int32_t firstSelectedCharacter,
        int32_t lastSelectedCharacter, bool drawSelectionAsComposition)
    {
        static ICall<void(Ref<GUIContent>, GUIStyleSelectionDrawArguments*)> s_Call{
            "TarvoEngine.GUIStyle::Internal_DrawWithTextSelection(TarvoEngine.GUIContent,TarvoEngine.Internal_DrawWithTextSelectionArguments&)" };
        Ref<GUISettings> settings = GUI::get_skin()->get_settings();
        // Value-initialised, so a field not assigned below is zero.
        GUIStyleSelectionDrawArguments arguments{};
        arguments.target = m_Ptr;
        arguments.position = ToNative(position);
        arguments.firstPos = firstSelectedCharacter;
        arguments.lastPos = lastSelectedCharacter;
        arguments.cursorColor = ToNative(FlashingCursorColor(settings));
        arguments.selectionColor = ToNative(settings->get_selectionColor());
        // Hover is taken from the current event's mouse position at the moment of the call, so
        // this needs a current event.
        arguments.isHover = position.Contains(Event::get_current()->get_mousePosition()) ? 1 : 0;
        arguments.isActive = controlID == GUIUtility::get_hotControl() ? 1 : 0;
        arguments.on = 0;
        // The conditional applies to the whole condition: the control must hold keyboard focus and
        // s_ShowKeyboardFocus must be on for this to be 1.
        arguments.hasKeyboardFocus = controlID == GUIUtility::get_keyboardControl() && s_ShowKeyboardFocus ? 1 : 0;
        arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
        s_Call(content, &arguments);
    }

    void GUIStyle::DrawPrefixLabel(Rect position, const Ref<GUIContent>& content, int32_t controlID, bool on)
    {
        static ICall<void(intptr_t, Rectf*, Ref<GUIContent>, int32_t, bool)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel" };
        Rectf rect = ToNative(position);
        s_Call(m_Ptr, &rect, content, controlID, on);
    }

    // Hands the tooltip text to the engine with the rectangle it applies to; nothing is stored on
    // the script side.
    void GUIStyle::SetMouseTooltip(const Ref<String>& tooltip, Rect screenRect)
    {
        static ICall<void(Ref<GUIStyle>, Ref<String>, Rectf*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_SetMouseTooltip" };
        Rectf rect = ToNative(screenRect);
        s_Call(this, tooltip, &rect);
    }

    // The engine fills the local vector, which is then converted to the script type.
    Vector2 GUIStyle::CalcSize(const Ref<GUIContent>& content)
    {
        static ICall<void(intptr_t, Ref<GUIContent>, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::Internal_CalcSize" };
        Vector2f size;
        s_Call(m_Ptr, content, &size);
        return FromNative(size);
    }

    // As CalcSize, with limits passed by address in a native copy, so the caller's constraints
    // stay unchanged.
    Vector2 GUIStyle::CalcSizeWithConstraints(const Ref<GUIContent>& content, Vector2 constraints)
    {
        static ICall<void(intptr_t, Ref<GUIContent>, Vector2f*, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints" };
        Vector2f limits = ToNative(constraints);
        Vector2f size;
        s_Call(m_Ptr, content, &limits, &size);
        return FromNative(size);
    }

    // The height depends on the width given, which is why AutoLayoutWrapEntry calls this only
    // after its rect has a width.
    float GUIStyle::CalcHeight(const Ref<GUIContent>& content, float width)
    {
        static ICall<float(intptr_t, Ref<GUIContent>, float)> s_Call{ "TarvoEngine.GUIStyle::Internal_CalcHeight" };
        return s_Call(m_Ptr, content, width);
    }

    // Both pointers are handed straight to the engine for writing, so the caller must supply valid
    // storage, as AutoLayoutWrapEntry::CalcWidth does with two locals.
    void GUIStyle::CalcMinMaxWidth(const Ref<GUIContent>& content, float* minWidth, float* maxWidth)
    {
        static ICall<void(intptr_t, Ref<GUIContent>, float*, float*)> s_Call{ "TarvoEngine.GUIStyle::Internal_CalcMinMaxWidth" };
        s_Call(m_Ptr, content, minWidth, maxWidth);
    }

    // Goes from a character index to a point; GetCursorStringIndex goes the other way. Use the
    // same position and content for both, since each works relative to them.
    Vector2 GUIStyle::GetCursorPixelPosition(Rect position, const Ref<GUIContent>& content, int32_t cursorStringIndex)
    {
        static ICall<void(intptr_t, Rectf*, Ref<GUIContent>, int32_t, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition" };
        Rectf rect = ToNative(position);
        Vector2f point;
        s_Call(m_Ptr, &rect, content, cursorStringIndex, &point);
        return FromNative(point);
    }

    // Turns a pixel position, such as a mouse click, into an index in the content's text.
    int32_t GUIStyle::GetCursorStringIndex(Rect position, const Ref<GUIContent>& content, Vector2 cursorPixelPosition)
    {
        static ICall<int32_t(intptr_t, Rectf*, Ref<GUIContent>, Vector2f*)> s_Call{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex" };
        Rectf rect = ToNative(position);
        Vector2f point = ToNative(cursorPixelPosition);
        return s_Call(m_Ptr, &rect, content, &point);
    }

    int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(const Ref<String>& text, float width)
    {
        static ICall<int32_t(intptr_t, Ref<String>, float)> s_Call{ "TarvoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth" };
        return s_Call(m_Ptr, text, width);
    }

    // Adds padding to a content size, separately for each axis. A nonzero fixed size replaces the
    // sum, padding included. With content 40.2 by 12, left and right padding of 4 each, no fixed
    // width and a fixed height of 20, the result is Ceil(48.2) = 49 by 20.
    Vector2 GUIStyle::CalcScreenSize(Vector2 contentSize)
    {
        const float fixedWidth = get_fixedWidth();
        const float fixedHeight = get_fixedHeight();
        Ref<RectOffset> padding = get_padding();
        return Vector2(fixedWidth != 0.0f ? fixedWidth : Mathf::Ceil(contentSize.x + float(padding->get_left()) + float(padding->get_right())),
            fixedHeight != 0.0f ? fixedHeight : Mathf::Ceil(contentSize.y + float(padding->get_top()) + float(padding->get_bottom())));
    }

    // Created on first use and then shared, so a change made to the returned style shows wherever
    // it is used, including layout entries that were given no style.
    Ref<GUIStyle> GUIStyle::get_none()
    {
        if (!s_None)
            s_None = New<GUIStyle>();
        return s_None;
    }

    // Called by GUISkin when a skin becomes current or the current skin's font changes. The font
    // may be null there, as a skin need not have one; GetDefaultFont covers that case.
    void GUIStyle::SetDefaultFont(const Ref<Font>& font)
    {
        static ICall<void(Ref<Font>)> s_Call{ "TarvoEngine.GUIStyle::SetDefaultFont(TarvoEngine.Font)" };
        s_Call(font);
        s_DefaultFont = font;
    }

    Ref<Font> GUIStyle::GetDefaultFont()
    {
        // The engine's equality operator also treats a destroyed font as null, so such a font
        // leads to the built-in one.
        if (!Object::op_Equality(s_DefaultFont.Get(), nullptr))
            return s_DefaultFont;
        // The fallback is not stored in s_DefaultFont, so a later SetDefaultFont is all it takes
        // to replace it.
        return Resources::GetBuiltinResource<Font>(String::NewFromUTF8(IMGUITexts::kDefaultFontName));
    }

    // Lets a style name stand where a style is expected. Neither path returns null: without a
    // current skin an error is logged and the shared error style returned, and with one GetStyle
    // warns about an unknown name and returns that same style.
    Ref<GUIStyle> GUIStyle::op_Implicit(const Ref<String>& name)
    {
        Ref<GUISkin> skin = GUISkin::get_current();
        if (Object::op_Equality(skin, nullptr))
        {
            Debug::LogError(String::NewFromUTF8(IMGUITexts::kStyleNameWithoutSkin));
            return GUISkin::get_error();
        }
        return skin->GetStyle(name);
    }

    Ref<String> GUIStyle::ToString() { return Strings::Format(String::NewFromUTF8(IMGUITexts::kStyleFormat), get_name()); }

    void GUIStyleState::Init()
    {
        static ICall<void(Ref<GUIStyleState>)> s_Call{ "TarvoEngine.GUIStyleState::Init()" };
        s_Call(this);
    }

    void GUIStyleState::Cleanup()
    {
        static ICall<void(Ref<GUIStyleState>)> s_Call{ "TarvoEngine.GUIStyleState::Cleanup()" };
        s_Call(this);
    }

    // Copies the engine's background texture reference into the wrapper; StateAt calls it right
    // after creating one.
    void GUIStyleState::ReadBackground()
    {
        static ICall<Ref<Texture2D>(Ref<GUIStyleState>)> s_Call{ "TarvoEngine.GUIStyleState::GetBackgroundInternal()" };
        m_Background = s_Call(this);
    }

    // The variant InternalOnAfterDeserialize uses, with its own engine call but the same target
    // field.
    void GUIStyleState::ReadBackgroundFromDeserialization()
    {
        static ICall<Ref<Texture2D>(Ref<GUIStyleState>)> s_Call{ "TarvoEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()" };
        m_Background = s_Call(this);
    }

    // Updates the engine first and then the script-side reference; leaving out the second step
    // would keep the old texture in m_Background.
    void GUIStyleState::set_background(const Ref<Texture2D>& value)
    {
        static ICall<void(Ref<GUIStyleState>, Ref<Texture2D>)> s_Call{ "TarvoEngine.GUIStyleState::SetBackgroundInternal(TarvoEngine.Texture2D)" };
        s_Call(this, value);
        m_Background = value;
    }

    // Nothing is kept in the wrapper; the colour lives on the engine side and is passed as a
    // native copy.
    void GUIStyleState::set_textColor(Color value)
    {
        static ICall<void(Ref<GUIStyleState>, ColorRGBAf*)> s_Call{ "TarvoEngine.GUIStyleState::INTERNAL_set_textColor(TarvoEngine.Color&)" };
        ColorRGBAf colour = ToNative(value);
        s_Call(this, &colour);
    }
}

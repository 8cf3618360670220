/*
 * Describes the GUI style types to the script runtime, so that scripts can find their values,
 * fields and methods by name. One function walks through them: the enums first, then the two draw
 * records, then GUIStyleState, and last GUIStyle, which uses the others. Each entry ties a script
 * name to a C++ constant or member address, so a member added to one of these classes needs its
 * own entry here. Two short-lived macros write the repetitive GUIStyle entries, and casts pick
 * single functions out of overloaded names.
 */
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Text/Font.h"

// The function is global while the types live in TarvoEngine, so the using directive is kept
// inside the body, where it shortens the entries without affecting the rest of the source file.
void RegisterGUIStyleScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Name and constant are paired by hand, and a mismatched pair would still compile. The values
    // run row by row, three to a row, so a value is row * 3 + column: MiddleRight is row 1, column
    // 2, which gives 1 * 3 + 2 = 5.
    r.Class<TextAnchor>("TarvoEngine", "TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft).Value("UpperCenter", TextAnchor::UpperCenter).Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft).Value("MiddleCenter", TextAnchor::MiddleCenter).Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft).Value("LowerCenter", TextAnchor::LowerCenter).Value("LowerRight", TextAnchor::LowerRight);
    // Enum types need no base or field list; the chained values are the whole description. A
    // constant added to the enum stays nameless to scripts until it is added here too.
    r.Class<ImagePosition>("TarvoEngine", "ImagePosition")
        .Value("ImageLeft", ImagePosition::ImageLeft).Value("ImageAbove", ImagePosition::ImageAbove)
        .Value("ImageOnly", ImagePosition::ImageOnly).Value("TextOnly", ImagePosition::TextOnly);
    // Overflow is 0, so a zeroed setting means text is not clipped. It is unrelated to the
    // overflow offset of GUIStyle, which is registered as a property further down.
    r.Class<TextClipping>("TarvoEngine", "TextClipping").Value("Overflow", TextClipping::Overflow).Value("Clip", TextClipping::Clip);
    // The values combine like bits: Bold is 1, Italic is 2, and BoldAndItalic is 1 | 2 = 3.
    r.Class<FontStyle>("TarvoEngine", "FontStyle")
        .Value("Normal", FontStyle::Normal).Value("Bold", FontStyle::Bold).Value("Italic", FontStyle::Italic).Value("BoldAndItalic", FontStyle::BoldAndItalic);
    // The fields are listed in the order the struct declares them. They are public and carry no
    // kFieldNotSerialized, unlike the fields of the two classes below.
    r.Class<Internal_DrawArguments>("TarvoEngine", "Internal_DrawArguments")
        .Field("target", &Internal_DrawArguments::target, kFieldPublic)
        .Field("position", &Internal_DrawArguments::position, kFieldPublic)
        .Field("isHover", &Internal_DrawArguments::isHover, kFieldPublic)
        .Field("isActive", &Internal_DrawArguments::isActive, kFieldPublic)
        .Field("on", &Internal_DrawArguments::on, kFieldPublic)
        .Field("hasKeyboardFocus", &Internal_DrawArguments::hasKeyboardFocus, kFieldPublic);
    // The selection fields come between position and the flags, as in the struct. Keep the list
    // and the struct in step when either changes, since an entry left out here is a field the
    // runtime is not told about.
    r.Class<Internal_DrawWithTextSelectionArguments>("TarvoEngine", "Internal_DrawWithTextSelectionArguments")
        .Field("target", &Internal_DrawWithTextSelectionArguments::target, kFieldPublic)
        .Field("position", &Internal_DrawWithTextSelectionArguments::position, kFieldPublic)
        .Field("firstPos", &Internal_DrawWithTextSelectionArguments::firstPos, kFieldPublic)
        .Field("lastPos", &Internal_DrawWithTextSelectionArguments::lastPos, kFieldPublic)
        .Field("cursorColor", &Internal_DrawWithTextSelectionArguments::cursorColor, kFieldPublic)
        .Field("selectionColor", &Internal_DrawWithTextSelectionArguments::selectionColor, kFieldPublic)
        .Field("isHover", &Internal_DrawWithTextSelectionArguments::isHover, kFieldPublic)
        .Field("isActive", &Internal_DrawWithTextSelectionArguments::isActive, kFieldPublic)
        .Field("on", &Internal_DrawWithTextSelectionArguments::on, kFieldPublic)
        .Field("hasKeyboardFocus", &Internal_DrawWithTextSelectionArguments::hasKeyboardFocus, kFieldPublic)
        .Field("drawSelectionAsComposition", &Internal_DrawWithTextSelectionArguments::drawSelectionAsComposition, kFieldPublic);
    // The fields are marked as not serialized; m_Ptr, for one, is an address that would mean
    // nothing in another run. Both constructors share the script name ".ctor" and differ only in
    // their parameters, so each cast spells out the full signature. If a signature changes in the
    // class, its cast stops compiling instead of silently binding another overload.
    r.Class<GUIStyleState>("TarvoEngine", "GUIStyleState")
        .Field("m_Ptr", &GUIStyleState::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Field("m_SourceStyle", &GUIStyleState::m_SourceStyle, kFieldPrivate | kFieldNotSerialized)
        .Field("m_Background", &GUIStyleState::m_Background, kFieldPrivate | kFieldNotSerialized)
        .Method<static_cast<void (GUIStyleState::*)()>(&GUIStyleState::Ctor)>(".ctor")
        .Method<static_cast<void (GUIStyleState::*)(const Ref<GUIStyle>&, intptr_t)>(&GUIStyleState::Ctor)>(".ctor")
        .TARVO_METHOD(GUIStyleState, get_background)
        .TARVO_METHOD(GUIStyleState, set_background)
        .TARVO_METHOD(GUIStyleState, set_textColor);

    using DrawFlags = void (GUIStyle::*)(Rect, bool, bool, bool, bool);
    using DrawText = void (GUIStyle::*)(Rect, const Ref<String>&, bool, bool, bool, bool);
    using DrawImage = void (GUIStyle::*)(Rect, const Ref<Texture>&, bool, bool, bool, bool);
    using DrawContent = void (GUIStyle::*)(Rect, const Ref<GUIContent>&, bool, bool, bool, bool);
    using DrawControl = void (GUIStyle::*)(Rect, const Ref<GUIContent>&, int32_t);
    using DrawControlOn = void (GUIStyle::*)(Rect, const Ref<GUIContent>&, int32_t, bool);
    using DrawSelection = void (GUIStyle::*)(Rect, const Ref<GUIContent>&, int32_t, int32_t, int32_t);
    using DrawSelectionComposing = void (GUIStyle::*)(Rect, const Ref<GUIContent>&, int32_t, int32_t, int32_t, bool);
    // Kept in a variable, not written as one chain, because the macros below expand to separate
    // statements that each start from it. The property macro pastes a name into a getter and a
    // setter, so fontSize yields get_fontSize and set_fontSize. Members with only a getter, such
    // as get_lineHeight and get_none, are therefore listed one by one, and so is the clipOffset
    // pair, which also carries an obsolete message.
    auto style = r.Class<GUIStyle>("TarvoEngine", "GUIStyle");
    // Holds a native address, which is valid only while this process runs, so it must stay out of
    // serialized data.
    style.Field("m_Ptr", &GUIStyle::m_Ptr, kFieldPrivate | kFieldNotSerialized);
// Turns the member's name into its script name: m_Normal becomes the entry "m_Normal" bound to
// &GUIStyle::m_Normal. Renaming such a member in C++ therefore renames it for scripts as well. The
// macro supplies its own semicolon, which is why the uses have none.
#define TARVO_GUISTYLE_WRAPPER_FIELD(member) style.Field(#member, &GUIStyle::member, kFieldPrivate | kFieldNotSerialized);
    // The state and offset wrappers can stay unserialized because they are made again on first
    // access. Each entry binds by name, so padding standing before margin here has no bearing on
    // the native indices.
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Normal)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Hover)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Active)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Focused)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_OnNormal)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_OnHover)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_OnActive)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_OnFocused)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Border)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Padding)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Margin)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_Overflow)
    TARVO_GUISTYLE_WRAPPER_FIELD(m_FontInternal)
#undef TARVO_GUISTYLE_WRAPPER_FIELD
#define TARVO_GUISTYLE_PROPERTY_METHODS(property) style.TARVO_METHOD(GUIStyle, get_##property).TARVO_METHOD(GUIStyle, set_##property);
    TARVO_GUISTYLE_PROPERTY_METHODS(name)
    TARVO_GUISTYLE_PROPERTY_METHODS(normal)
    TARVO_GUISTYLE_PROPERTY_METHODS(hover)
    TARVO_GUISTYLE_PROPERTY_METHODS(active)
    TARVO_GUISTYLE_PROPERTY_METHODS(focused)
    TARVO_GUISTYLE_PROPERTY_METHODS(onNormal)
    TARVO_GUISTYLE_PROPERTY_METHODS(onHover)
    TARVO_GUISTYLE_PROPERTY_METHODS(onActive)
    TARVO_GUISTYLE_PROPERTY_METHODS(onFocused)
    TARVO_GUISTYLE_PROPERTY_METHODS(border)
    TARVO_GUISTYLE_PROPERTY_METHODS(margin)
    TARVO_GUISTYLE_PROPERTY_METHODS(padding)
    TARVO_GUISTYLE_PROPERTY_METHODS(overflow)
    TARVO_GUISTYLE_PROPERTY_METHODS(imagePosition)
    TARVO_GUISTYLE_PROPERTY_METHODS(alignment)
    TARVO_GUISTYLE_PROPERTY_METHODS(wordWrap)
    TARVO_GUISTYLE_PROPERTY_METHODS(clipping)
    TARVO_GUISTYLE_PROPERTY_METHODS(contentOffset)
    TARVO_GUISTYLE_PROPERTY_METHODS(Internal_clipOffset)
    TARVO_GUISTYLE_PROPERTY_METHODS(fixedWidth)
    TARVO_GUISTYLE_PROPERTY_METHODS(fixedHeight)
    TARVO_GUISTYLE_PROPERTY_METHODS(stretchWidth)
    TARVO_GUISTYLE_PROPERTY_METHODS(stretchHeight)
    TARVO_GUISTYLE_PROPERTY_METHODS(fontSize)
    TARVO_GUISTYLE_PROPERTY_METHODS(fontStyle)
    TARVO_GUISTYLE_PROPERTY_METHODS(richText)
    TARVO_GUISTYLE_PROPERTY_METHODS(font)
#undef TARVO_GUISTYLE_PROPERTY_METHODS
    style.Method<static_cast<void (GUIStyle::*)()>(&GUIStyle::Ctor)>(".ctor")
        .Method<static_cast<void (GUIStyle::*)(const Ref<GUIStyle>&)>(&GUIStyle::Ctor)>(".ctor")
        .Method<&GUIStyle::get_clipOffset>("get_clipOffset", kMethodPublic, Obsolete{ IMGUITexts::kClipOffsetObsolete })
        .Method<&GUIStyle::set_clipOffset>("set_clipOffset", kMethodPublic, Obsolete{ IMGUITexts::kClipOffsetObsolete })
        .TARVO_METHOD(GUIStyle, InternalOnAfterDeserialize)
        .TARVO_METHOD(GUIStyle, get_lineHeight)
        .Method<static_cast<DrawFlags>(&GUIStyle::Draw)>("Draw")
        .Method<static_cast<DrawText>(&GUIStyle::Draw)>("Draw")
        .Method<static_cast<DrawImage>(&GUIStyle::Draw)>("Draw")
        .Method<static_cast<DrawContent>(&GUIStyle::Draw)>("Draw")
        .Method<static_cast<DrawControl>(&GUIStyle::Draw)>("Draw")
        .Method<static_cast<DrawControlOn>(&GUIStyle::Draw)>("Draw")
        .TARVO_METHOD(GUIStyle, DrawCursor)
        .Method<static_cast<DrawSelection>(&GUIStyle::DrawWithTextSelection)>("DrawWithTextSelection")
        .Method<static_cast<DrawSelectionComposing>(&GUIStyle::DrawWithTextSelection)>("DrawWithTextSelection")
        .TARVO_METHOD(GUIStyle, DrawPrefixLabel)
        .TARVO_METHOD(GUIStyle, SetMouseTooltip)
        .TARVO_METHOD(GUIStyle, CalcSize)
        .TARVO_METHOD(GUIStyle, CalcSizeWithConstraints)
        .TARVO_METHOD(GUIStyle, CalcHeight)
        .TARVO_METHOD(GUIStyle, CalcMinMaxWidth)
        .TARVO_METHOD(GUIStyle, GetCursorPixelPosition)
        .TARVO_METHOD(GUIStyle, GetCursorStringIndex)
        .TARVO_METHOD(GUIStyle, GetNumCharactersThatFitWithinWidth)
        .TARVO_METHOD(GUIStyle, CalcScreenSize)
        .TARVO_METHOD(GUIStyle, get_none)
        .TARVO_METHOD(GUIStyle, SetDefaultFont)
        .TARVO_METHOD(GUIStyle, op_Implicit)
        .TARVO_METHOD(GUIStyle, get_showKeyboardFocus)
        .TARVO_METHOD(GUIStyle, ToString);
}

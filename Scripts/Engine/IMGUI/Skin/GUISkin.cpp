/*
 * Fills a skin's style slots, names them and builds the dictionary that serves look-ups by name
 * and enumeration. Apply is the common path: enabling the skin and assigning a font, a slot or the
 * custom styles all end there, and it rebuilds the dictionary from scratch. FindStyle and
 * GetEnumerator build it themselves when there is none. The current skin and the error style are
 * static and so shared by all skins. Registration at the end expands the slot list again, for
 * fields and accessors.
 */
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"

#include "Platform/ScriptRuntime/Corlib/Collections/Comparers.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Text/Font.h"

namespace TarvoEngine
{
    namespace
    {
        using StyleCache = Dictionary<Ref<String>, Ref<GUIStyle>>;

        Ref<String> SkinText(const char* text) { return String::NewFromUTF8(text); }

        // The order built-in slots are filled and cached in: the window
        // before the two text styles.
        constexpr int32_t kSlotOrder[GUISkin::kSlotCount] = { 0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
        // Indexed in field order, not in kSlotOrder: entry 4 is "textfield" and entry 6 is
        // "window".
        constexpr const char* kLookupNames[GUISkin::kSlotCount] = {
#define TARVO_GUISKIN_LOOKUP_NAME(member, property, lookup) lookup,
            TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_LOOKUP_NAME)
#undef TARVO_GUISKIN_LOOKUP_NAME
        };

        // Gives a reference to the member itself, so the cache build can fill an empty slot
        // through it. The index is in field order and unchecked; it must lie between 0 and 19.
        Ref<GUIStyle>& Slot(GUISkin& skin, int32_t index)
        {
            Ref<GUIStyle>* slots[GUISkin::kSlotCount] = {
#define TARVO_GUISKIN_SLOT_ADDRESS(member, property, lookup) &skin.member,
                TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_SLOT_ADDRESS)
#undef TARVO_GUISKIN_SLOT_ADDRESS
            };
            return *slots[index];
        }
    }

    // Zero counts as a set value and is returned as it is; only a negative one, such as the
    // default -1, asks the engine.
    float GUISettings::get_cursorFlashSpeed()
    {
        static ICall<float()> s_Call{ "TarvoEngine.GUISettings::Internal_GetCursorFlashSpeed()" };
        return m_CursorFlashSpeed >= 0 ? m_CursorFlashSpeed : s_Call();
    }

    // The engine object exists already: the scriptable object's own
    // constructor ran first.
    void GUISkin::Ctor()
    {
        m_Settings = New<GUISettings>();
        // The single element starts empty, which the cache build skips.
        m_CustomStyles = Array<Ref<GUIStyle>>::New(1);
    }

    // Missing custom styles are only logged; the cache is still built from the built-in slots.
    void GUISkin::Apply()
    {
        if (m_CustomStyles.IsNull())
            Debug::Log(SkinText(IMGUITexts::kSkinWithoutCustomStyles));
        BuildStyleCache();
    }

    // Runs in two passes, so the slots are all filled before any is named or cached.
    void GUISkin::BuildStyleCache()
    {
        for (int32_t index : kSlotOrder)
        {
            Ref<GUIStyle>& slot = Slot(*this, index);
            if (slot.IsNull())
                slot = New<GUIStyle>();
        }
        // The comparer is what makes "Button" and "button" one key.
        Ref<StyleCache> styles = New<StyleCache>(StringComparer::get_OrdinalIgnoreCase());
        for (int32_t index : kSlotOrder)
        {
            Ref<String> name = SkinText(kLookupNames[index]);
            Ref<GUIStyle> style = Slot(*this, index);
            styles->set_Item(name, style);
            // Renames the style object itself, also one a caller assigned. If one style sits in
            // both box and button, either key finds it but its name ends as "button", the later of
            // the two.
            style->set_name(name);
        }
        if (!m_CustomStyles.IsNull())
        {
            for (int64_t i = 0; i < m_CustomStyles->GetLength(); ++i)
            {
                Ref<GUIStyle> style = (*m_CustomStyles)[i];
                // set_Item replaces an existing entry, so a custom style named "Button" takes the
                // place of the built-in one in look-ups while the m_button slot keeps its own.
                // Between custom styles of equal name the later one wins.
                if (!style.IsNull())
                    styles->set_Item(style->get_name(), style);
            }
        }
        // Stored only when complete; a running enumeration keeps the dictionary it began with.
        m_Styles = styles;
        Ref<GUIStyle> error = get_error();
        // The shared error style gets its looks here, on each build, and not where get_error
        // creates it.
        error->set_stretchHeight(true);
        error->get_normal()->set_textColor(Color(1, 0, 0, 1));
    }

    void GUISkin::set_font(const Ref<Font>& value)
    {
        m_Font = value;
        // Compares object identity. Only the current skin may change the default font; another
        // skin's font takes effect as default once MakeCurrent runs.
        if (s_Current.Get().GetObject() == static_cast<ScriptObject*>(this))
            GUIStyle::SetDefaultFont(m_Font);
        Apply();
    }

    void GUISkin::set_customStyles(const Ref<Array<Ref<GUIStyle>>>& value)
    {
        m_CustomStyles = value;
        Apply();
    }

    Ref<GUIStyle> GUISkin::FindStyle(const Ref<String>& name)
    {
        // The engine's equality operator is used because a script object can remain after its
        // engine object is destroyed, which a plain pointer test would not show.
        if (Object::op_Equality(RefTo(this), nullptr))
        {
            Debug::LogError(SkinText(IMGUITexts::kSkinDestroyed));
            return nullptr;
        }
        if (m_Styles.IsNull())
            BuildStyleCache();
        Ref<GUIStyle> style;
        // A name that is not found leaves the reference empty, which is how GetStyle recognises
        // it.
        m_Styles->TryGetValue(name, style);
        return style;
    }

    Ref<GUIStyle> GUISkin::GetStyle(const Ref<String>& name)
    {
        Ref<GUIStyle> style = FindStyle(name);
        if (!style.IsNull())
            return style;
        // The message names the requested style, this skin and the type of the current event, so a
        // current event is needed here.
        Debug::LogWarning(Strings::Concat(SkinText(IMGUITexts::kUnknownStyleStart), name, SkinText(IMGUITexts::kUnknownStyleSkin), get_name(),
            SkinText(IMGUITexts::kUnknownStyleEvent), SkinText(EventTypeName(Event::get_current()->get_type()))));
        return get_error();
    }

    void GUISkin::MakeCurrent()
    {
        // The style cache is not rebuilt; only the default font follows the switch.
        s_Current = RefTo(this);
        GUIStyle::SetDefaultFont(m_Font);
    }

    Ref<IEnumerator> GUISkin::GetEnumerator()
    {
        if (m_Styles.IsNull())
            BuildStyleCache();
        // A reference of its own, so that a rebuild during the enumeration, which replaces
        // m_Styles, does not disturb the cursor.
        Ref<StyleCache> styles = m_Styles;
        int32_t cursor = 0;
        StyleCache::ItemType item;
        while (styles->Advance(cursor, item))
            co_yield item.value;
    }

    Ref<GUIStyle> GUISkin::get_error()
    {
        if (!s_Error)
            s_Error = New<GUIStyle>();
        return s_Error;
    }
}

void RegisterGUISkinScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<GUISettings>("TarvoEngine", "GUISettings")
        .Serializable()
        .Field("m_DoubleClickSelectsWord", &GUISettings::m_DoubleClickSelectsWord, kFieldPrivate, SerializeField{})
        .Field("m_TripleClickSelectsLine", &GUISettings::m_TripleClickSelectsLine, kFieldPrivate, SerializeField{})
        .Field("m_CursorColor", &GUISettings::m_CursorColor, kFieldPrivate, SerializeField{})
        .Field("m_CursorFlashSpeed", &GUISettings::m_CursorFlashSpeed, kFieldPrivate, SerializeField{})
        .Field("m_SelectionColor", &GUISettings::m_SelectionColor, kFieldPrivate, SerializeField{})
        .TARVO_METHOD(GUISettings, get_doubleClickSelectsWord)
        .TARVO_METHOD(GUISettings, set_doubleClickSelectsWord)
        .TARVO_METHOD(GUISettings, get_tripleClickSelectsLine)
        .TARVO_METHOD(GUISettings, set_tripleClickSelectsLine)
        .TARVO_METHOD(GUISettings, get_cursorColor)
        .TARVO_METHOD(GUISettings, set_cursorColor)
        .TARVO_METHOD(GUISettings, get_cursorFlashSpeed)
        .TARVO_METHOD(GUISettings, set_cursorFlashSpeed)
        .TARVO_METHOD(GUISettings, get_selectionColor)
        .TARVO_METHOD(GUISettings, set_selectionColor);
    // Kept in a variable because the slot macros below expand to separate statements, one or two
    // per slot.
    auto skin = r.Class<GUISkin>("TarvoEngine", "GUISkin");
    skin.Field("m_Font", &GUISkin::m_Font, kFieldPrivate, SerializeField{});
// The member's own identifier becomes the serialized name, for example "m_box", so renaming a slot
// member also changes the field name that stored skins are matched by.
#define TARVO_GUISKIN_SLOT_FIELD(member, property, lookup) skin.Field(#member, &GUISkin::member, kFieldPrivate, SerializeField{});
    TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_SLOT_FIELD)
#undef TARVO_GUISKIN_SLOT_FIELD
    skin.Field("m_CustomStyles", &GUISkin::m_CustomStyles, kFieldPrivate, SerializeField{})
        .Field("m_Settings", &GUISkin::m_Settings, kFieldPrivate, SerializeField{})
        .Field("m_Styles", &GUISkin::m_Styles, kFieldPrivate | kFieldNotSerialized)
        .MessageMethods()
        .TARVO_METHOD(GUISkin, Apply)
        .TARVO_METHOD(GUISkin, get_font)
        .TARVO_METHOD(GUISkin, set_font)
        .TARVO_METHOD(GUISkin, get_customStyles)
        .TARVO_METHOD(GUISkin, set_customStyles)
        .TARVO_METHOD(GUISkin, get_settings)
        .TARVO_METHOD(GUISkin, FindStyle)
        .TARVO_METHOD(GUISkin, GetStyle)
        .TARVO_METHOD(GUISkin, MakeCurrent)
        .TARVO_METHOD(GUISkin, GetEnumerator)
        .TARVO_METHOD(GUISkin, get_current)
        .TARVO_METHOD(GUISkin, get_error);
// Accessor names come from the property column, so the slot looked up as "textfield" has
// get_textField and set_textField.
#define TARVO_GUISKIN_SLOT_METHODS(member, property, lookup) \
    skin.Method<&GUISkin::get_##property>("get_" #property); \
    skin.Method<&GUISkin::set_##property>("set_" #property);
    TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_SLOT_METHODS)
#undef TARVO_GUISKIN_SLOT_METHODS
}

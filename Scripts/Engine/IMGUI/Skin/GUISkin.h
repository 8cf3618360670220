#pragma once
// "TarvoEngine.GUISkin": an asset bundling the font and the styles every
// immediate-mode control draws with, and the text-editing settings. One skin
// is current at a time; making it current makes its font the styles'
// default. Styles are also found by name (letter case ignored), custom
// styles hiding built-in ones of the same name; the name cache is built
// when the skin is enabled, after every assignment and on the first look-up
// that finds none, so renames show only after the next build.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Skin/GUISettings.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkinSlots.h"

namespace TarvoEngine
{
    class Font;
    class GUIStyle;

    class GUISkin : public ScriptableObject
    {
        TARVO_CLASS_NAMED(GUISkin, ScriptableObject, "GUISkin", "TarvoEngine", kEngineImage)
    public:
        static constexpr int32_t kSlotCount = 20;

        void Ctor();
        void OnEnable() { Apply(); }
        void Apply();

        Ref<Font> get_font() { return m_Font; }
        void set_font(const Ref<Font>& value);

#define TARVO_GUISKIN_SLOT_ACCESSORS(member, property, lookup)  \
    Ref<GUIStyle> get_##property() { return member; }           \
    void set_##property(const Ref<GUIStyle>& value)             \
    {                                                           \
        member = value;                                         \
        Apply();                                                \
    }
        TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_SLOT_ACCESSORS)
#undef TARVO_GUISKIN_SLOT_ACCESSORS

        Ref<Array<Ref<GUIStyle>>> get_customStyles() { return m_CustomStyles; }
        void set_customStyles(const Ref<Array<Ref<GUIStyle>>>& value);
        Ref<GUISettings> get_settings() { return m_Settings; }

        // The style of that name, or none (logged when the skin is gone).
        Ref<GUIStyle> FindStyle(const Ref<String>& name);
        // Never none: an unknown name warns and gives the error style.
        Ref<GUIStyle> GetStyle(const Ref<String>& name);
        void MakeCurrent();
        // The cached styles, in the cache's order.
        Ref<IEnumerator> GetEnumerator();

        static Ref<GUISkin> get_current() { return s_Current; }
        // What failed look-ups give: red text, stretching vertically.
        static Ref<GUIStyle> get_error();

        Ref<Font> m_Font;
#define TARVO_GUISKIN_SLOT_FIELD(member, property, lookup) Ref<GUIStyle> member;
        TARVO_GUISKIN_SLOTS(TARVO_GUISKIN_SLOT_FIELD)
#undef TARVO_GUISKIN_SLOT_FIELD
        Ref<Array<Ref<GUIStyle>>> m_CustomStyles;
        Ref<GUISettings> m_Settings;
        Ref<Dictionary<Ref<String>, Ref<GUIStyle>>> m_Styles;

    private:
        void BuildStyleCache();

        static inline StaticRef<GUISkin> s_Current;
        static inline StaticRef<GUIStyle> s_Error;
    };
}

class ScriptRegistration;

void RegisterGUISkinScriptClasses(ScriptRegistration& r);

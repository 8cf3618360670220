#pragma once
// "TarvoEngine.GUIContent": what a control shows, a text, an image and a
// tooltip. Controls given a plain text or image use the shared temporaries
// (returned themselves, so each result is used at once); the GUI pass clears
// them after every pass so they hold nothing between passes. Native drawing
// reads the three fields in this order.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

class String;

namespace TarvoEngine
{
    class Texture;

    class GUIContent : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIContent, ScriptObject, "GUIContent", "TarvoEngine", kEngineImage)
    public:
        void Ctor();
        void Ctor(const Ref<String>& text);
        void Ctor(const Ref<String>& text, const Ref<Texture>& image, const Ref<String>& tooltip);
        void Ctor(const Ref<GUIContent>& source);

        Ref<String> get_text() { return m_Text; }
        void set_text(const Ref<String>& text) { m_Text = text; }
        Ref<Texture> get_image() { return m_Image; }
        void set_image(const Ref<Texture>& image) { m_Image = image; }
        Ref<String> get_tooltip() { return m_Tooltip; }
        void set_tooltip(const Ref<String>& tooltip) { m_Tooltip = tooltip; }

        // The shared empty content controls compare against by identity.
        static Ref<GUIContent> get_none();

        static Ref<GUIContent> Temp(const Ref<String>& text);
        static Ref<GUIContent> Temp(const Ref<Texture>& image);
        // New contents, one per text, in order.
        static Ref<Array<Ref<GUIContent>>> Temp(const Ref<Array<Ref<String>>>& texts);
        static void ClearStaticCache();

        Ref<String> m_Text;
        Ref<Texture> m_Image;
        Ref<String> m_Tooltip;

    private:
        static inline StaticRef<GUIContent> s_Text;
        static inline StaticRef<GUIContent> s_Image;
        static inline StaticRef<GUIContent> s_TextImage;
        static inline StaticRef<GUIContent> s_None;
    };
}

class ScriptRegistration;

void RegisterGUIContentScriptClasses(ScriptRegistration& r);

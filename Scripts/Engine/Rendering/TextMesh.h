#pragma once
// "TarvoEngine.TextMesh": the script side of a world-space text: every
// property reads and writes the native component, which rebuilds its mesh
// on each change; a destroyed one raises NullReferenceException.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

namespace TarvoEngine
{
    class Font;

    class TextMesh : public Component
    {
        TARVO_CLASS_NAMED(TextMesh, Component, "TextMesh", "TarvoEngine", kEngineImage)
    public:
        Ref<String> get_text();
        void set_text(const Ref<String>& value);
        // The default font when none is set.
        Ref<Font> get_font();
        void set_font(const Ref<Font>& value);
        int32_t get_fontSize();
        void set_fontSize(int32_t value);
        int32_t get_fontStyle();
        void set_fontStyle(int32_t value);
        float get_offsetZ();
        void set_offsetZ(float value);
        int32_t get_alignment();
        void set_alignment(int32_t value);
        int32_t get_anchor();
        void set_anchor(int32_t value);
        float get_characterSize();
        void set_characterSize(float value);
        float get_lineSpacing();
        void set_lineSpacing(float value);
        float get_tabSize();
        void set_tabSize(float value);
        bool get_richText();
        void set_richText(bool value);
        Color get_color();
        void set_color(Color value);
    };
}

class ScriptRegistration;

void RegisterTextMeshScriptClasses(ScriptRegistration& r);

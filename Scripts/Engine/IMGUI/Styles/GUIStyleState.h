#pragma once
// "TarvoEngine.GUIStyleState": one interaction state of a style (background
// and text colour) in a native record. Free-standing states own theirs; a
// state made for a style's record keeps the style alive and frees nothing.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

namespace TarvoEngine
{
    class GUIStyle;
    class Texture2D;

    class GUIStyleState : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIStyleState, ScriptObject, "GUIStyleState", "TarvoEngine", kEngineImage)
    public:
        void Ctor() { Init(); }
        // A view of one of a style's state records.
        void Ctor(const Ref<GUIStyle>& sourceStyle, intptr_t source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }
        void ReadBackground();
        // While a file loads only the loading-safe lookup may run.
        void ReadBackgroundFromDeserialization();
        void Finalize() override
        {
            if (m_SourceStyle == nullptr)
                Cleanup();
        }

        Ref<Texture2D> get_background() { return m_Background; }
        void set_background(const Ref<Texture2D>& value);
        void set_textColor(Color value);

        void Init();
        void Cleanup();

        intptr_t m_Ptr = 0;
        Ref<GUIStyle> m_SourceStyle;
        Ref<Texture2D> m_Background;
    };
}

#pragma once
// "TarvoEngine.RectOffset": four offsets (left, right, top, bottom) in a
// native record, owned by the object from its constructor until it is
// finalized, or a view of a record inside a GUI style (m_SourceStyle set),
// which owns nothing and keeps the style, and so the record, alive.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"

class String;

namespace TarvoEngine
{
    class RectOffset : public ScriptObject
    {
        TARVO_CLASS_NAMED(RectOffset, ScriptObject, "RectOffset", "TarvoEngine", kEngineImage)
    public:
        void Ctor() { Init(); }
        // A view of one of a style's offset records; no record is made.
        void Ctor(const Ref<ScriptObject>& sourceStyle, intptr_t source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }
        void Finalize() override
        {
            if (m_SourceStyle == nullptr)
                Cleanup();
        }

        void Init();
        void Cleanup();

        int32_t get_left();
        void set_left(int32_t value);
        int32_t get_right();
        void set_right(int32_t value);
        int32_t get_top();
        void set_top(int32_t value);
        int32_t get_bottom();
        void set_bottom(int32_t value);
        int32_t get_horizontal();
        int32_t get_vertical();

        // The rectangle grown, or shrunk, by the offsets.
        Rect Add(Rect rect);
        Rect Remove(Rect rect);

        Ref<String> ToString();

        // The native record; null once cleaned up.
        intptr_t m_Ptr = 0;
        // The GUI style whose record this views.
        Ref<ScriptObject> m_SourceStyle;
    };
}

#pragma once
// "TarvoEngine.RectOffset": four offsets in a native record, owned by the
// object from its constructor until it is finalized, or a view of a record
// inside a GUI style (m_SourceStyle set), which owns nothing.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class RectOffset : public ScriptObject
    {
        TARVO_CLASS_NAMED(RectOffset, ScriptObject, "RectOffset", "TarvoEngine", kEngineImage)
    public:
        void Ctor() { Init(); }
        void Finalize() override
        {
            if (m_SourceStyle == nullptr)
                Cleanup();
        }

        void Init();
        void Cleanup();

        // The native record; null once cleaned up.
        intptr_t m_Ptr = 0;
        // The GUI style whose record this views.
        Ref<ScriptObject> m_SourceStyle;
    };
}

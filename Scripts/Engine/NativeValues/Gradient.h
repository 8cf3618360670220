#pragma once
// "TarvoEngine.Gradient": a script object owning a native gradient from its
// constructor until it is finalized.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Gradient : public ScriptObject
    {
        TARVO_CLASS_NAMED(Gradient, ScriptObject, "Gradient", "TarvoEngine", kEngineImage)
    public:
        void Ctor() { Init(); }
        void Finalize() override { Cleanup(); }

        void Init();
        void Cleanup();

        // The native gradient; null once cleaned up.
        intptr_t m_Ptr = 0;
    };
}

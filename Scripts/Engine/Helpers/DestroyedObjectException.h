#pragma once
// "TarvoEngine.DestroyedObjectException": script code used a reference to an
// object that was destroyed. Made through a constructor, its result code is
// that of a null reference.
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class DestroyedObjectException : public SystemException
    {
        TARVO_CLASS_NAMED(DestroyedObjectException, SystemException, "DestroyedObjectException", "TarvoEngine", kEngineImage)
    public:
        void Ctor();
        void Ctor(const Ref<String>& message);
    };
}

#pragma once
// "TarvoEngine.ISerializationCallbackReceiver": a serializable class that
// wants to hear before its fields are written and after they are read.
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class ISerializationCallbackReceiver
    {
        TARVO_INTERFACE_NAMED(ISerializationCallbackReceiver, "ISerializationCallbackReceiver", "TarvoEngine", kEngineImage)
    public:
        virtual void OnBeforeSerialize() = 0;
        virtual void OnAfterDeserialize() = 0;
    };
}

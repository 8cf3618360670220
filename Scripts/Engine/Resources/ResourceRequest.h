#pragma once
// "TarvoEngine.ResourceRequest": the asynchronous form of a resource load.
// The code that makes a request writes its path and type.
#include "Scripts/Engine/Coroutines/YieldInstructions.h"

class String;
class Type;

namespace TarvoEngine
{
    class ResourceRequest : public AsyncOperation
    {
        TARVO_CLASS_NAMED(ResourceRequest, AsyncOperation, "ResourceRequest", "TarvoEngine", kEngineImage)
    public:
        // Loaded again at every read.
        Ref<Object> get_asset();

        Ref<String> m_Path;
        Ref<Type> m_Type;
    };
}

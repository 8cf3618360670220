#pragma once
// "TarvoEngine.TarvoException": the exception the engine raises for misuse of
// its script API. Made through a constructor, its result code is that of a
// null reference.
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    constexpr int32_t kTarvoExceptionResult = static_cast<int32_t>(0x80004003u);

    class TarvoException : public Exception
    {
        TARVO_CLASS_NAMED(TarvoException, Exception, "TarvoException", "TarvoEngine", kEngineImage)
    public:
        TarvoException() { SetHResult(kTarvoExceptionResult); }
        void Ctor();
        void Ctor(const Ref<String>& message);
        void Ctor(const Ref<String>& message, const Ref<Exception>& innerException);
    };

    // Raised by script code that meets an engine object destroyed under it.
    class MissingReferenceException : public SystemException
    {
        TARVO_CLASS_NAMED(MissingReferenceException, SystemException, "MissingReferenceException", "TarvoEngine", kEngineImage)
    };
}

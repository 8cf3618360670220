/*
 * Fills the engine exception through the base Exception constructors, then gives it the engine's
 * own result code.
 */
#include "Scripts/Engine/TarvoException.h"

#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    void TarvoException::Ctor()
    {
        Exception::Ctor(String::NewFromUTF8(ScriptTexts::kTarvoExceptionDefaultMessage));
        // Set after the base constructor, so this code is the one that remains.
        SetHResult(kTarvoExceptionResult);
    }

    void TarvoException::Ctor(const Ref<String>& message)
    {
        Exception::Ctor(message);
        SetHResult(kTarvoExceptionResult);
    }

    void TarvoException::Ctor(const Ref<String>& message, const Ref<Exception>& innerException)
    {
        Exception::Ctor(message, innerException);
        SetHResult(kTarvoExceptionResult);
    }
}

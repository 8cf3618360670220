#include "Scripts/Engine/Helpers/DestroyedObjectException.h"

#include "Scripts/Engine/ScriptTexts.h"
#include "Scripts/Engine/TarvoException.h"

namespace TarvoEngine
{
    void DestroyedObjectException::Ctor()
    {
        SetMessage(String::NewFromUTF8(ScriptTexts::kDestroyedObjectDefaultMessage));
        SetHResult(kTarvoExceptionResult);
    }

    void DestroyedObjectException::Ctor(const Ref<String>& message)
    {
        SetMessage(message);
        SetHResult(kTarvoExceptionResult);
    }
}

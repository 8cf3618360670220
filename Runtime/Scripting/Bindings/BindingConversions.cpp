#include "Runtime/Scripting/Bindings/BindingConversions.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Scripting/ComponentQuery.h"

namespace Bindings
{
    ScriptObject* AnswerComponentFastPath(ScriptObject* self, GameObject* gameObject, ScriptObject* type, intptr_t secondWord)
    {
        ScriptingObjectPtr* result = reinterpret_cast<ScriptingObjectPtr*>(secondWord) - 1;
        if (gameObject == nullptr)
        {
            *result = nullptr;
            Scripting::RaiseNullReferenceForWrapper(ToScriptingObject(self));
        }
        *result = Scripting::GetComponentFastPath(*gameObject, ToScriptingObject(type));
        return ToScriptObject(*result);
    }
}

/*
 * Registers TarvoAction in all its forms through the one public function below. The form without
 * parameters is a concrete sealed class with MulticastDelegate as its parent and its own script
 * members; those with 1 to 4 type parameters are entered as sealed generic definitions only.
 */
#include "Scripts/Engine/Events/EventRegistration.h"

#include "Scripts/Engine/Events/TarvoAction.h"

namespace TarvoEngine::Events
{
    namespace
    {
        void RegisterActions(ScriptRegistration& r)
        {
            ScriptClassBuilder<TarvoAction<>> action = r.Class<TarvoAction<>>("TarvoEngine.Events", "TarvoAction");
            action.Parent<MulticastDelegate>().Sealed();
            TarvoAction<>::RegisterScriptMembers(action);
            r.GenericDefinition("TarvoEngine.Events", "TarvoAction", 1, kTypeSealed);
            r.GenericDefinition("TarvoEngine.Events", "TarvoAction", 2, kTypeSealed);
            r.GenericDefinition("TarvoEngine.Events", "TarvoAction", 3, kTypeSealed);
            r.GenericDefinition("TarvoEngine.Events", "TarvoAction", 4, kTypeSealed);
        }
    }
}

void RegisterEventScriptClasses(ScriptRegistration& r)
{
    TarvoEngine::Events::RegisterActions(r);
}

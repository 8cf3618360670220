#pragma once
// "TarvoEngine.RemoteSettings": the scripts' side of the remote settings.
// The engine calls CallOnUpdate on the main thread each time a
// configuration document has refilled the settings; it raises the static
// Updated event.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class RemoteSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(RemoteSettings, ScriptObject, "RemoteSettings", "TarvoEngine", kEngineImage)
    public:
        // "RemoteSettings+UpdatedEventHandler".
        class UpdatedEventHandler : public DelegateOf<UpdatedEventHandler, void()>
        {
            TARVO_CLASS_NAMED(UpdatedEventHandler, MulticastDelegate, "UpdatedEventHandler", "", kEngineImage)
        };

        // The event's accessors: adds and removes on other threads keep one
        // another.
        static void add_Updated(const Ref<UpdatedEventHandler>& value) { CombineAtomically(Updated, value); }
        static void remove_Updated(const Ref<UpdatedEventHandler>& value) { RemoveAtomically(Updated, value); }

        // Raises Updated when it has handlers; a handler's exception goes
        // back to the engine's call.
        static void CallOnUpdate();

        static inline StaticRef<UpdatedEventHandler> Updated;
    };
}

// RemoteSettings and its handler type into "TarvoEngine.dll".
void RegisterRemoteSettingsScriptClasses(ScriptRegistration& r);

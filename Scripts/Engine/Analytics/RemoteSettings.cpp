/*
 * Raises the static Updated event on the engine's call and registers RemoteSettings with its
 * nested handler type.
 */
#include "Scripts/Engine/Analytics/RemoteSettings.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void RemoteSettings::CallOnUpdate()
    {
        // Read once into a local reference, so the null test and Invoke see the same delegate even
        // if another thread removes a handler in between.
        if (const Ref<UpdatedEventHandler> handlers = Updated.Get())
            handlers->Invoke();
    }
}

void RegisterRemoteSettingsScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<RemoteSettings>("TarvoEngine", "RemoteSettings")
        .Method<&RemoteSettings::add_Updated>("add_Updated")
        .Method<&RemoteSettings::remove_Updated>("remove_Updated")
        .Method<&RemoteSettings::CallOnUpdate>("CallOnUpdate", kMethodPrivate);
    ScriptClassBuilder<RemoteSettings::UpdatedEventHandler> handler = r.Class<RemoteSettings::UpdatedEventHandler>("", "UpdatedEventHandler");
    // The empty namespace above goes with DeclaredIn, which places the type inside RemoteSettings.
    handler.Parent<MulticastDelegate>().DeclaredIn<RemoteSettings>();
    RemoteSettings::UpdatedEventHandler::RegisterScriptMembers(handler);
}

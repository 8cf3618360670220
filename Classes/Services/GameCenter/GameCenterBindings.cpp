#include "Classes/Services/GameCenter/GameCenterBindings.h"

#include "Classes/Services/GameCenter/GameCenterAuthentication.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    ScriptObject* StringOf(const core::string& text) { return ToScriptObject(Scripting::NewStringWithLength(text.c_str(), text.size())); }

    void Authenticate() { AuthenticateLocalPlayer(GetGameCenterState()); }
    bool Authenticated() { return IsLocalPlayerAuthenticated(GetGameCenterState()); }
    ScriptObject* UserName() { return StringOf(GetLocalPlayerAlias(GetGameCenterState())); }
    ScriptObject* UserID() { return StringOf(GetLocalPlayerID(GetGameCenterState())); }
    bool Underage() { return IsLocalPlayerUnderage(GetGameCenterState()); }
    ScriptObject* UserImage() { return ToScriptObject(GetLocalPlayerImage(GetGameCenterState())); }
}

void RegisterGameCenterBindings()
{
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", &Authenticate);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated", &Authenticated);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName", &UserName);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID", &UserID);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage", &Underage);
    RegisterInternalCall("TarvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage", &UserImage);
}

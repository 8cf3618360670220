#include "Runtime/Network/WebRequest/WebRequestBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Scripts/Engine/Networking/WWW.h"

namespace
{
// The pointer is cleared before the release, so a second disposal finds
// nothing to release.
void DestroyWWW(ScriptObject* self, bool cancel)
{
    if (self == nullptr)
        return;
    intptr_t& pointer = static_cast<TarvoEngine::WWW*>(self)->m_Ptr;
    WWW* held = reinterpret_cast<WWW*>(pointer);
    pointer = 0;
    if (held != nullptr)
        WWW::ReleaseFromScripts(held, cancel);
}
} // namespace

void RegisterWebRequestBindings()
{
    RegisterInternalCall("TarvoEngine.WWW::DestroyWWW(System.Boolean)", &DestroyWWW);
}

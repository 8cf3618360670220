/*
 * Each message the director sends to the script playable is turned into one line through
 * Debug.Log. The playable holds no state, so the log alone shows which messages came and in what
 * order.
 */
#include "Tests/PlayerTestBuild/DirectorProbeScripts.h"
#include <string>
#include "Runtime/Animation/Director/DirectorMessageTestSupport.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace PlayerTests
{
namespace
{
void Write(const std::string& message)
{
    TarvoEngine::Debug::Log(String::NewFromUTF8(("director S " + message).c_str()));
}
}

void MessagePlayable::PrepareFrame(ProbeFrameData data)
{
    // std::to_string writes six decimals and the first four characters are kept, so 1 becomes
    // "1.00".
    Write("PrepareFrame weight " + std::to_string(data.weight).substr(0, 4));
}

void MessagePlayable::ProcessFrame(ProbeFrameData, Ref<ScriptObject>)
{
    Write("ProcessFrame");
}

void MessagePlayable::OnDestroy()
{
    Write("OnDestroy");
}

void MessagePlayable::OnPlayStateChanged(ProbeFrameData, int32_t state)
{
    Write("OnPlayStateChanged " + std::to_string(state));
}

void MessagePlayable::OnGraphStart()
{
    Write("OnGraphStart");
}

void MessagePlayable::OnGraphStop()
{
    Write("OnGraphStop");
}

void RegisterDirectorProbeScripts(ScriptRegistration& r)
{
    // The frame data type is registered before the class whose methods take it as a parameter.
    r.Class<ProbeFrameData>(kNamespace, "ProbeFrameData");
    auto messages = r.Class<MessagePlayable>(kNamespace, "MessagePlayable");
    AddDirectorMessageMethods(messages);
}
}

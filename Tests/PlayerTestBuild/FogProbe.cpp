/*
 * Changes the minimap fog on the frames set in its public fields and logs one line for a frame on
 * which it acted.
 */
#include "Tests/PlayerTestBuild/FogProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Minimap/MinimapFog.h"

namespace PlayerTests
{
void FogProbe::Update()
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    if (frame != recolourFrame && frame != revealFrame && frame != hideFrame)
        return;
    Ref<TarvoGame::MinimapFog> fog = TarvoEngine::GameObject::Find(String::NewFromUTF8("MinimapFog"))->GetComponent<TarvoGame::MinimapFog>();
    // The three tests are independent, so fields that share a frame act together in this order:
    // with all three at 5, the colour is set, everything is revealed, then the fill is done.
    if (frame == recolourFrame)
        fog->set_RevealColor(TarvoEngine::Color(1, 0, 0, 1));
    if (frame == revealFrame)
        fog->RevealAll();
    if (frame == hideFrame)
        fog->Fill(TarvoEngine::Color(0, 0, 0, 1));
    LogLine("fog probe acted at " + std::to_string(frame));
}

void RegisterFogProbe(ScriptRegistration& r)
{
    r.Class<FogProbe>(kNamespace, "FogProbe")
        .TARVO_FIELD(FogProbe, recolourFrame, kFieldPublic)
        .TARVO_FIELD(FogProbe, revealFrame, kFieldPublic)
        .TARVO_FIELD(FogProbe, hideFrame, kFieldPublic)
        .MessageMethods();
}
}

/*
 * Sets the player's health to 0 at one chosen frame and logs that frame, or logs "none" when the
 * player's object or component is not found.
 */
#include "Tests/PlayerTestBuild/PlayerDeathProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/GameTexts.h"

namespace PlayerTests
{
void PlayerDeathProbe::Update()
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    // Compared for equality, so an Update that does not run on that frame leaves the player alone
    // for good.
    if (frame != killFrame)
        return;
    Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(String::NewFromUTF8(GameTexts::kPlayerObjectName));
    Ref<TarvoGame::Player> player = object != nullptr ? object->GetComponent<TarvoGame::Player>() : nullptr;
    const std::string line = "death " + std::to_string(frame);
    if (player == nullptr)
    {
        LogLine(line + " none");
        return;
    }
    // Logged before the health changes, so this line precedes whatever SetHealth may log itself.
    LogLine(line);
    player->SetHealth(0);
}

void RegisterPlayerDeathProbe(ScriptRegistration& r)
{
    r.Class<PlayerDeathProbe>(kNamespace, "PlayerDeathProbe").MessageMethods().TARVO_FIELD(PlayerDeathProbe, killFrame, kFieldPublic);
}
}

#include "Tests/PlayerTestBuild/SceneProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/StatCounters.h"

namespace PlayerTests
{
void SceneProbe::Start()
{
    const int32_t index = TarvoEngine::SceneManagement::SceneManager::GetActiveScene().get_buildIndex();
    LogLine("scene " + std::to_string(TarvoEngine::Time::get_frameCount()) + " " + std::to_string(index));
}

void SceneProbe::LateUpdate()
{
    if (const Ref<TarvoGame::Player> player = TarvoGame::Player::get_Instance(); player != nullptr && player->get_Health() != loggedHealth)
    {
        loggedHealth = player->get_Health();
        LogLine("health " + std::to_string(TarvoEngine::Time::get_frameCount()) + " " + std::to_string(loggedHealth));
    }
    const Ref<Array<int32_t>> counters = TarvoGame::LevelManager::GetStatCounters();
    if (counters == nullptr || counters->GetLength() <= TarvoGame::StatCounters::kXp)
        return;
    const int32_t xp = (*counters)[TarvoGame::StatCounters::kXp];
    if (xp == loggedXp)
        return;
    loggedXp = xp;
    LogLine("xp " + std::to_string(TarvoEngine::Time::get_frameCount()) + " " + std::to_string(xp));
}

void RegisterSceneProbe(ScriptRegistration& r) { r.Class<SceneProbe>(kNamespace, "SceneProbe").MessageMethods(); }
}

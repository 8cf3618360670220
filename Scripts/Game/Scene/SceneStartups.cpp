/*
 * Runs short start-up actions, nearly all of them finished within Start; the kills label alone
 * goes on working, rereading the level's counters in each Update.
 */
#include "Scripts/Game/Scene/SceneStartups.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/StatCounters.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Shared by Start and Update so that both write the label through the same format text.
        void ShowCount(const Ref<TarvoUI::Text>& label, int32_t count)
        {
            label->set_text(Strings::Format(String::NewFromUTF8(GameTexts::kKillsRemainingFormat), count));
        }
    }

    void LoopAnimation::Start() { GetComponent<Animation>()->set_wrapMode(WrapMode::Loop); }

    void BootLoader::Start()
    {
        Screen::SetResolution(1280, 720, true);
        SceneManagement::SceneManager::LoadScene(String::NewFromUTF8(GameTexts::kBootFirstSceneName));
    }

    // Shows the whole target at first, before any kills are subtracted.
    void KillsRemainingText::Start() { ShowCount(label, killTarget); }

    void KillsRemainingText::Update()
    {
        const int32_t kills = (*LevelManager::GetStatCounters())[StatCounters::kKills];
        // With a target of 10, 3 kills show 7, while 12 kills give -2 and show 0.
        ShowCount(label, Mathf::Max(0, killTarget - kills));
    }

    void ErrorOnStart::Start() { Debug::LogError(String::NewFromUTF8(GameTexts::kErrorOnStartLog)); }
}

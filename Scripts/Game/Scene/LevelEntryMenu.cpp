/*
 * Opens the entry panel on start, then picks which of two groups and which pair of texts to show
 * from two stored numbers. Start also leaves the panel and the stored level in fields, and Close
 * and Continue work from those, so they depend on Start having run. The other buttons load scenes
 * by fixed names.
 */
#include "Scripts/Game/Scene/LevelEntryMenu.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using SceneManagement::SceneManager;

    namespace
    {
        Ref<PanelInvoker> InvokerOf(const Ref<GameObject>& panel) { return panel->GetComponent<PanelInvoker>(); }

        // A group left unassigned is skipped, so a menu with just one of the two groups still
        // works.
        void Show(const Ref<GameObject>& group, bool shown)
        {
            if (group)
                group->SetActive(shown);
        }

        void SetText(const Ref<TarvoUI::Text>& text, const Ref<String>& value)
        {
            if (text)
                text->set_text(value);
        }
    }

    void LevelEntryMenu::Start()
    {
        menuPanel = GameObject::Find(String::NewFromUTF8(GameTexts::kLevelEntryPanelName));
        // Comes before the stored values are read, so a missing panel ends Start with the groups
        // and texts untouched.
        InvokerOf(menuPanel)->InvokeFirst();
        savedLevel = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kLastSceneKey));
        levelFinished = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kLevelWonKey));
        // A stored value of 1 or more counts as finished; 0 or a negative one does not.
        const bool finished = levelFinished >= 1;
        Show(finishedGroup, finished);
        Show(unfinishedGroup, !finished);
        SetText(titleText, finished ? finishedTitle : unfinishedTitle);
        SetText(buttonText, finished ? finishedButton : unfinishedButton);
    }

    void LevelEntryMenu::Continue() { SceneManager::LoadScene(savedLevel); }

    void LevelEntryMenu::NewGame() { SceneManager::LoadScene(String::NewFromUTF8(GameTexts::kLevelSelectSceneName)); }

    void LevelEntryMenu::ChooseLevel() { NewGame(); }

    void LevelEntryMenu::BackToMenu() { SceneManager::LoadScene(String::NewFromUTF8(GameTexts::kMenuSceneName)); }

    void LevelEntryMenu::Close() { InvokerOf(menuPanel)->InvokeSecond(); }
}

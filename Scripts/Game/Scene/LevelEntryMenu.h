#pragma once
// "TarvoGame.LevelEntryMenu": the menu's offer at its start to continue the
// level last played or, once it was finished, to play on. It opens its
// panel (found by name) with the panel's invoker and shows the finished or
// the unfinished group with its pair of texts, by the level manager's
// stored last scene and won flag.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class LevelEntryMenu : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelEntryMenu, TarvoEngine::MonoBehaviour, "LevelEntryMenu", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Without the panel, or a panel without its invoker, it raises
        // NullReferenceException.
        void Start();
        // The buttons: the stored level, the level select (from either of
        // two buttons), the menu, and closing the panel.
        void Continue();
        void NewGame();
        void ChooseLevel();
        void BackToMenu();
        void Close();

        int32_t savedLevel = 0;
        int32_t levelFinished = 0;
        Ref<TarvoEngine::GameObject> menuPanel;
        Ref<TarvoEngine::GameObject> finishedGroup;
        Ref<TarvoEngine::GameObject> unfinishedGroup;
        Ref<TarvoUI::Text> titleText;
        Ref<TarvoUI::Text> buttonText;
        Ref<String> finishedTitle;
        Ref<String> finishedButton;
        Ref<String> unfinishedTitle;
        Ref<String> unfinishedButton;
    };
}

#pragma once
// "TarvoGame.CharacterSelectButton": one character's button on the
// selection screen beside the skill screen. It shows while its character is
// unlocked (character 0 always), highlights itself while its character is
// the selected one, shows a new badge on the first opening after the
// character was unlocked, and shows the character's available points.
// Pressing it selects its character and refreshes the skill screen; the
// screen's opening clears the menu's new-character notice.
// "TarvoGame.IdleBehaviour" is a component whose messages do nothing.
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
    enum class CharacterId : int32_t
    {
        Character0 = 0, Character1, Character2, Character3, Character4, Character5, Character6, Character7, Character8, Character9,
        Character10, Character11, Character12, Character13, Character14, Character15, Character16, Character17, Character18, Character19
    };

    class CharacterSelectButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterSelectButton, TarvoEngine::MonoBehaviour, "CharacterSelectButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void OnClick();
        void ReadFlags();
        void UpdateSelection();
        void ShowPoints();

        CharacterId characterId = CharacterId::Character0;
        Ref<TarvoEngine::GameObject> highlight;
        Ref<TarvoEngine::GameObject> newBadge;
        Ref<TarvoEngine::GameObject> pointsBadge;
        Ref<TarvoUI::Text> pointsText;
        int32_t selected = 0;
        int32_t index = 0;
        int32_t unlocked = 0;
        int32_t seen = 0;
        int32_t kills = 0;
        int32_t earned = 0;
        int32_t spent = 0;
        int32_t available = 0;
    };

    class IdleBehaviour : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(IdleBehaviour, TarvoEngine::MonoBehaviour, "IdleBehaviour", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start() {}
        void Update() {}
    };
}

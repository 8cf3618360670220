#pragma once
// The menu screens' preference and level buttons. Each registers its click
// listener on its object's button when it starts; the controller-aware
// ones also answer the command button, debounced in game time against
// their own class-wide last press.
//
// "TarvoGame.DifficultyButton" stores one of four difficulties and marks
// itself while it is the stored one; "TarvoGame.CharacterSlotButton"
// selects one of characters 0-4, may unlock it by a level, and hides while
// locked (character 0 stays); "TarvoGame.GradeUpContinueButton" closes the
// grade-up panel once; "TarvoGame.LoadLevelButton" loads the level of the
// stored level number, or its own scene; "TarvoGame.ResetLevelButton"
// writes its level value (0) to the highest-level key.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoUI
{
    class Graphic;
}

namespace TarvoGame
{
    enum class DifficultyChoice : int32_t
    {
        Easy = 0,
        Normal = 1,
        Hard = 2,
        Insane = 3
    };

    enum class CharacterSlot : int32_t
    {
        Character0 = 0,
        Character1 = 1,
        Character2 = 2,
        Character3 = 3,
        Character4 = 4
    };

    class DifficultyButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DifficultyButton, TarvoEngine::MonoBehaviour, "DifficultyButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Select();
        void Refresh();

        DifficultyChoice difficulty = DifficultyChoice::Easy;
        Ref<TarvoEngine::GameObject> selectedMarker;
        int32_t current = 0;
        int32_t value = 0;
    };

    class CharacterSlotButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterSlotButton, TarvoEngine::MonoBehaviour, "CharacterSlotButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kSlotCount = 5;

        void Start();
        void Update();
        void Select();
        void CheckUnlock();
        void Refresh();

        CharacterSlot character = CharacterSlot::Character0;
        Ref<TarvoEngine::GameObject> selectedMarker;
        Ref<TarvoUI::Graphic> tintTarget;
        TarvoEngine::Color selectedColour;
        TarvoEngine::Color normalColour;
        bool unlockByLevel = false;
        int32_t unlockLevel = 0;
        int32_t current = 0;
        int32_t index = 0;
        int32_t unlocked = 0;
    };

    class GradeUpContinueButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GradeUpContinueButton, TarvoEngine::MonoBehaviour, "GradeUpContinueButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The panel hides this long after its Continue.
        static constexpr float kHideDelay = 0.75f;

        void Start();
        void Update();
        void Continue();
        Ref<IEnumerator> ContinueRoutine();

        float pressDelay = 10.0f;
        bool started = false;

        static inline float lastPressTime = 0.0f;
    };

    class LoadLevelButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LoadLevelButton, TarvoEngine::MonoBehaviour, "LoadLevelButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Load();

        Ref<String> sceneName;
        float pressDelay = 10.0f;
        Ref<String> composedSceneName;

        static inline float lastPressTime = 0.0f;
    };

    class ResetLevelButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ResetLevelButton, TarvoEngine::MonoBehaviour, "ResetLevelButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void ResetLevel();

        static inline int32_t levelValue = 0;
    };
}

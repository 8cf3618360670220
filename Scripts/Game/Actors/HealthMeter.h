#pragma once
// "TarvoGame.HealthMeter": the fight HUD. It shows the player's health as a
// row of hearts or as a scaled bar, the level's armed-enemy kill and
// freed-prisoner counters (written only when they change), the difficulty,
// the playing character's portrait, name and badge, the level flow's
// message line and one mirrored text. It writes no game state.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Sprite;
    class SpriteRenderer;
}

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class HealthMeter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HealthMeter, TarvoEngine::MonoBehaviour, "HealthMeter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kDifficultyCount = 4;

        void Awake();
        void Start();
        void Init();
        void Update();
        // Both indices must lie inside their sprite arrays.
        void ShowCharacter(int32_t character, const Ref<String>& name, int32_t grade);
        void set_MessageText(const Ref<String>& text);
        // The first label's text; needs at least one label.
        Ref<String> get_MessageText();

        static Ref<HealthMeter> get_Instance() { return Instance.Get(); }
        // The name shown for a stored difficulty: 1, 3 and 4 their own,
        // anything else difficulty 2's.
        static const char* DifficultyName(int32_t difficulty);

        Ref<Array<Ref<TarvoEngine::SpriteRenderer>>> heartRenderers;
        Ref<TarvoEngine::Sprite> fullHeartSprite;
        Ref<TarvoEngine::Sprite> emptyHeartSprite;
        Ref<Array<Ref<TarvoUI::Text>>> messageLabels;
        bool useBar = false;
        Ref<TarvoEngine::GameObject> healthBarObject;
        Ref<TarvoEngine::GameObject> hideOnLevelEnd;
        bool initialized = false;
        Ref<TarvoUI::Text> killsLabel;
        Ref<TarvoUI::Text> prisonersLabel;
        int32_t shownKills = -1;
        int32_t shownPrisoners = 0;
        int32_t difficulty = 0;
        Ref<TarvoUI::Text> difficultyLabel;
        // Their objects' images show the portrait and the badge.
        Ref<TarvoEngine::Component> portraitHolder;
        Ref<TarvoEngine::Component> badgeHolder;
        Ref<TarvoUI::Text> characterNameLabel;
        Ref<Array<Ref<TarvoEngine::Sprite>>> portraitSprites;
        Ref<Array<Ref<TarvoEngine::Sprite>>> badgeSprites;
        Ref<TarvoEngine::Object> mirrorSource;
        Ref<TarvoUI::Text> mirrorLabel;
        float maxHealth = 0.0f;
        float healthRatio = 0.0f;
        bool maxHealthKnown = false;

        static inline StaticRef<HealthMeter> Instance;

    private:
        void ShowHealth();
        void ShowCounters();
    };
}

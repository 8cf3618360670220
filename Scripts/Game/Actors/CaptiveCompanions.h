#pragma once
// Three components that follow a sidekick's prisoner state through its
// `captive` and `active` fields. "TarvoGame.SidekickItemDropper" drops
// items around itself at an interval once its sidekick is active;
// "TarvoGame.CaptiveHelpCall" creates call-for-help children at random
// intervals while its captive waits; "TarvoGame.CaptiveBubble" shows and
// hides a bubble in a loop while its captive waits and hides it for good
// at freeing. The two captive loops run on the call-by-name timer and keep
// firing after freeing, without effect.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class SidekickItemDropper : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SidekickItemDropper, TarvoEngine::MonoBehaviour, "SidekickItemDropper", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
        void Drop();

        bool timedDrops = false;
        float dropInterval = 5.0f;
        bool repeatDrops = false;
        bool poolDrops = false;
        Ref<Array<Ref<TarvoEngine::GameObject>>> dropPrefabs;
        float dropTimer = 0.0f;
        bool dropsActive = true;
        Ref<TarvoEngine::GameObject> sidekickObject;
        bool sidekickActive = false;
        bool randomOffset = false;
        float offsetXMin = -1.0f;
        float offsetXMax = 1.0f;
        float offsetYMin = -1.0f;
        float offsetYMax = 1.0f;
        TarvoEngine::Vector3 lastOffset;
    };

    class CaptiveHelpCall : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CaptiveHelpCall, TarvoEngine::MonoBehaviour, "CaptiveHelpCall", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Loop();
        void SpawnHelp();

        Ref<TarvoEngine::GameObject> helpPrefab;
        float delayMin = 5.0f;
        float delayMax = 10.0f;
        float delay = 0.0f;
        bool stopped = false;
    };

    class CaptiveBubble : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CaptiveBubble, TarvoEngine::MonoBehaviour, "CaptiveBubble", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Loop();
        void Show();
        void Hide();
        void HideForGood();

        Ref<TarvoEngine::GameObject> bubble;
        float waitMin = 4.0f;
        float waitMax = 4.0f;
        float showMin = 2.0f;
        float showMax = 2.0f;
        float wait = 0.0f;
        float show = 0.0f;
        bool stopped = false;
    };
}

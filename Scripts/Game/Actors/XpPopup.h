#pragma once
// "TarvoGame.XpPopup": the pooled label that shows the XP an actor earned.
// It writes the amount into one of its two text meshes and fires the
// matching animator trigger; the rise and fade are the animator's data, and
// a timed despawn on the prefab returns it to the pool.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Animator;
    class TextMesh;
}

namespace TarvoGame
{
    class XpPopup : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(XpPopup, TarvoEngine::MonoBehaviour, "XpPopup", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr const char* kAmountPrefix = GameTexts::kXpPrefix;
        static constexpr const char* kAmountSuffix = GameTexts::kXpSuffix;
        static constexpr const char* kShowTrigger = GameTexts::kXpShowTrigger;
        static constexpr const char* kShowAlternateTrigger = GameTexts::kXpShowAlternateTrigger;

        // The text is set before the trigger, so the animation starts with it;
        // without an animator only the text is set.
        void Show(int32_t amount);
        // The other mesh and trigger, without the prefix.
        void ShowAlternate(int32_t amount);

        Ref<TarvoEngine::Animator> popupAnimator;
        Ref<TarvoEngine::TextMesh> xpText;
        Ref<TarvoEngine::TextMesh> alternateXpText;
    };
}

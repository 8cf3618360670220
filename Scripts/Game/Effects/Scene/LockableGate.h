#pragma once
// "TarvoGame.LockableGate": an obstacle the player or a sidekick breaks by
// walking into it, unless it is locked; a locked gate opens once the
// level's unlock table marks its key (seen at the next touch) and otherwise
// shows a short locked reaction. Chosen damage types break it when shot:
// one set of five for armed enemies' bullets, one for everyone else's.
// Breaking shows its effect and destroys the gate or, with `keepObject`,
// removes its collider and plays the two-step opening on its animator.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class Collision;
    class Sprite;
}

namespace TarvoGame
{
    class LockableGate : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LockableGate, TarvoEngine::MonoBehaviour, "LockableGate", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kDamageTypeCount = 5;
        static constexpr int32_t kLastKeyIndex = 31;
        static constexpr int32_t kArmedEnemyOwner = 3;
        static constexpr float kEffectLife = 1.0f;
        static constexpr float kOpeningStepDelay = 0.5f;

        void Ctor();
        void Start();
        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        // A bullet of the damage type fired by the owner kind hit the gate.
        void OnShot(int32_t damageType, int32_t ownerKind);
        void Break();
        void RefreshUnlock();
        void ShowLocked();
        Ref<IEnumerator> OpenInTwoSteps();
        Ref<IEnumerator> RearmFeedback();

        Ref<TarvoEngine::GameObject> breakEffect;
        bool keepObject = false;
        bool locked = false;
        bool unlocked = false;
        int32_t keyIndex = 0;
        int32_t keySlot = 0;
        int32_t touchCooldown = 2;
        float sinceTouch = 0.0f;
        bool shootable = false;
        Ref<Array<bool>> breakByPlayerShot;
        Ref<Array<bool>> breakByEnemyShot;
        bool showLockedFeedback = false;
        Ref<TarvoEngine::GameObject> lockedEffect;
        Ref<TarvoEngine::Sprite> lockedSprite;
        float feedbackRearm = 2.0f;
        bool feedbackReady = true;
        Ref<TarvoEngine::Animator> animator;
    };
}

#pragma once
// Small level components: a hazard that hurts the player or a sidekick on
// contact, the speed pick-up, an animation started once when the level is
// complete, and a mouse-look rotation.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/Actors/PowerUps/PowerUps.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Animator;
    class Collision;
}

namespace TarvoGame
{
    // On contact with the player (unless its damager runs) or a sidekick:
    // an effect one unit towards the camera, the damage, and with
    // destroyOnTouch the hazard goes at the end of the frame. The player's
    // effect lives effectLifetime, a sidekick's 1 s.
    class TouchHazard : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TouchHazard, TarvoEngine::MonoBehaviour, "TouchHazard", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        int32_t damage = 1;
        bool selfDestruct = false;
        float selfDestructDelay = 0.0f;
        float effectLifetime = 1.0f;
        Ref<TarvoEngine::GameObject> contactEffect;
        bool destroyOnTouch = true;

    private:
        void ShowEffect(float lifetime);
    };

    // Refused while the speed slot runs: the pick-up then stays.
    class SpeedPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(SpeedPowerUp, PowerUp, "SpeedPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;
        bool Apply();

        float get_SpeedMultiplier() const { return speedMultiplier; }
        void set_SpeedMultiplier(float value) { speedMultiplier = value; }
        float get_Duration() const { return duration; }
        void set_Duration(float value) { duration = value; }

        float speedMultiplier = 2.0f;
        float duration = 0.0f;
    };

    // Sets its animator's level-complete trigger once, on the first frame
    // the level manager reports the level complete.
    class LevelCompleteTrigger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelCompleteTrigger, TarvoEngine::MonoBehaviour, "LevelCompleteTrigger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        Ref<TarvoEngine::Animator> animator;
        bool fired = false;
    };

    // Turns its object with the mouse: axes 0 both, 1 yaw only, 2 pitch
    // only; the pitch is clamped, the yaw is not. A 3D body on the object
    // gets its rotation frozen at start.
    class MouseLook : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MouseLook, TarvoEngine::MonoBehaviour, "MouseLook", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        enum : int32_t { kBothAxes = 0, kHorizontal = 1, kVertical = 2 };

        void Start();
        void Update();

        int32_t axes = kBothAxes;
        float sensitivityX = 15.0f;
        float sensitivityY = 15.0f;
        float minimumY = -60.0f;
        float maximumY = 60.0f;
        float rotationY = 0.0f;
    };
}

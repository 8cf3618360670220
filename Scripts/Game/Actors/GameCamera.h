#pragma once
// "TarvoGame.GameCamera": frames the fight. After every actor has moved it
// places the camera a quarter of the way from the player to a point beyond
// the reticle, pushed ahead along the player's facing, 10 units behind on
// the world forward axis, plus a shake offset that keeps a tenth of its
// size per second of game time. Other actors jolt it (AddOffset) or shake
// it (Shake) through the camera that woke last. A pixel camera on the same
// object gets the position to snap; otherwise the transform moves.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace Camera2DKit
{
    class PixelCamera;
}

namespace TarvoGame
{
    class GameCamera : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(GameCamera, TarvoEngine::MonoBehaviour, "GameCamera", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kFocusFraction = 0.25f;
        static constexpr float kDistanceBehind = 10.0f;
        // The part of the shake offset left after a second.
        static constexpr float kShakeDecayPerSecond = 0.1f;
        static constexpr float kShakeStepSeconds = 0.01666f;

        void Awake();
        void LateUpdate();
        void SetPosition(TarvoEngine::Vector3 position);
        // Nothing without a camera.
        static void AddOffset(TarvoEngine::Vector3 offset);
        static void Shake(float magnitude, float duration);
        // A jolt of a random point in the unit circle x magnitude every
        // 0.01666 s of game time while less than duration has passed.
        Ref<IEnumerator> ShakeRoutine(float magnitude, float duration);

        static Ref<GameCamera> get_Instance() { return instance.Get(); }

        bool followPlayer = false;
        float lookAheadFactor = 0.07f;
        float verticalLookAheadScale = 8.5f;
        Ref<Camera2DKit::PixelCamera> pixelCamera;
        TarvoEngine::Vector3 shakeOffset;
        TarvoEngine::Vector3 lastPlayerPosition;

        static inline StaticRef<GameCamera> instance;
    };
}

#pragma once
// "TarvoGame.ThirdPersonFollowCamera": keeps the main camera behind and
// above a ThirdPersonWalker with damped angle and height, snaps behind it on
// a button, and tilts up so that the character's head stays in view.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class ThirdPersonFollowCamera : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ThirdPersonFollowCamera, TarvoEngine::MonoBehaviour, "ThirdPersonFollowCamera", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void LateUpdate();
        void Apply();
        // The camera placed at once: the snap and height smoothing made
        // instant for one Apply, then restored.
        void Cut();
        TarvoEngine::Vector3 GetCenterOffset() const { return centerOffset; }

        Ref<TarvoEngine::Transform> cameraTransform;
        Ref<TarvoEngine::Transform> target;
        float distance = 7.0f;
        float height = 3.0f;
        float angularSmoothLag = 0.3f;
        float angularMaxSpeed = 15.0f;
        float heightSmoothLag = 0.3f;
        float snapLag = 0.2f;
        float snapMaxSpeed = 720.0f;
        // A viewport height.
        float clampHeadPositionScreenSpace = 0.75f;
        float lockCameraTimeout = 0.2f;
        TarvoEngine::Vector3 headOffset;
        TarvoEngine::Vector3 centerOffset;
        float heightVelocity = 0.0f;
        float angleVelocity = 0.0f;
        bool snap = false;
        Ref<ThirdPersonWalker> controller;
        float targetHeight = 100000.0f;
    };
}

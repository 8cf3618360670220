#pragma once
// "TarvoGame.MovementMotorTester": a panel to try the motor out. It copies
// the motor's settings at start and puts the object back at the origin
// once it runs past z 70. Its on-screen panel waits for the immediate-mode
// GUI layout.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class MovementMotor;

    class MovementMotorTester : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MovementMotorTester, TarvoEngine::MonoBehaviour, "MovementMotorTester", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kFarthestZ = 70.0f;

        void Start();
        void Update();

        Ref<MovementMotor> motor;
        float targetSpeed = 10.0f;
        float maxSpeed = 0.0f;
        bool useAcceleration = false;
        float acceleration = 0.0f;
        bool useDeceleration = false;
        float deceleration = 0.0f;
        float randomMin = 0.0f;
        float randomMax = 10.0f;
    };
}

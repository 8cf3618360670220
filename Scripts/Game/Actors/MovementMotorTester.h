#pragma once
// "TarvoGame.MovementMotorTester": a panel to try the motor out. It copies
// the motor's settings at start and puts the object back at the origin
// once it runs past z 70. Its on-screen panel, an automatic-layout column
// at (10, 10) 200 wide, edits the five settings, which it writes back to
// the motor after every pass, and sets the motor's speed.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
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
        void OnGUI();
        // The panel's area on a screen of that height.
        static TarvoEngine::Rect PanelArea(int32_t screenHeight);
        // A number field: the value as text, the edited text read back (a
        // text that is no number keeps the value).
        static float NumberField(float value);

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

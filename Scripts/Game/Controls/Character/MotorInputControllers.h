#pragma once
// The character motor's input components, fed by the engine's horizontal
// and vertical axes and jump button. "TarvoGame.FPSInputController" moves
// relative to the character's own facing; "TarvoGame.PlatformInputController"
// moves relative to the main camera (for a side or top view) and turns the
// character towards where it moves, at most its rotation speed a second.
// Both shape the axes the same way: full length at a full push, the square
// of the push's length below it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CharacterMotor;

    // The axis vector of length l (capped at 1) rescaled to l²; zero stays.
    TarvoEngine::Vector3 ShapeMotorInput(TarvoEngine::Vector3 axes);
    // forward turned towards target by at most maxDegrees, at a constant
    // angular speed.
    TarvoEngine::Vector3 TurnTowards(TarvoEngine::Vector3 forward, TarvoEngine::Vector3 target, float maxDegrees);

    class FPSInputController : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FPSInputController, TarvoEngine::MonoBehaviour, "FPSInputController", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();

        Ref<CharacterMotor> motor;
    };

    class PlatformInputController : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PlatformInputController, TarvoEngine::MonoBehaviour, "PlatformInputController", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();

        bool autoRotate = true;
        // Degrees a second.
        float maximumRotationSpeed = 360.0f;
        Ref<CharacterMotor> motor;
    };
}

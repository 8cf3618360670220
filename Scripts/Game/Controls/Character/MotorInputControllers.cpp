/*
 * Each frame, turns the two movement axes and the jump button into inputMoveDirection and
 * inputJump on the CharacterMotor. Both controllers fetch the motor in Awake and write to it in
 * Update, so the motor must sit on the same object.
 */
#include "Scripts/Game/Controls/Character/MotorInputControllers.h"

#include <algorithm>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/Character/CharacterMotor.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Below this squared length the platform controller keeps its facing.
        constexpr float kTurnThresholdSquared = 0.01f;

        float Axis(const char* name) { return TE::Input::GetAxis(String::NewFromUTF8(name)); }
        bool JumpHeld() { return TE::Input::GetButton(String::NewFromUTF8(GameTexts::kJumpButtonName)); }
    }

    TE::Vector3 ShapeMotorInput(TE::Vector3 d)
    {
        // Zero has no direction; dividing it by its length would give NaN.
        if (d == TE::Vector3::get_zero())
            return d;
        const float length = d.get_magnitude();
        d = d / length;
        // A diagonal push (1, 1) of length 1.41 is capped to 1, and a half push of 0.5 comes out
        // as 0.25.
        const float capped = std::min(1.0f, length);
        return d * (capped * capped);
    }

    TE::Vector3 TurnTowards(TE::Vector3 forward, TE::Vector3 target, float maxDegrees)
    {
        const float angle = TE::Vector3::Angle(forward, target);
        // Also keeps the division below away from a zero angle.
        if (angle <= 0)
            return forward;
        // With 170 degrees to go and 45 allowed the fraction is 0.26; with 35 to go it is capped
        // at 1 and lands on the target.
        return TE::Vector3::Slerp(forward, target, std::min(1.0f, maxDegrees / angle));
    }

    void FPSInputController::Awake() { motor = GetComponent<CharacterMotor>(); }

    void FPSInputController::Update()
    {
        const TE::Vector3 d = ShapeMotorInput(TE::Vector3(Axis(GameTexts::kHorizontalAxisName), 0, Axis(GameTexts::kVerticalAxisName)));
        motor->inputMoveDirection = get_transform()->get_rotation() * d;
        motor->inputJump = JumpHeld();
    }

    void PlatformInputController::Awake() { motor = GetComponent<CharacterMotor>(); }

    void PlatformInputController::Update()
    {
        TE::Vector3 d = ShapeMotorInput(TE::Vector3(Axis(GameTexts::kHorizontalAxisName), Axis(GameTexts::kVerticalAxisName), 0));
        const Ref<TE::Transform> self = get_transform();
        if (const Ref<TE::Camera> camera = TE::Camera::get_main())
        {
            const Ref<TE::Transform> view = camera->get_transform();
            d = view->get_rotation() * d;
            // Tips the view plane onto the character's ground plane. For a camera looking along +z
            // this takes the screen's up to the world's +z.
            d = TE::Quaternion::FromToRotation(-view->get_forward(), self->get_up()) * d;
        }
        motor->inputMoveDirection = d;
        motor->inputJump = JumpHeld();
        if (!autoRotate || d.get_sqrMagnitude() <= kTurnThresholdSquared)
            return;
        TE::Vector3 facing = TurnTowards(self->get_forward(), d, maximumRotationSpeed * TE::Time::get_deltaTime());
        // Without its part along the up axis the facing keeps the character upright.
        facing = facing - TE::Vector3::Project(facing, self->get_up());
        self->set_rotation(TE::Quaternion::LookRotation(facing, self->get_up()));
    }
}

/*
 * Places a camera around the walker. Awake finds the camera, target and walker, measures the
 * collider's centre and calls Cut; after that LateUpdate runs Apply, which damps yaw and height,
 * sets the position and then the rotation. The damping velocities, the snap flag and targetHeight
 * carry over between calls. The current yaw and height are read back from the camera's transform,
 * so other code that moves it changes the next step.
 */
#include "Scripts/Game/Controls/Character/ThirdPersonFollowCamera.h"

#include <cmath>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        Ref<String> FollowText(const char* text) { return String::NewFromUTF8(text); }

        // How far apart two yaws are, both wrapped into 0..360.
        float YawDistance(float a, float b)
        {
            return std::fabs(TE::Mathf::Repeat(a, 360.0f) - TE::Mathf::Repeat(b, 360.0f));
        }
    }

    void ThirdPersonFollowCamera::Awake()
    {
        // A camera transform that is already set is kept; the main camera is only the fallback.
        if (cameraTransform == nullptr)
            if (const Ref<TE::Camera> main = TE::Camera::get_main())
                cameraTransform = main->get_transform();
        if (cameraTransform == nullptr)
        {
            TE::Debug::Log(FollowText(GameTexts::kFollowCameraNoCameraLog));
            // Awake still runs on from here. The Cut at its end does nothing then, because Apply
            // returns on a null cameraTransform.
            set_enabled(false);
        }
        target = get_transform();
        controller = GetComponent<ThirdPersonWalker>();
        if (controller != nullptr)
        {
            const TE::Bounds bounds = GetComponent<TE::Collider>() != nullptr ? GetComponent<TE::Collider>()->get_bounds() : TE::Bounds();
            const TE::Vector3 position = target->get_position();
            // Kept relative to the position, so Apply can add it to wherever the target has moved.
            centerOffset = bounds.get_center() - position;
            headOffset = centerOffset;
            headOffset.y = bounds.get_max().y - position.y;
        }
        else
            TE::Debug::Log(FollowText(GameTexts::kFollowCameraNoWalkerLog));
        // Must come last: Apply needs the target, walker and offset set above.
        Cut();
    }

    void ThirdPersonFollowCamera::LateUpdate()
    {
        if (get_enabled())
            Apply();
    }

    void ThirdPersonFollowCamera::Apply()
    {
        if (controller == nullptr || cameraTransform == nullptr || target == nullptr)
            return;
        const TE::Vector3 targetPosition = target->get_position();
        const TE::Vector3 centre = targetPosition + centerOffset;
        float currentAngle = cameraTransform->get_eulerAngles().y;
        float targetAngle = target->get_eulerAngles().y;
        if (TE::Input::GetButton(FollowText(GameTexts::kFollowCameraSnapButtonName)))
            snap = true;
        const float delta = TE::Time::get_deltaTime();
        if (snap)
        {
            // The flag outlives the button press and is cleared once the yaws are close. The frame
            // that clears it still uses the snap damping.
            if (YawDistance(currentAngle, targetAngle) < 3.0f)
                snap = false;
            currentAngle = TE::Mathf::SmoothDampAngle(currentAngle, targetAngle, angleVelocity, snapLag, snapMaxSpeed, delta);
        }
        else
        {
            // Aiming at the camera's own yaw stops the pull towards the walker. It also makes the
            // gap below zero, so the half turn cannot apply while the lock holds.
            if (controller->GetLockCameraTimer() < lockCameraTimeout)
                targetAngle = currentAngle;
            // With the camera at 0 and the walker at 170 and backing up, the target becomes 350
            // and the camera swings 10 degrees the other way.
            if (YawDistance(currentAngle, targetAngle) > 160.0f && controller->IsMovingBackwards())
                targetAngle += 180.0f;
            currentAngle = TE::Mathf::SmoothDampAngle(currentAngle, targetAngle, angleVelocity, angularSmoothLag, angularMaxSpeed, delta);
        }
        const float wanted = centre.y + height;
        if (controller->IsJumping())
        {
            // In a jump the height aimed at stays put for rises of up to 5, so the camera does not
            // bob, while a drop is followed at once. The large initial targetHeight makes the
            // first call take the wanted height.
            if (wanted < targetHeight || wanted - targetHeight > 5.0f)
                targetHeight = wanted;
        }
        else
            targetHeight = wanted;
        const float y = TE::Mathf::SmoothDamp(cameraTransform->get_position().y, targetHeight, heightVelocity, heightSmoothLag, INFINITY, delta);
        TE::Vector3 position = centre + (TE::Quaternion::Euler(0, currentAngle, 0) * TE::Vector3(0, 0, -1)) * distance;
        // The damped height replaces the centre's, so distance is measured along the ground only.
        position.y = y;
        cameraTransform->set_position(position);

        // Face the centre along the ground, looking down over the height;
        // then pitch up while the head would leave the viewport's top part.
        TE::Vector3 relative = centre - position;
        relative.y = 0;
        // With a distance of 0 there is no direction to look along, so the present rotation is
        // kept.
        const TE::Quaternion yaw = relative.get_sqrMagnitude() > 0.0f ? TE::Quaternion::LookRotation(relative) : cameraTransform->get_rotation();
        const TE::Vector3 forward = TE::Vector3(0, 0, 1) * distance + TE::Vector3(0, -1, 0) * height;
        // Set before the rays are made, since they depend on the new rotation. The pitch comes
        // from height and distance alone: 3 over 7 looks down about 23 degrees.
        cameraTransform->set_rotation(yaw * TE::Quaternion::LookRotation(forward));
        const Ref<TE::Camera> camera = cameraTransform->GetComponent<TE::Camera>();
        if (camera == nullptr)
            return;
        const TE::Ray centreRay = camera->ViewportPointToRay(TE::Vector3(0.5f, 0.5f, 1.0f));
        const TE::Ray topRay = camera->ViewportPointToRay(TE::Vector3(0.5f, clampHeadPositionScreenSpace, 1.0f));
        const TE::Vector3 centreRayPoint = centreRay.GetPoint(distance);
        const TE::Vector3 topRayPoint = topRay.GetPoint(distance);
        const float viewAngle = TE::Vector3::Angle(centreRay.get_direction(), topRay.get_direction());
        const float span = centreRayPoint.y - topRayPoint.y;
        if (span == 0.0f)
            return;
        // Estimates the angle of the centre above the view's middle in proportion to height. With
        // ray points at 0 and 2, a centre at 3 and a view angle of 15, it is 22.5, so the camera
        // pitches up by 7.5.
        const float extra = (centreRayPoint.y - centre.y) * viewAngle / span;
        if (extra >= viewAngle)
            cameraTransform->set_rotation(cameraTransform->get_rotation() * TE::Quaternion::Euler(-(extra - viewAngle), 0, 0));
    }

    void ThirdPersonFollowCamera::Cut()
    {
        // Apply reads these settings from the fields, so they are swapped around the call. Its
        // early returns come back here, so the old values are restored in those cases too.
        const float oldHeightSmooth = heightSmoothLag;
        const float oldSnapMaxSpeed = snapMaxSpeed;
        const float oldSnapSmooth = snapLag;
        snapMaxSpeed = 10000.0f;
        snapLag = 0.001f;
        heightSmoothLag = 0.001f;
        // Selects the branch that uses snapLag and snapMaxSpeed. Apply tests the gap before it
        // turns the camera, so after a large turn the flag stays set until a later call.
        snap = true;
        Apply();
        heightSmoothLag = oldHeightSmooth;
        snapMaxSpeed = oldSnapMaxSpeed;
        snapLag = oldSnapSmooth;
    }
}

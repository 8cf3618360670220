/*
 * The motor keeps a wanted direction and speed apart from the velocity the body really has.
 * Setters change the wanted values, and the physics step reads the body's velocity, moves it
 * towards them and writes it back. Reads and writes go through one pair of accessors that hide
 * which kind of body is driven, and the write applies the final cap. Awake must run before any of
 * this, since it finds the body.
 */
#include "Scripts/Game/Actors/MovementMotor.h"

#include <algorithm>
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // |v| and v normalized as Vector3's magnitude and normalized give
        // them (the same arithmetic), here where the physics step can reuse a
        // length it knows: the step runs for every walking actor.
        float Length(Vector3 v) { return Mathf::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
        // At or below the cutoff the result is the zero vector, which avoids dividing by a length
        // of zero for a body at rest.
        Vector3 Unit(Vector3 v, float length) { return length > ValueTypes::kNormalizationCutoff ? v / length : Vector3::get_zero(); }
    }

    void MovementMotor::Awake()
    {
        body = GetComponent<Rigidbody>();
        body2D = GetComponent<Rigidbody2D>();
        // The choice is made once, here; a 3D body added later is not picked up.
        is3D = static_cast<bool>(body);
    }

    void MovementMotor::FixedUpdate()
    {
        const float dt = Time::get_fixedDeltaTime();
        const float a = useAcceleration ? acceleration : kUnlimitedRate;
        const float d = useDeceleration ? deceleration : kUnlimitedRate;
        const Vector3 v = GetVelocity();
        const float current = Length(v);
        Vector3 next;
        // Braking keeps the present heading and ignores the wanted direction until the speed has
        // come down. The max stops it from undershooting: from 8 towards 7.9 with d 10 and dt 0.02
        // it gives max(7.9, 7.8) = 7.9. Otherwise the push is added as a vector, so it also turns
        // the body, and the clamp stops it at the wanted speed.
        if (speed < current)
            next = Unit(v, current) * std::max(speed, current - d * dt);
        else
            next = ClampMagnitude(v + direction * a * dt, speed);
        SetVelocity(next);
    }

    void MovementMotor::Move(Vector3 v)
    {
        direction = v.get_normalized();
        SetSpeed(v.get_magnitude());
    }

    void MovementMotor::SetSpeed(float s) { speed = std::min(s, maxSpeed); }

    void MovementMotor::SetMaxSpeed(float m)
    {
        maxSpeed = m;
        SetSpeed(std::min(speed, m));
    }

    void MovementMotor::SetDirectionToForward() { direction = get_transform()->get_forward(); }

    Vector3 MovementMotor::GetVelocity()
    {
        if (is3D)
            return body->get_velocity();
        const Vector2 flat = body2D->get_velocity();
        return Vector3(flat.x, flat.y, 0.0f);
    }

    void MovementMotor::SetVelocity(Vector3 v)
    {
        // The clamp sees all three axes before a 2D body loses z. With maxSpeed 6.5, (3, 4, 12) of
        // length 13 becomes (1.5, 2, 6), and a 2D body then moves at only 2.5.
        const Vector3 clamped = ClampMagnitude(v, maxSpeed);
        if (is3D)
            body->set_velocity(clamped);
        else
            body2D->set_velocity(Vector2(clamped.x, clamped.y));
    }

    // A body at rest has no heading, so the product is zero and this cannot set it moving.
    void MovementMotor::SetVelocityMagnitude(float m) { SetVelocity(GetVelocity().get_normalized() * std::min(m, maxSpeed)); }
    // d is not normalized here: a vector of length 2 doubles the speed, up to the cap.
    void MovementMotor::SetVelocityDirection(Vector3 d) { SetVelocity(d * GetVelocity().get_magnitude()); }
    float MovementMotor::GetCurrentSpeed() { return GetVelocity().get_magnitude(); }
    Vector3 MovementMotor::GetVelocityDirection() { return GetVelocity().get_normalized(); }
    bool MovementMotor::IsMoving() { return GetCurrentSpeed() > kMovingThreshold; }
    // Compares the wanted speed with the real one without a tolerance; when they are equal,
    // neither this nor IsDecelerating holds.
    bool MovementMotor::IsAccelerating() { return speed > GetCurrentSpeed(); }
    bool MovementMotor::IsDecelerating() { return speed < GetCurrentSpeed(); }

    Vector3 MovementMotor::ClampMagnitude(Vector3 v, float max)
    {
        const float length = Length(v);
        return Unit(v, length) * Mathf::Clamp(length, 0.0f, max);
    }
}

#pragma once
// "TarvoGame.MovementMotor": moves a walking actor. Its owner sets a
// direction and a target speed; every physics step the motor drives the
// body's velocity towards direction x speed, within the acceleration and
// deceleration limits when they are on and never above maxSpeed. It drives
// a 3D rigid body when the object has one, else the 2D body (x and y).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/MovementSettings.h"

namespace TarvoEngine
{
    class Rigidbody;
    class Rigidbody2D;
}

namespace TarvoGame
{
    class MovementMotor : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MovementMotor, TarvoEngine::MonoBehaviour, "MovementMotor", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Without a limit a step may change the speed by this much per second.
        static constexpr float kUnlimitedRate = 100000000.0f;
        static constexpr float kMovingThreshold = 0.001f;

        void Awake();
        void FixedUpdate();

        // Direction v normalized (zero for zero), speed |v|.
        void Move(TarvoEngine::Vector3 v);
        void SetSpeed(float s);
        // Lowers the speed to m as well; the property stores m only.
        void SetMaxSpeed(float m);
        float get_Speed() const { return speed; }
        TarvoEngine::Vector3 get_Direction() const { return direction; }
        void set_Direction(TarvoEngine::Vector3 value) { direction = value; }
        void SetDirectionToForward();
        TarvoEngine::Vector3 GetDesiredVelocity() const { return direction * speed; }
        TarvoEngine::Vector3 GetVelocity();
        // Clamped to maxSpeed.
        void SetVelocity(TarvoEngine::Vector3 v);
        void SetVelocityMagnitude(float m);
        void SetVelocityDirection(TarvoEngine::Vector3 d);
        float GetCurrentSpeed();
        TarvoEngine::Vector3 GetVelocityDirection();
        bool IsMoving();
        bool IsAccelerating();
        bool IsDecelerating();

        float get_MaxSpeed() const { return maxSpeed; }
        void set_MaxSpeed(float value) { maxSpeed = value; }
        float get_Acceleration() const { return acceleration; }
        void set_Acceleration(float value) { acceleration = value; }
        float get_Deceleration() const { return deceleration; }
        void set_Deceleration(float value) { deceleration = value; }
        bool get_UseAcceleration() const { return useAcceleration; }
        void set_UseAcceleration(bool value) { useAcceleration = value; }
        bool get_UseDeceleration() const { return useDeceleration; }
        void set_UseDeceleration(bool value) { useDeceleration = value; }

        // v normalized x clamp(|v|, 0, max).
        static TarvoEngine::Vector3 ClampMagnitude(TarvoEngine::Vector3 v, float max);

        bool is3D = false;
        Ref<TarvoEngine::Rigidbody> body;
        Ref<TarvoEngine::Rigidbody2D> body2D;
        TarvoEngine::Vector3 direction;
        float speed = 0.0f;
        float maxSpeed = MovementSettings().maxSpeed;
        float acceleration = MovementSettings().acceleration;
        float deceleration = MovementSettings().deceleration;
        bool useAcceleration = MovementSettings().useAcceleration;
        bool useDeceleration = MovementSettings().useDeceleration;
    };
}

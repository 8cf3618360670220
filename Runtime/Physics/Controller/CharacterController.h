#pragma once
// CharacterController (class ID 143): moves its GameObject as an upright
// capsule that slides along geometry, climbs steps and refuses steep slopes,
// through a library controller of the scene's controller manager. The
// component's sizes are scaled by the world scale; each Move measures the
// velocity and writes the new position back to the Transform. Never a
// trigger. Main thread only.
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Controller/ControllerCallbacks.h"

struct RootMotionData;
namespace PhysicsLib { class Controller; }

class CharacterController : public Collider
{
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // Radius and height from the renderer's local bounds when there is one.
    void ContextualReset() override;

    // Version 2; older data has its slope limit cut to 45 degrees.
    DECLARE_OBJECT_SERIALIZE()

    // Refused with an error: the flag stays false.
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() const override;
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    // Scale resizes the library controller; position moves it and ends the
    // fall. The base step does not run.
    void TransformChanged(uint32_t mask) override;

    // Returns the collision flags (1 sides, 2 above, 4 below); 0 without a
    // library controller.
    uint8_t Move(const Vector3f& displacement);
    Vector3f GetVelocity() const { return m_Velocity; }
    uint8_t GetCollisionFlags() const { return m_CollisionFlags; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetHeight(float height);
    // (scaled radius, scaled cylinder height), each at least 1e-5.
    void GetGlobalExtents(float& radius, float& height) const;
    // Explains a refused description; false when something is wrong.
    bool CheckParameters();
    // The built-in root motion: falls with gravity by the record's weight.
    void ApplyBuiltinRootMotion(RootMotionData& motion);
    float GetFallSpeed() const { return m_FallSpeed; }
    PhysicsLib::Controller* GetLibraryController() const { return m_Controller; }
    // The manager released the library controller.
    void ForgetController();

    static void InitializeClass();

    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;

private:
    // Step 7 of a move: one script ControllerColliderHit per recorded hit,
    // sent as "OnControllerColliderHit" with immediate destruction refused;
    // false once a handler left the component without a library controller.
    bool SendControllerColliderHits();
    Vector3f GetWorldCenter() const;
    void ResizeController();

    PhysicsLib::Controller* m_Controller;
    ControllerContactFilter m_ContactFilter;
    float m_FallSpeed;
    Vector3f m_Velocity;
    uint8_t m_CollisionFlags;
    double m_LastMoveTime;
};

void RegisterCharacterControllerClass();

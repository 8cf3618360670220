#pragma once
// Collider2D (class ID 53, abstract): turns a collider's geometry into
// library fixtures on the body of the nearest active Rigidbody2D on its
// game object or an ancestor, or on the world's static ground body. It
// carries what every fixture needs besides geometry (material, density,
// trigger flag, offset) and rebuilds the fixtures when something they
// depend on changes. Main thread only; never inside the world step.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class b2Body;
class b2Fixture;
class PhysicsMaterial2D;
class Polygon2D;
class Rigidbody2D;

// The temporary shapes of one build; the fixtures keep copies.
typedef std::vector<TarvoPolygonShape, stl_allocator<TarvoPolygonShape, kMemTempAlloc>> ColliderShapeList2D;

// How DestroyShapes is called.
enum ColliderDestroyMode2D : int32_t
{
    kColliderRebuildInPlace2D = 0,
    kColliderDeactivated2D = 1,
    kColliderDisabled2D = 2,
    kColliderRebuildExcluding2D = 3
};

class Collider2D : public Behaviour
{
public:
    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Density into [0, 1000000] (not finite: 1), a non-finite offset to
    // (0, 0), the composite flag only where the type allows it.
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;
    void SetEnabled(bool enabled) override;
    // Colliders are driven by messages and the 2D physics, not a manager.
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    DECLARE_OBJECT_SERIALIZE()

    // Destroys the fixtures (mass reset once) and resets the shape matrix.
    // The contact pairs' bookkeeping by mode and send-now flag belongs to
    // the contact listener.
    virtual void DestroyShapes(ColliderDestroyMode2D mode, bool sendNow);
    // Wakes the touching bodies, destroys and, when enabled and active,
    // builds again away from the excluded rigid body (may be null).
    virtual void CreateShapes(const Rigidbody2D* excluded);
    // Rebuilds unless within 0.00001 of the current offset.
    virtual void SetOffset(const Vector2f& offset);
    virtual bool CanBeUsedByComposite() const = 0;
    // Appends the shapes, already in body space; false when there are none.
    virtual bool GenerateShapes(ColliderShapeList2D& shapes, const Matrix4x4f& colliderToBody) = 0;
    // The "OnSetPolygon2D" paths; ignored unless the type fits itself.
    virtual void ApplyPolygonOutline(const Polygon2D& paths);

    // Builds from scratch; callers destroy the old fixtures first.
    bool BuildShapes(const Rigidbody2D* excluded);
    // The body the fixtures go on and the collider-to-body matrix.
    void GetBodyAndShapeMatrix(const Rigidbody2D* excluded, b2Body*& body, Matrix4x4f& matrix) const;
    // The current body's rigid body; without fixtures and with the search
    // flag, the first Rigidbody2D on the game object or its ancestors.
    Rigidbody2D* GetAttachedRigidbody(bool search) const;
    // Collider material, rigid body material, settings default, then 0.4, 0.
    void GetFrictionAndBounciness(float& friction, float& bounciness) const;
    void RefreshFixtureMaterial();
    void WakeContactBodies();
    void OnRigidbodyChanged(Rigidbody2D& rigidbody);
    void OnTransformChanged(uint32_t mask);
    void OnLayersChanged();
    bool OverlapPoint(const Vector2f& point) const;
    void SetIsTrigger(bool trigger);
    void SetMaterial(PPtr<PhysicsMaterial2D> material);

    // Both enabled and neither driven by an effector.
    static bool PairCanCollide(const Collider2D& collider, const Collider2D& other);

    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    const Matrix4x4f& GetShapeMatrix() const { return m_ShapeMatrix; }
    b2Body* GetBody() const;

    static void InitializeClass();

    // Serialized.
    PPtr<PhysicsMaterial2D> m_Material;
    Vector2f m_Offset;
    float m_Density;
    bool m_IsTrigger;
    bool m_UsedByEffector;
    bool m_UsedByComposite;

private:
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_ShapeMatrix;
    Vector3f m_BodyScale;
};

void RegisterCollider2DClass();

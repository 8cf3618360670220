#pragma once
// Physics2DManager: the 2D physics module. It keeps the bodies in lists by
// hierarchy depth, steps the world at every fixed step and writes moved
// bodies back to their Transforms parents first, and between fixed steps
// interpolates or extrapolates the Transforms of interpolated bodies. Main
// thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

class Collider2D;
struct TypeRecord;

class Physics2DManager : public IPhysics2D
{
public:
    enum : int32_t { kDepthListCount = 64 };

    // Empty lists; every concrete collider class is found once.
    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    void FixedUpdate() override;
    // InterpolatePoses at the time since the last fixed step.
    void Update() override;
    // The post-step's work, elapsed seconds after the last fixed step.
    void InterpolatePoses(double elapsed);
    // Null without the script classes.
    ScriptingObjectPtr ConvertCollisionToScript(void* report) override;
    bool GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance) override;
    GameObject* GetHitGameObject(const RaycastHit2D& hit) override;
    void ParticleCollisionQuery(const ParticleQueryGroup* groups, int32_t particleCount, int32_t layerMask, int32_t maxCandidates,
        dynamic_array<ParticleCollisionRecord>& output) override;
    int32_t GetCollidersFromComponents(const int32_t* instanceIDs, int32_t count, Tarvo::Component** colliders) const override;
    void ParticleTriggerQuery(ParticleTriggerQueryGroup* groups, int32_t particleCount, Collider2D* const* colliders, int32_t colliderCount) override;
    Vector2f GetRigidbodyVelocity(const Rigidbody2D& body) const override;
    bool IsRigidbodyKinematic(const Rigidbody2D& body) const override;

    // Links the body at the head of the list of its Transform's depth
    // (deeper than 63 shares list 63), leaving any list it was in.
    void AddBody(Rigidbody2D& body);
    // Out of its depth list and the interpolation list.
    void RemoveBody(Rigidbody2D& body);
    // The contact listener's work for one collider: report its pairs now
    // (sending the messages when asked), forget them without messages, or
    // hold them through a fixture rebuild.
    void ReportColliderContacts(const Collider2D& collider, bool send);
    void DropColliderContacts(const Collider2D& collider);
    void EndColliderContacts(const Collider2D& collider);
    // Switches the OnTransformChanged handling of every collider class and
    // records the value for the bodies' own handling.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool AreTransformNotificationsEnabled() const { return m_TransformNotificationsEnabled; }

    const Rigidbody2DList& GetDepthList(int32_t depth) const { return m_DepthLists[depth]; }
    const Rigidbody2DList& GetInterpolationList() const { return m_InterpolationList; }

private:
    // Writes the body's pose into its Transform (the step's write-back).
    void WriteBodyPose(Rigidbody2D& body);
    // The interpolated or extrapolated pose at the fraction of the step.
    void WriteInterpolatedPose(Rigidbody2D& body, float fraction, float elapsed);

    Rigidbody2DList m_DepthLists[kDepthListCount];
    Rigidbody2DList m_InterpolationList;
    dynamic_array<const TypeRecord*> m_ColliderTypes;
    bool m_TransformNotificationsEnabled;
    bool m_ListsChanged;
};

#pragma once
// Test support of the physics module: a body component whose record links
// a real dynamic actor to its GameObject's Transform, a box collider that
// counts its transform messages, and a fixture with fresh time and physics
// managers over a scene that is renewed after every case.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

class GameObject;

// Class ID 90800, base Component: owns a body record; counts its transform
// messages (with the bits and the collider switch seen) and the velocity
// messages it asks for.
class PhysicsTestBody : public Tarvo::Component
{
public:
    PhysicsTestBody(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsTestBody() override;

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    uint32_t GetMessageMask() const override;
    // Unlinks the records on the main thread: the destructor may run on the
    // deletion thread.
    void CleanupBeforeDestroy() override;

    RigidbodyRecord record;
    RigidbodyInterpolationInfo interpolation;
    bool wantsVelocity = false;
    std::vector<int32_t> transformBits;
    std::vector<bool> colliderMessagesSeen;
    std::vector<Vector3f> velocities;
    // Order of this body's transform messages among all bodies.
    static std::vector<PhysicsTestBody*> s_MessageOrder;

private:
    friend void RegisterPhysicsTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90801, a box collider that counts its transform messages.
class PhysicsTestCollider : public BoxCollider
{
public:
    PhysicsTestCollider(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    int32_t transformMessages = 0;

private:
    friend void RegisterPhysicsTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90802, base Component: adds the message bits it is given to its
// GameObject's supported-message mask.
class PhysicsTestListener : public Tarvo::Component
{
public:
    PhysicsTestListener(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    uint32_t GetMessageMask() const override { return messageMask; }

    uint32_t messageMask = 0;

private:
    friend void RegisterPhysicsTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90803, base Renderer: local bounds and a static-batch flag that
// PhysicsTestRendererModule answers with while it lives.
class PhysicsTestRenderer : public Tarvo::Component
{
public:
    PhysicsTestRenderer(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    AABB localBounds;
    bool staticBatch = false;

private:
    friend void RegisterPhysicsTestClasses();
    static TypeRecord s_TypeRecord;
};

class PhysicsTestRendererModule : public RendererBoundsModule
{
public:
    PhysicsTestRendererModule() { SetRendererBoundsModule(this); }
    ~PhysicsTestRendererModule() override { SetRendererBoundsModule(nullptr); }

    AABB GetLocalBounds(Tarvo::Component& renderer) override { return static_cast<PhysicsTestRenderer&>(renderer).localBounds; }
    Matrix4x4f GetTransformInfo(Tarvo::Component& renderer) override;
    Transform& GetProbeAnchorTransform(Tarvo::Component& renderer) override;
    bool IsPartOfStaticBatch(Tarvo::Component& renderer) override { return static_cast<PhysicsTestRenderer&>(renderer).staticBatch; }
};

void RegisterPhysicsTestClasses();

class ScopedPhysicsManager : public ScopedGlobalManager<PhysicsManager>
{
public:
    ScopedPhysicsManager() : ScopedGlobalManager(kPhysicsManagerSlot, &TypeRecords::PhysicsManager) {}
};

class PhysicsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A GameObject with a body over a one-unit box actor at position (a
    // child of parent when given), its record in the depth list of its
    // transform's depth.
    PhysicsTestBody& AddBody(const char* name, const Vector3f& position, PhysicsTestBody* parent = nullptr);
    // Interpolation (1) or extrapolation (2), its record linked.
    void Interpolate(PhysicsTestBody& body, int32_t mode);
    PhysicsLib::RigidStatic& AddStaticBox(const Vector3f& position, const Vector3f& halfExtents);
    Transform& TransformOf(PhysicsTestBody& body);
    // A GameObject with the classes' components (a child of parent when
    // given) moved to position; destroyed after the case.
    GameObject& AddGameObject(const char* name, std::initializer_list<const char*> classNames, GameObject* parent = nullptr,
        const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    template<class T>
    static T& ComponentOf(const GameObject& gameObject) { return *static_cast<T*>(FindComponent(gameObject, T::GetStaticTypeRecord())); }
    static Tarvo::Component* FindComponent(const GameObject& gameObject, const TypeRecord* type);
    // Reset time at clock 0 and run frames to frame and fixed time 0.02.
    void StartClock();

    ManualClock clock;
    ScopedTimeManager time;
    ScopedPhysicsManager manager;
    std::vector<GameObject*> gameObjects;
    std::vector<PhysicsLib::RigidActor*> actors;
};

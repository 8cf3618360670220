// The physics tests' classes, their registration and the world fixture. The
// file name ends in "Tests" so that it builds into the test executable only.
#include "Runtime/Physics/PhysicsTestSupport.h"

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsLibraryServices.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Reports/ReportTestSupport.h"

TypeRecord PhysicsTestBody::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord PhysicsTestCollider::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord PhysicsTestListener::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord PhysicsTestRenderer::s_TypeRecord = MakeUnregisteredTypeRecord();
std::vector<PhysicsTestBody*> PhysicsTestBody::s_MessageOrder;

Matrix4x4f PhysicsTestRendererModule::GetTransformInfo(Tarvo::Component& renderer)
{
    return GetProbeAnchorTransform(renderer).GetLocalToWorldMatrix();
}

// The anchor is the renderer's own Transform, and GetTransformInfo takes its matrix from it so
// that the two answers agree.
Transform& PhysicsTestRendererModule::GetProbeAnchorTransform(Tarvo::Component& renderer)
{
    return *renderer.GetGameObject()->FindTransform();
}

PhysicsTestBody::PhysicsTestBody(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
    // Ties the parts together: the record leads back to this component and on to the interpolation
    // info, which leads back to the record. As members, both last as long as the component.
    record.owner = this;
    record.interpolation = &interpolation;
    interpolation.body = &record;
}

PhysicsTestBody::~PhysicsTestBody() = default;

uint32_t PhysicsTestBody::GetMessageMask() const
{
    return wantsVelocity ? 1u << EngineMessages::OnDidVelocityChange.messageIndex : 0u;
}

void PhysicsTestBody::CleanupBeforeDestroy()
{
    // Both nodes live inside this component, so a list still holding one after destruction would
    // point into freed memory. The interpolation info may never have been linked, since only
    // Interpolate adds it.
    record.RemoveFromList();
    interpolation.RemoveFromList();
    Tarvo::Component::CleanupBeforeDestroy();
}

PhysicsTestCollider::PhysicsTestCollider(MemoryLabel label, ObjectCreationMode mode)
    : BoxCollider(label, mode)
{
}

void RegisterPhysicsTestClasses()
{
    RegisterTestClass<PhysicsTestListener>(PhysicsTestListener::s_TypeRecord, TypeRecords::Component, "PhysicsTestListener", 90802);
    // The type table puts this class under Renderer although its C++ base is Tarvo::Component, so
    // a cast to the engine's renderer class would be invalid.
    RegisterTestClass<PhysicsTestRenderer>(PhysicsTestRenderer::s_TypeRecord, TypeRecords::Renderer, "PhysicsTestRenderer", 90803);
    RegisterTestClass<PhysicsTestBody>(PhysicsTestBody::s_TypeRecord, TypeRecords::Component, "PhysicsTestBody", 90800, [] {
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(PhysicsTestBody::s_TypeRecord, EngineMessages::OnTransformChanged,
            [](Object* receiver, int32_t, const MessageData& data) {
                PhysicsTestBody& body = *static_cast<PhysicsTestBody*>(receiver);
                // transformBits and colliderMessagesSeen grow together, so entry i in both
                // describes the same message.
                body.transformBits.push_back(data.value.intValue);
                // Without a manager the entry is false, so true means that a manager existed and
                // its collider switch was on at that moment.
                const PhysicsManager* manager = GetPhysicsManagerPtr();
                body.colliderMessagesSeen.push_back(manager != nullptr && manager->GetColliderTransformMessagesEnabled());
                PhysicsTestBody::s_MessageOrder.push_back(&body);
            },
            &TypeRecords::Int);
        handler.RegisterMessageCallback(PhysicsTestBody::s_TypeRecord, EngineMessages::OnDidVelocityChange,
            [](Object* receiver, int32_t, const MessageData& data) {
                // The value is copied out of the pointer so that the test can read it after the
                // sender's vector is gone.
                static_cast<PhysicsTestBody*>(receiver)->velocities.push_back(*static_cast<const Vector3f*>(data.value.pointerValue));
            },
            &TypeRecords::Vector3f);
    });
    RegisterTestClass<PhysicsTestCollider>(PhysicsTestCollider::s_TypeRecord, TypeRecords::BoxCollider, "PhysicsTestCollider", 90801, [] {
        GetMessageHandler().RegisterMessageCallback(PhysicsTestCollider::s_TypeRecord, EngineMessages::OnTransformChanged,
            [](Object* receiver, int32_t, const MessageData&) { ++static_cast<PhysicsTestCollider*>(receiver)->transformMessages; },
            &TypeRecords::Int);
    });
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterPhysicsTestClasses();
    RegisterReportTestClasses();
}

void PhysicsWorldTest::SetUp()
{
    ASSERT_TRUE(IsPhysicsInitialized());
    // The scene is shared between cases, so a leftover actor would disturb the next one; a failed
    // assertion here keeps the case's body from running.
    ASSERT_EQ(0u, GetPhysicsScene()->getNbActors(PhysicsLib::kActorTypeStatic | PhysicsLib::kActorTypeDynamic));
    PhysicsTestBody::s_MessageOrder.clear();
}

void PhysicsWorldTest::TearDown()
{
    // Releasing the actors takes them out of the scene, which has to be empty for the call at the
    // end. The body records still point at released actors until their GameObjects go, so a body's
    // cleanup must not use record.actor.
    for (PhysicsLib::RigidActor* actor : actors)
        actor->release();
    // Children (made after their parents) go first: a parent takes its
    // remaining children with it.
    for (auto gameObject = gameObjects.rbegin(); gameObject != gameObjects.rend(); ++gameObject)
        DestroyGameObject(**gameObject);
    // Restores the main queue in case the test gave the dispatcher another one.
    GetPhysicsJobDispatcher().SetJobQueue(GetJobQueue());
    manager->RecreateSceneIfEmpty();
}

PhysicsTestBody& PhysicsWorldTest::AddBody(const char* name, const Vector3f& position, PhysicsTestBody* parent)
{
    GameObject* gameObject = CreateGameObject(name, { "Transform", "PhysicsTestBody" });
    gameObjects.push_back(gameObject);
    PhysicsTestBody& body = *static_cast<PhysicsTestBody*>(gameObject->FindComponentOfType(PhysicsTestBody::GetStaticTypeRecord()));
    Transform& transform = TransformOf(body);
    // The parent is set before the position, so the Transform ends exactly at position, where the
    // actor is created as well.
    if (parent != nullptr)
        transform.SetParent(&TransformOf(*parent), kWorldPositionStays);
    transform.SetPosition(position);
    PhysicsLib::RigidDynamic* actor = GetPhysicsSDK()->createRigidDynamic(PhysicsLib::Pose{ Quaternionf(), position });
    actor->createShape(PhysicsLib::Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), *GetDefaultPhysicsMaterial());
    // The inertia comes from the attached shape, so this must follow createShape. Half extents of
    // 0.5 make each side 0.5 + 0.5 = 1 unit.
    PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(*actor, 1.0f);
    GetPhysicsScene()->addActor(*actor);
    actors.push_back(actor);
    body.record.actor = actor;
    // Depth is read after SetParent because it depends on the hierarchy: a child goes in a deeper
    // list than its parent.
    manager->SetRigidbodyDepth(body.record, transform.GetDepth());
    return body;
}

void PhysicsWorldTest::Interpolate(PhysicsTestBody& body, int32_t mode)
{
    body.record.m_Interpolate = mode;
    manager->AddInterpolationInfo(body.interpolation);
}

// Makes an actor alone, with no GameObject or body record. Half extents of (5, 0.5, 5) give a box
// 10 by 1 by 10.
PhysicsLib::RigidStatic& PhysicsWorldTest::AddStaticBox(const Vector3f& position, const Vector3f& halfExtents)
{
    PhysicsLib::RigidStatic* actor = GetPhysicsSDK()->createRigidStatic(PhysicsLib::Pose{ Quaternionf(), position });
    actor->createShape(PhysicsLib::Geometry::Box(halfExtents), *GetDefaultPhysicsMaterial());
    GetPhysicsScene()->addActor(*actor);
    actors.push_back(actor);
    return *actor;
}

GameObject& PhysicsWorldTest::AddGameObject(const char* name, std::initializer_list<const char*> classNames, GameObject* parent,
    const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject(name, classNames);
    gameObjects.push_back(gameObject);
    Transform& transform = *gameObject->FindTransform();
    if (parent != nullptr)
        transform.SetParent(parent->FindTransform(), kWorldPositionStays);
    // Runs for the default position too, so a child given none ends at the origin and not at its
    // parent's place.
    transform.SetPosition(position);
    return *gameObject;
}

// ComponentOf dereferences this result, so a test must ask it only for a type that the object has.
Tarvo::Component* PhysicsWorldTest::FindComponent(const GameObject& gameObject, const TypeRecord* type)
{
    return gameObject.FindComponentOfType(type);
}

Transform& PhysicsWorldTest::TransformOf(PhysicsTestBody& body)
{
    return *body.GetGameObject()->FindTransform();
}

void PhysicsWorldTest::StartClock()
{
    StartClockAndFixedSteps(clock, *time);
}

/*
 * Builds static and dynamic actors on top of Bullet and looks after the shapes attached to them. A
 * static actor keeps its own pose; a dynamic one owns a btRigidBody over a compound shape and
 * keeps its pose in the body. Bullet's transform is that of the mass frame, so poses pass through
 * massPose on the way in and inverseMassPose on the way out. Changes to pose or shapes are refused
 * while the scene steps. Teardown runs from the outside in: constraints, scene, shapes, body,
 * compound.
 */
#include "Runtime/Physics/Library/MeshInternal.h"
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{
namespace
{
// The base receives the address of impl before that member is constructed, so the base constructor
// may keep the pointer but must not read through it.
struct RigidStaticImpl final : RigidStatic
{
    RigidStaticImpl() : RigidStatic(&impl) { impl.api = this; }
    ActorImpl impl;
};

// release() chooses between this type and the static one by impl.dynamic, so the flag has to match
// the type that was allocated.
struct RigidDynamicImpl final : RigidDynamic
{
    RigidDynamicImpl() : RigidDynamic(&impl) { impl.api = this; }
    ActorImpl impl;
};

// Shared by the shapes of all actors; ids follow creation order and are not given out again when a
// shape is destroyed.
uint64_t s_NextShapeId = 1;

// Returns true when the pose was refused, with the error already reported, so a caller only has to
// leave.
bool RefuseInvalidPose(const Pose& pose, const char* operation)
{
    if (IsFinite(pose))
        return false;
    ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "%s: the pose is not valid.", operation);
    return true;
}

// Unbinding comes first, while the Bullet shape still exists. The mesh reference is dropped after
// the Bullet shape is deleted, so mesh data it may point to outlives it. The actor's shape list is
// left to the caller.
void DestroyShape(ShapeImpl& shape)
{
    UnbindShape(shape);
    RemoveMaterialReference(shape.material);
    delete shape.bulletShape;
    RemoveMeshReference(shape.geometry);
    DeleteObject(&shape);
}
}

RigidStatic* Physics::createRigidStatic(const Pose& pose)
{
    if (RefuseInvalidPose(pose, "Physics::createRigidStatic"))
        return nullptr;
    RigidStaticImpl* actor = NewObject<RigidStaticImpl>("RigidStatic");
    if (actor != nullptr)
        actor->impl.pose = pose;
    return actor;
}

RigidDynamic* Physics::createRigidDynamic(const Pose& pose)
{
    if (RefuseInvalidPose(pose, "Physics::createRigidDynamic"))
        return nullptr;
    RigidDynamicImpl* actor = NewObject<RigidDynamicImpl>("RigidDynamic");
    if (actor == nullptr)
        return nullptr;
    ActorImpl& impl = actor->impl;
    impl.dynamic = true;
    impl.compound = new btCompoundShape(true, 0);
    // There is no motion state, so the transform is read and written on the body itself. Mass and
    // inertia start at one until ApplyMassToBody sets them.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, impl.compound, btVector3(1, 1, 1));
    // Damping and sleep limits are kept in ActorImpl, so Bullet's own are zeroed. Its sleep test
    // asks for speeds below the limit, which zero never allows.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = 0.0f;
    info.m_angularSleepingThreshold = 0.0f;
    impl.body = new btRigidBody(info);
    impl.body->setUserPointer(&impl);
    impl.body->setUserIndex(kObjectOfBody);
    // Gravity per body (or none); no gyroscopic term.
    impl.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    impl.body->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    impl.SetBodyTransformFromPose(pose);
    return actor;
}

// ActorImpl

Pose ActorImpl::GlobalPose() const
{
    if (!dynamic)
        return pose;
    // Composing with the identity gives the body's pose back: skipped, as
    // most bodies' mass frame is their actor's.
    if (massPoseIsIdentity)
        return FromBullet(body->getWorldTransform());
    // The body sits at actor * massPose, so the inverse undoes it: with an unrotated mass frame at
    // (0, 1, 0) and the body at (0, 5, 0), the actor is at (0, 4, 0).
    return FromBullet(body->getWorldTransform()) * inverseMassPose;
}

bool ActorImpl::RefuseWhileStepping(const char* operation) const
{
    return scene != nullptr && scene->RefuseWhileStepping(operation);
}

void ActorImpl::SetBodyTransformFromPose(const Pose& actorPose)
{
    const btTransform transform = ToBullet(actorPose * massPose);
    body->setWorldTransform(transform);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms.
    // Setting both makes this a jump without speed.
    body->setInterpolationWorldTransform(transform);
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    UpdateAabbs();
}

// The scene does not refresh the bounds of sleeping bodies, so whoever moves a body must do it
// here. The handle is null until the body has entered the world.
void ActorImpl::UpdateAabbs()
{
    if (scene != nullptr && body != nullptr && body->getBroadphaseHandle() != nullptr)
        scene->world->updateSingleAabb(body);
}

// Children are placed relative to the mass frame, not the actor. A negative childIndex marks a
// shape outside the compound. The false argument puts off the bounds, which are then computed once
// for all children.
void ActorImpl::UpdateChildTransforms()
{
    for (int i = 0; i < shapes.size(); ++i)
        if (shapes[i]->childIndex >= 0)
            compound->updateChildTransform(shapes[i]->childIndex, ToBullet(inverseMassPose * shapes[i]->localPose), false);
    compound->recalculateLocalAabb();
}

void ActorImpl::UpdateGravity()
{
    const Vector3f g = (actorFlags & kActorDisableGravity) != 0 || scene == nullptr ? Vector3f() : scene->gravity;
    body->setGravity(ToBullet(g));
}

void ActorImpl::ApplyMassToBody()
{
    // A kinematic body takes no impulses: the solver sees infinite mass.
    if (IsKinematic())
        body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        body->setMassProps(mass, ToBullet(inertia));
    // setMassProps changes only the local inertia; this brings the world-space tensor in line.
    // Gravity follows because Bullet stores it as a force, mass times acceleration.
    body->updateInertiaTensor();
    UpdateGravity();
}

// Outside a scene only the counter is set. The forced activation also reaches kinematic bodies,
// which a plain activate() skips.
void ActorImpl::Wake()
{
    wakeCounter = kWakeCounterReset;
    if (body != nullptr && scene != nullptr)
        body->activate(true);
}

void ActorImpl::AddObjectsToWorld()
{
    if (dynamic)
    {
        // The groups are given explicitly because Bullet's default would file kinematic bodies
        // under its static filter.
        scene->world->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        UpdateGravity();
    }
    for (int i = 0; i < shapes.size(); ++i)
        if (shapes[i]->object != nullptr)
            scene->world->addCollisionObject(shapes[i]->object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Needs the scene pointer, so it has to run before removeActor clears it.
void ActorImpl::RemoveObjectsFromWorld()
{
    for (int i = 0; i < shapes.size(); ++i)
        if (shapes[i]->object != nullptr)
            scene->world->removeCollisionObject(shapes[i]->object);
    if (dynamic)
        scene->world->removeRigidBody(body);
}

// RigidActor

bool RigidActor::isDynamic() const { return m_Impl->dynamic; }
Scene* RigidActor::getScene() const { return m_Impl->scene; }
Pose RigidActor::getGlobalPose() const { return m_Impl->GlobalPose(); }
void RigidActor::setUserData(void* data) { m_Impl->userData = data; }
void* RigidActor::getUserData() const { return m_Impl->userData; }
uint32_t RigidActor::getNbShapes() const { return static_cast<uint32_t>(m_Impl->shapes.size()); }

// Copies one page of the list: with 5 shapes, startIndex 3 and room for 4, it writes 2 and returns
// 2. A start past the end gives 0.
uint32_t RigidActor::getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t count = 0;
    for (uint32_t i = startIndex; i < static_cast<uint32_t>(m_Impl->shapes.size()) && count < bufferSize; ++i)
        buffer[count++] = m_Impl->shapes[i];
    return count;
}

void RigidActor::setGlobalPose(const Pose& pose, bool autowake)
{
    ActorImpl& self = *m_Impl;
    if (self.RefuseWhileStepping("RigidActor::setGlobalPose") || RefuseInvalidPose(pose, "RigidActor::setGlobalPose"))
        return;
    if (self.dynamic)
        self.SetBodyTransformFromPose(pose);
    else
        self.pose = pose;
    // Shapes with their own collision object do not move with the compound and are placed one by
    // one.
    for (int i = 0; i < self.shapes.size(); ++i)
        if (self.shapes[i]->object != nullptr)
            PlaceShape(*self.shapes[i]);
    if (autowake && self.dynamic)
        self.Wake();
}

Shape* RigidActor::createShape(const Geometry& geometry, Material& material, uint32_t shapeFlags)
{
    ActorImpl& self = *m_Impl;
    if (self.RefuseWhileStepping("RigidActor::createShape"))
        return nullptr;
    // A shape may be a trigger, take part in the simulation, or neither, but not both.
    if (!IsValidGeometry(geometry) || (shapeFlags & (kShapeTrigger | kShapeSimulation)) == (kShapeTrigger | kShapeSimulation))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "RigidActor::createShape: invalid geometry or flags.");
        return nullptr;
    }
    ShapeImpl* shape = NewObject<ShapeImpl>("Shape");
    if (shape == nullptr)
        return nullptr;
    shape->id = s_NextShapeId++;
    shape->actor = &self;
    shape->geometry = geometry;
    shape->flags = shapeFlags;
    shape->material = static_cast<MaterialImpl*>(&material);
    AddMaterialReference(shape->material);
    AddMeshReference(geometry);
    shape->bulletShape = CreateBulletShape(geometry);
    shape->bulletShape->setUserPointer(shape);
    self.shapes.push_back(shape);
    BindShape(*shape);
    return shape;
}

void RigidActor::detachShape(Shape& shape, bool wakeOnLostTouch)
{
    ActorImpl& self = *m_Impl;
    ShapeImpl& impl = Impl(shape);
    if (self.RefuseWhileStepping("RigidActor::detachShape"))
        return;
    if (impl.actor != &self)
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "RigidActor::detachShape: the shape belongs to another actor.");
        return;
    }
    // Pairs refer to the shape and its collision object, so they go while both are still alive.
    // DestroyShape then frees the shape, and the caller's reference is dead after this call.
    if (self.scene != nullptr)
    {
        self.scene->PurgeObjectPairs(const_cast<btCollisionObject*>(impl.CollisionObject()));
        self.scene->RemoveShapePairs(&impl, wakeOnLostTouch, true, false);
    }
    RemoveKeepingOrder(self.shapes, &impl);
    DestroyShape(impl);
    // The body's bounds shrank with its compound.
    if (self.scene != nullptr)
        self.scene->RefitObjectBounds(self.body);
}

void RigidActor::release()
{
    ActorImpl& self = *m_Impl;
    if (self.RefuseWhileStepping("RigidActor::release"))
        return;
    // The loop relies on each release taking the constraint out of this list.
    while (self.constraints.size() > 0)
        self.constraints[self.constraints.size() - 1]->release();
    if (self.scene != nullptr)
        self.scene->removeActor(*this, true);
    for (int i = self.shapes.size() - 1; i >= 0; --i)
        DestroyShape(*self.shapes[i]);
    self.shapes.clear();
    // The body points to the compound, so it is deleted first.
    delete self.body;
    delete self.compound;
    if (self.dynamic)
        DeleteObject(static_cast<RigidDynamicImpl*>(this));
    else
        DeleteObject(static_cast<RigidStaticImpl*>(this));
}

}

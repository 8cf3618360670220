/*
 * Reads and changes a shape's settings and keeps its Bullet counterpart in step with them. Setters
 * other than the one for user data are refused while a step runs, and most check their value
 * before they store it. A new local pose goes through PlaceShape, while a change of geometry or of
 * the kind flags takes the shape out with UnbindShape and puts it back with BindShape. A bound
 * shape has either a child index of 0 or more or a collision object of its own, and the binding
 * functions choose their path by that.
 */
#include <cmath>
#include "Runtime/Physics/Library/MeshInternal.h"
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{

// A child of the compound has no object of its own and answers with the actor's body, which it
// shares with its sibling shapes.
const btCollisionObject* ShapeImpl::CollisionObject() const
{
    return object != nullptr ? object : actor->body;
}

Pose ShapeImpl::WorldPose() const
{
    // The local pose applies first, then the actor's. With no rotation, an actor at x = 10 and a
    // shape at local x = 2 give x = 12.
    return actor->GlobalPose() * localPose;
}

namespace
{
// Returns true when the caller must stop. Callers test it before the value, so a new value is not
// looked at during a step.
bool RefuseShapeChange(const ShapeImpl& shape, const char* operation)
{
    return shape.actor->RefuseWhileStepping(operation);
}

bool CheckValid(bool valid, const char* operation)
{
    if (!valid)
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Shape::%s: invalid value.", operation);
    return valid;
}

// Pairs of the shape are filtered again from the next step on; the bodies
// it touches wake, so that resting pairs are looked at too.
void RefilterShape(ShapeImpl& shape)
{
    // Raised even without a scene, before the early return below.
    ++shape.filterVersion;
    SceneImpl* scene = shape.actor->scene;
    if (scene == nullptr)
        return;
    scene->PurgeObjectPairs(const_cast<btCollisionObject*>(shape.CollisionObject()));
    if (shape.actor->dynamic)
        shape.actor->Wake();
    for (int i = 0; i < scene->pairs.size(); ++i)
    {
        const PairEntry& pair = *scene->pairs[i];
        if (pair.touching && (pair.shape0 == &shape || pair.shape1 == &shape))
        {
            // Either side of the pair may be this shape, so the actor to wake is taken from the
            // opposite side.
            ActorImpl* other = pair.shape0 == &shape ? pair.shape1->actor : pair.shape0->actor;
            if (other->dynamic)
                other->Wake();
        }
    }
}
}

Geometry Shape::getGeometry() const { return Impl(*this).geometry; }
RigidActor* Shape::getActor() const { return Impl(*this).actor->api; }
Pose Shape::getLocalPose() const { return Impl(*this).localPose; }
FilterData Shape::getSimulationFilterData() const { return Impl(*this).simulationData; }
FilterData Shape::getQueryFilterData() const { return Impl(*this).queryData; }
uint32_t Shape::getFlags() const { return Impl(*this).flags; }
float Shape::getContactOffset() const { return Impl(*this).contactOffset; }
float Shape::getRestOffset() const { return Impl(*this).restOffset; }
void Shape::setUserData(void* data) { Impl(*this).userData = data; }
void* Shape::getUserData() const { return Impl(*this).userData; }

void Shape::setLocalPose(const Pose& pose)
{
    ShapeImpl& self = Impl(*this);
    if (RefuseShapeChange(self, "setLocalPose") || !CheckValid(IsFinite(pose), "setLocalPose"))
        return;
    self.localPose = pose;
    // PlaceShape reads the stored local pose, so the pose must be set first.
    PlaceShape(self);
}

void Shape::setSimulationFilterData(const FilterData& data)
{
    ShapeImpl& self = Impl(*this);
    if (RefuseShapeChange(self, "setSimulationFilterData"))
        return;
    self.simulationData = data;
    RefilterShape(self);
}

void Shape::setQueryFilterData(const FilterData& data)
{
    ShapeImpl& self = Impl(*this);
    // No refiltering is needed: queries read this data from the shape each time they consider it.
    if (!RefuseShapeChange(self, "setQueryFilterData"))
        self.queryData = data;
}

void Shape::setMaterials(Material* const* materials, uint16_t count)
{
    ShapeImpl& self = Impl(*this);
    if (RefuseShapeChange(self, "setMaterials") || !CheckValid(materials != nullptr && count >= 1 && materials[0] != nullptr, "setMaterials"))
        return;
    // Only the first material of the list is used.
    MaterialImpl* material = static_cast<MaterialImpl*>(materials[0]);
    // The new reference is taken before the old one is dropped. If the same material is set again,
    // its count goes from 1 to 2 and back, and never reaches 0 in between.
    AddMaterialReference(material);
    RemoveMaterialReference(self.material);
    self.material = material;
}

uint16_t Shape::getMaterials(Material** buffer, uint16_t bufferSize) const
{
    if (bufferSize == 0)
        return 0;
    buffer[0] = Impl(*this).material;
    return 1;
}

void Shape::setFlags(uint32_t shapeFlags)
{
    ShapeImpl& self = Impl(*this);
    // A shape may be a trigger or a simulation shape, or neither, but not both.
    if (RefuseShapeChange(self, "setFlags")
        || !CheckValid((shapeFlags & (kShapeTrigger | kShapeSimulation)) != (kShapeTrigger | kShapeSimulation), "setFlags"))
        return;
    const uint32_t kindFlags = kShapeTrigger | kShapeSimulation | kShapeSceneQuery;
    // When none of the three kind flags changes, the binding still fits. The flags are just stored
    // and the pairs live on.
    if ((shapeFlags & kindFlags) == (self.flags & kindFlags))
    {
        self.flags = shapeFlags;
        return;
    }
    // The shape changes collision object: its pairs end (reported lost)
    // and are found again under the new flags.
    SceneImpl* scene = self.actor->scene;
    // Has to come before UnbindShape, which deletes the shape's own collision object.
    if (scene != nullptr)
        scene->PurgeObjectPairs(const_cast<btCollisionObject*>(self.CollisionObject()));
    UnbindShape(self);
    if (scene != nullptr)
        scene->RemoveShapePairs(&self, false, false, false);
    self.flags = shapeFlags;
    ++self.filterVersion;
    BindShape(self);
}

void Shape::setGeometry(const Geometry& geometry)
{
    ShapeImpl& self = Impl(*this);
    // The new geometry must be of the same type as the old one: a sphere can get another radius
    // but cannot become a box.
    if (RefuseShapeChange(self, "setGeometry")
        || !CheckValid(geometry.type == self.geometry.type && IsValidGeometry(geometry), "setGeometry"))
        return;
    SceneImpl* scene = self.actor->scene;
    if (scene != nullptr)
        scene->PurgeObjectPairs(const_cast<btCollisionObject*>(self.CollisionObject()));
    // The compound or the collision object still points at the old Bullet shape, so the shape is
    // unbound before that one is deleted.
    UnbindShape(self);
    btCollisionShape* replaced = self.bulletShape;
    const Geometry replacedGeometry = self.geometry;
    // Referenced before the old geometry lets go, so a mesh used by both is held throughout.
    AddMeshReference(geometry);
    self.geometry = geometry;
    self.bulletShape = CreateBulletShape(geometry);
    self.bulletShape->setUserPointer(&self);
    delete replaced;
    RemoveMeshReference(replacedGeometry);
    ++self.filterVersion;
    BindShape(self);
    if (scene != nullptr)
        scene->RefitObjectBounds(const_cast<btCollisionObject*>(self.CollisionObject()));
}

void Shape::setContactOffset(float offset)
{
    ShapeImpl& self = Impl(*this);
    // The contact offset stays above the rest offset, and both setters keep this. To go from
    // contact 0.02 and rest 0.01 to 0.05 and 0.03, set the contact offset first, as a rest offset
    // of 0.03 would be refused.
    if (RefuseShapeChange(self, "setContactOffset") || !CheckValid(std::isfinite(offset) && offset > self.restOffset, "setContactOffset"))
        return;
    self.contactOffset = offset;
    if (self.actor->scene != nullptr)
        self.actor->scene->NoteContactOffset(offset);
}

void Shape::setRestOffset(float offset)
{
    ShapeImpl& self = Impl(*this);
    if (!RefuseShapeChange(self, "setRestOffset") && CheckValid(std::isfinite(offset) && offset < self.contactOffset, "setRestOffset"))
        self.restOffset = offset;
}

Bounds GetShapeWorldBounds(const Shape& shape, float inflation)
{
    const ShapeImpl& self = Impl(shape);
    return ComputeWorldBounds(self.geometry, self.WorldPose(), inflation);
}

// Binding to Bullet objects.

void BindShape(ShapeImpl& shape)
{
    ActorImpl& actor = *shape.actor;
    if (actor.dynamic && (shape.flags & kShapeSimulation) != 0)
    {
        // The count before the add is the new child's index: with children 0 and 1 present it is
        // 2.
        shape.childIndex = actor.compound->getNumChildShapes();
        // PlaceShape uses the same product, and the two must stay alike or a moved shape would
        // jump.
        actor.compound->addChildShape(ToBullet(actor.inverseMassPose * shape.localPose), shape.bulletShape);
        if (actor.scene != nullptr)
            actor.UpdateAabbs();
        return;
    }
    btCollisionObject* object = new btCollisionObject();
    object->setCollisionShape(shape.bulletShape);
    object->setUserPointer(&shape);
    object->setUserIndex(kObjectOfShape);
    int collisionFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (!actor.dynamic)
        collisionFlags |= btCollisionObject::CF_STATIC_OBJECT;
    // Triggers and query-only shapes push nothing away.
    if ((shape.flags & kShapeSimulation) == 0)
        collisionFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(collisionFlags);
    // Static shapes rest (their bounds change only when they are moved);
    // the followers of a body stay awake.
    object->forceActivationState(actor.dynamic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Set before the object joins the world, because Bullet computes its broadphase bounds on
    // joining.
    object->setWorldTransform(ToBullet(shape.WorldPose()));
    shape.object = object;
    shape.childIndex = -1;
    if (actor.scene != nullptr)
        actor.scene->world->addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void UnbindShape(ShapeImpl& shape)
{
    ActorImpl& actor = *shape.actor;
    if (shape.childIndex >= 0)
    {
        const int index = shape.childIndex;
        // Bullet fills the gap with the last child. Removing 1 of 4 moves child 3 to index 1,
        // which needs the fix below. Removing child 3 leaves a count of 3, so nothing moved.
        actor.compound->removeChildShapeByIndex(index);
        // The last child moved into the freed slot.
        if (index < actor.compound->getNumChildShapes())
            ShapeOf(actor.compound->getChildShape(index))->childIndex = index;
        // Bullet only widens a compound's bounds as children come, never as they go.
        actor.compound->recalculateLocalAabb();
        shape.childIndex = -1;
        return;
    }
    // Neither a child nor an object: the shape is already unbound, and a second call does nothing.
    if (shape.object == nullptr)
        return;
    // The world keeps a plain pointer to the object, so it must let go before the delete. The
    // Bullet shape itself is not deleted with the object.
    if (actor.scene != nullptr)
        actor.scene->world->removeCollisionObject(shape.object);
    delete shape.object;
    shape.object = nullptr;
}

void PlaceShape(ShapeImpl& shape)
{
    ActorImpl& actor = *shape.actor;
    if (shape.childIndex >= 0)
    {
        actor.compound->updateChildTransform(shape.childIndex, ToBullet(actor.inverseMassPose * shape.localPose));
        if (actor.scene != nullptr)
            actor.UpdateAabbs();
        return;
    }
    if (shape.object == nullptr)
        return;
    shape.object->setWorldTransform(ToBullet(shape.WorldPose()));
    // Without a broadphase handle the object is not in the world yet, and there are no bounds to
    // update.
    if (actor.scene != nullptr && shape.object->getBroadphaseHandle() != nullptr)
        actor.scene->world->updateSingleAabb(shape.object);
}

}

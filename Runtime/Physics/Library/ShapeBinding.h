#pragma once
// How a shape sits in Bullet: a child of its dynamic actor's compound (a
// simulation shape of a dynamic actor) or a collision object of its own
// (every other shape), placed at the actor's pose x the shape's local pose.
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{

// User index of a collision object: a shape's own object or a body.
enum : int
{
    kObjectOfShape = 1,
    kObjectOfBody = 2
};

void BindShape(ShapeImpl& shape);
void UnbindShape(ShapeImpl& shape);
// Moves the shape's Bullet placement after its local pose or its actor moved.
void PlaceShape(ShapeImpl& shape);

// The actor a collision object belongs to, and its shape when it is a shape's own object.
inline ActorImpl* ActorOfObject(const btCollisionObject* object)
{
    return object->getUserIndex() == kObjectOfBody ? static_cast<ActorImpl*>(object->getUserPointer())
                                                   : static_cast<ShapeImpl*>(object->getUserPointer())->actor;
}
inline ShapeImpl* ShapeOfObject(const btCollisionObject* object)
{
    return object->getUserIndex() == kObjectOfShape ? static_cast<ShapeImpl*>(object->getUserPointer()) : nullptr;
}

}

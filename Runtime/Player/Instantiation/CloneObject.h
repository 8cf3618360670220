#pragma once
// Run-time copies of objects: a GameObject with its whole transform subtree
// and every component on it, a component (which copies its GameObject with
// that subtree), or a stand-alone object. Every copied object's serialized
// fields go through memory blocks into its clone; then references between
// copied objects are redirected to the copies, while references to anything
// outside the copied set keep their targets. Main thread.
#include <cstdint>

class Object;
class Transform;
class TempRemapTable;
struct Quaternionf;
struct Vector3f;

// What a copy's name gains over its source's.
constexpr const char* kCloneNameSuffix = "(Clone)";

// The clone of source: for a GameObject the new GameObject, for a component
// the same-type component of the new GameObject, else the copy. Named as the
// source followed by "(Clone)" and awoken. Null when some object of the
// copied set cannot be produced (nothing is left behind).
Object* CloneObject(Object& source);
// The same under parent, as its last child. worldPositionStays keeps the
// source's world pose, else its local values now count relative to the
// parent. The parent then receives "OnTransformChildrenChanged".
Object* CloneObjectWithParent(Object& source, Transform& parent, bool worldPositionStays);
// The clone placed at the world position and rotation.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation);

// The steps, in the order the operations above run them.
// Produces every clone (under the instance-ID lock) and fills the table,
// sorted by source ID. False, with nothing produced, when a class cannot be.
bool CollectAndProduceClonedObjects(Object& source, Transform* parent, TempRemapTable& table);
// Collects, gives cloned behaviours their scripts, copies the data of every
// clone and redirects its references; the clone of source, or null.
Object* CloneObjectImpl(Object& source, Transform* parent, TempRemapTable& table);
// The clone named and placed as InstantiateObject makes it, not yet awoken:
// the caller wakes it with the table (AwakeAndActivateClonedObjects).
Object* InstantiateObjectAsleep(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
// Wakes every clone in the instantiation order; a returned Transform is
// looked up again on its GameObject afterwards.
void AwakeAndActivateClonedObjects(Object*& clone, const TempRemapTable& table);
// Gives the clone the world position, rotation and scale of source (and,
// for a rectangle transform, its rectangle).
void CopyWorldTransform(Transform& source, Transform& clone);

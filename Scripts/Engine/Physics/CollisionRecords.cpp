/*
 * Checks at compile time that the 3D contact, collision and controller-hit records match the
 * engine's, then implements their accessors. A collision answers for its rigid body when it has
 * one and falls back to its collider, while a controller hit starts from its collider. The members
 * hold object references that the accessors read directly, with no lookup by ID.
 */
#include "Scripts/Engine/Physics/PhysicsClasses.h"

#include <cstddef>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Runtime/Objects/Modules/PhysicsScriptRecords.h"

namespace TarvoEngine
{
    // The engine writes these objects through its records: the layouts must
    // agree field for field (offsets counted from the object start).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(sizeof(ContactPoint) == sizeof(ScriptContactPoint) && offsetof(ContactPoint, m_Normal) == offsetof(ScriptContactPoint, normal) &&
            offsetof(ContactPoint, m_ThisColliderInstanceID) == offsetof(ScriptContactPoint, thisColliderInstanceID) &&
            offsetof(ContactPoint, m_OtherColliderInstanceID) == offsetof(ScriptContactPoint, otherColliderInstanceID) &&
            offsetof(ContactPoint, m_Separation) == offsetof(ScriptContactPoint, separation),
        "ContactPoint has the layout of the engine's contact record");
    // m_Rigidbody and m_Collider are references here, so their offsets must agree or the accessors
    // below would follow the wrong memory.
    static_assert(sizeof(Collision) == sizeof(ScriptCollisionRecord) && offsetof(Collision, m_Impulse) == offsetof(ScriptCollisionRecord, impulse) &&
            offsetof(Collision, m_RelativeVelocity) == offsetof(ScriptCollisionRecord, relativeVelocity) &&
            offsetof(Collision, m_Rigidbody) == offsetof(ScriptCollisionRecord, rigidbody) &&
            offsetof(Collision, m_Collider) == offsetof(ScriptCollisionRecord, collider) &&
            offsetof(Collision, m_Contacts) == offsetof(ScriptCollisionRecord, contacts),
        "Collision has the layout of the engine's collision record");
    // Every data member the accessors below use is covered: they all go through m_Collider.
    static_assert(sizeof(ControllerColliderHit) == sizeof(ScriptControllerColliderHitRecord) &&
            offsetof(ControllerColliderHit, m_Controller) == offsetof(ScriptControllerColliderHitRecord, controller) &&
            offsetof(ControllerColliderHit, m_Collider) == offsetof(ScriptControllerColliderHitRecord, collider) &&
            offsetof(ControllerColliderHit, m_Point) == offsetof(ScriptControllerColliderHitRecord, point) &&
            offsetof(ControllerColliderHit, m_Normal) == offsetof(ScriptControllerColliderHitRecord, normal) &&
            offsetof(ControllerColliderHit, m_MoveDirection) == offsetof(ScriptControllerColliderHitRecord, moveDirection) &&
            offsetof(ControllerColliderHit, m_MoveLength) == offsetof(ScriptControllerColliderHitRecord, moveLength) &&
            offsetof(ControllerColliderHit, m_Push) == offsetof(ScriptControllerColliderHitRecord, push),
        "ControllerColliderHit has the layout of the engine's hit record");
#pragma GCC diagnostic pop

    // With a collider on a child of the body, this gives the body's transform, not the child's.
    // Without a body the collider is used untested, so it must be set.
    Ref<Transform> Collision::get_transform()
    {
        return Object::op_Inequality(m_Rigidbody, nullptr) ? m_Rigidbody->get_transform() : m_Collider->get_transform();
    }

    // Makes the same choice as get_transform, so both describe one object.
    Ref<GameObject> Collision::get_gameObject()
    {
        return Object::op_Inequality(m_Rigidbody, nullptr) ? m_Rigidbody->get_gameObject() : m_Collider->get_gameObject();
    }

    // Returns Component because the result may be either a Rigidbody or a Collider; a caller has
    // to check which one it got.
    Ref<Component> Collision::get_body()
    {
        if (Object::op_Inequality(m_Rigidbody, nullptr))
            return m_Rigidbody;
        return m_Collider;
    }

    // A coroutine that hands out the contacts one at a time, in array order. An empty array ends
    // it without a single element.
    Ref<IEnumerator> Collision::GetEnumerator()
    {
        // The local reference keeps the enumeration on one array, even if m_Contacts is assigned
        // another between two steps.
        Ref<Array<ContactPoint>> contacts = m_Contacts;
        // The contact is a struct, so AsObject wraps it in an object for the untyped enumerator.
        for (int32_t i = 0; i < contacts->GetLength(); ++i)
            co_yield AsObject((*contacts)[i]);
    }

    // Unlike Collision, a controller hit reports the collider's own game object and transform even
    // when a rigid body is attached. All three getters need m_Collider to be set.
    Ref<Rigidbody> ControllerColliderHit::get_rigidbody() { return m_Collider->get_attachedRigidbody(); }
    Ref<GameObject> ControllerColliderHit::get_gameObject() { return m_Collider->get_gameObject(); }
    Ref<Transform> ControllerColliderHit::get_transform() { return m_Collider->get_transform(); }
}

/*
 * Turns native collision and controller hit records into the objects that scripts receive. Both
 * builders return null before creating anything if a script class they need is missing; otherwise
 * they fetch the wrappers, allocate the object and fill it through a record struct laid over its
 * memory. A collision is built for one receiver at a time: the flipped flag picks the side, and
 * the same choice is handed to the contact array so that object and contacts agree. The records
 * are only read, so flipped must be right for the receiver before the call.
 */
#include "Runtime/Physics/ScriptCollision.h"

#include <cstring>
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Modules/PhysicsScriptRecords.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Controller/ControllerCallbacks.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    int32_t InstanceIDOfCollider(const Collider* collider) { return collider != nullptr ? collider->GetInstanceID() : 0; }

    // Fills one array element per recorded contact, in the recorded order; a record without
    // contacts gives a count of 0. Colliders go in as instance IDs, so no wrappers are fetched
    // here.
    ScriptingObjectPtr BuildContactArray(const ScriptClass* contactClass, const Collision& record, bool sideB)
    {
        const int32_t count = static_cast<int32_t>(record.contacts.size());
        ScriptingObjectPtr array = Scripting::NewArray(contactClass, sizeof(ScriptContactPoint), count);
        for (int32_t i = 0; i < count; ++i)
        {
            const CollisionContact& contact = record.contacts[size_t(i)];
            ScriptContactPoint point;
            point.point = contact.point;
            point.normal = sideB ? -contact.normal : contact.normal;
            point.thisColliderInstanceID = InstanceIDOfCollider(sideB ? contact.otherCollider : contact.thisCollider);
            point.otherColliderInstanceID = InstanceIDOfCollider(sideB ? contact.thisCollider : contact.otherCollider);
            point.separation = contact.separation;
            // Elements are copied as raw bytes, so ScriptContactPoint must match the script struct
            // in size and layout; the same size is used to create the array and to find each
            // element.
            memcpy(Scripting::GetArrayElementPtr(array, i, sizeof(ScriptContactPoint)), &point, sizeof(point));
        }
        return array;
    }
}

ScriptingObjectPtr BuildScriptCollision(const Collision& record)
{
    const PhysicsScriptClasses& classes = GetPhysicsScriptClasses();
    if (classes.collision == nullptr || classes.contactPoint == nullptr)
        return nullptr;
    const bool sideB = record.flipped != 0;
    // The receiver is told about the opposite side: with flipped 0 it is side A and gets entry 1,
    // otherwise it is side B and gets entry 0.
    const int other = sideB ? 0 : 1;
    ScriptingObjectPtr rigidbody = Scripting::GetScriptingWrapper(record.rigidbody[other]);
    ScriptingObjectPtr collider = Scripting::GetScriptingWrapper(record.collider[other]);
    ScriptingObjectPtr contacts = BuildContactArray(classes.contactPoint, record, sideB);
    ScriptingObjectPtr object = Scripting::NewObject(classes.collision);
    if (object == nullptr)
        return nullptr;
    // The record overlays the object from its first byte, so its layout must follow that of the
    // script class. Nothing is allocated between this cast and the last field.
    ScriptCollisionRecord& fields = *reinterpret_cast<ScriptCollisionRecord*>(object);
    fields.impulse = record.impulse;
    fields.relativeVelocity = sideB ? record.relativeVelocity : -record.relativeVelocity;
    fields.rigidbody = rigidbody;
    fields.collider = collider;
    fields.contacts = contacts;
    return object;
}

ScriptingObjectPtr BuildScriptControllerColliderHit(Collider& controller, const ControllerHitRecord& record)
{
    const ScriptClass* hitClass = GetPhysicsScriptClasses().controllerColliderHit;
    if (hitClass == nullptr)
        return nullptr;
    ScriptingObjectPtr controllerObject = Scripting::GetScriptingWrapper(&controller);
    ScriptingObjectPtr colliderObject = Scripting::GetScriptingWrapper(record.collider);
    ScriptingObjectPtr object = Scripting::NewObject(hitClass);
    if (object == nullptr)
        return nullptr;
    ScriptControllerColliderHitRecord& fields = *reinterpret_cast<ScriptControllerColliderHitRecord*>(object);
    fields.controller = controllerObject;
    fields.collider = colliderObject;
    fields.point = record.point;
    fields.normal = record.normal;
    fields.moveDirection = record.moveDirection;
    fields.moveLength = record.moveLength;
    fields.push = false;
    return object;
}

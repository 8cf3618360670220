// A collision report turned into the script "Collision2D" of one receiver.
#include <cstring>
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
// Zero stands for "no object" in the script records, so a missing collider or a body that no
// longer exists needs no separate flag.
int32_t InstanceIDOrZero(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The IDs and flag every contact point repeats from the collision.
struct Collision2DSides
{
    int32_t collider;
    int32_t otherCollider;
    int32_t rigidbody;
    int32_t otherRigidbody;
    int32_t enabled;
    // +1 when the first collider's side receives, -1 when the second's does; it turns the pair's
    // vectors into the receiver's view.
    float sign;
};

int32_t ContactPointCount2D(const ContactPairRecord& report)
{
    int32_t count = 0;
    for (const ContactEntry2D& entry : report.contacts)
        count += entry.pointCount;
    return count;
}

// Flattens the entries' points into one script array, in entry order. The array is sized from the
// same pointCount values that the loops walk, so entries with 2 and 1 points give length 3 and
// fill indexes 0, 1 and 2.
ScriptingObjectPtr BuildContactPoints2D(const ScriptClass* pointClass, const ContactPairRecord& report, const Collision2DSides& sides)
{
    ScriptingObjectPtr array = Scripting::NewArray(pointClass, sizeof(ScriptContactPoint2D), ContactPointCount2D(report));
    if (array == nullptr)
        return nullptr;
    int32_t index = 0;
    for (const ContactEntry2D& entry : report.contacts)
    {
        for (int32_t i = 0; i < entry.pointCount; ++i)
        {
            ScriptContactPoint2D point;
            point.point = entry.points[i];
            // The stored normal points towards the first collider. For a receiver on the second
            // side (0, 1) becomes (0, -1), so the normal points towards the receiver on either
            // side.
            point.normal = sides.sign * entry.normal;
            point.relativeVelocity = sides.sign * entry.relativeVelocities[i];
            point.separation = entry.separations[i];
            point.normalImpulse = entry.normalImpulses[i];
            point.tangentImpulse = entry.tangentImpulses[i];
            point.colliderInstanceID = sides.collider;
            point.otherColliderInstanceID = sides.otherCollider;
            point.rigidbodyInstanceID = sides.rigidbody;
            point.otherRigidbodyInstanceID = sides.otherRigidbody;
            // This is the pair's flag, not the entry's own, so all points of one collision agree.
            point.enabled = sides.enabled;
            // The struct holds plain values and no object references, so a byte copy into the
            // element is enough.
            memcpy(Scripting::GetArrayElementPtr(array, index++, sizeof(ScriptContactPoint2D)), &point, sizeof(point));
        }
    }
    return array;
}
}

ScriptingObjectPtr Physics2DManager::ConvertCollisionToScript(void* data)
{
    const Physics2DScriptClasses& classes = GetPhysics2DScriptClasses();
    if (data == nullptr || classes.collision2D == nullptr || classes.contactPoint2D == nullptr)
        return nullptr;
    const ContactPairRecord& report = *static_cast<const ContactPairRecord*>(data);
    // Without a receiving collider the report is read from the first collider's side.
    const bool second = report.receivingCollider != nullptr && report.receivingCollider == report.secondCollider;
    // The bodies are looked up again by ID here, so one destroyed since the step is reported as 0.
    const int32_t firstRigidbody = InstanceIDOrZero(report.GetFirstRigidbody());
    const int32_t secondRigidbody = InstanceIDOrZero(report.GetSecondRigidbody());
    Collision2DSides sides;
    // "collider" is the opposite party and "otherCollider" the receiver's own. With the second
    // collider receiving, "collider" therefore names the first.
    sides.collider = InstanceIDOrZero(second ? report.firstCollider : report.secondCollider);
    sides.otherCollider = InstanceIDOrZero(second ? report.secondCollider : report.firstCollider);
    sides.rigidbody = second ? firstRigidbody : secondRigidbody;
    sides.otherRigidbody = second ? secondRigidbody : firstRigidbody;
    sides.enabled = report.enabled ? 1 : 0;
    sides.sign = second ? -1.0f : 1.0f;

    ScriptingObjectPtr contacts = BuildContactPoints2D(classes.contactPoint2D, report, sides);
    ScriptingObjectPtr object = Scripting::NewObject(classes.collision2D);
    if (object == nullptr)
        return nullptr;
    // The record is laid over the script object's memory, so its layout must match the script
    // class field for field.
    ScriptCollision2DRecord& fields = *reinterpret_cast<ScriptCollision2DRecord*>(object);
    fields.colliderInstanceID = sides.collider;
    fields.otherColliderInstanceID = sides.otherCollider;
    fields.rigidbodyInstanceID = sides.rigidbody;
    fields.otherRigidbodyInstanceID = sides.otherRigidbody;
    fields.contacts = contacts;
    // The first point of the first entry speaks for the whole collision. A report without entries,
    // such as an exit whose entry was already removed, gives zero.
    fields.relativeVelocity = report.contacts.empty() ? Vector2f(0.0f, 0.0f) : sides.sign * report.contacts[0].relativeVelocities[0];
    fields.enabled = sides.enabled;
    return object;
}

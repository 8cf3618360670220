// The internal calls of Rigidbody, Collider and the primitive colliders.
// Every receiver and engine-object argument must be alive: a null or dead
// one raises NullReferenceException before any native work.
#include "Runtime/Physics/Bindings/PhysicsBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/Bindings/RaycastHitConversion.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // The result can be dereferenced because NativeOrRaise does not come back for a null or dead
    // object. The type argument is the class the caller needs, so each group of calls below goes
    // through the resolver for its own class.
    Rigidbody& BodyOf(ScriptObject* self) { return *NativeOrRaise<Rigidbody>(self); }
    Collider& ColliderOf(ScriptObject* self) { return *NativeOrRaise<Collider>(self); }

    // Structs cross the script boundary by pointer, while floats, bools and integers go by value.
    // The result is written only once the receiver has resolved, so a raise leaves the caller's
    // struct as it was.
    void GetVelocity(ScriptObject* self, Vector3f* out) { *out = BodyOf(self).GetVelocity(); }
    void SetVelocity(ScriptObject* self, Vector3f* value) { BodyOf(self).SetVelocity(*value); }
    void SetAngularVelocity(ScriptObject* self, Vector3f* value) { BodyOf(self).SetAngularVelocity(*value); }
    void SetDrag(ScriptObject* self, float value) { BodyOf(self).SetDrag(value); }
    void SetAngularDrag(ScriptObject* self, float value) { BodyOf(self).SetAngularDrag(value); }
    void SetFreezeRotation(ScriptObject* self, bool value) { BodyOf(self).SetFreezeRotation(value); }
    // The script enum arrives as a signed integer and the body takes a bit mask; the cast keeps
    // the bits, so 48 stays 48.
    void SetConstraints(ScriptObject* self, int32_t value) { BodyOf(self).SetConstraints(static_cast<uint32_t>(value)); }
    // The mode is handed on as the plain integer of the script enum, so the values of that enum
    // and those the body understands have to agree.
    void AddForce(ScriptObject* self, Vector3f* force, int32_t mode) { BodyOf(self).AddForce(*force, mode); }
    void AddExplosionForce(ScriptObject* self, float force, Vector3f* position, float radius, float upwardsModifier, int32_t mode)
    {
        BodyOf(self).AddExplosionForce(force, *position, radius, upwardsModifier, mode);
    }

    bool GetColliderEnabled(ScriptObject* self) { return ColliderOf(self).GetEnabled(); }
    void SetColliderEnabled(ScriptObject* self, bool value) { ColliderOf(self).SetEnabled(value); }
    // Script gets the wrapper of the body, not the native pointer.
    ScriptObject* GetAttachedRigidbody(ScriptObject* self) { return WrapperOf(ColliderOf(self).GetRigidbody()); }
    bool GetIsTrigger(ScriptObject* self) { return ColliderOf(self).GetIsTrigger(); }
    void SetIsTrigger(ScriptObject* self, bool value) { ColliderOf(self).SetIsTrigger(value); }
    // Only a PhysicMaterial resolves; a reference to anything else is none.
    ScriptObject* GetSharedMaterial(ScriptObject* self) { return WrapperOf(static_cast<PhysicMaterial*>(ColliderOf(self).GetMaterial())); }
    void SetSharedMaterial(ScriptObject* self, ScriptObject* material)
    {
        // The receiver is resolved in its own statement, so a dead collider raises before the
        // material argument is looked at.
        Collider& collider = ColliderOf(self);
        // Only the instance ID is stored, and the material does not pass through NativeOrRaise:
        // null is a valid argument that stores ID 0 and so clears the material.
        collider.SetMaterial(PPtr<PhysicMaterial>(Scripting::GetInstanceIDFromObject(ToScriptingObject(material))));
    }
    void GetBounds(ScriptObject* self, AABB* out) { *out = ColliderOf(self).GetBounds(); }

    bool ColliderRaycast(ScriptObject* self, Ray* ray, RaycastHit* hit, float maxDistance)
    {
        Collider& collider = ColliderOf(self);
        // Cleared before the cast, so that a record reused from an earlier query does not keep its
        // old collider when this ray misses.
        hit->m_Collider = nullptr;
        const bool found = collider.Raycast(*ray, *hit, maxDistance);
        // The native cast and the script share one record. After a hit its collider field is
        // converted in place to the form script reads; after a miss there is nothing to convert
        // and the field stays null.
        if (found)
            ConvertRaycastHitCollider(*hit);
        return found;
    }

    // The box has four members that need this lookup. Sphere and capsule have a single one each
    // and resolve inline below.
    BoxCollider& BoxOf(ScriptObject* self) { return *NativeOrRaise<BoxCollider>(self); }
    void GetBoxCenter(ScriptObject* self, Vector3f* out) { *out = BoxOf(self).GetCenter(); }
    void SetBoxCenter(ScriptObject* self, Vector3f* value) { BoxOf(self).SetCenter(*value); }
    void GetBoxSize(ScriptObject* self, Vector3f* out) { *out = BoxOf(self).GetSize(); }
    void SetBoxSize(ScriptObject* self, Vector3f* value) { BoxOf(self).SetSize(*value); }
    void SetSphereRadius(ScriptObject* self, float value) { NativeOrRaise<SphereCollider>(self)->SetRadius(value); }
    void SetCapsuleRadius(ScriptObject* self, float value) { NativeOrRaise<CapsuleCollider>(self)->SetRadius(value); }
}

// Binds each script method, named as "Namespace.Class::Method", to its native function. The
// compiler cannot check the string against the function, so a renamed script method or a changed
// parameter list has to be matched here by hand.
void RegisterPhysicsInternalCalls()
{
    // The queries and the character controller register from here as well, so one call of this
    // function covers all three groups.
    RegisterPhysicsQueryInternalCalls();
    RegisterCharacterControllerInternalCalls();
    // The names with an INTERNAL_ prefix are the calls that pass structs by pointer; those without
    // it pass only scalars and object references. Moving a parameter from one kind to the other
    // therefore changes the name too.
    RegisterInternalCall("TarvoEngine.Rigidbody::INTERNAL_get_velocity", &GetVelocity);
    RegisterInternalCall("TarvoEngine.Rigidbody::INTERNAL_set_velocity", &SetVelocity);
    RegisterInternalCall("TarvoEngine.Rigidbody::INTERNAL_set_angularVelocity", &SetAngularVelocity);
    RegisterInternalCall("TarvoEngine.Rigidbody::set_drag", &SetDrag);
    RegisterInternalCall("TarvoEngine.Rigidbody::set_angularDrag", &SetAngularDrag);
    RegisterInternalCall("TarvoEngine.Rigidbody::set_freezeRotation", &SetFreezeRotation);
    RegisterInternalCall("TarvoEngine.Rigidbody::set_constraints", &SetConstraints);
    RegisterInternalCall("TarvoEngine.Rigidbody::INTERNAL_CALL_AddForce", &AddForce);
    RegisterInternalCall("TarvoEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce", &AddExplosionForce);
    // Registered once on the base class and resolved as Collider, so box, sphere and capsule
    // wrappers all come through these entries.
    RegisterInternalCall("TarvoEngine.Collider::get_enabled", &GetColliderEnabled);
    RegisterInternalCall("TarvoEngine.Collider::set_enabled", &SetColliderEnabled);
    RegisterInternalCall("TarvoEngine.Collider::get_attachedRigidbody", &GetAttachedRigidbody);
    RegisterInternalCall("TarvoEngine.Collider::get_isTrigger", &GetIsTrigger);
    RegisterInternalCall("TarvoEngine.Collider::set_isTrigger", &SetIsTrigger);
    RegisterInternalCall("TarvoEngine.Collider::get_sharedMaterial", &GetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Collider::set_sharedMaterial", &SetSharedMaterial);
    RegisterInternalCall("TarvoEngine.Collider::INTERNAL_get_bounds", &GetBounds);
    RegisterInternalCall("TarvoEngine.Collider::INTERNAL_CALL_Internal_Raycast", &ColliderRaycast);
    RegisterInternalCall("TarvoEngine.BoxCollider::INTERNAL_get_center", &GetBoxCenter);
    RegisterInternalCall("TarvoEngine.BoxCollider::INTERNAL_set_center", &SetBoxCenter);
    RegisterInternalCall("TarvoEngine.BoxCollider::INTERNAL_get_size", &GetBoxSize);
    RegisterInternalCall("TarvoEngine.BoxCollider::INTERNAL_set_size", &SetBoxSize);
    // The radius belongs to each shape's own class, so the sphere and the capsule have separate
    // entries although the method name is the same.
    RegisterInternalCall("TarvoEngine.SphereCollider::set_radius", &SetSphereRadius);
    RegisterInternalCall("TarvoEngine.CapsuleCollider::set_radius", &SetCapsuleRadius);
}

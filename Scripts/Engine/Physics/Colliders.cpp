/*
 * Implements the script-side colliders and the character controller on top of native internal
 * calls, with the object itself passed as the first argument. Scalars and object references are
 * passed and returned directly. Vectors, bounds, rays and hits go through pointers instead, either
 * to a converted local or to script-side storage viewed as the native type. Two small templates
 * hold the vector conversions that the box collider and the character controller share.
 */
#include "Scripts/Engine/Physics/PhysicsClasses.h"

#include <bit>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Modules/RaycastModule.h"

namespace TarvoEngine
{
    namespace
    {
        // The caller passes in its own call object, as a static kept in here would exist once per
        // class C: the center and size of BoxCollider would then share a single target. C is
        // deduced from both arguments, so the call and the collider must name the same class.
        template<class C>
        Vector3 ReadColliderVector(const ICall<void(Ref<C>, Vector3f*)>& call, C* collider)
        {
            // An output slot: the call fills it through the pointer, and it is read only
            // afterwards.
            Vector3f value;
            call(RefTo(collider), &value);
            return FromNative(value);
        }

        // Takes the same call type as ReadColliderVector, so the compiler cannot tell a getter's
        // call from a setter's. Only the name string behind the call decides which way the data
        // flows.
        template<class C>
        void WriteColliderVector(const ICall<void(Ref<C>, Vector3f*)>& call, C* collider, Vector3 value)
        {
            Vector3f native = ToNative(value);
            call(RefTo(collider), &native);
        }
    }

    bool Collider::get_enabled()
    {
        static ICall<bool(Ref<Collider>)> s_Call{ "TarvoEngine.Collider::get_enabled()" };
        return s_Call(this);
    }

    void Collider::set_enabled(bool value)
    {
        static ICall<void(Ref<Collider>, bool)> s_Call{ "TarvoEngine.Collider::set_enabled(System.Boolean)" };
        s_Call(this, value);
    }

    Ref<Rigidbody> Collider::get_attachedRigidbody()
    {
        static ICall<Ref<Rigidbody>(Ref<Collider>)> s_Call{ "TarvoEngine.Collider::get_attachedRigidbody()" };
        return s_Call(this);
    }

    bool Collider::get_isTrigger()
    {
        static ICall<bool(Ref<Collider>)> s_Call{ "TarvoEngine.Collider::get_isTrigger()" };
        return s_Call(this);
    }

    void Collider::set_isTrigger(bool value)
    {
        static ICall<void(Ref<Collider>, bool)> s_Call{ "TarvoEngine.Collider::set_isTrigger(System.Boolean)" };
        s_Call(this, value);
    }

    Ref<PhysicMaterial> Collider::get_sharedMaterial()
    {
        static ICall<Ref<PhysicMaterial>(Ref<Collider>)> s_Call{ "TarvoEngine.Collider::get_sharedMaterial()" };
        return s_Call(this);
    }

    void Collider::set_sharedMaterial(const Ref<PhysicMaterial>& value)
    {
        static ICall<void(Ref<Collider>, Ref<PhysicMaterial>)> s_Call{ "TarvoEngine.Collider::set_sharedMaterial(TarvoEngine.PhysicMaterial)" };
        s_Call(this, value);
    }

    Bounds Collider::get_bounds()
    {
        static ICall<void(Ref<Collider>, AABB*)> s_Call{ "TarvoEngine.Collider::INTERNAL_get_bounds(TarvoEngine.Bounds&)" };
        Bounds bounds;
        // Unlike the vectors, the result is not converted: the native side writes straight into
        // the script-side struct. This holds only while Bounds and AABB keep the same layout.
        s_Call(this, reinterpret_cast<AABB*>(&bounds));
        return bounds;
    }

    // Turns the raw this pointer into the reference that the static form expects. The hit is
    // passed on by reference, so the result lands in the caller's variable.
    bool Collider::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance) { return Internal_Raycast(RefTo(this), ray, hitInfo, maxDistance); }

    bool Collider::Internal_Raycast(const Ref<Collider>& collider, Ray ray, RaycastHit& hitInfo, float maxDistance)
    {
        static ICall<bool(Ref<Collider>, ::Ray*, ::RaycastHit*, float)> s_Call{
            "TarvoEngine.Collider::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Collider,TarvoEngine.Ray&,TarvoEngine.RaycastHit&,System.Single)"
        };
        // The call gets its own copy of the ray.
        ::Ray copy = std::bit_cast<::Ray>(ray);
        // The two structs are handled differently. For the ray, bit_cast refuses to compile if the
        // sizes differ. The hit is written in place through a reinterpret_cast, which checks
        // nothing, so a change to either RaycastHit must be matched in the other.
        return s_Call(collider, &copy, reinterpret_cast<::RaycastHit*>(&hitInfo), maxDistance);
    }

    Vector3 BoxCollider::get_center()
    {
        static ICall<void(Ref<BoxCollider>, Vector3f*)> s_Call{ "TarvoEngine.BoxCollider::INTERNAL_get_center(TarvoEngine.Vector3&)" };
        return ReadColliderVector(s_Call, this);
    }

    void BoxCollider::set_center(Vector3 value)
    {
        static ICall<void(Ref<BoxCollider>, Vector3f*)> s_Call{ "TarvoEngine.BoxCollider::INTERNAL_set_center(TarvoEngine.Vector3&)" };
        WriteColliderVector(s_Call, this, value);
    }

    Vector3 BoxCollider::get_size()
    {
        static ICall<void(Ref<BoxCollider>, Vector3f*)> s_Call{ "TarvoEngine.BoxCollider::INTERNAL_get_size(TarvoEngine.Vector3&)" };
        return ReadColliderVector(s_Call, this);
    }

    void BoxCollider::set_size(Vector3 value)
    {
        static ICall<void(Ref<BoxCollider>, Vector3f*)> s_Call{ "TarvoEngine.BoxCollider::INTERNAL_set_size(TarvoEngine.Vector3&)" };
        WriteColliderVector(s_Call, this, value);
    }

    // The sphere and the capsule each have their own call, since the class is part of the name
    // being looked up.
    void SphereCollider::set_radius(float value)
    {
        static ICall<void(Ref<SphereCollider>, float)> s_Call{ "TarvoEngine.SphereCollider::set_radius(System.Single)" };
        s_Call(this, value);
    }

    void CapsuleCollider::set_radius(float value)
    {
        static ICall<void(Ref<CapsuleCollider>, float)> s_Call{ "TarvoEngine.CapsuleCollider::set_radius(System.Single)" };
        s_Call(this, value);
    }

    CollisionFlags CharacterController::Move(Vector3 motion)
    {
        static ICall<int32_t(Ref<CharacterController>, Vector3f*)> s_Call{
            "TarvoEngine.CharacterController::INTERNAL_CALL_Move(TarvoEngine.CharacterController,TarvoEngine.Vector3&)"
        };
        Vector3f native = ToNative(motion);
        // The native side returns a plain integer, which is cast to the enum with its value
        // unchanged.
        return CollisionFlags(s_Call(this, &native));
    }

    Vector3 CharacterController::get_velocity()
    {
        static ICall<void(Ref<CharacterController>, Vector3f*)> s_Call{ "TarvoEngine.CharacterController::INTERNAL_get_velocity(TarvoEngine.Vector3&)" };
        // The helper is not tied to the box: here C is deduced as CharacterController from the
        // call and from this.
        return ReadColliderVector(s_Call, this);
    }

    float CharacterController::get_radius()
    {
        static ICall<float(Ref<CharacterController>)> s_Call{ "TarvoEngine.CharacterController::get_radius()" };
        return s_Call(this);
    }

    float CharacterController::get_height()
    {
        static ICall<float(Ref<CharacterController>)> s_Call{ "TarvoEngine.CharacterController::get_height()" };
        return s_Call(this);
    }

    Vector3 CharacterController::get_center()
    {
        static ICall<void(Ref<CharacterController>, Vector3f*)> s_Call{ "TarvoEngine.CharacterController::INTERNAL_get_center(TarvoEngine.Vector3&)" };
        return ReadColliderVector(s_Call, this);
    }

    // Handed back just as the native side returns it, with no conversion of units here.
    float CharacterController::get_slopeLimit()
    {
        static ICall<float(Ref<CharacterController>)> s_Call{ "TarvoEngine.CharacterController::get_slopeLimit()" };
        return s_Call(this);
    }

    float CharacterController::get_stepOffset()
    {
        static ICall<float(Ref<CharacterController>)> s_Call{ "TarvoEngine.CharacterController::get_stepOffset()" };
        return s_Call(this);
    }
}

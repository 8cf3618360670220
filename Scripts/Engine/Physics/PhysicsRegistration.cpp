/*
 * Tells the script runtime which 3D physics types exist and which of their members scripts can
 * find. The global entry point calls one function that walks through the types: enums first, then
 * Physics, the body and colliders, and last the data records. For each type a builder comes back
 * from the registration object, and chained calls add values, fields and methods to it. The
 * raycasts have a function of their own because every overload must be picked out by its exact
 * signature. A member added to the header stays unknown to scripts until it gets an entry here.
 */
#include "Scripts/Engine/Physics/PhysicsClasses.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        // An alias is the same type as the enum, so the signatures picked with it below match the
        // header exactly.
        typedef QueryTriggerInteraction Qti;
        // Stands for the array the RaycastAll overloads return, to keep the casts below on one
        // line.
        typedef Ref<Array<RaycastHit>> Hits;

        // Each entry ties a text name to an enumerator. The number comes from the header, while
        // the text is separate, so renaming an enumerator does not change the name registered.
        void RegisterPhysicsEnums(ScriptRegistration& r)
        {
            r.Class<QueryTriggerInteraction>("TarvoEngine", "QueryTriggerInteraction")
                .Value("UseGlobal", Qti::UseGlobal)
                .Value("Ignore", Qti::Ignore)
                .Value("Collide", Qti::Collide);
            // Acceleration is entered fourth but keeps its number 5: the order of the entries does
            // not set the values.
            r.Class<ForceMode>("TarvoEngine", "ForceMode")
                .Value("Force", ForceMode::Force)
                .Value("Impulse", ForceMode::Impulse)
                .Value("VelocityChange", ForceMode::VelocityChange)
                .Value("Acceleration", ForceMode::Acceleration);
            // The sums have entries of their own beside the single bits, so 14, 112 and 126 are
            // named as well as 2 to 64. Other mixtures, such as 116, have no name here.
            r.Class<RigidbodyConstraints>("TarvoEngine", "RigidbodyConstraints")
                .Value("None", RigidbodyConstraints::None)
                .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
                .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
                .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
                .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
                .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
                .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
                .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
                .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
                .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
            // Only single bits and zero are named. A move that reports Sides and Below gives 5,
            // which matches no entry.
            r.Class<CollisionFlags>("TarvoEngine", "CollisionFlags")
                .Value("None", CollisionFlags::None)
                .Value("Sides", CollisionFlags::Sides)
                .Value("Above", CollisionFlags::Above)
                .Value("Below", CollisionFlags::Below);
        }

        // Works on a builder passed by reference, so the methods are added to the Physics class
        // its caller has already opened.
        void RegisterPhysicsRaycasts(ScriptClassBuilder<Physics>& b)
        {
            // &Physics::Raycast alone is ambiguous among sixteen overloads, and the static_cast
            // names the one that is meant. The members are static, so the target is a plain
            // function pointer: bool (*)(Ray, float) selects the Ray form with a distance and no
            // mask. If a signature changes in the header, its cast no longer compiles, which
            // points to the entry to update. RaycastAll follows with its eight forms, all under
            // one script name.
            b.Method<static_cast<bool (*)(Vector3, Vector3)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, float)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, float, int32_t)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, float, int32_t, Qti)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, RaycastHit&)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, RaycastHit&, float)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t, Qti)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, float)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, float, int32_t)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, float, int32_t, Qti)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, RaycastHit&)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, RaycastHit&, float)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, RaycastHit&, float, int32_t)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<bool (*)(Ray, RaycastHit&, float, int32_t, Qti)>(&Physics::Raycast)>("Raycast")
                .Method<static_cast<Hits (*)(Ray)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Ray, float)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Ray, float, int32_t)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Ray, float, int32_t, Qti)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Vector3, Vector3)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Vector3, Vector3, float)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Vector3, Vector3, float, int32_t)>(&Physics::RaycastAll)>("RaycastAll")
                .Method<static_cast<Hits (*)(Vector3, Vector3, float, int32_t, Qti)>(&Physics::RaycastAll)>("RaycastAll");
        }

        // Runs through the types in a fixed order, with Collider ahead of the shapes and the
        // controller derived from it.
        void RegisterPhysicsMembers(ScriptRegistration& r)
        {
            RegisterPhysicsEnums(r);
            // Registers the type with no members, matching its empty declaration; the material
            // accessors of Collider refer to it.
            r.Class<PhysicMaterial>("TarvoEngine", "PhysicMaterial");
            // Kept in a variable, where the other types chain straight from the call, because a
            // second function goes on adding to it.
            ScriptClassBuilder<Physics> physics = r.Class<Physics>("TarvoEngine", "Physics");
            // TARVO_METHOD takes just a name, which suits members without overloads. The two
            // internal forms use the longer call so that they can carry kMethodPrivate.
            physics.TARVO_METHOD(Physics, get_gravity)
                .TARVO_METHOD(Physics, OverlapSphere)
                .Method<&Physics::Internal_Raycast>("Internal_Raycast", kMethodPrivate)
                .Method<&Physics::Internal_RaycastTest>("Internal_RaycastTest", kMethodPrivate);
            // Adds the overloads to the same builder, so they join the four methods entered above.
            RegisterPhysicsRaycasts(physics);
            // AddForce is the one overloaded name in this class and so needs casts. It is an
            // instance method, hence the Rigidbody::* pointer type where the Physics casts use
            // plain function pointers.
            r.Class<Rigidbody>("TarvoEngine", "Rigidbody")
                .TARVO_METHOD(Rigidbody, get_velocity)
                .TARVO_METHOD(Rigidbody, set_velocity)
                .TARVO_METHOD(Rigidbody, set_angularVelocity)
                .TARVO_METHOD(Rigidbody, set_drag)
                .TARVO_METHOD(Rigidbody, set_angularDrag)
                .TARVO_METHOD(Rigidbody, set_freezeRotation)
                .TARVO_METHOD(Rigidbody, set_constraints)
                .Method<static_cast<void (Rigidbody::*)(Vector3, ForceMode)>(&Rigidbody::AddForce)>("AddForce")
                .Method<static_cast<void (Rigidbody::*)(Vector3)>(&Rigidbody::AddForce)>("AddForce")
                .TARVO_METHOD(Rigidbody, AddExplosionForce);
            // Raycast needs no cast here: Collider declares a single method of that name, and its
            // static partner is called Internal_Raycast.
            r.Class<Collider>("TarvoEngine", "Collider")
                .TARVO_METHOD(Collider, get_enabled)
                .TARVO_METHOD(Collider, set_enabled)
                .TARVO_METHOD(Collider, get_attachedRigidbody)
                .TARVO_METHOD(Collider, get_isTrigger)
                .TARVO_METHOD(Collider, set_isTrigger)
                .TARVO_METHOD(Collider, get_sharedMaterial)
                .TARVO_METHOD(Collider, set_sharedMaterial)
                .TARVO_METHOD(Collider, get_bounds)
                .TARVO_METHOD(Collider, Raycast)
                .TARVO_METHOD(Collider, Internal_Raycast);
            // Lists only what BoxCollider declares itself. Enabled state, bounds and the rest are
            // entered once, under Collider.
            r.Class<BoxCollider>("TarvoEngine", "BoxCollider")
                .TARVO_METHOD(BoxCollider, get_center)
                .TARVO_METHOD(BoxCollider, set_center)
                .TARVO_METHOD(BoxCollider, get_size)
                .TARVO_METHOD(BoxCollider, set_size);
            r.Class<SphereCollider>("TarvoEngine", "SphereCollider").TARVO_METHOD(SphereCollider, set_radius);
            // The capsule's set_radius is a different function from the sphere's. Both classes
            // derive directly from Collider, so neither entry covers the other.
            r.Class<CapsuleCollider>("TarvoEngine", "CapsuleCollider").TARVO_METHOD(CapsuleCollider, set_radius);
            // Apart from Move, the entries are getters: the controller's shape and limits are
            // registered for reading only.
            r.Class<CharacterController>("TarvoEngine", "CharacterController")
                .TARVO_METHOD(CharacterController, Move)
                .TARVO_METHOD(CharacterController, get_velocity)
                .TARVO_METHOD(CharacterController, get_radius)
                .TARVO_METHOD(CharacterController, get_height)
                .TARVO_METHOD(CharacterController, get_center)
                .TARVO_METHOD(CharacterController, get_slopeLimit)
                .TARVO_METHOD(CharacterController, get_stepOffset);
            // RaycastHit is declared in its own header under Math, so a field renamed there must
            // be renamed here too. m_FaceID and m_UV are entered as fields without a getter beside
            // them.
            r.Class<RaycastHit>("TarvoEngine", "RaycastHit")
                .TARVO_FIELD(RaycastHit, m_Point, kFieldPrivate)
                .TARVO_FIELD(RaycastHit, m_Normal, kFieldPrivate)
                .TARVO_FIELD(RaycastHit, m_FaceID, kFieldPrivate)
                .TARVO_FIELD(RaycastHit, m_Distance, kFieldPrivate)
                .TARVO_FIELD(RaycastHit, m_UV, kFieldPrivate)
                .TARVO_FIELD(RaycastHit, m_Collider, kFieldPrivate)
                .TARVO_METHOD(RaycastHit, get_point)
                .TARVO_METHOD(RaycastHit, get_normal)
                .TARVO_METHOD(RaycastHit, get_distance)
                .TARVO_METHOD(RaycastHit, get_collider)
                .TARVO_METHOD(RaycastHit, get_rigidbody)
                .TARVO_METHOD(RaycastHit, get_transform);
            // Five private fields and no methods, in the order the struct declares them.
            r.Class<ContactPoint>("TarvoEngine", "ContactPoint")
                .TARVO_FIELD(ContactPoint, m_Point, kFieldPrivate)
                .TARVO_FIELD(ContactPoint, m_Normal, kFieldPrivate)
                .TARVO_FIELD(ContactPoint, m_ThisColliderInstanceID, kFieldPrivate)
                .TARVO_FIELD(ContactPoint, m_OtherColliderInstanceID, kFieldPrivate)
                .TARVO_FIELD(ContactPoint, m_Separation, kFieldPrivate);
            // The fields are marked private although C++ declares them public, so the methods are
            // the way in for scripts. Not every getter has a field of its own:
            // get_relativeVelocity and get_closingVelocity both return m_RelativeVelocity, and
            // get_forceSum returns a constant zero vector.
            r.Class<Collision>("TarvoEngine", "Collision")
                .TARVO_FIELD(Collision, m_Impulse, kFieldPrivate)
                .TARVO_FIELD(Collision, m_RelativeVelocity, kFieldPrivate)
                .TARVO_FIELD(Collision, m_Rigidbody, kFieldPrivate)
                .TARVO_FIELD(Collision, m_Collider, kFieldPrivate)
                .TARVO_FIELD(Collision, m_Contacts, kFieldPrivate)
                .TARVO_METHOD(Collision, get_relativeVelocity)
                .TARVO_METHOD(Collision, get_closingVelocity)
                .TARVO_METHOD(Collision, get_rigidbody)
                .TARVO_METHOD(Collision, get_collider)
                .TARVO_METHOD(Collision, get_transform)
                .TARVO_METHOD(Collision, get_gameObject)
                .TARVO_METHOD(Collision, get_contacts)
                .TARVO_METHOD(Collision, GetEnumerator)
                .TARVO_METHOD(Collision, get_impulse)
                .TARVO_METHOD(Collision, get_body)
                .TARVO_METHOD(Collision, get_forceSum);
            // Follows the pattern of Collision, with private fields and public getters. The
            // exception is set_push, which lets a script write m_Push. The body, object and
            // transform getters have no matching field.
            r.Class<ControllerColliderHit>("TarvoEngine", "ControllerColliderHit")
                .TARVO_FIELD(ControllerColliderHit, m_Controller, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_Collider, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_Point, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_Normal, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_MoveDirection, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_MoveLength, kFieldPrivate)
                .TARVO_FIELD(ControllerColliderHit, m_Push, kFieldPrivate)
                .TARVO_METHOD(ControllerColliderHit, get_controller)
                .TARVO_METHOD(ControllerColliderHit, get_collider)
                .TARVO_METHOD(ControllerColliderHit, get_rigidbody)
                .TARVO_METHOD(ControllerColliderHit, get_gameObject)
                .TARVO_METHOD(ControllerColliderHit, get_transform)
                .TARVO_METHOD(ControllerColliderHit, get_point)
                .TARVO_METHOD(ControllerColliderHit, get_normal)
                .TARVO_METHOD(ControllerColliderHit, get_moveDirection)
                .TARVO_METHOD(ControllerColliderHit, get_moveLength)
                .TARVO_METHOD(ControllerColliderHit, get_push)
                .TARVO_METHOD(ControllerColliderHit, set_push);
        }
    }
}

// Defined outside the namespace to match its declaration in the header. It is the only way in from
// other files, since the functions above sit in an unnamed namespace and are visible just here.
void RegisterPhysicsScriptClasses(ScriptRegistration& r)
{
    // The qualified name still reaches into the unnamed namespace, because its members can be
    // looked up through the namespace that encloses it.
    TarvoEngine::RegisterPhysicsMembers(r);
}

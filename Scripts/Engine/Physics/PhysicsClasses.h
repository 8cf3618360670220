/*
 * Declares the C++ types behind the script classes of 3D physics. A query enters through one of
 * the Physics overloads and ends in Internal_Raycast when a hit record is wanted, or in
 * Internal_RaycastTest when only yes or no is. Rigidbody and the colliders are components acting
 * on one object, and the collider shapes and CharacterController share what Collider offers.
 * Collision and ControllerColliderHit work the other way round: they carry stored data to a
 * script, and their inline getters mostly return a field. RegisterPhysicsScriptClasses makes all
 * of this known to the script runtime.
 */
#pragma once
// The script API of 3D physics: "TarvoEngine.Physics" (gravity, raycasts
// and the sphere overlap), Rigidbody, the colliders, the character
// controller, the physic material and the data classes the engine fills
// for the collision and controller-hit messages. The members fill in
// default arguments and forward to internal calls.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Math/Vector3.h"

// Both are declared outside TarvoEngine, since they are global types. A declaration is enough
// here, as the header only names them in a Ref or a reference.
class IEnumerator;
class ScriptRegistration;

namespace TarvoEngine
{
    // UseGlobal is zero, so a value-initialised setting means UseGlobal.
    enum class QueryTriggerInteraction : int32_t
    {
        UseGlobal = 0,
        Ignore = 1,
        Collide = 2
    };

    // The numbers jump from 2 to 5, so the modes cannot be counted through or used as an index
    // into a table of four.
    enum class ForceMode : int32_t
    {
        Force = 0,
        Impulse = 1,
        VelocityChange = 2,
        Acceleration = 5
    };

    // Each axis has its own bit, from 2 up to 64, so the values can be added together. An enum
    // class has no built-in | operator; combining them goes through int32_t.
    enum class RigidbodyConstraints : int32_t
    {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        // The three position bits together: 2 + 4 + 8 = 14.
        FreezePosition = 14,
        // The three rotation bits together: 16 + 32 + 64 = 112.
        FreezeRotation = 112,
        // Both groups together: 14 + 112 = 126.
        FreezeAll = 126
    };

    // Bit flags, so one value can report several sides at once: Sides with Below is 1 + 4 = 5.
    // Test a single bit with a mask rather than comparing the whole value.
    enum class CollisionFlags : int32_t
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4
    };

    class Rigidbody;
    // Needed ahead of its definition because Physics::OverlapSphere names Collider in its return
    // type.
    class Collider;
    class CharacterController;

    // Adds no members of its own; it gives the shared material accessors of Collider a distinct
    // type to pass.
    class PhysicMaterial : public Object
    {
        TARVO_CLASS_NAMED(PhysicMaterial, Object, "PhysicMaterial", "TarvoEngine", kEngineImage)
    };

    class Physics : public ScriptObject
    {
        TARVO_CLASS_NAMED(Physics, ScriptObject, "Physics", "TarvoEngine", kEngineImage)
    public:
        // Raycasts skip layer 2 unless asked; the overlap sees every layer.
        static constexpr int32_t kDefaultRaycastLayers = -5;
        // In two's complement -1 has all 32 bits set. The raycast default of -5 is -1 - 4, the
        // same mask with only bit 2 cleared.
        static constexpr int32_t kAllLayers = -1;
        // The internal calls behind the raycast with a hit record and the
        // one answering every hit, for code that must also run without the
        // physics module and asks whether they are registered.
        static constexpr const char* kRaycastCall =
            "TarvoEngine.Physics::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.RaycastHit&,System.Single,System.Int32,"
            "TarvoEngine.QueryTriggerInteraction)";
        // Takes no RaycastHit&, unlike the name above, because the hits come back as an array.
        static constexpr const char* kRaycastAllCall =
            "TarvoEngine.Physics::INTERNAL_CALL_RaycastAll(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Int32,"
            "TarvoEngine.QueryTriggerInteraction)";

        static Vector3 get_gravity();

        static bool Raycast(Vector3 origin, Vector3 direction);
        // An int given as the third argument converts to float and is taken as the distance:
        // Raycast(o, d, 8) looks 8 units far and does not use 8 as a mask. A mask needs a distance
        // in front of it.
        static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance);
        static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
        static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
        // The record sits before the distance, so the type of the third argument picks the family:
        // a RaycastHit variable selects these forms, a number the ones above.
        static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo);
        static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance);
        static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
        static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
            QueryTriggerInteraction queryTriggerInteraction);
        // The same eight choices again, with origin and direction carried in one Ray.
        static bool Raycast(Ray ray);
        static bool Raycast(Ray ray, float maxDistance);
        static bool Raycast(Ray ray, float maxDistance, int32_t layerMask);
        static bool Raycast(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
        static bool Raycast(Ray ray, RaycastHit& hitInfo);
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance);
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);

        static Ref<Array<RaycastHit>> RaycastAll(Ray ray);
        static Ref<Array<RaycastHit>> RaycastAll(Ray ray, float maxDistance);
        static Ref<Array<RaycastHit>> RaycastAll(Ray ray, float maxDistance, int32_t layerMask);
        static Ref<Array<RaycastHit>> RaycastAll(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
        static Ref<Array<RaycastHit>> RaycastAll(Vector3 origin, Vector3 direction);
        static Ref<Array<RaycastHit>> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance);
        static Ref<Array<RaycastHit>> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
        static Ref<Array<RaycastHit>> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
            QueryTriggerInteraction queryTriggerInteraction);

        // Takes no layer mask, so a caller interested in certain layers has to sort the result
        // itself.
        static Ref<Array<Ref<Collider>>> OverlapSphere(Vector3 position, float radius);

        // The forms every overload ends in (private to scripts).
        static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
            QueryTriggerInteraction queryTriggerInteraction);
        // Has its own name instead of overloading Internal_Raycast, so its address can be taken
        // without a cast when it is registered.
        static bool Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
            QueryTriggerInteraction queryTriggerInteraction);
    };

    class Rigidbody : public Component
    {
        TARVO_CLASS_NAMED(Rigidbody, Component, "Rigidbody", "TarvoEngine", kEngineImage)
    public:
        Vector3 get_velocity();
        void set_velocity(Vector3 value);
        void set_angularVelocity(Vector3 value);
        void set_drag(float value);
        void set_angularDrag(float value);
        void set_freezeRotation(bool value);
        // Takes a whole set of flags. To hold all rotation and the Y position, pass 112 + 4 = 116.
        void set_constraints(RigidbodyConstraints value);
        void AddForce(Vector3 force, ForceMode mode);
        // A separate overload and not a default argument, because each signature is registered as
        // a method of its own.
        void AddForce(Vector3 force);
        void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius, float upwardsModifier);
    };

    class Collider : public Component
    {
        TARVO_CLASS_NAMED(Collider, Component, "Collider", "TarvoEngine", kEngineImage)
    public:
        bool get_enabled();
        void set_enabled(bool value);
        Ref<Rigidbody> get_attachedRigidbody();
        bool get_isTrigger();
        void set_isTrigger(bool value);
        Ref<PhysicMaterial> get_sharedMaterial();
        void set_sharedMaterial(const Ref<PhysicMaterial>& value);
        Bounds get_bounds();
        // The ray against this collider alone.
        bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance);
        // Static, with the collider as an explicit first argument in place of this.
        static bool Internal_Raycast(const Ref<Collider>& collider, Ray ray, RaycastHit& hitInfo, float maxDistance);
    };

    class BoxCollider : public Collider
    {
        TARVO_CLASS_NAMED(BoxCollider, Collider, "BoxCollider", "TarvoEngine", kEngineImage)
    public:
        Vector3 get_center();
        void set_center(Vector3 value);
        Vector3 get_size();
        void set_size(Vector3 value);
    };

    class SphereCollider : public Collider
    {
        TARVO_CLASS_NAMED(SphereCollider, Collider, "SphereCollider", "TarvoEngine", kEngineImage)
    public:
        void set_radius(float value);
    };

    class CapsuleCollider : public Collider
    {
        TARVO_CLASS_NAMED(CapsuleCollider, Collider, "CapsuleCollider", "TarvoEngine", kEngineImage)
    public:
        void set_radius(float value);
    };

    // Being a Collider, a controller can be passed wherever a Ref<Collider> is expected, and it
    // has bounds, trigger state and material like the other shapes.
    class CharacterController : public Collider
    {
        TARVO_CLASS_NAMED(CharacterController, Collider, "CharacterController", "TarvoEngine", kEngineImage)
    public:
        // The flags may hold several bits, so check for ground with Below as a mask: 5 contains 4,
        // though it does not equal it.
        CollisionFlags Move(Vector3 motion);
        Vector3 get_velocity();
        float get_radius();
        float get_height();
        Vector3 get_center();
        float get_slopeLimit();
        float get_stepOffset();
    };

    // One contact of a collision, as the engine recorded it for the
    // receiving side.
    struct ContactPoint
    {
        TARVO_STRUCT_NAMED(ContactPoint, "ContactPoint", "TarvoEngine", kEngineImage)
        Vector3 m_Point;
        Vector3 m_Normal;
        // The two colliders are kept as instance ID numbers, not as Refs, so the struct itself
        // holds no reference to either object.
        int32_t m_ThisColliderInstanceID = 0;
        int32_t m_OtherColliderInstanceID = 0;
        float m_Separation = 0;
    };

    // A collision message's argument, filled by the engine for one receiver:
    // the other side's body and collider, the velocity from this side.
    class Collision : public ScriptObject
    {
        TARVO_CLASS_NAMED(Collision, ScriptObject, "Collision", "TarvoEngine", kEngineImage)
    public:
        Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
        // The same velocity under the name older scripts read.
        Vector3 get_closingVelocity() const { return m_RelativeVelocity; }
        // Returns the field unchecked. Where a collision may have no live body, get_body offers
        // the collider instead.
        Ref<Rigidbody> get_rigidbody() const { return m_Rigidbody; }
        Ref<Collider> get_collider() const { return m_Collider; }
        Ref<Transform> get_transform();
        Ref<GameObject> get_gameObject();
        // Returns the stored array and not a copy, so a change a caller makes to it is seen by
        // later readers of the same collision.
        Ref<Array<ContactPoint>> get_contacts() const { return m_Contacts; }
        Ref<IEnumerator> GetEnumerator();
        Vector3 get_impulse() const { return m_Impulse; }
        // The body when it is live, else the collider.
        Ref<Component> get_body();
        // Kept for older scripts; the engine reports no force sum.
        Vector3 get_forceSum() const { return Vector3(0.0f, 0.0f, 0.0f); }

        // The fields are public in C++ so that they can be filled directly, but they are
        // registered as private, which leaves scripts with the getters.
        Vector3 m_Impulse;
        Vector3 m_RelativeVelocity;
        Ref<Rigidbody> m_Rigidbody;
        Ref<Collider> m_Collider;
        Ref<Array<ContactPoint>> m_Contacts;
    };

    // One surface a controller's move touched.
    class ControllerColliderHit : public ScriptObject
    {
        TARVO_CLASS_NAMED(ControllerColliderHit, ScriptObject, "ControllerColliderHit", "TarvoEngine", kEngineImage)
    public:
        Ref<CharacterController> get_controller() const { return m_Controller; }
        Ref<Collider> get_collider() const { return m_Collider; }
        // This class stores no body, unlike Collision, and the same goes for the object and the
        // transform below.
        Ref<Rigidbody> get_rigidbody();
        Ref<GameObject> get_gameObject();
        Ref<Transform> get_transform();
        Vector3 get_point() const { return m_Point; }
        Vector3 get_normal() const { return m_Normal; }
        Vector3 get_moveDirection() const { return m_MoveDirection; }
        float get_moveLength() const { return m_MoveLength; }
        bool get_push() const { return m_Push; }
        // The only setter in the class, so m_Push is the one value a receiver can change through a
        // method.
        void set_push(bool value) { m_Push = value; }

        Ref<CharacterController> m_Controller;
        Ref<Collider> m_Collider;
        Vector3 m_Point;
        Vector3 m_Normal;
        Vector3 m_MoveDirection;
        float m_MoveLength = 0;
        bool m_Push = false;
    };
}

// The classes above, their enums and the hit record's physics members.
void RegisterPhysicsScriptClasses(ScriptRegistration& r);

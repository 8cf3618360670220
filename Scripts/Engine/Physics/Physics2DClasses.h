#pragma once
// The script API of the 2D physics: rigid-body velocity, the collider's
// trigger flag, offset and shared material, the box's size, the queries with
// their filter and hit record, the query settings, and the collision record
// the engine fills for the 2D collision messages with its contact points.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Vector2.h"

class ScriptRegistration;
template<class T> class List;

namespace TarvoEngine
{
    class Rigidbody2D;
    class Collider2D;
    struct ContactFilter2D;
    struct RaycastHit2D;

    class PhysicsMaterial2D : public Object
    {
        TARVO_CLASS_NAMED(PhysicsMaterial2D, Object, "PhysicsMaterial2D", "TarvoEngine", kEngineImage)
    };

    class Physics2D : public ScriptObject
    {
        TARVO_CLASS_NAMED(Physics2D, ScriptObject, "Physics2D", "TarvoEngine", kEngineImage)
    public:
        // Ray casts skip layer 2 unless asked.
        static constexpr int32_t kDefaultRaycastLayers = -5;
        // The internal calls behind the single ray cast and the ray
        // intersection, for code that must also run without the 2D physics
        // and asks whether they are registered.
        static constexpr const char* kRaycastCall =
            "TarvoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Single,TarvoEngine.ContactFilter2D&,"
            "TarvoEngine.RaycastHit2D&)";
        static constexpr const char* kGetRayIntersectionAllCall =
            "TarvoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(TarvoEngine.Ray&,System.Single,System.Int32)";

        static void StaticCtor();
        static bool get_queriesHitTriggers();
        // Null for 0 and for an object of another class; an object not
        // loaded yet is loaded.
        static Ref<Rigidbody2D> GetRigidbodyFromInstanceID(int32_t instanceID);
        static Ref<Collider2D> GetColliderFromInstanceID(int32_t instanceID);

        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction);
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth);
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth, float maxDepth);
        static int32_t Raycast(Vector2 origin, Vector2 direction, ContactFilter2D contactFilter, const Ref<Array<RaycastHit2D>>& results);
        static int32_t Raycast(Vector2 origin, Vector2 direction, ContactFilter2D contactFilter, const Ref<Array<RaycastHit2D>>& results, float distance);
        static Ref<Array<RaycastHit2D>> GetRayIntersectionAll(Ray ray);
        static Ref<Array<RaycastHit2D>> GetRayIntersectionAll(Ray ray, float distance);
        static Ref<Array<RaycastHit2D>> GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask);
        static Ref<Collider2D> OverlapCircle(Vector2 point, float radius, int32_t layerMask);
        static Ref<Collider2D> OverlapCircle(Vector2 point, float radius, int32_t layerMask, float minDepth, float maxDepth);

        static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, ContactFilter2D contactFilter, RaycastHit2D& raycastHit);
        static int32_t Internal_RaycastNonAlloc(Vector2 origin, Vector2 direction, float distance, ContactFilter2D contactFilter,
            const Ref<Array<RaycastHit2D>>& results);
        static Ref<Collider2D> Internal_OverlapCircle(Vector2 point, float radius, ContactFilter2D contactFilter);

        // The static initialiser's list; empty.
        static Ref<List<Ref<Rigidbody2D>>> GetRigidbodyList();

    private:
        static inline StaticRef<List<Ref<Rigidbody2D>>> s_RigidbodyList;
    };

    // What a 2D query accepts; the engine reads the same layout.
    struct ContactFilter2D
    {
        TARVO_STRUCT_NAMED(ContactFilter2D, "ContactFilter2D", "TarvoEngine", kEngineImage)
        bool m_UseTriggers = false;
        bool m_UseLayerMask = false;
        bool m_UseDepth = false;
        bool m_UseOutsideDepth = false;
        bool m_UseNormalAngle = false;
        bool m_UseOutsideNormalAngle = false;
        int32_t m_LayerMask = 0;
        float m_MinDepth = 0;
        float m_MaxDepth = 0;
        float m_MinNormalAngle = 0;
        float m_MaxNormalAngle = 0;

        void SetLayerMask(int32_t layerMask);
        void SetDepth(float minDepth, float maxDepth);
        // Infinite or NaN depths to the float range, angles into
        // [0, 359.9999], each range ordered.
        void CheckConsistency();
        static ContactFilter2D CreateLegacyFilter(int32_t layerMask, float minDepth, float maxDepth);
    };

    // One contact point of a 2D collision, oriented for the receiver.
    struct ContactPoint2D
    {
        TARVO_STRUCT_NAMED(ContactPoint2D, "ContactPoint2D", "TarvoEngine", kEngineImage)
        Vector2 m_Point;
        Vector2 m_Normal;
        Vector2 m_RelativeVelocity;
        float m_Separation = 0;
        float m_NormalImpulse = 0;
        float m_TangentImpulse = 0;
        int32_t m_Collider = 0;
        int32_t m_OtherCollider = 0;
        int32_t m_Rigidbody = 0;
        int32_t m_OtherRigidbody = 0;
        int32_t m_Enabled = 0;
    };

    // A 2D collision message's argument, filled by the engine for one
    // receiver: the incoming side by instance ID, the contacts and the
    // relative velocity from the receiver's side.
    class Collision2D : public ScriptObject
    {
        TARVO_CLASS_NAMED(Collision2D, ScriptObject, "Collision2D", "TarvoEngine", kEngineImage)
    public:
        Ref<Collider2D> get_collider();
        Ref<Collider2D> get_otherCollider();
        Ref<Rigidbody2D> get_rigidbody();
        Ref<Rigidbody2D> get_otherRigidbody();
        // The rigid body's when it lives, else the collider's.
        Ref<Transform> get_transform();
        Ref<GameObject> get_gameObject();
        Ref<Array<ContactPoint2D>> get_contacts() const { return m_Contacts; }
        Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
        bool get_enabled() const { return m_Enabled == 1; }

        int32_t m_Collider = 0;
        int32_t m_OtherCollider = 0;
        int32_t m_Rigidbody = 0;
        int32_t m_OtherRigidbody = 0;
        Ref<Array<ContactPoint2D>> m_Contacts;
        Vector2 m_RelativeVelocity;
        int32_t m_Enabled = 0;
    };

    class Rigidbody2D : public Component
    {
        TARVO_CLASS_NAMED(Rigidbody2D, Component, "Rigidbody2D", "TarvoEngine", kEngineImage)
    public:
        Vector2 get_velocity();
        void set_velocity(Vector2 value);
    };

    class Collider2D : public Behaviour
    {
        TARVO_CLASS_NAMED(Collider2D, Behaviour, "Collider2D", "TarvoEngine", kEngineImage)
    public:
        bool get_isTrigger();
        void set_isTrigger(bool value);
        Vector2 get_offset();
        void set_offset(Vector2 value);
        Ref<PhysicsMaterial2D> get_sharedMaterial();
        void set_sharedMaterial(const Ref<PhysicsMaterial2D>& value);
    };

    class BoxCollider2D : public Collider2D
    {
        TARVO_CLASS_NAMED(BoxCollider2D, Collider2D, "BoxCollider2D", "TarvoEngine", kEngineImage)
    public:
        Vector2 get_size();
        void set_size(Vector2 value);
    };

    // The 2D queries' hit record; the engine writes the collider's native
    // pointer and converts it before scripts see the hit.
    struct RaycastHit2D
    {
        TARVO_STRUCT_NAMED(RaycastHit2D, "RaycastHit2D", "TarvoEngine", kEngineImage)
        Vector2 m_Centroid;
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Distance = 0;
        float m_Fraction = 0;
        Ref<Collider2D> m_Collider;

        Vector2 get_point() const { return m_Point; }
        Vector2 get_normal() const { return m_Normal; }
        float get_fraction() const { return m_Fraction; }
        Ref<Collider2D> get_collider() const { return m_Collider; }
    };
    static_assert(offsetof(RaycastHit2D, m_Point) == 8 && offsetof(RaycastHit2D, m_Collider) == 32 && sizeof(RaycastHit2D) == 40,
        "RaycastHit2D has the layout of the 2D queries' hit record");
}

void RegisterPhysics2DScriptClasses(ScriptRegistration& r);

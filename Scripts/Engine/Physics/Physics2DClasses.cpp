/*
 * Connects the 2D physics script classes to the engine: property accessors forward to named
 * internal calls, and the registration code describes the classes, fields and methods to the
 * script runtime. Vectors cross the boundary by pointer in their native form, with one helper for
 * reading and one for writing, while flags and object references are passed directly. The
 * instance-ID lookups here also serve the collision record, and the trigger setting feeds the
 * filters built from loose arguments. A member added to the header needs its own entry in the
 * registration to be described there.
 */
#include "Scripts/Engine/Physics/Physics2DClasses.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        // Shared by the vector getters. C is deduced from both arguments, so the call has to be
        // declared for the same class as the object pointer; a mismatch does not compile.
        template<class C>
        Vector2 ReadVector2(const ICall<void(Ref<C>, Vector2f*)>& call, C* object)
        {
            Vector2f value;
            // The call must write the vector, as it is converted right after.
            call(RefTo(object), &value);
            return FromNative(value);
        }

        // Names the longest cast signature; the two floats after the layer mask are the minimum
        // and maximum depth.
        typedef RaycastHit2D (*LegacyRaycast2D)(Vector2, Vector2, float, int32_t, float, float);
        // Must remain the same type the header spells out, or the casts below would match no
        // overload.
        typedef Ref<Array<RaycastHit2D>> Hits2D;

        // Registers the queries apart from the other methods because most of them are overloaded:
        // the bare address of such a method is ambiguous until a cast names one signature.
        void RegisterPhysics2DQueries(ScriptClassBuilder<Physics2D> b)
        {
            // The overloads share one script name and differ by signature. Five return a single
            // hit; two take a filter and a results array and return an integer. A new overload
            // needs a line of its own with an exact cast. The Internal_ methods have one signature
            // each, so they need no cast, and they are marked private.
            b.Method<static_cast<RaycastHit2D (*)(Vector2, Vector2)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<RaycastHit2D (*)(Vector2, Vector2, float)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<LegacyRaycast2D>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<int32_t (*)(Vector2, Vector2, ContactFilter2D, const Hits2D&)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<int32_t (*)(Vector2, Vector2, ContactFilter2D, const Hits2D&, float)>(&Physics2D::Raycast)>("Raycast")
                .Method<static_cast<Hits2D (*)(Ray)>(&Physics2D::GetRayIntersectionAll)>("GetRayIntersectionAll")
                .Method<static_cast<Hits2D (*)(Ray, float)>(&Physics2D::GetRayIntersectionAll)>("GetRayIntersectionAll")
                .Method<static_cast<Hits2D (*)(Ray, float, int32_t)>(&Physics2D::GetRayIntersectionAll)>("GetRayIntersectionAll")
                .Method<static_cast<Ref<Collider2D> (*)(Vector2, float, int32_t)>(&Physics2D::OverlapCircle)>("OverlapCircle")
                .Method<static_cast<Ref<Collider2D> (*)(Vector2, float, int32_t, float, float)>(&Physics2D::OverlapCircle)>("OverlapCircle")
                .Method<&Physics2D::Internal_Raycast>("Internal_Raycast", kMethodPrivate)
                .Method<&Physics2D::Internal_RaycastNonAlloc>("Internal_RaycastNonAlloc", kMethodPrivate)
                .Method<&Physics2D::Internal_OverlapCircle>("Internal_OverlapCircle", kMethodPrivate);
        }

        // The writing counterpart of ReadVector2, with the same rule for C.
        template<class C>
        void WriteVector2(const ICall<void(Ref<C>, Vector2f*)>& call, C* object, Vector2 value)
        {
            // The call takes an address, so the converted value needs a local that outlives it.
            Vector2f native = ToNative(value);
            call(RefTo(object), &native);
        }
    }

    // CreateLegacyFilter reads this each time it builds a filter, so it costs one engine call per
    // filter.
    bool Physics2D::get_queriesHitTriggers()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Physics2D::get_queriesHitTriggers()" };
        return s_Call();
    }

    // Turns the integer IDs of the collision record into objects; its body getters come through
    // here.
    Ref<Rigidbody2D> Physics2D::GetRigidbodyFromInstanceID(int32_t instanceID)
    {
        // The quoted name includes the parameter types, so a change to the signature has to be
        // made in both places.
        static ICall<Ref<Rigidbody2D>(int32_t)> s_Call{ "TarvoEngine.Physics2D::GetRigidbodyFromInstanceID(System.Int32)" };
        return s_Call(instanceID);
    }

    // Serves both collider getters of the collision record.
    Ref<Collider2D> Physics2D::GetColliderFromInstanceID(int32_t instanceID)
    {
        static ICall<Ref<Collider2D>(int32_t)> s_Call{ "TarvoEngine.Physics2D::GetColliderFromInstanceID(System.Int32)" };
        return s_Call(instanceID);
    }

    // The vector is returned through a pointer, hence a void call with a Vector2& in its name,
    // unlike the bool getters, which return their value directly.
    Vector2 Rigidbody2D::get_velocity()
    {
        static ICall<void(Ref<Rigidbody2D>, Vector2f*)> s_Call{ "TarvoEngine.Rigidbody2D::INTERNAL_get_velocity(TarvoEngine.Vector2&)" };
        return ReadVector2(s_Call, this);
    }

    void Rigidbody2D::set_velocity(Vector2 value)
    {
        static ICall<void(Ref<Rigidbody2D>, Vector2f*)> s_Call{ "TarvoEngine.Rigidbody2D::INTERNAL_set_velocity(TarvoEngine.Vector2&)" };
        // The vector is handed over unchecked; NaN or infinite components reach the engine as
        // given.
        WriteVector2(s_Call, this, value);
    }

    // A bool needs no conversion, so the result is returned directly without a helper.
    bool Collider2D::get_isTrigger()
    {
        static ICall<bool(Ref<Collider2D>)> s_Call{ "TarvoEngine.Collider2D::get_isTrigger()" };
        return s_Call(this);
    }

    void Collider2D::set_isTrigger(bool value)
    {
        static ICall<void(Ref<Collider2D>, bool)> s_Call{ "TarvoEngine.Collider2D::set_isTrigger(System.Boolean)" };
        s_Call(this, value);
    }

    // Declared for Collider2D, so a box collider uses this same call through its base class.
    Vector2 Collider2D::get_offset()
    {
        static ICall<void(Ref<Collider2D>, Vector2f*)> s_Call{ "TarvoEngine.Collider2D::INTERNAL_get_offset(TarvoEngine.Vector2&)" };
        return ReadVector2(s_Call, this);
    }

    void Collider2D::set_offset(Vector2 value)
    {
        static ICall<void(Ref<Collider2D>, Vector2f*)> s_Call{ "TarvoEngine.Collider2D::INTERNAL_set_offset(TarvoEngine.Vector2&)" };
        WriteVector2(s_Call, this, value);
    }

    // Returns the reference the engine gives, which may be null when no material is assigned.
    Ref<PhysicsMaterial2D> Collider2D::get_sharedMaterial()
    {
        static ICall<Ref<PhysicsMaterial2D>(Ref<Collider2D>)> s_Call{ "TarvoEngine.Collider2D::get_sharedMaterial()" };
        return s_Call(this);
    }

    // The reference is passed on with no null test, so a null value reaches the engine too.
    void Collider2D::set_sharedMaterial(const Ref<PhysicsMaterial2D>& value)
    {
        static ICall<void(Ref<Collider2D>, Ref<PhysicsMaterial2D>)> s_Call{ "TarvoEngine.Collider2D::set_sharedMaterial(TarvoEngine.PhysicsMaterial2D)" };
        s_Call(this, value);
    }

    // Declared for BoxCollider2D and not its base, to agree with the type of this in ReadVector2.
    Vector2 BoxCollider2D::get_size()
    {
        static ICall<void(Ref<BoxCollider2D>, Vector2f*)> s_Call{ "TarvoEngine.BoxCollider2D::INTERNAL_get_size(TarvoEngine.Vector2&)" };
        return ReadVector2(s_Call, this);
    }

    // The size goes through as given; no sign or minimum is enforced here.
    void BoxCollider2D::set_size(Vector2 value)
    {
        static ICall<void(Ref<BoxCollider2D>, Vector2f*)> s_Call{ "TarvoEngine.BoxCollider2D::INTERNAL_set_size(TarvoEngine.Vector2&)" };
        WriteVector2(s_Call, this, value);
    }
}

// Inside the namespace, so the script records win over the engine's
// records of the same names.
namespace TarvoEngine
{
// Each entry repeats the namespace and class name from the class's macro in the header, so a
// rename has to be made in both.
void RegisterPhysics2DScriptClassesIn(ScriptRegistration& r)
{
    r.Class<PhysicsMaterial2D>("TarvoEngine", "PhysicsMaterial2D");
    // The methods with one signature are added first, then the same builder goes on to the query
    // list, so that everything lands on one class entry.
    RegisterPhysics2DQueries(r.Class<Physics2D>("TarvoEngine", "Physics2D")
            .TARVO_METHOD(Physics2D, get_queriesHitTriggers)
            .TARVO_METHOD(Physics2D, GetRigidbodyFromInstanceID)
            .TARVO_METHOD(Physics2D, GetColliderFromInstanceID));
    // The fields are public in C++ but described to scripts as private. All eleven are listed; one
    // added to the struct belongs here and in the engine's record as well.
    r.Class<ContactFilter2D>("TarvoEngine", "ContactFilter2D")
        .TARVO_FIELD(ContactFilter2D, m_UseTriggers, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_UseLayerMask, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_UseDepth, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_UseOutsideDepth, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_UseNormalAngle, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_UseOutsideNormalAngle, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_LayerMask, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_MinDepth, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_MaxDepth, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_MinNormalAngle, kFieldPrivate)
        .TARVO_FIELD(ContactFilter2D, m_MaxNormalAngle, kFieldPrivate)
        .TARVO_METHOD(ContactFilter2D, SetLayerMask)
        .TARVO_METHOD(ContactFilter2D, SetDepth)
        .TARVO_METHOD(ContactFilter2D, CheckConsistency)
        .TARVO_METHOD(ContactFilter2D, CreateLegacyFilter);
    // Described by its fields alone. The collider and body members are integer IDs, so they are
    // registered as numbers, not as object references.
    r.Class<ContactPoint2D>("TarvoEngine", "ContactPoint2D")
        .TARVO_FIELD(ContactPoint2D, m_Point, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_Normal, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_RelativeVelocity, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_Separation, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_NormalImpulse, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_TangentImpulse, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_Collider, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_OtherCollider, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_Rigidbody, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_OtherRigidbody, kFieldPrivate)
        .TARVO_FIELD(ContactPoint2D, m_Enabled, kFieldPrivate);
    // get_contacts hands out the stored array itself, so changes made to it show in the record.
    // get_enabled is true for exactly 1; another nonzero value counts as false.
    r.Class<Collision2D>("TarvoEngine", "Collision2D")
        .TARVO_FIELD(Collision2D, m_Collider, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_OtherCollider, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_Rigidbody, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_OtherRigidbody, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_Contacts, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_RelativeVelocity, kFieldPrivate)
        .TARVO_FIELD(Collision2D, m_Enabled, kFieldPrivate)
        .TARVO_METHOD(Collision2D, get_collider)
        .TARVO_METHOD(Collision2D, get_otherCollider)
        .TARVO_METHOD(Collision2D, get_rigidbody)
        .TARVO_METHOD(Collision2D, get_otherRigidbody)
        .TARVO_METHOD(Collision2D, get_transform)
        .TARVO_METHOD(Collision2D, get_gameObject)
        .TARVO_METHOD(Collision2D, get_contacts)
        .TARVO_METHOD(Collision2D, get_relativeVelocity)
        .TARVO_METHOD(Collision2D, get_enabled);
    // No fields are listed, since velocity is read and written through engine calls and not stored
    // in the script object.
    r.Class<Rigidbody2D>("TarvoEngine", "Rigidbody2D").TARVO_METHOD(Rigidbody2D, get_velocity).TARVO_METHOD(Rigidbody2D, set_velocity);
    r.Class<Collider2D>("TarvoEngine", "Collider2D")
        .TARVO_METHOD(Collider2D, get_isTrigger)
        .TARVO_METHOD(Collider2D, set_isTrigger)
        .TARVO_METHOD(Collider2D, get_offset)
        .TARVO_METHOD(Collider2D, set_offset)
        .TARVO_METHOD(Collider2D, get_sharedMaterial)
        .TARVO_METHOD(Collider2D, set_sharedMaterial);
    // Lists just the size accessors; the trigger, offset and material ones are described on
    // Collider2D, its base.
    r.Class<BoxCollider2D>("TarvoEngine", "BoxCollider2D").TARVO_METHOD(BoxCollider2D, get_size).TARVO_METHOD(BoxCollider2D, set_size);
    // The layout behind these fields is fixed: three vectors of 8 bytes fill 0 to 23, the two
    // floats sit at 24 and 28, and the collider reference at 32 brings the size to 40. A field
    // inserted among them would break the header's check.
    r.Class<RaycastHit2D>("TarvoEngine", "RaycastHit2D")
        .TARVO_FIELD(RaycastHit2D, m_Centroid, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Point, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Normal, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Distance, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Fraction, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Collider, kFieldPrivate)
        .TARVO_METHOD(RaycastHit2D, get_point)
        .TARVO_METHOD(RaycastHit2D, get_normal)
        .TARVO_METHOD(RaycastHit2D, get_fraction)
        .TARVO_METHOD(RaycastHit2D, get_collider);
}
}

// The entry point outside the namespace, as the header declares it. It forwards at once, so that
// the class names are looked up inside TarvoEngine.
void RegisterPhysics2DScriptClasses(ScriptRegistration& r)
{
    TarvoEngine::RegisterPhysics2DScriptClassesIn(r);
}

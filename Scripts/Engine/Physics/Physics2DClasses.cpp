#include "Scripts/Engine/Physics/Physics2DClasses.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        template<class C>
        Vector2 ReadVector2(const ICall<void(Ref<C>, Vector2f*)>& call, C* object)
        {
            Vector2f value;
            call(RefTo(object), &value);
            return FromNative(value);
        }

        template<class C>
        void WriteVector2(const ICall<void(Ref<C>, Vector2f*)>& call, C* object, Vector2 value)
        {
            Vector2f native = ToNative(value);
            call(RefTo(object), &native);
        }
    }

    bool Physics2D::get_queriesHitTriggers()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.Physics2D::get_queriesHitTriggers()" };
        return s_Call();
    }

    Ref<Rigidbody2D> Physics2D::GetRigidbodyFromInstanceID(int32_t instanceID)
    {
        static ICall<Ref<Rigidbody2D>(int32_t)> s_Call{ "TarvoEngine.Physics2D::GetRigidbodyFromInstanceID(System.Int32)" };
        return s_Call(instanceID);
    }

    Ref<Collider2D> Physics2D::GetColliderFromInstanceID(int32_t instanceID)
    {
        static ICall<Ref<Collider2D>(int32_t)> s_Call{ "TarvoEngine.Physics2D::GetColliderFromInstanceID(System.Int32)" };
        return s_Call(instanceID);
    }

    Vector2 Rigidbody2D::get_velocity()
    {
        static ICall<void(Ref<Rigidbody2D>, Vector2f*)> s_Call{ "TarvoEngine.Rigidbody2D::INTERNAL_get_velocity(TarvoEngine.Vector2&)" };
        return ReadVector2(s_Call, this);
    }

    void Rigidbody2D::set_velocity(Vector2 value)
    {
        static ICall<void(Ref<Rigidbody2D>, Vector2f*)> s_Call{ "TarvoEngine.Rigidbody2D::INTERNAL_set_velocity(TarvoEngine.Vector2&)" };
        WriteVector2(s_Call, this, value);
    }

    bool Collider2D::get_isTrigger()
    {
        static ICall<bool(Ref<Collider2D>)> s_Call{ "TarvoEngine.Collider2D::get_isTrigger()" };
        return s_Call(RefTo(this));
    }

    void Collider2D::set_isTrigger(bool value)
    {
        static ICall<void(Ref<Collider2D>, bool)> s_Call{ "TarvoEngine.Collider2D::set_isTrigger(System.Boolean)" };
        s_Call(RefTo(this), value);
    }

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

    Ref<PhysicsMaterial2D> Collider2D::get_sharedMaterial()
    {
        static ICall<Ref<PhysicsMaterial2D>(Ref<Collider2D>)> s_Call{ "TarvoEngine.Collider2D::get_sharedMaterial()" };
        return s_Call(RefTo(this));
    }

    void Collider2D::set_sharedMaterial(const Ref<PhysicsMaterial2D>& value)
    {
        static ICall<void(Ref<Collider2D>, Ref<PhysicsMaterial2D>)> s_Call{ "TarvoEngine.Collider2D::set_sharedMaterial(TarvoEngine.PhysicsMaterial2D)" };
        s_Call(RefTo(this), value);
    }

    Vector2 BoxCollider2D::get_size()
    {
        static ICall<void(Ref<BoxCollider2D>, Vector2f*)> s_Call{ "TarvoEngine.BoxCollider2D::INTERNAL_get_size(TarvoEngine.Vector2&)" };
        return ReadVector2(s_Call, this);
    }

    void BoxCollider2D::set_size(Vector2 value)
    {
        static ICall<void(Ref<BoxCollider2D>, Vector2f*)> s_Call{ "TarvoEngine.BoxCollider2D::INTERNAL_set_size(TarvoEngine.Vector2&)" };
        WriteVector2(s_Call, this, value);
    }
}

void RegisterPhysics2DScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<PhysicsMaterial2D>("TarvoEngine", "PhysicsMaterial2D");
    r.Class<Physics2D>("TarvoEngine", "Physics2D")
        .TARVO_METHOD(Physics2D, get_queriesHitTriggers)
        .TARVO_METHOD(Physics2D, GetRigidbodyFromInstanceID)
        .TARVO_METHOD(Physics2D, GetColliderFromInstanceID);
    r.Class<Rigidbody2D>("TarvoEngine", "Rigidbody2D").TARVO_METHOD(Rigidbody2D, get_velocity).TARVO_METHOD(Rigidbody2D, set_velocity);
    r.Class<Collider2D>("TarvoEngine", "Collider2D")
        .TARVO_METHOD(Collider2D, get_isTrigger)
        .TARVO_METHOD(Collider2D, set_isTrigger)
        .TARVO_METHOD(Collider2D, get_offset)
        .TARVO_METHOD(Collider2D, set_offset)
        .TARVO_METHOD(Collider2D, get_sharedMaterial)
        .TARVO_METHOD(Collider2D, set_sharedMaterial);
    r.Class<BoxCollider2D>("TarvoEngine", "BoxCollider2D").TARVO_METHOD(BoxCollider2D, get_size).TARVO_METHOD(BoxCollider2D, set_size);
    r.Class<RaycastHit2D>("TarvoEngine", "RaycastHit2D")
        .TARVO_FIELD(RaycastHit2D, m_Centroid, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Point, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Normal, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Distance, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Fraction, kFieldPrivate)
        .TARVO_FIELD(RaycastHit2D, m_Collider, kFieldPrivate)
        .TARVO_METHOD(RaycastHit2D, get_point);
}

/*
 * Forwards rigidbody properties and forces from script code to the engine through internal calls.
 * Each method keeps its call in a function-local static, which is built from the signature string
 * when the method first runs and reused afterwards. Vectors cross as pointers to a native Vector3f
 * on the stack, enums as int32_t, floats and bools unchanged. No value is kept on the script
 * object here, so a property read goes back to the engine each time.
 */
#include "Scripts/Engine/Physics/PhysicsClasses.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    namespace
    {
        typedef void RigidbodyVectorCall(Ref<Rigidbody>, Vector3f*);

        // Shared by the two vector setters. The call receives the address of a local copy, so that
        // pointer is good only until the call returns.
        void WriteRigidbodyVector(const ICall<RigidbodyVectorCall>& call, Rigidbody* rigidbody, Vector3 value)
        {
            Vector3f native = ToNative(value);
            call(RefTo(rigidbody), &native);
        }
    }

    Vector3 Rigidbody::get_velocity()
    {
        static ICall<RigidbodyVectorCall> s_Call{ "TarvoEngine.Rigidbody::INTERNAL_get_velocity(TarvoEngine.Vector3&)" };
        // Output argument: the call writes the velocity here before it is converted back.
        Vector3f velocity;
        s_Call(this, &velocity);
        return FromNative(velocity);
    }

    void Rigidbody::set_velocity(Vector3 value)
    {
        static ICall<RigidbodyVectorCall> s_Call{ "TarvoEngine.Rigidbody::INTERNAL_set_velocity(TarvoEngine.Vector3&)" };
        WriteRigidbodyVector(s_Call, this, value);
    }

    void Rigidbody::set_angularVelocity(Vector3 value)
    {
        static ICall<RigidbodyVectorCall> s_Call{ "TarvoEngine.Rigidbody::INTERNAL_set_angularVelocity(TarvoEngine.Vector3&)" };
        WriteRigidbodyVector(s_Call, this, value);
    }

    void Rigidbody::set_drag(float value)
    {
        static ICall<void(Ref<Rigidbody>, float)> s_Call{ "TarvoEngine.Rigidbody::set_drag(System.Single)" };
        s_Call(this, value);
    }

    void Rigidbody::set_angularDrag(float value)
    {
        static ICall<void(Ref<Rigidbody>, float)> s_Call{ "TarvoEngine.Rigidbody::set_angularDrag(System.Single)" };
        s_Call(this, value);
    }

    void Rigidbody::set_freezeRotation(bool value)
    {
        static ICall<void(Ref<Rigidbody>, bool)> s_Call{ "TarvoEngine.Rigidbody::set_freezeRotation(System.Boolean)" };
        s_Call(this, value);
    }

    // The call is declared with int32_t, so the enum is cast explicitly and its flag bits pass
    // through unchanged.
    void Rigidbody::set_constraints(RigidbodyConstraints value)
    {
        static ICall<void(Ref<Rigidbody>, int32_t)> s_Call{ "TarvoEngine.Rigidbody::set_constraints(TarvoEngine.RigidbodyConstraints)" };
        s_Call(this, int32_t(value));
    }

    void Rigidbody::AddForce(Vector3 force, ForceMode mode)
    {
        static ICall<void(Ref<Rigidbody>, Vector3f*, int32_t)> s_Call{
            "TarvoEngine.Rigidbody::INTERNAL_CALL_AddForce(TarvoEngine.Rigidbody,TarvoEngine.Vector3&,TarvoEngine.ForceMode)"
        };
        Vector3f native = ToNative(force);
        s_Call(this, &native, int32_t(mode));
    }

    void Rigidbody::AddForce(Vector3 force) { AddForce(force, ForceMode::Force); }

    void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius, float upwardsModifier)
    {
        static ICall<void(Ref<Rigidbody>, float, Vector3f*, float, float, int32_t)> s_Call{
            "TarvoEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(TarvoEngine.Rigidbody,System.Single,TarvoEngine.Vector3&,System.Single,System.Single,"
            "TarvoEngine.ForceMode)"
        };
        Vector3f position = ToNative(explosionPosition);
        // The mode is fixed to ForceMode::Force, as in the one-argument AddForce; callers cannot
        // choose another. The argument order has to follow the signature string.
        s_Call(this, explosionForce, &position, explosionRadius, upwardsModifier, int32_t(ForceMode::Force));
    }
}

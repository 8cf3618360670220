/*
 * Implements the 3D physics queries for scripts, along with the accessors of their hit record. Ray
 * overloads unpack the ray into origin and direction, shorter overloads fill in default arguments,
 * and the calls then meet in a few methods that convert vectors to the native type and make the
 * engine call. Casts with a hit argument and casts without one take separate engine calls. The hit
 * record then leads from the collider to its rigid body and transform.
 */
#include "Scripts/Engine/Physics/PhysicsClasses.h"

#include <limits>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Modules/RaycastModule.h"

namespace TarvoEngine
{
    namespace
    {
        // Stands for a cast with no length limit; the overloads without a distance pass it on to
        // the engine.
        constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();
        // Used by the overloads that take no trigger choice of their own.
        constexpr QueryTriggerInteraction kUseGlobal = QueryTriggerInteraction::UseGlobal;

        ::RaycastHit* NativeHit(RaycastHit& hit) { return reinterpret_cast<::RaycastHit*>(&hit); }
    }

    // The vector comes back through a pointer, so the call must fill the local before it is
    // converted.
    Vector3 Physics::get_gravity()
    {
        static ICall<void(Vector3f*)> s_Call{ "TarvoEngine.Physics::INTERNAL_get_gravity(TarvoEngine.Vector3&)" };
        Vector3f gravity;
        s_Call(&gravity);
        return FromNative(gravity);
    }

    // Every Raycast overload with a hitInfo argument ends here.
    bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction)
    {
        // A function-local static is constructed once, on the first call. The signature in the
        // template must match the named call's parameters, since the arguments are passed by it.
        static ICall<bool(Vector3f*, Vector3f*, ::RaycastHit*, float, int32_t, int32_t)> s_Call{ kRaycastCall };
        Vector3f nativeOrigin = ToNative(origin), nativeDirection = ToNative(direction);
        // hitInfo is reinterpreted as the engine's hit type and not copied, so both types must
        // share one layout. The enum travels as a plain integer.
        return s_Call(&nativeOrigin, &nativeDirection, NativeHit(hitInfo), maxDistance, layerMask, int32_t(queryTriggerInteraction));
    }

    // Serves the overloads that ask just whether something was hit; no hit record is passed to the
    // engine.
    bool Physics::Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction)
    {
        static ICall<bool(Vector3f*, Vector3f*, float, int32_t, int32_t)> s_Call{
            "TarvoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Int32,"
            "TarvoEngine.QueryTriggerInteraction)"
        };
        // Named locals are needed because the call takes addresses; they live until it returns.
        Vector3f nativeOrigin = ToNative(origin), nativeDirection = ToNative(direction);
        return s_Call(&nativeOrigin, &nativeDirection, maxDistance, layerMask, int32_t(queryTriggerInteraction));
    }

    // With nothing else given, the cast has unlimited length, the default layers and the global
    // trigger setting.
    bool Physics::Raycast(Vector3 origin, Vector3 direction) { return Internal_RaycastTest(origin, direction, kUnlimitedDistance, kDefaultRaycastLayers, kUseGlobal); }
    // The third argument is a distance. A layer mask passed here would convert silently to float
    // and limit the length instead, so a mask needs the overload with four arguments.
    bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance)
    {
        return Internal_RaycastTest(origin, direction, maxDistance, kDefaultRaycastLayers, kUseGlobal);
    }
    bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
    {
        return Internal_RaycastTest(origin, direction, maxDistance, layerMask, kUseGlobal);
    }
    bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return Internal_RaycastTest(origin, direction, maxDistance, layerMask, queryTriggerInteraction);
    }
    // The hitInfo overloads use the same defaults as those without it, so adding the argument does
    // not change what the ray can reach.
    bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo)
    {
        return Internal_Raycast(origin, direction, hitInfo, kUnlimitedDistance, kDefaultRaycastLayers, kUseGlobal);
    }
    bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance)
    {
        return Internal_Raycast(origin, direction, hitInfo, maxDistance, kDefaultRaycastLayers, kUseGlobal);
    }
    bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
    {
        return Internal_Raycast(origin, direction, hitInfo, maxDistance, layerMask, kUseGlobal);
    }
    bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction)
    {
        return Internal_Raycast(origin, direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
    }
    // The Ray overloads go through the vector overloads with the same trailing arguments, which
    // keeps the defaults in one place.
    bool Physics::Raycast(Ray ray) { return Raycast(ray.m_Origin, ray.m_Direction); }
    bool Physics::Raycast(Ray ray, float maxDistance) { return Raycast(ray.m_Origin, ray.m_Direction, maxDistance); }
    bool Physics::Raycast(Ray ray, float maxDistance, int32_t layerMask) { return Raycast(ray.m_Origin, ray.m_Direction, maxDistance, layerMask); }
    bool Physics::Raycast(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return Raycast(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, queryTriggerInteraction);
    }
    bool Physics::Raycast(Ray ray, RaycastHit& hitInfo) { return Raycast(ray.m_Origin, ray.m_Direction, hitInfo); }
    bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance) { return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, maxDistance); }
    bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
    {
        return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, maxDistance, layerMask);
    }
    bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
    }

    // The other RaycastAll overloads end here. The array the engine call returns is passed on as
    // it is, with no sorting or filtering on this side.
    Ref<Array<RaycastHit>> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction)
    {
        static ICall<Ref<Array<RaycastHit>>(Vector3f*, Vector3f*, float, int32_t, int32_t)> s_Call{ kRaycastAllCall };
        Vector3f nativeOrigin = ToNative(origin), nativeDirection = ToNative(direction);
        return s_Call(&nativeOrigin, &nativeDirection, maxDistance, layerMask, int32_t(queryTriggerInteraction));
    }
    // Uses the same defaults as the shortest Raycast, so both search the same layers and length.
    Ref<Array<RaycastHit>> Physics::RaycastAll(Vector3 origin, Vector3 direction)
    {
        return RaycastAll(origin, direction, kUnlimitedDistance, kDefaultRaycastLayers, kUseGlobal);
    }
    Ref<Array<RaycastHit>> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance)
    {
        return RaycastAll(origin, direction, maxDistance, kDefaultRaycastLayers, kUseGlobal);
    }
    Ref<Array<RaycastHit>> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
    {
        return RaycastAll(origin, direction, maxDistance, layerMask, kUseGlobal);
    }
    // Unpacks the ray as the Raycast overloads do.
    Ref<Array<RaycastHit>> Physics::RaycastAll(Ray ray) { return RaycastAll(ray.m_Origin, ray.m_Direction); }
    Ref<Array<RaycastHit>> Physics::RaycastAll(Ray ray, float maxDistance) { return RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance); }
    Ref<Array<RaycastHit>> Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
    {
        return RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask);
    }
    Ref<Array<RaycastHit>> Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, queryTriggerInteraction);
    }

    // Passes kAllLayers where the ray casts default to kDefaultRaycastLayers, so the two do not
    // search by the same mask. The caller cannot narrow it.
    Ref<Array<Ref<Collider>>> Physics::OverlapSphere(Vector3 position, float radius)
    {
        static ICall<Ref<Array<Ref<Collider>>>(Vector3f*, float, int32_t, int32_t)> s_Call{
            "TarvoEngine.Physics::INTERNAL_CALL_OverlapSphere(TarvoEngine.Vector3&,System.Single,System.Int32,TarvoEngine.QueryTriggerInteraction)"
        };
        Vector3f nativePosition = ToNative(position);
        return s_Call(&nativePosition, radius, kAllLayers, int32_t(kUseGlobal));
    }

    // Handed back as stored, without the null test the next two getters make.
    Ref<Collider> RaycastHit::get_collider() const { return m_Collider; }

    // A hit without a collider gives a null body, so an empty record can be asked too.
    Ref<Rigidbody> RaycastHit::get_rigidbody() const
    {
        return Object::op_Inequality(m_Collider, nullptr) ? m_Collider->get_attachedRigidbody() : Ref<Rigidbody>();
    }

    // Tries the body, then the collider, then gives null. A hit on a child collider of a body
    // therefore reports the body's transform.
    Ref<Transform> RaycastHit::get_transform() const
    {
        Ref<Rigidbody> rigidbody = get_rigidbody();
        if (Object::op_Inequality(rigidbody, nullptr))
            return rigidbody->get_transform();
        // Needs its own test: a null body may mean a collider without a body or no collider at
        // all.
        if (Object::op_Inequality(m_Collider, nullptr))
            return m_Collider->get_transform();
        return Ref<Transform>();
    }
}

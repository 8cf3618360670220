// The 2D queries of "TarvoEngine.Physics2D": the overloads fill in their
// defaults and a legacy filter, then forward to the four internal calls.
#include "Scripts/Engine/Physics/Physics2DClasses.h"

#include <limits>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"

namespace TarvoEngine
{
    namespace
    {
        // Serves both as an open ray length and, with its sign turned, as the lower end of an open
        // depth range.
        constexpr float kUnlimited2DDistance = std::numeric_limits<float>::infinity();

        ::ContactFilter2D* NativeFilter(ContactFilter2D& filter) { return reinterpret_cast<::ContactFilter2D*>(&filter); }
    }

    // Gives the class its one shared list. GetRigidbodyList depends on this having run before it
    // reads the field.
    void Physics2D::StaticCtor()
    {
        s_RigidbodyList = New<List<Ref<Rigidbody2D>>>();
    }

    // Hands out the shared list itself, not a copy, so whatever one caller leaves in it the next
    // caller finds.
    Ref<List<Ref<Rigidbody2D>>> Physics2D::GetRigidbodyList()
    {
        // Must come before the read below, because s_RigidbodyList is filled in by StaticCtor.
        EnsureClassInitialized<Physics2D>();
        return s_RigidbodyList.Get();
    }

    // The filter arrives by value, so the pointer given to the engine refers to this call's own
    // copy. The result comes back through raycastHit, not as a return value.
    void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, ContactFilter2D contactFilter, RaycastHit2D& raycastHit)
    {
        EnsureClassInitialized<Physics2D>();
        // A function-local static is built once, on the first call, and reused by later ones.
        static ICall<void(Vector2f*, Vector2f*, float, ::ContactFilter2D*, ::RaycastHit2D*)> s_Call{ kRaycastCall };
        Vector2f nativeOrigin = ToNative(origin), nativeDirection = ToNative(direction);
        // The casts convert nothing: they rely on the script and engine structs having the same
        // layout, so a field changed in one must be changed in the other.
        s_Call(&nativeOrigin, &nativeDirection, distance, NativeFilter(contactFilter), reinterpret_cast<::RaycastHit2D*>(&raycastHit));
    }

    int32_t Physics2D::Internal_RaycastNonAlloc(Vector2 origin, Vector2 direction, float distance, ContactFilter2D contactFilter,
        const Ref<Array<RaycastHit2D>>& results)
    {
        EnsureClassInitialized<Physics2D>();
        // The two literals join into one name. Its parameter list and the C++ signature above
        // describe the same call, so they have to change together.
        static ICall<int32_t(Vector2f*, Vector2f*, float, ::ContactFilter2D*, Ref<Array<RaycastHit2D>>)> s_Call{
            "TarvoEngine.Physics2D::INTERNAL_CALL_Internal_RaycastNonAlloc(TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Single,"
            "TarvoEngine.ContactFilter2D&,TarvoEngine.RaycastHit2D[])"
        };
        Vector2f nativeOrigin = ToNative(origin), nativeDirection = ToNative(direction);
        return s_Call(&nativeOrigin, &nativeDirection, distance, NativeFilter(contactFilter), results);
    }

    Ref<Array<RaycastHit2D>> Physics2D::GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask)
    {
        EnsureClassInitialized<Physics2D>();
        static ICall<Ref<Array<RaycastHit2D>>(::Ray*, float, int32_t)> s_Call{ kGetRayIntersectionAllCall };
        // The address is that of the by-value parameter, which stays alive until the call returns.
        return s_Call(reinterpret_cast<::Ray*>(&ray), distance, layerMask);
    }

    Ref<Collider2D> Physics2D::Internal_OverlapCircle(Vector2 point, float radius, ContactFilter2D contactFilter)
    {
        EnsureClassInitialized<Physics2D>();
        static ICall<Ref<Collider2D>(Vector2f*, float, ::ContactFilter2D*)> s_Call{
            "TarvoEngine.Physics2D::INTERNAL_CALL_Internal_OverlapCircle(TarvoEngine.Vector2&,System.Single,TarvoEngine.ContactFilter2D&)"
        };
        Vector2f nativePoint = ToNative(point);
        return s_Call(&nativePoint, radius, NativeFilter(contactFilter));
    }

    // Passes through the four-argument form to the six-argument one, arriving with infinite
    // distance, the default layers and depths from minus to plus infinity.
    RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction)
    {
        return Raycast(origin, direction, kUnlimited2DDistance, kDefaultRaycastLayers);
    }
    RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance)
    {
        return Raycast(origin, direction, distance, kDefaultRaycastLayers);
    }
    RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
    {
        return Raycast(origin, direction, distance, layerMask, -kUnlimited2DDistance, kUnlimited2DDistance);
    }
    RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth)
    {
        return Raycast(origin, direction, distance, layerMask, minDepth, kUnlimited2DDistance);
    }
    // The layer-mask forms all end here. The hit is returned whether or not anything was struck,
    // and no separate flag says which.
    RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth, float maxDepth)
    {
        RaycastHit2D hit;
        Internal_Raycast(origin, direction, distance, ContactFilter2D::CreateLegacyFilter(layerMask, minDepth, maxDepth), hit);
        return hit;
    }
    // The caller's filter is passed on as it is, without CreateLegacyFilter, so layers and depths
    // are the caller's to set.
    int32_t Physics2D::Raycast(Vector2 origin, Vector2 direction, ContactFilter2D contactFilter, const Ref<Array<RaycastHit2D>>& results)
    {
        return Internal_RaycastNonAlloc(origin, direction, kUnlimited2DDistance, contactFilter, results);
    }
    int32_t Physics2D::Raycast(Vector2 origin, Vector2 direction, ContactFilter2D contactFilter, const Ref<Array<RaycastHit2D>>& results, float distance)
    {
        return Internal_RaycastNonAlloc(origin, direction, distance, contactFilter, results);
    }

    Ref<Array<RaycastHit2D>> Physics2D::GetRayIntersectionAll(Ray ray) { return GetRayIntersectionAll(ray, kUnlimited2DDistance, kDefaultRaycastLayers); }
    Ref<Array<RaycastHit2D>> Physics2D::GetRayIntersectionAll(Ray ray, float distance) { return GetRayIntersectionAll(ray, distance, kDefaultRaycastLayers); }

    // Unlike Raycast, there is no form without a layer mask; only the depth range is defaulted.
    Ref<Collider2D> Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask)
    {
        return OverlapCircle(point, radius, layerMask, -kUnlimited2DDistance, kUnlimited2DDistance);
    }
    Ref<Collider2D> Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask, float minDepth, float maxDepth)
    {
        return Internal_OverlapCircle(point, radius, ContactFilter2D::CreateLegacyFilter(layerMask, minDepth, maxDepth));
    }
}

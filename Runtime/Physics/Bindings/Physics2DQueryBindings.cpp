// The 2D queries of "TarvoEngine.Physics2D": one ray cast hit, ray casts
// into a script array, 3D rays against the colliders' planes and the
// circle overlap.
#include "Runtime/Physics/Bindings/PhysicsBindings.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Physics/Bindings/RaycastHitConversion.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    void Raycast2DBinding(Vector2f* origin, Vector2f* direction, float distance, ContactFilter2D* filter, RaycastHit2D* hit)
    {
        // Zeroed first, so a miss hands the script an empty hit. That is why the count returned by
        // the query can be ignored.
        RaycastHit2D found = {};
        Physics2DQueries::Raycast(*origin, *direction, distance, *filter, &found, 1);
        // The collider reference is converted on the local copy, and the caller's struct receives
        // the finished hit.
        FixRaycastHit2DCollider(found);
        *hit = found;
    }

    int32_t RaycastNonAlloc2DBinding(Vector2f* origin, Vector2f* direction, float distance, ContactFilter2D* filter, ScriptObject* results)
    {
        ScriptingObjectPtr array = ToScriptingObject(results);
        if (array == nullptr)
            Scripting::RaiseArgumentNullException("results");
        // The array's length is the limit on the hits. An empty array answers 0 without running a
        // query.
        const int32_t capacity = Scripting::GetArrayLength(array);
        if (capacity <= 0)
            return 0;
        RaycastHitList2D hits(kMemTempAlloc);
        // The elements start out uninitialized and the query fills the first count of them, so
        // nothing past count may be read. Script elements beyond it keep their old contents.
        hits.resize_uninitialized(size_t(capacity));
        const int32_t count = Physics2DQueries::Raycast(*origin, *direction, distance, *filter, hits.data(), capacity);
        for (int32_t i = 0; i < count; ++i)
        {
            RaycastHit2D converted = hits[size_t(i)];
            FixRaycastHit2DCollider(converted);
            // The bytes are copied straight into the array, which requires the script's
            // RaycastHit2D to have the same size and layout as the native one.
            memcpy(Scripting::GetArrayElementPtr(array, i, sizeof(RaycastHit2D)), &converted, sizeof(RaycastHit2D));
        }
        return count;
    }

    ScriptObject* GetRayIntersectionAll2DBinding(Ray* ray, float distance, int32_t layerMask)
    {
        // The number of hits is not known beforehand, so the query grows a native list and the
        // script array is built to its size. No hits give an empty array, not null.
        RaycastHitList2D hits(kMemTempAlloc);
        Physics2DQueries::GetRayIntersectionAll(*ray, distance, layerMask, hits);
        return BuildRaycastHit2DArray(hits.data(), hits.size());
    }

    ScriptObject* OverlapCircle2DBinding(Vector2f* point, float radius, ContactFilter2D* filter)
    {
        // When no collider overlaps the circle, the script gets null.
        return Bindings::WrapperOf(Physics2DQueries::OverlapCircle(*point, radius, *filter));
    }
}

// Called at the end of RegisterPhysics2DInternalCalls, so it needs no separate call at startup.
void RegisterPhysics2DQueryInternalCalls()
{
    RegisterInternalCall("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast", &Raycast2DBinding);
    RegisterInternalCall("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_RaycastNonAlloc", &RaycastNonAlloc2DBinding);
    RegisterInternalCall("TarvoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll", &GetRayIntersectionAll2DBinding);
    RegisterInternalCall("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_OverlapCircle", &OverlapCircle2DBinding);
}

// Gravity, the raycasts and the sphere overlap of "TarvoEngine.Physics".
#include "Runtime/Physics/Bindings/PhysicsBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Physics/Bindings/RaycastHitConversion.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // Shorter directions make no query.
    constexpr float kMinimumRayDirectionLength = 1e-5f;

    // The unit direction; false for a degenerate one.
    bool NormalizeRayDirection(const Vector3f& direction, Vector3f& unit)
    {
        // Taken once and used both for the limit and for the division.
        const float length = Magnitude(direction);
        // The comparison includes the limit itself, and it also keeps a zero length out of the
        // division below. On false, unit is left unwritten, so callers must not read it.
        if (length <= kMinimumRayDirectionLength)
            return false;
        // For example (0, 0, 3) has length 3 and becomes (0, 0, 1). Distances given to and
        // returned by the queries then count in world units.
        unit = direction / length;
        return true;
    }

    // The vector goes back through the pointer, not as a return value. Without a physics manager
    // scripts read zero gravity instead of failing.
    void GravityBinding(Vector3f* out)
    {
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        *out = manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, 0.0f, 0.0f);
    }

    // A degenerate direction gives a zero-length array, so scripts can read the length without a
    // null check.
    ScriptObject* RaycastAllBinding(Vector3f* origin, Vector3f* direction, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
    {
        Vector3f unit;
        if (!NormalizeRayDirection(*direction, unit))
            return BuildRaycastHitArray(nullptr, 0);
        // The script call passes the max distance before the mask and the trigger rule, while the
        // query takes it last. The parameters are numbers that convert into each other, so a
        // swapped order would still compile.
        const dynamic_array<RaycastHit>& hits = RaycastAllInto(*origin, unit, layerMask, triggerInteraction, maxDistance);
        return BuildRaycastHitArray(hits.data(), hits.size());
    }

    ScriptObject* OverlapSphereBinding(Vector3f* position, float radius, int32_t layerMask, int32_t triggerInteraction)
    {
        const dynamic_array<Collider*>& colliders = OverlapSphereInto(*position, radius, layerMask, triggerInteraction);
        const int32_t count = static_cast<int32_t>(colliders.size());
        // The element class is Collider whatever the concrete classes found, and a count of 0
        // still makes an array.
        ScriptingObjectPtr array = Scripting::NewArray(Scripting::ScriptClassOfNativeType(Collider::GetStaticTypeRecord()), sizeof(void*), count);
        for (int32_t i = 0; i < count; ++i)
            Scripting::SetArrayObjectElement(array, i, Scripting::GetScriptingWrapper(colliders[size_t(i)]));
        return ToScriptObject(array);
    }

    bool RaycastBinding(Vector3f* origin, Vector3f* direction, RaycastHit* hit, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
    {
        // Cleared before the direction is checked, so the early return cannot leave the collider
        // of an earlier raycast in the caller's record. The other fields keep their old values on
        // that path.
        hit->m_Collider = nullptr;
        Vector3f unit;
        if (!NormalizeRayDirection(*direction, unit))
            return false;
        // Fills the record with a native collider pointer, which has to be swapped for the script
        // object before the script reads it.
        const bool found = RaycastClosest(*origin, unit, *hit, layerMask, triggerInteraction, maxDistance);
        if (found)
            ConvertRaycastHitCollider(*hit);
        return found;
    }

    // Answers yes or no without a hit record, so there is no collider to convert. A degenerate
    // direction ends the expression before the query runs.
    bool RaycastTestBinding(Vector3f* origin, Vector3f* direction, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
    {
        Vector3f unit;
        return NormalizeRayDirection(*direction, unit) && RaycastAny(*origin, unit, layerMask, triggerInteraction, maxDistance);
    }
}

void RegisterPhysicsQueryInternalCalls()
{
    // Registered by class and method without parameter lists; the name tests ask for the same
    // calls with the list added. Changing a binding's parameters means changing the script
    // declaration and the test row with it.
    RegisterInternalCall("TarvoEngine.Physics::INTERNAL_get_gravity", &GravityBinding);
    RegisterInternalCall("TarvoEngine.Physics::INTERNAL_CALL_RaycastAll", &RaycastAllBinding);
    RegisterInternalCall("TarvoEngine.Physics::INTERNAL_CALL_OverlapSphere", &OverlapSphereBinding);
    RegisterInternalCall("TarvoEngine.Physics::INTERNAL_CALL_Internal_Raycast", &RaycastBinding);
    RegisterInternalCall("TarvoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest", &RaycastTestBinding);
}

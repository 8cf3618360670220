#include "Runtime/Physics/Bindings/RaycastHitConversion.h"

#include <cstring>
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

void ConvertRaycastHitCollider(RaycastHit& hit)
{
    ScriptObject* wrapper = hit.m_Collider != nullptr ? Bindings::WrapperOf(hit.m_Collider) : nullptr;
    static_assert(sizeof(wrapper) == sizeof(hit.m_Collider), "the collider slot holds either pointer");
    memcpy(&hit.m_Collider, &wrapper, sizeof(wrapper));
}

ScriptObject* BuildRaycastHitArray(const RaycastHit* hits, size_t count)
{
    const ScriptClass* hitClass = GetPhysicsScriptClasses().raycastHit;
    if (hitClass == nullptr)
        return nullptr;
    ScriptingObjectPtr array = Scripting::NewArray(hitClass, sizeof(RaycastHit), static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        RaycastHit converted = hits[i];
        ConvertRaycastHitCollider(converted);
        memcpy(Scripting::GetArrayElementPtr(array, static_cast<int32_t>(i), sizeof(RaycastHit)), &converted, sizeof(RaycastHit));
    }
    return ToScriptObject(array);
}

/*
 * Swaps the native collider pointer in 3D and 2D hit records for the collider's script object, and
 * packs lists of hits into script arrays. Both record types share two templates: one overwrites
 * the collider slot in place, the other converts a copy of each hit and writes it into the array.
 * The functions at the end just pick the record type and the script class.
 */
#include "Runtime/Physics/Bindings/RaycastHitConversion.h"

#include <cstring>
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    // The collider slot takes the collider's script object (null stays null).
    template<class Hit>
    void ReplaceHitColliderWithWrapper(Hit& hit)
    {
        ScriptObject* wrapper = hit.m_Collider != nullptr ? Bindings::WrapperOf(hit.m_Collider) : nullptr;
        static_assert(sizeof(wrapper) == sizeof(hit.m_Collider), "the collider slot holds either pointer");
        // The field is still typed as a native pointer, so the bytes are copied in. From here on
        // it must not be used as a collider, nor converted a second time.
        memcpy(&hit.m_Collider, &wrapper, sizeof(wrapper));
    }

    template<class Hit>
    ScriptObject* BuildConvertedHitArray(const ScriptClass* hitClass, const Hit* hits, size_t count)
    {
        if (hitClass == nullptr)
            return nullptr;
        ScriptingObjectPtr array = Scripting::NewArray(hitClass, sizeof(Hit), static_cast<int32_t>(count));
        for (size_t i = 0; i < count; ++i)
        {
            // Works on a copy, so the caller's list keeps its native pointers.
            Hit converted = hits[i];
            ReplaceHitColliderWithWrapper(converted);
            memcpy(Scripting::GetArrayElementPtr(array, static_cast<int32_t>(i), sizeof(Hit)), &converted, sizeof(Hit));
        }
        return ToScriptObject(array);
    }
}

void ConvertRaycastHitCollider(RaycastHit& hit)
{
    ReplaceHitColliderWithWrapper(hit);
}

ScriptObject* BuildRaycastHitArray(const RaycastHit* hits, size_t count)
{
    return BuildConvertedHitArray(GetPhysicsScriptClasses().raycastHit, hits, count);
}

void FixRaycastHit2DCollider(RaycastHit2D& hit)
{
    ReplaceHitColliderWithWrapper(hit);
}

ScriptObject* BuildRaycastHit2DArray(const RaycastHit2D* hits, size_t count)
{
    return BuildConvertedHitArray(GetPhysics2DScriptClasses().raycastHit2D, hits, count);
}

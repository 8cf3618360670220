#include "Runtime/Objects/Transform/RectTransformPropertyBinding.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
const char kLocalPositionZ[] = "m_LocalPosition.z";

uint32_t LocalPositionZAttribute()
{
    return CRCDone(CRCFeed(CRCBegin(), kLocalPositionZ, sizeof(kLocalPositionZ) - 1));
}

RectTransform* BoundRectTransform(const BoundCurve& bind)
{
    Object* target = bind.targetObject;
    return target != nullptr && target->IsDerivedFrom(&TypeRecords::RectTransform) ? static_cast<RectTransform*>(target) : nullptr;
}

// Stateless: every call names its object.
class RectTransformPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bind) const override
    {
        const RectTransform* transform = BoundRectTransform(bind);
        return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
    }

    void SetFloatValue(const BoundCurve& bind, float value) const override
    {
        RectTransform* transform = BoundRectTransform(bind);
        if (transform == nullptr)
            return;
        const Vector3f local = transform->GetLocalPosition();
        if (local.z == value)
            return;
        transform->SetLocalPositionWithoutNotification(Vector3f(local.x, local.y, value));
        // Updates the rectangle with notification.
        transform->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(16));
    }

    void SetPPtrValue(const BoundCurve&, int32_t) const override {}

    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }

    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override
    {
        if (pptrCurve || attribute != kLocalPositionZ)
            return false;
        outBinding.attribute = LocalPositionZAttribute();
        return true;
    }

    const TypeRecord* GetBindingType(const GenericBinding& binding) const override
    {
        return binding.attribute == LocalPositionZAttribute() ? &TypeRecords::Float : nullptr;
    }

    core::string SerializedPropertyPathToCurveAttribute(Object&, const char* propertyPath) const override
    {
        return core::string(propertyPath != nullptr && strcmp(propertyPath, kLocalPositionZ) == 0 ? kLocalPositionZ : "");
    }

    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override
    {
        return core::string(kLocalPositionZ);
    }
};

RectTransformPropertyBinding* s_Binding = nullptr;
}

void RegisterRectTransformPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_Binding != nullptr)
        return;
    s_Binding = NewWithLabel<RectTransformPropertyBinding>(kMemAnimation);
    if (s_Binding != nullptr)
        animation->RegisterIAnimationBinding(TypeRecords::RectTransform, kRectTransformCustomBinding, s_Binding);
}

void CleanupRectTransformPropertyBinding()
{
    DeleteWithLabel(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

/*
 * Lets an animation curve read and write the local z of a RectTransform. One binding object, held
 * in s_Binding between registration and cleanup, serves all targets; each call finds its object
 * through a type check, so other or null targets read as 0 and ignore writes. A write stores z
 * silently and then runs the awake path, which recomputes the rectangle.
 */
#include "Runtime/Objects/Transform/RectTransformPropertyBinding.h"
#include "Runtime/Objects/Animation/FloatAttributeBinding.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
RectTransform* BoundRectTransform(const BoundCurve& bind)
{
    Object* target = bind.targetObject;
    return target != nullptr && target->IsDerivedFrom(&TypeRecords::RectTransform) ? static_cast<RectTransform*>(target) : nullptr;
}

// Stateless: every call names its object.
class RectTransformPropertyBinding : public FloatAttributeBinding
{
public:
    RectTransformPropertyBinding() : FloatAttributeBinding("m_LocalPosition.z", &TypeRecords::Float) {}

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
        // An exactly equal z returns early and so skips the awake and its messages.
        if (local.z == value)
            return;
        // Mode 16 shares no bit with 0xD, so the awake below does update.
        transform->SetLocalPositionWithoutNotification(Vector3f(local.x, local.y, value));
        // Updates the rectangle with notification.
        transform->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(16));
    }
};

RectTransformPropertyBinding* s_Binding = nullptr;
}

void RegisterRectTransformPropertyBinding()
{
    RegisterFloatAttributeBinding(s_Binding, TypeRecords::RectTransform, kRectTransformCustomBinding);
}

void CleanupRectTransformPropertyBinding()
{
    CleanupFloatAttributeBinding(s_Binding);
}

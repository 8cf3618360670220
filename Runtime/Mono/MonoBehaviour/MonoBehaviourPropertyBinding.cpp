/*
 * Lets float animation curves switch a script component on and off: reading gives 1 or 0, writing
 * turns a float back into the flag. One binding object serves all components, held in a file-wide
 * pointer from registration to cleanup.
 */
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Objects/Animation/FloatAttributeBinding.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Values this close to zero count as off.
constexpr float kEnabledThreshold = 0.001f;

// Null for an empty target or another class; a read then gives 0 and a write does nothing.
Behaviour* BoundBehaviour(const BoundCurve& bind)
{
    Object* target = bind.targetObject;
    return target != nullptr && target->IsDerivedFrom(&TypeRecords::MonoBehaviour) ? static_cast<Behaviour*>(target) : nullptr;
}

// Stateless: every call names its object.
class MonoBehaviourPropertyBinding : public FloatAttributeBinding
{
public:
    MonoBehaviourPropertyBinding() : FloatAttributeBinding("m_Enabled", &TypeRecords::Bool) {}

    float GetFloatValue(const BoundCurve& bind) const override
    {
        const Behaviour* behaviour = BoundBehaviour(bind);
        return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
    }

    // Both signs count as on: -0.5 enables, 0.0005 lies inside the threshold and disables.
    void SetFloatValue(const BoundCurve& bind, float value) const override
    {
        if (Behaviour* behaviour = BoundBehaviour(bind))
            behaviour->SetEnabled(value < -kEnabledThreshold || value > kEnabledThreshold);
    }
};

MonoBehaviourPropertyBinding* s_Binding = nullptr;
}

void RegisterMonoBehaviourPropertyBinding()
{
    RegisterFloatAttributeBinding(s_Binding, TypeRecords::MonoBehaviour, kMonoBehaviourCustomBinding);
}

void CleanupMonoBehaviourPropertyBinding()
{
    CleanupFloatAttributeBinding(s_Binding);
}

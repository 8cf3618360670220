// The controller playable's state machine behaviours: a copy of each
// listed behaviour for this playable, except those whose class is shared
// between animators, which serve every playable as the one asset.
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Instantiation/CloneObject.h"

namespace
{
// What a playable's copy of a behaviour is hidden and kept as.
const uint32_t kBehaviourCopyHideFlags = 61;

MonoBehaviour* UnsharedBehaviour(int32_t instanceID)
{
    MonoBehaviour* behaviour = PPtr<MonoBehaviour>(instanceID);
    const MonoScriptCache* cache = behaviour != nullptr ? behaviour->GetScriptCache() : nullptr;
    return cache == nullptr || cache->sharedBetweenAnimators == 0 ? behaviour : nullptr;
}
}

bool AnimatorControllerPlayable::CreateBehaviours()
{
    if (!IsInitialized() || !m_Behaviours.empty())
        return true;
    const dynamic_array<PPtr<MonoBehaviour> >& listed = m_Controller->GetBehaviours();
    m_Behaviours.reserve(listed.size());
    for (const PPtr<MonoBehaviour>& entry : listed)
    {
        MonoBehaviour* behaviour = UnsharedBehaviour(entry.GetInstanceID());
        if (behaviour == nullptr)
        {
            m_Behaviours.push_back(entry.GetInstanceID());
            continue;
        }
        Object* copy = CloneObject(*behaviour);
        MonoBehaviour* copied = dynamic_cast<MonoBehaviour*>(copy);
        m_Behaviours.push_back(copied != nullptr ? copied->GetInstanceID() : 0);
        if (copy != nullptr)
            copy->SetHideFlags(kBehaviourCopyHideFlags);
    }
    return !m_Behaviours.empty();
}

void AnimatorControllerPlayable::DestroyBehaviours()
{
    for (int32_t instanceID : m_Behaviours)
        if (MonoBehaviour* behaviour = UnsharedBehaviour(instanceID))
            DestroySingleObject(behaviour);
    m_Behaviours.clear_dealloc();
}

bool AnimatorControllerPlayable::HasBehaviours() const
{
    return !m_Behaviours.empty();
}

const motus::StateMachineBehaviourVectorDescription* AnimatorControllerPlayable::GetBehaviourVectorDescription() const
{
    return m_Controller != nullptr ? &m_Controller->GetBehaviourVectorDescription() : nullptr;
}

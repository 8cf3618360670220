/*
 * Works out how far a chain of groups fades an element, and tells the subtree below a group when
 * that may have changed. Loading, alpha changes and the two hierarchy messages all end in
 * NotifyGroupChanged, which stays silent for an inactive GameObject. GetGroupAlpha reads the
 * groups afresh on each call, so whoever keeps its result has to ask again after the message.
 * InitializeClass connects the hierarchy messages and runs as a class hook set by
 * RegisterCanvasGroupClass.
 */
#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace UI
{
    namespace
    {
        void HandleGroupHierarchyChanged(Object* receiver, int32_t, const MessageData&)
        {
            CanvasGroup* group = static_cast<CanvasGroup*>(receiver);
            // The alpha walk skips a disabled group, so moving one changes nothing that this group
            // contributes.
            if (group->GetEnabled())
                group->NotifyGroupChanged();
        }
    }

    CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_Alpha(1.0f), m_Interactable(true), m_BlocksRaycasts(true), m_IgnoreParentGroups(false)
    {
    }

    CanvasGroup::~CanvasGroup() = default;

    const TypeRecord* CanvasGroup::GetTypeRecord() const { return GetStaticTypeRecord(); }
    const TypeRecord* CanvasGroup::GetStaticTypeRecord() { return &TypeRecords::CanvasGroup; }

    void CanvasGroup::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        Behaviour::AwakeAfterLoad(mode);
        // Both bits have to be set to suppress the message: mode 0x4 still notifies, 0x7 does not.
        if ((mode & 0x5) != 0x5)
            NotifyGroupChanged();
    }

    void CanvasGroup::CheckConsistency()
    {
        Behaviour::CheckConsistency();
        // A NaN alpha would poison every colour below the group.
        if (std::isnan(m_Alpha))
            m_Alpha = 1.0f;
        // std::clamp hands NaN back unchanged, since both of its comparisons are false, so NaN has
        // to be replaced before this line.
        m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
    }

    void CanvasGroup::SetAlpha(float alpha)
    {
        // The stored value is compared before clamping: 2 on a group at 1
        // stores 1 again and still notifies.
        if (alpha == m_Alpha || std::isnan(alpha))
            return;
        m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
        if (GetEnabled())
            NotifyGroupChanged();
    }

    void CanvasGroup::NotifyGroupChanged()
    {
        GameObject* gameObject = GetGameObject();
        if (gameObject == nullptr || !gameObject->IsActive())
            return;
        if (Transform* transform = gameObject->FindTransform())
            transform->BroadcastToSubtree(EngineMessages::OnCanvasGroupChanged, MessageData{});
    }

    float CanvasGroup::GetGroupAlpha(Transform* start, Transform* stop, float parentAlpha)
    {
        float product = 1.0f;
        // A null start gives parentAlpha unchanged; a null stop lets the walk run to the root.
        for (Transform* current = start; current != nullptr && current != stop; current = current->GetParent())
        {
            GameObject* gameObject = current->GetGameObject();
            CanvasGroup* group = gameObject != nullptr ? static_cast<CanvasGroup*>(gameObject->FindComponentOfType(GetStaticTypeRecord())) : nullptr;
            // Skipped before the ignore flag is read, so a disabled group cannot end the walk
            // either.
            if (group == nullptr || !group->GetEnabled())
                continue;
            // The group's own alpha counts before it may cut off its parents. Two groups at 0.5
            // under a parent alpha of 0.5 give 0.125; if the lower one ignores its parents, the
            // result is 0.5.
            product *= group->m_Alpha;
            if (group->m_IgnoreParentGroups)
                return product;
        }
        return product * parentAlpha;
    }

    template<class TransferFunction>
    void CanvasGroup::Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Alpha, "m_Alpha");
        transfer.Transfer(m_Interactable, "m_Interactable");
        transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
        transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
        // The three bools leave the stream position uneven. Field order and this step are part of
        // the stored format, so changing either affects existing data.
        transfer.Align();
    }

    IMPLEMENT_OBJECT_SERIALIZE(CanvasGroup)

    void CanvasGroup::InitializeClass()
    {
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(TypeRecords::CanvasGroup, EngineMessages::OnTransformParentChanged, &HandleGroupHierarchyChanged, nullptr);
        handler.RegisterMessageCallback(TypeRecords::CanvasGroup, EngineMessages::OnTransformChildrenChanged, &HandleGroupHierarchyChanged, nullptr);
    }
}

void RegisterCanvasGroupClass()
{
    SetClassFactory(TypeRecords::CanvasGroup, &ObjectFactoryOf<UI::CanvasGroup>, sizeof(UI::CanvasGroup));
    SetClassHooks(TypeRecords::CanvasGroup, &UI::CanvasGroup::InitializeClass, nullptr, nullptr);
}

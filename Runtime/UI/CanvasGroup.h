#pragma once
// CanvasGroup (class ID 225): fades a whole subtree of UI elements by its
// alpha, and carries the interactable and blocks-raycasts switches the script
// UI toolkit reads. Whenever its effect may have changed it broadcasts
// "OnCanvasGroupChanged" to its subtree.
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Transform;

namespace UI
{
    class CanvasGroup : public Behaviour
    {
    public:
        CanvasGroup(MemoryLabel label, ObjectCreationMode mode);
        ~CanvasGroup() override;

        // Behaviour's step, then a notification unless the mode holds both 0x1 and 0x4.
        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        // Alpha clamped to [0, 1]; a NaN alpha becomes 1.
        void CheckConsistency() override;
        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // m_Alpha, m_Interactable, m_BlocksRaycasts, m_IgnoreParentGroups, align.
        DECLARE_OBJECT_SERIALIZE()

        void RegisterWithManager() override { NotifyGroupChanged(); }
        void UnregisterFromManager() override { NotifyGroupChanged(); }

        // The product of the enabled groups' alphas from start up to (not
        // including) stop, times parentAlpha; a group that ignores its
        // parent groups ends the walk without parentAlpha. The first group
        // of each GameObject counts.
        static float GetGroupAlpha(Transform* start, Transform* stop, float parentAlpha);

        float GetAlpha() const { return m_Alpha; }
        // Nothing for the stored value or NaN; else clamped, stored, and the
        // subtree notified when the group is enabled.
        void SetAlpha(float alpha);
        bool GetInteractable() const { return m_Interactable; }
        bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
        bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
        void SetInteractable(bool value) { m_Interactable = value; }
        void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
        void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

        // "OnCanvasGroupChanged" to the GameObject and every component
        // below, when the GameObject is active in the hierarchy.
        void NotifyGroupChanged();

        static void InitializeClass();

    private:
        float m_Alpha;
        bool m_Interactable;
        bool m_BlocksRaycasts;
        bool m_IgnoreParentGroups;
    };
}

void RegisterCanvasGroupClass();

#pragma once
// Tarvo::Component: the base of everything that can be attached to a
// GameObject. A component knows its GameObject and answers the questions the
// GameObject asks while it activates, deactivates, destroys or informs its
// components.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class GameObject;
class GenericSlowGarbageCollector;
struct MessageIdentifier;
struct MessageData;

// Why Component::Deactivate is called.
enum DeactivateMode : int32_t
{
    kNormalDeactivate = 0,
    kWillRemoveComponentDeactivate = 1,
    kWillDestroyGameObjectDeactivate = 2
};

namespace Tarvo
{
    class Component : public EditorExtension
    {
    public:
        Component(MemoryLabel label, ObjectCreationMode mode);
        ~Component() override;

        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        // Re-adds the component to a GameObject that does not list it.
        void CheckConsistency() override;
        const TypeRecord* GetTypeRecord() const override;
        // The GameObject's name when attached, else the class name.
        const char* GetName() const override;
        // Names the GameObject; nothing when detached.
        void SetName(const char* name) override;

        // The engine messages this component wants, as bits; the GameObject
        // ORs them into its supported-message mask.
        virtual uint32_t GetMessageMask() const;
        // The GameObject's new combined mask, told to every component when
        // it changed.
        virtual void OnMessageMaskChanged(uint32_t mask);
        // Called before the component is destroyed, alone or with its
        // GameObject.
        virtual void OnComponentDestroying();
        // The component stops being active.
        virtual void Deactivate(DeactivateMode mode);
        virtual bool HasEnabledFlag() const;
        virtual bool GetEnabled() const;
        // Refused with a warning by components without an enabled flag.
        virtual void SetEnabled(bool enabled);

        GameObject* GetGameObject() const { return m_GameObject; }
        // The unused-asset scan: marks the GameObject; nothing when detached.
        void MarkGameObjectForScan(GenericSlowGarbageCollector& collector) const;
        // Only the GameObject's own list operations and loading set the link.
        void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
        // Whether the GameObject is active in the hierarchy; false when
        // detached.
        bool IsActive() const;

        // To every handling component of the GameObject; nothing when
        // detached.
        void SendComponentMessage(const MessageIdentifier& message, const MessageData& data);

        static const TypeRecord* GetStaticTypeRecord();

        // m_GameObject as a "PPtr<GameObject>" (meta 0x41), resolved at once
        // when read; skipped under kTransferCopyObjectState.
        DECLARE_OBJECT_SERIALIZE()

    private:
        GameObject* m_GameObject;
    };
}

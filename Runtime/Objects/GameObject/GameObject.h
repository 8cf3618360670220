#pragma once
// GameObject: the entity of a scene. A named object with a layer, a tag and
// an active flag that owns an ordered list of components; the first one is
// its Transform, through which GameObjects form a hierarchy.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/GameObject/Component.h"

class AwakeAfterLoadQueue;
class Transform;
class GenericSlowGarbageCollector;
struct MessageIdentifier;
struct MessageData;

// One entry of a GameObject's component list. The type index is kept beside
// the pointer so that type queries need not touch the component. A pair may
// hold a null component while a file is read, until the repair removes it.
struct ComponentPair
{
    int32_t typeIndex;
    Tarvo::Component* component;

    // {the component's runtime type index, the component}; {-1, null} for null.
    static ComponentPair FromComponent(Tarvo::Component* component);
};

// Bits of the activation state.
enum GameObjectActivationState : uint32_t
{
    kGameObjectIdle = 0,
    kActivatingChildren = 1,
    kActivatingComponents = 2,
    kDeactivatingChildren = 4,
    kDeactivatingComponents = 8,
    // Set instead of the others once destruction began.
    kGameObjectBeingDestroyed = 0x10
};

class GameObject : public EditorExtension
{
public:
    typedef dynamic_array<ComponentPair> Container;
    typedef IntrusiveListOwnedNode<GameObject> ActiveNode;
    typedef IntrusiveList<ActiveNode> ActiveList;

    // Inactive, unlinked, no components, untagged, layer 0.
    GameObject(MemoryLabel label, ObjectCreationMode mode);
    // Frees the list; the components are not touched.
    ~GameObject() override;

    // Mode 3 forgets the active cache; then the mask and the active lists
    // are brought up to date.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The repair after loading: duplicates, missing components, back links,
    // exactly one Transform at index 0.
    void CheckConsistency() override;
    // Layer and tag 0; the active flag stays.
    void Reset() override;
    const TypeRecord* GetTypeRecord() const override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    // Its own, then every component's in list order.
    void SetHideFlags(uint32_t flags) override;

    // Queries; an index outside the list gives null (type index -1).
    int32_t GetComponentCount() const { return static_cast<int32_t>(m_Component.size()); }
    Tarvo::Component* GetComponentAt(int32_t index) const;
    int32_t GetComponentTypeIndexAt(int32_t index) const;
    const Container& GetComponentContainer() const { return m_Component; }
    // The list as reading fills it (pairs may hold null until the repair).
    Container& GetComponentContainerInternal() { return m_Component; }
    // The first component in list order of the type or a derived one.
    Tarvo::Component* FindComponentOfType(const TypeRecord* type) const;
    // The first component of exactly the type.
    Tarvo::Component* FindComponentOfExactType(const TypeRecord* type) const;
    Transform* FindTransform() const;
    // -1 when absent.
    int32_t GetComponentIndex(const Tarvo::Component* component) const;
    // The unused-asset scan: marks every component, in list order.
    void MarkComponentsForScan(GenericSlowGarbageCollector& collector) const;

    // Active in the hierarchy: it and every ancestor are active, and it is
    // not persistent. Asked for every behaviour every frame: the cached
    // answer is read inline, the walk up the parents is out of line. The
    // usual answer, cached active, is tested first: one compare.
    bool IsActive() const
    {
        if (__builtin_expect(m_ActiveCache == 1, 1))
            return true;
        return m_ActiveCache != kActiveCacheUnknown ? false : ComputeActive();
    }
    bool IsSelfActive() const { return m_IsActive; }
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetTag() const { return m_Tag; }
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    uint32_t GetActivationState() const { return m_ActivationState; }
    bool IsBeingDestroyed() const { return (m_ActivationState & kGameObjectBeingDestroyed) != 0; }
    // An activation pass is running on the object.
    bool IsInActivationPass() const
    {
        return (m_ActivationState & (kActivatingChildren | kActivatingComponents | kDeactivatingChildren | kDeactivatingComponents)) != 0;
    }

    // Appends and completes the component (SetupAddedComponent).
    void AddComponentInternal(Tarvo::Component* component);
    // Inserts at index 0 and completes it; for a first Transform.
    void AddComponentAtFront(Tarvo::Component* component);
    // Appends and sets the back link only; the caller completes the rest.
    void AppendComponentPair(Tarvo::Component* component);
    // Back link, hide flags, message mask, then AwakeAfterLoad (8 when the
    // GameObject is active, else 0).
    void SetupAddedComponent(Tarvo::Component* component);
    // Removes the pair, clears the back link, sends "OnDidRemoveComponent"
    // to the remaining components. The component is not destroyed. An index
    // outside the list does nothing.
    void RemoveComponentAtIndex(int32_t index);
    // Gives a new Transform-type component the place of the Transform at
    // index 0: its parent or scene, its children and its hierarchy node with
    // the local values; then completes the new one and destroys the old one.
    // Nothing when index 0 holds no Transform.
    void ReplaceTransform(Transform& replacement);

    // Refused for 32 and more.
    void SetLayer(uint32_t layer);
    void SetTag(uint32_t tag);
    // The static marking is not kept at run time.
    void SetIsStatic(bool isStatic);

    // Activation of the whole subtree; refused while being destroyed.
    void Activate();
    void Deactivate(DeactivateMode mode);
    void SetActive(bool active);
    // One activation pass over the subtree: children's components before
    // their parent's, queued for AwakeAfterLoad (8) or deactivated.
    void ActivateAwakeRecursively(DeactivateMode mode);
    // After a reparent: a pass when the active cache is known.
    void RefreshActivation();
    // Relinks the object in the active list its tag chooses, when active.
    void UpdateActiveGONode();
    // Recomputes the OR of the components' message masks.
    void SetSupportedMessagesDirty();
    // Destruction began: state 0x10, then OnComponentDestroying on every
    // component.
    void WillDestroyGameObject();
    // Layer, tag, active flag and name; the active cache is forgotten.
    void CopySettingsFrom(const GameObject& source);

    // Makes the Transform-type components exactly one, at index 0; true
    // when exactly one was found. See the repair for the messages.
    bool EnsureUniqueTransform(bool preferLater, bool allowPersistent);

    // To every component whose class handles the message, in list order.
    void SendComponentMessage(const MessageIdentifier& message, const MessageData& data);
    // Whether some component's class would handle it.
    bool WillHandleMessage(const MessageIdentifier& message);

    // The oldest active GameObject with the tag, or null; and all of them.
    static GameObject* FindWithTag(uint32_t tag);
    static void FindAllWithTag(uint32_t tag, dynamic_array<GameObject*>& out);
    // Every active GameObject: the tagged list, then the untagged one, each
    // walked as FindWithTag walks it.
    static void FindAllActive(dynamic_array<GameObject*>& out);
    // The first active GameObject, in FindAllActive's order, whose name
    // begins the path and below which the rest of the path (after one "/")
    // names an active child; an empty rest names the GameObject itself. A
    // leading "/" accepts roots only. Null for "", "/" and no match.
    static GameObject* Find(const char* path);

    static const TypeRecord* GetStaticTypeRecord();

    // Version 5: m_Component (unless kTransferCopyObjectState), m_Layer,
    // m_Name, m_Tag, m_IsActive.
    DECLARE_OBJECT_SERIALIZE()

private:
    // The per-object step of the activation pass.
    void ActivateAwakeRecursivelyInternal(DeactivateMode mode, AwakeAfterLoadQueue& queue);
    void InsertComponentPair(int32_t index, Tarvo::Component* component);
    // Plain list edits: no back link, no message, no mask update.
    bool InsertPairAt(size_t index, const ComponentPair& pair);
    void RemovePairAt(size_t index);
    void RemoveDuplicateComponents();
    void RemoveMissingComponents();
    void RepairBackLinks();
    // Moves merged's children (and its place under its parent) to kept,
    // optionally with its local values, then removes and destroys it.
    void MergeTransformInto(Transform& merged, Transform& kept, bool carryValues);

    // IsActive without a cached answer: computes and caches it.
    bool ComputeActive() const;

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    // 0 no, 1 yes, kActiveCacheUnknown to be computed.
    static constexpr uint8_t kActiveCacheUnknown = 255;
    mutable uint8_t m_ActiveCache;
    uint32_t m_ActivationState;
    uint32_t m_SupportedMessages;
    ConstantString m_Name;
    ActiveNode m_ActiveGONode;
};

// SendComponentMessage for one component.
void SendMessageToComponent(Tarvo::Component& component, const MessageIdentifier& message, const MessageData& data);
// To every GameObject active in the hierarchy; one destroyed by an earlier
// receiver is skipped.
void BroadcastToActiveGameObjects(const MessageIdentifier& message, const MessageData& data);

// Produces a component of the type and attaches it without the rules of
// AddComponent and without "OnDidAddComponent"; null when the class cannot
// be produced.
Tarvo::Component* AddComponentByTypeNoChecks(GameObject& gameObject, const TypeRecord* type);

// Attaches the factories and hooks of GameObject, Component and Behaviour;
// the object model's start-up calls it before RegisterAllClasses.
void RegisterGameObjectClasses();

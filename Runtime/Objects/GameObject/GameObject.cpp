/*
 * Keeps three things in step for a GameObject: its ordered component list, its cached answer to
 * whether it is active in the hierarchy, and its link in one of two global active lists. An
 * inserted component goes into the list first and is then set up, because the setup recomputes the
 * message mask from that list. A change of activation walks the Transform subtree, refreshes each
 * cached answer and queues or deactivates components; queued ones wake after the walk. Messages
 * follow the component list, while tag searches follow the active lists, which exist only between
 * the class initialise and cleanup hooks.
 */
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Serialization/Remapping/ReferenceResolution.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

using Tarvo::Component;

namespace
{
    // The two lists of GameObjects active in the hierarchy, by tag.
    struct GameObjectManager
    {
        GameObject::ActiveList taggedNodes;
        GameObject::ActiveList untaggedNodes;
    };

    // Null before InitializeGameObjectClass and after CleanupGameObjectClass, so the code that
    // uses the lists tests it first.
    GameObjectManager* s_GameObjectManager = nullptr;

    // The destruction bit is left out on purpose: 0x10 masked with these four bits (0x0F) gives 0,
    // so destruction alone does not count as a running pass.
    constexpr uint32_t kActivationPassBits = kActivatingChildren | kActivatingComponents | kDeactivatingChildren | kDeactivatingComponents;

    MessageData EmptyMessageData()
    {
        MessageData data = {};
        return data;
    }
}

ComponentPair ComponentPair::FromComponent(Component* component)
{
    if (component == nullptr)
        return ComponentPair{ -1, nullptr };
    return ComponentPair{ static_cast<int32_t>(component->GetRuntimeTypeIndex()), component };
}

// The cache starts unknown, not "no": the first IsActive then computes it, and a first activation
// pass counts the object as changed. The list node is given its owner here, which is how a list
// walk gets from a node back to the GameObject.
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
    , m_Component(label)
    , m_Layer(0)
    , m_Tag(0)
    , m_IsActive(false)
    , m_ActiveCache(kActiveCacheUnknown)
    , m_ActivationState(kGameObjectIdle)
    , m_SupportedMessages(0)
    , m_Name()
    , m_ActiveGONode(this)
{
}

GameObject::~GameObject()
{
    m_Name.release();
}

const TypeRecord* GameObject::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GameObject::GetStaticTypeRecord()
{
    return &TypeRecords::GameObject;
}

const char* GameObject::GetName() const
{
    return m_Name.c_str();
}

void GameObject::SetName(const char* name)
{
    m_Name.assign(name, GetMemoryLabel());
}

void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetHideFlags(uint32_t flags)
{
    EditorExtension::SetHideFlags(flags);
    // Only components already in the list are reached; one inserted later copies the flags in
    // SetupAddedComponent.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component)
            component->SetHideFlags(flags);
}

void GameObject::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Reading sets m_IsActive directly and leaves the cache alone. It has to be forgotten before
    // UpdateActiveGONode, which asks IsActive, or the object would be linked by the old answer.
    if (mode == kDidLoadFromDisk)
        m_ActiveCache = kActiveCacheUnknown;
    SetSupportedMessagesDirty();
    UpdateActiveGONode();
}

Component* GameObject::GetComponentAt(int32_t index) const
{
    return index >= 0 && index < GetComponentCount() ? m_Component[index].component : nullptr;
}

int32_t GameObject::GetComponentTypeIndexAt(int32_t index) const
{
    return index >= 0 && index < GetComponentCount() ? m_Component[index].typeIndex : -1;
}

Component* GameObject::FindComponentOfType(const TypeRecord* type) const
{
    if (type == nullptr)
        return nullptr;
    // A type and its descendants hold consecutive indices, so one unsigned compare tests the
    // range. With index 10 and a count of 3, 10 to 12 match; 9 - 10 wraps to 4294967295 and fails,
    // as does the -1 of an empty pair.
    for (const ComponentPair& pair : m_Component)
        if (static_cast<uint32_t>(pair.typeIndex) - type->runtimeTypeIndex < type->descendantCount)
            return pair.component;
    return nullptr;
}

Component* GameObject::FindComponentOfExactType(const TypeRecord* type) const
{
    if (type == nullptr)
        return nullptr;
    for (const ComponentPair& pair : m_Component)
        if (static_cast<uint32_t>(pair.typeIndex) == type->runtimeTypeIndex)
            return pair.component;
    return nullptr;
}

Transform* GameObject::FindTransform() const
{
    return static_cast<Transform*>(FindComponentOfType(&TypeRecords::Transform));
}

int32_t GameObject::GetComponentIndex(const Component* component) const
{
    // Compares pointers only, so a null argument finds the first empty entry, if there is one.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component == component)
            return static_cast<int32_t>(i);
    return -1;
}

void GameObject::MarkComponentsForScan(GenericSlowGarbageCollector& collector) const
{
    for (const ComponentPair& pair : m_Component)
        MarkInstanceIDForScan(pair.component != nullptr ? pair.component->GetInstanceID() : 0, collector);
}

bool GameObject::ComputeActive() const
{
    // Objects that belong to a file (prefabs) are never active. The cache is
    // stored before the parent is asked, so a cyclic parent chain ends.
    bool result = m_IsActive && !IsPersistent();
    m_ActiveCache = result;
    // Without a Transform, or without a parent that has a GameObject, the object's own flag
    // decides, and the value cached above is already final.
    const Transform* transform = FindTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (parentObject == nullptr)
        return result;
    // The parent answers from its own cache or computes it in turn, so one question fills the
    // unknown caches up the chain. Example: a child with its flag on under an inactive parent
    // first caches 1, then 0. A child that is off does not ask.
    if (result)
        result = parentObject->IsActive();
    m_ActiveCache = result;
    return result;
}

void GameObject::AddComponentInternal(Component* component)
{
    // The count as index means append: nothing is shifted.
    InsertComponentPair(GetComponentCount(), component);
}

void GameObject::AddComponentAtFront(Component* component)
{
    InsertComponentPair(0, component);
}

void GameObject::InsertComponentPair(int32_t index, Component* component)
{
    // A null component or a failed insertion ends here, before any setup, so a component that is
    // not in the list gets no back link.
    if (component == nullptr || !InsertPairAt(static_cast<size_t>(index), ComponentPair::FromComponent(component)))
        return;
    SetupAddedComponent(component);
}

bool GameObject::InsertPairAt(size_t index, const ComponentPair& pair)
{
    // The pair must not refer to an entry of this list, since the shift below overwrites entries
    // before the pair is stored.
    const size_t oldSize = m_Component.size();
    if (index > oldSize)
        return false;
    m_Component.push_back(pair);
    // An unchanged size means the list could not grow; nothing has been moved yet, so the old
    // content is intact.
    if (m_Component.size() == oldSize)
        return false;
    // Runs from the back so that no entry is overwritten before it is copied. X at index 0 of [A,
    // B]: the push gives [A, B, X], the shift [A, B, B] then [A, A, B], and the store below [X, A,
    // B].
    for (size_t i = oldSize; i > index; --i)
        m_Component[i] = m_Component[i - 1];
    m_Component[index] = pair;
    return true;
}

void GameObject::RemovePairAt(size_t index)
{
    if (index >= m_Component.size())
        return;
    // Closes the gap and keeps the order: removing index 1 of [A, B, C] gives [A, C, C], and the
    // pop leaves [A, C].
    for (size_t i = index; i + 1 < m_Component.size(); ++i)
        m_Component[i] = m_Component[i + 1];
    m_Component.pop_back();
}

void GameObject::AppendComponentPair(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentPair::FromComponent(component));
    component->SetGameObjectInternal(this);
}

void GameObject::SetupAddedComponent(Component* component)
{
    // The back link comes first, so that the component already knows its GameObject when the mask
    // notice and AwakeAfterLoad reach it.
    component->SetGameObjectInternal(this);
    component->SetHideFlags(GetHideFlags());
    SetSupportedMessagesDirty();
    component->AwakeAfterLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
}

void GameObject::RemoveComponentAtIndex(int32_t index)
{
    if (index < 0 || index >= GetComponentCount())
        return;
    Component* component = m_Component[index].component;
    // The pair leaves the list before the message is sent, so the removed component does not
    // receive the news of its own removal.
    RemovePairAt(static_cast<size_t>(index));
    if (component != nullptr)
    {
        // Cleared before the message too, so receivers meet a component that is already detached;
        // the message still carries its pointer.
        component->SetGameObjectInternal(nullptr);
        MessageData data = {};
        data.type = &TypeRecords::Component;
        data.value.pointerValue = component;
        SendComponentMessage(EngineMessages::OnDidRemoveComponent, data);
    }
    // Done for an empty entry as well. Bits that only the removed component supplied drop out
    // here.
    SetSupportedMessagesDirty();
}

void GameObject::SetLayer(uint32_t layer)
{
    // 31 is the last layer accepted; for 32 the old layer stays and no message is sent.
    if (layer >= 32)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    SendComponentMessage(EngineMessages::OnLayersChanged, EmptyMessageData());
}

void GameObject::SetTag(uint32_t tag)
{
    // Kept in 16 bits. It must be stored before the relink below, which picks the list by m_Tag:
    // going from 0 to 5 moves an active object from the untagged to the tagged list, where it
    // becomes the newest entry.
    m_Tag = static_cast<uint16_t>(tag);
    UpdateActiveGONode();
    SendComponentMessage(EngineMessages::OnLayersChanged, EmptyMessageData());
}

void GameObject::SetIsStatic(bool) {}

void GameObject::Activate()
{
    if (IsActive())
        return;
    if (IsBeingDestroyed())
    {
        ErrorString("GameObjects can not be made active when they are being destroyed.", GetInstanceID());
        return;
    }
    // Refused before the flag changes, so the nested call changes nothing.
    if ((m_ActivationState & kActivationPassBits) != 0)
    {
        ErrorString("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    // Under an inactive parent the flag is still set, but the answer stays "no". If that "no" was
    // cached, the pass leaves the components alone, and the flag takes effect once the parent
    // becomes active.
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateMode mode)
{
    // Already inactive in the hierarchy, for example through its parent: only the own flag is
    // cleared. The subtree is inactive too, so no pass is needed, and the cached "no" stays right.
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    if ((m_ActivationState & kActivationPassBits) != 0)
    {
        ErrorString("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(mode);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(DeactivateMode mode)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // The walk only queues components that become active. They wake afterwards, when the caches
    // and active lists of the subtree are settled and this pass has cleared its marks, so a waking
    // component can change activation without being refused for this pass.
    ActivateAwakeRecursivelyInternal(mode, queue);
    queue.AwakeInActivationOrder(kActivateAwakeFromLoad, false);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateMode mode, AwakeAfterLoadQueue& queue)
{
    if ((m_ActivationState & kActivationPassBits) != 0)
    {
        ErrorString("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    bool changed = true;
    bool state;
    // With no earlier answer to compare, the object counts as changed and its components are
    // processed.
    if (m_ActiveCache == kActiveCacheUnknown)
        state = IsActive();
    else
    {
        const bool old = m_ActiveCache != 0;
        // Has to be forgotten, or IsActive would just return the old answer. A parent refreshes
        // its cache before its children are visited, so a child's new answer rests on the parent's
        // new one.
        m_ActiveCache = kActiveCacheUnknown;
        state = IsActive();
        changed = old != state;
    }
    // Destruction, once begun, stays marked through the pass.
    const uint32_t keep = m_ActivationState & kGameObjectBeingDestroyed;
    m_ActivationState = keep | (state ? kActivatingChildren : kDeactivatingChildren);

    // Only the first Transform; children may change under the calls.
    if (Transform* transform = FindTransform())
    {
        // Children are visited even when this object did not change. The count is read again each
        // round because a deactivated component may alter the hierarchy.
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
                childObject->ActivateAwakeRecursivelyInternal(mode, queue);
        }
    }

    // An object whose answer is the same keeps its components as they are. Example: a child
    // switched off by its own flag stays at 0 when its parent turns on, so nothing below wakes it.
    if (changed)
    {
        m_ActivationState = keep | (state ? kActivatingComponents : kDeactivatingComponents);
        // The count is read again each round, since Deactivate on a component may change the list.
        for (int32_t i = 0; i < GetComponentCount(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (state)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(mode);
        }
        // Children were linked before this point, so among objects activated in one pass a walk
        // from the oldest entry meets a child before its parent.
        if (state)
            UpdateActiveGONode();
        else
            m_ActiveGONode.RemoveFromList();
    }
    m_ActivationState = keep;
}

void GameObject::RefreshActivation()
{
    // An unknown cache needs no pass here: the next IsActive asks the new parents anyway.
    if (m_ActiveCache != kActiveCacheUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::UpdateActiveGONode()
{
    // Unlinking first keeps the object from being in two lists, and also serves objects that are
    // no longer active or have changed their tag.
    m_ActiveGONode.RemoveFromList();
    if (s_GameObjectManager == nullptr || !IsActive())
        return;
    ActiveList& list = m_Tag != 0 ? s_GameObjectManager->taggedNodes : s_GameObjectManager->untaggedNodes;
    // New entries go to the front, so the back is the oldest; ForEachInActiveList depends on this
    // order.
    list.push_front(m_ActiveGONode);
}

void GameObject::SetSupportedMessagesDirty()
{
    const uint32_t old = m_SupportedMessages;
    // While the object is being destroyed the mask stays 0 and the components are not told.
    m_SupportedMessages = 0;
    if (IsBeingDestroyed())
        return;
    // Masks 0x1 and 0x4 give 0x5. Removing one of two components that both supply 0x4 leaves 0x5,
    // and the compare below then spares the notices.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (const Component* component = m_Component[i].component)
            m_SupportedMessages |= component->GetMessageMask();
    if (m_SupportedMessages == old)
        return;
    for (int32_t i = 0; i < GetComponentCount(); ++i)
        if (Component* component = m_Component[i].component)
            component->OnMessageMaskChanged(m_SupportedMessages);
}

void GameObject::WillDestroyGameObject()
{
    // Set before the callbacks, so that a component cannot activate an inactive object again from
    // there, and a mask update gives 0.
    m_ActivationState = kGameObjectBeingDestroyed;
    for (int32_t i = 0; i < GetComponentCount(); ++i)
        if (Component* component = m_Component[i].component)
            component->OnComponentDestroying();
}

void GameObject::CopySettingsFrom(const GameObject& source)
{
    // Plain copies: no message is sent and the active lists are not touched. The cache is
    // forgotten at the end because it may contradict the copied flag.
    m_Layer = source.m_Layer;
    m_Tag = source.m_Tag;
    m_IsActive = source.m_IsActive;
    m_Name.assign(source.m_Name);
    m_ActiveCache = kActiveCacheUnknown;
}

void GameObject::SendComponentMessage(const MessageIdentifier& message, const MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        // Copied, not referenced: the handler may add or remove components, which can move the
        // list's storage while the entry is still in use.
        const ComponentPair pair = m_Component[i];
        const uint32_t typeIndex = static_cast<uint32_t>(pair.typeIndex);
        // The null test comes first, so the type index of an empty entry is never looked up.
        if (pair.component == nullptr || !handler.HasMessageCallback(typeIndex, message))
            continue;
        if (const MessageHandlerEntry* entry = handler.GetClassEntry(typeIndex))
            MessageHandler::HandleMessage(*entry, pair.component, message.messageIndex, data);
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    for (const ComponentPair& pair : m_Component)
    {
        const uint32_t typeIndex = static_cast<uint32_t>(pair.typeIndex);
        if (pair.component == nullptr || !handler.HasMessageCallback(typeIndex, message))
            continue;
        const MessageHandlerEntry* entry = handler.GetClassEntry(typeIndex);
        // A registered callback is not enough: the class entry is also asked about this very
        // component. The first yes ends the search, and nothing is delivered.
        if (entry != nullptr && MessageHandler::WillHandleMessage(*entry, pair.component, message))
            return true;
    }
    return false;
}

// Walks an active list from its oldest entry while visit returns true.
template<class Visit>
static void ForEachInActiveList(const GameObject::ActiveList& list, Visit visit)
{
    // The front entry at the start marks the end, so objects linked during the walk are not
    // visited. After pushes of A, B and C the front is C and the visits run A, B, C. The step to
    // the next node is taken after visit returns, so visit must not unlink the node it is given.
    GameObject::ActiveNode* first = list.front();
    for (GameObject::ActiveNode* node = list.back(); node != nullptr;
         node = node == first ? nullptr : static_cast<GameObject::ActiveNode*>(node->GetPrev()))
        if (!visit(*node->GetOwner()))
            return;
}

template<class Visit>
static void ForEachWithTag(uint32_t tag, Visit visit)
{
    if (s_GameObjectManager == nullptr)
        return;
    // An object with another tag yields true, which means go on. Objects with tag 0 are linked in
    // the untagged list, which is not walked here.
    ForEachInActiveList(s_GameObjectManager->taggedNodes, [tag, &visit](GameObject& gameObject) {
        return gameObject.GetTag() != tag || visit(gameObject);
    });
}

GameObject* GameObject::FindWithTag(uint32_t tag)
{
    GameObject* found = nullptr;
    ForEachWithTag(tag, [&found](GameObject& gameObject) {
        found = &gameObject;
        // False ends the walk at the first match, which is the oldest.
        return false;
    });
    return found;
}

void GameObject::FindAllWithTag(uint32_t tag, dynamic_array<GameObject*>& out)
{
    // Results are appended; what the caller already had in the array stays.
    ForEachWithTag(tag, [&out](GameObject& gameObject) {
        out.push_back(&gameObject);
        return true;
    });
}

void GameObject::FindAllActive(dynamic_array<GameObject*>& out)
{
    if (s_GameObjectManager == nullptr)
        return;
    const auto append = [&out](GameObject& gameObject) {
        out.push_back(&gameObject);
        return true;
    };
    ForEachInActiveList(s_GameObjectManager->taggedNodes, append);
    ForEachInActiveList(s_GameObjectManager->untaggedNodes, append);
}

void SendMessageToComponent(Component& component, const MessageIdentifier& message, const MessageData& data)
{
    SendMessageToObject(component, message, data);
}

void BroadcastToActiveGameObjects(const MessageIdentifier& message, const MessageData& data)
{
    // IDs are collected instead of pointers because a receiver may destroy objects still to come;
    // each ID is looked up again at its turn. Objects created by a receiver are not in this
    // snapshot.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(&TypeRecords::GameObject, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInMemory(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::GameObject))
            continue;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        // Asked at the object's turn, so one deactivated by an earlier receiver is passed over.
        if (gameObject.IsActive())
            gameObject.SendComponentMessage(message, data);
    }
}

static void InitializeGameObjectClass()
{
    s_GameObjectManager = NewWithLabel<GameObjectManager>(kMemBaseObject);
}

static void CleanupGameObjectClass()
{
    DeleteWithLabel(s_GameObjectManager, kMemBaseObject);
    // Null again, so that later activation updates only unlink and searches return nothing.
    s_GameObjectManager = nullptr;
}

// A GameObject loaded from a file keeps its components; one made at run time
// is never collected, and its components are roots of their own.
static void MarkGameObjectReferencesForScan(Object& object, GenericSlowGarbageCollector& collector)
{
    // The cast holds because this function is registered for the GameObject type alone.
    if (object.IsPersistent())
        static_cast<GameObject&>(object).MarkComponentsForScan(collector);
}

void RegisterGameObjectClasses()
{
    SetUnusedAssetScanFunction(TypeRecords::GameObject, &MarkGameObjectReferencesForScan);
    SetClassFactory(TypeRecords::GameObject, &ObjectFactoryOf<GameObject>, sizeof(GameObject));
    // The first and last hooks bracket the life of the active lists.
    SetClassHooks(TypeRecords::GameObject, &InitializeGameObjectClass, nullptr, &CleanupGameObjectClass);
    SetClassFactory(TypeRecords::Component, &ObjectFactoryOf<Component>, sizeof(Component));
    RegisterBehaviourClass();
}

// A component list entry is stored as its reference alone ("ComponentPair"
// with "component"); the type index is taken from the resolved component, 0
// when the reference names nothing.
template<>
struct SerializeTraits<ComponentPair> : SerializeTraits<PPtr<Tarvo::Component> >
{
    static const char* GetTypeString(const ComponentPair*) { return "ComponentPair"; }
    template<class TransferFunction>
    static void Transfer(ComponentPair& pair, TransferFunction& transfer)
    {
        PPtr<Tarvo::Component> component(pair.component);
        transfer.Transfer(component, "component");
        // When the transfer gave the reference no new value, the pair keeps its pointer and type
        // index.
        if (!ReferenceWasAssigned(transfer))
            return;
        pair.component = ResolveSerializedReference<Tarvo::Component>(component.GetInstanceID(), transfer.GetFlags());
        pair.typeIndex = pair.component != nullptr ? static_cast<int32_t>(pair.component->GetRuntimeTypeIndex()) : 0;
    }
};

namespace
{
    // Data of version 4 and older stored the list as "pair" records of a
    // class ID (ignored) and the reference.
    struct OldComponentPair
    {
        int32_t first = 0;
        PPtr<Tarvo::Component> second;

        static const char* GetTypeString() { return "pair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // Both fields are transferred, in this order, to match the stored record, though only
            // the reference is used afterwards.
            transfer.Transfer(first, "first");
            transfer.Transfer(second, "second");
        }
    };
}

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    if (transfer.IsVersionSmallerOrEqual(4))
    {
        // Read into a temporary list because the stored layout differs. A reference that resolves
        // to nothing is dropped here, while the newer format leaves a null pair for the repair.
        dynamic_array<OldComponentPair> pairs(kMemTempAlloc);
        transfer.Transfer(pairs, "m_Component", kMetaInternalField | kMetaStrongReference);
        for (const OldComponentPair& pair : pairs)
            if (Tarvo::Component* component = ResolveSerializedReference<Tarvo::Component>(pair.second.GetInstanceID(), transfer.GetFlags()))
                m_Component.push_back(ComponentPair::FromComponent(component));
    }
    else if ((transfer.GetFlags() & kTransferCopyObjectState) == 0)
    {
        // Skipped when only object state is copied, so the target keeps its own component list.
        transfer.Transfer(m_Component, "m_Component", kMetaInternalField | kMetaStrongReference);
    }
    transfer.Transfer(m_Layer, "m_Layer");
    // The name is held as a constant string; it passes through a string,
    // which reference walks do not need.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        core::string name(m_Name.c_str(), GetMemoryLabel());
        transfer.Transfer(name, "m_Name");
        if constexpr (TransferFunction::kIsReading)
            m_Name.assign(name.c_str(), GetMemoryLabel());
    }
    transfer.Transfer(m_Tag, "m_Tag");
    // Only the own flag is transferred; the cache is not touched and is forgotten in
    // AwakeAfterLoad after a load from disk.
    transfer.Transfer(m_IsActive, "m_IsActive");
    // Overrides the flag just read for files of version 3 and older. A persistent object still
    // counts as inactive in the hierarchy, because ComputeActive refuses it whatever its flag.
    if (transfer.IsVersionSmallerOrEqual(3) && IsPersistent())
        m_IsActive = true;
}

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

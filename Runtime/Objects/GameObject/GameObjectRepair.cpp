// The GameObject's consistency repair after loading and the Transform rules
// it enforces: no duplicates, no missing components, sound back links and
// exactly one Transform, at index 0.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

using Tarvo::Component;

// Objects the engine keeps for itself: hidden, not saved, not editable.
static constexpr uint32_t kHideFlagsForEngineObjects = 61;

// Null counts as ID 0, so several null entries are equal to each other: the duplicate pass leaves
// one, which the missing pass then removes.
static int32_t ComponentInstanceID(const Component* component)
{
    return component != nullptr ? component->GetInstanceID() : 0;
}

// Used for log texts, so it answers with an empty name instead of failing. The unsigned cast turns
// a negative index into a huge one, which the range check rejects.
static const char* ClassNameOfTypeIndex(int32_t typeIndex)
{
    const RuntimeTypeTable& table = GetTypeRegistry().GetTypeTable();
    const uint32_t index = static_cast<uint32_t>(typeIndex);
    return index < table.count && table.types[index] != nullptr ? table.types[index]->className : "";
}

// One unsigned comparison tests the whole range of Transform types. If Transform had index 10 and
// a count of 2, then 10 and 11 give 0 and 1 and pass, 12 gives 2 and fails, and 9 wraps round to a
// huge value and fails. It trusts the pair's typeIndex, which must match the component.
static bool IsTransformPair(const ComponentPair& pair)
{
    const TypeRecord& transform = TypeRecords::Transform;
    return pair.component != nullptr && static_cast<uint32_t>(pair.typeIndex) - transform.runtimeTypeIndex < transform.descendantCount;
}

// Moves the later entries down one place, so the siblings keep their order. The slot must be a
// real entry, not end().
static void RemoveTransformSlot(Transform::TransformComList& list, Transform** slot)
{
    for (Transform** next = slot + 1; next != list.end(); ++next)
        next[-1] = *next;
    list.pop_back();
}


// Keeps the first entry of each component and drops the later ones, logging each. In the list A,
// B, A, A both later A's go and A, B stays.
void GameObject::RemoveDuplicateComponents()
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t instanceID = ComponentInstanceID(m_Component[i].component);
        for (size_t j = i + 1; j < m_Component.size();)
        {
            if (ComponentInstanceID(m_Component[j].component) != instanceID)
            {
                // Advances only when nothing was removed; after a removal the next entry has moved
                // into place j.
                ++j;
                continue;
            }
            ErrorString(Format("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                GetTypeRecord()->className, GetName(), ClassNameOfTypeIndex(m_Component[i].typeIndex)).c_str(), GetInstanceID());
            RemovePairAt(j);
        }
    }
}

void GameObject::RemoveMissingComponents()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        // Looked up by ID, not only tested for null, so an entry whose object isn't registered is
        // dropped too.
        if (DoesObjectWithInstanceIDExist(ComponentInstanceID(m_Component[i].component)))
        {
            ++i;
            continue;
        }
        ErrorString("Component could not be loaded when loading game object. Cleaning up!", GetInstanceID());
        RemovePairAt(i);
    }
}

// Reads each component, so it must run after RemoveMissingComponents. A link to this GameObject is
// left alone, a null one is set, and an entry owned by another GameObject is removed from this
// list.
void GameObject::RepairBackLinks()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        GameObject* owner = component->GetGameObject();
        if (owner == this)
        {
            ++i;
            continue;
        }
        const char* className = component->GetTypeRecord()->className;
        if (owner == nullptr)
        {
            ErrorString(Format("Component (%s) has a broken GameObject reference. Fixing!", className).c_str(), GetInstanceID());
            component->SetGameObjectInternal(this);
            ++i;
            continue;
        }
        // It belongs to another GameObject: dropped here, kept alive there.
        ErrorString(Format("Failed to load component (%s)! Removing it!", className).c_str(), GetInstanceID());
        component->SetHideFlags(kHideFlagsForEngineObjects);
        RemovePairAt(i);
    }
}

// The order matters: null and missing entries must go before the pairs are rebuilt from their
// components, and the rebuilt type indices are what the Transform count and EnsureUniqueTransform
// rely on. Back links come before the Transforms, so that another GameObject's Transform is
// dropped and not merged.
void GameObject::CheckConsistency()
{
    RemoveDuplicateComponents();
    RemoveMissingComponents();
    // Every remaining pair holds a component now.
    for (ComponentPair& pair : m_Component)
        pair = ComponentPair::FromComponent(pair.component);
    RepairBackLinks();

    // Counted beforehand because the merge changes the list. A count of 0 also makes
    // EnsureUniqueTransform return false, but that case has logged its own message.
    int32_t transformCount = 0;
    for (const ComponentPair& pair : m_Component)
        transformCount += IsTransformPair(pair) ? 1 : 0;
    if (EnsureUniqueTransform(false, false) || transformCount <= 1)
        return;
    if (IsPersistent())
        ErrorString("Prefab has multiple Transform components! Removing them automatically would not be safe.", GetInstanceID());
    else
        ErrorString("GameObject has multiple Transform components! Merged into single one.", GetInstanceID());
}

// Merges all Transforms into one and moves it to index 0. True only when exactly one was there
// from the start; after a merge or an added Transform the result is false though the list is now
// in order. With preferLater a later Transform of another class replaces a kept RectTransform.
bool GameObject::EnsureUniqueTransform(bool preferLater, bool allowPersistent)
{
    Transform* kept = nullptr;
    bool classChanged = false;
    int32_t found = 0;
    for (int32_t i = 0; i < GetComponentCount(); ++i)
    {
        if (!IsTransformPair(m_Component[i]))
            continue;
        ++found;
        Transform* transform = static_cast<Transform*>(m_Component[i].component);
        if (kept == nullptr)
        {
            kept = transform;
            continue;
        }
        // Left at the second Transform, before anything is merged or moved, so a persistent
        // GameObject stays as it was unless the caller allows the change.
        if (IsPersistent() && !allowPersistent)
            return false;
        const bool sameClass = transform->GetTypeRecord() == kept->GetTypeRecord();
        // Values are carried over once at most, when the class first changes. For Transform A,
        // RectTransform B, Transform C: A goes into B with its values, then C goes into B without
        // them.
        if (sameClass || classChanged)
            MergeTransformInto(*transform, *kept, false);
        else if (kept->IsDerivedFrom(&TypeRecords::RectTransform) && !preferLater)
        {
            // The RectTransform stays because of its class, but takes the position, rotation and
            // scale of the plain Transform.
            MergeTransformInto(*transform, *kept, true);
            classChanged = true;
        }
        else
        {
            MergeTransformInto(*kept, *transform, true);
            kept = transform;
            classChanged = true;
        }
        // Continue after the kept one: every Transform before it is merged.
        i = GetComponentIndex(kept);
    }

    if (kept == nullptr)
    {
        ErrorString("Transform component could not be found on game object. Adding one!", GetInstanceID());
        kept = static_cast<Transform*>(AddComponentByTypeNoChecks(*this, &TypeRecords::Transform));
        if (kept == nullptr)
            return false;
    }
    const int32_t keptIndex = GetComponentIndex(kept);
    if (keptIndex > 0)
    {
        // Copied before the removal shifts the list: with the Transform at index 2, C, D, T
        // becomes T, C, D.
        const ComponentPair pair = m_Component[keptIndex];
        RemovePairAt(static_cast<size_t>(keptIndex));
        InsertPairAt(0, pair);
    }
    return found == 1;
}

// Hands merged's scene, place under its parent and children over to kept, then removes and
// destroys merged. The caller must not use the merged reference afterwards, and component indices
// may have moved.
void GameObject::MergeTransformInto(Transform& merged, Transform& kept, bool carryValues)
{
    GameObject* deactivatedRoot = merged.GetRoot().GetGameObject();
    if (deactivatedRoot != nullptr && deactivatedRoot->IsActive())
        deactivatedRoot->Deactivate(kNormalDeactivate);
    else
        deactivatedRoot = nullptr;

    merged.EnsureHierarchy();
    kept.EnsureHierarchy();
    // Read now because merged's hierarchy is torn down next and the values are applied to kept
    // only after its own has been rebuilt.
    const Vector3f position = merged.GetLocalPosition();
    const Quaternionf rotation = merged.GetLocalRotation();
    const Vector3f scale = merged.GetLocalScale();
    merged.TearDownHierarchy();

    TarvoScene* mergedScene = merged.GetScene();
    // kept follows merged into its scene, leaving its own root list first so that it isn't a root
    // of two scenes.
    if (mergedScene != kept.GetScene())
    {
        if (kept.GetScene() != nullptr)
            SceneRoots::RemoveRootFromScene(kept);
        SceneRoots::AddRootToScene(mergedScene, kept);
    }

    if (Transform* father = merged.GetParent())
    {
        Transform::TransformComList& siblings = father->GetChildrenInternal();
        Transform** slot = father->FindChildSlot(merged);
        if (slot != siblings.end())
        {
            // A kept Transform without a parent takes over merged's exact slot, so the sibling
            // order doesn't change. As a child it must no longer be listed as a scene root. If it
            // already has a parent it stays there and merged's slot is closed.
            if (kept.GetParent() == nullptr)
            {
                SceneRoots::RemoveRootFromScene(kept);
                *slot = &kept;
                kept.SetParentInternal(father);
            }
            else
                RemoveTransformSlot(siblings, slot);
        }
        merged.SetParentInternal(nullptr);
    }

    Transform::TransformComList& children = merged.GetChildrenInternal();
    for (Transform* child : children)
    {
        // Skips null entries, kept itself, which would become its own child, and children that
        // kept lists already. The others follow after kept's own children, in their old order.
        if (child == nullptr || child == &kept || kept.FindChildSlot(*child) != kept.GetChildrenInternal().end())
            continue;
        kept.GetChildrenInternal().push_back(child);
        child->SetParentInternal(&kept);
    }
    // Emptied so that no child is listed under both Transforms when merged is destroyed.
    children.clear_dealloc();

    // The links above were changed directly, so the hierarchy is rebuilt from them before values
    // are written into it.
    kept.RebuildHierarchy();
    if (carryValues)
    {
        kept.SetLocalPositionWithoutNotification(position);
        kept.SetLocalRotationWithoutNotification(rotation);
        kept.SetLocalScaleWithoutNotification(scale);
        if (kept.IsDerivedFrom(&TypeRecords::RectTransform))
            static_cast<RectTransform&>(kept).SetAnchoredPositionWithoutNotification(Vector2f(position.x, position.y));
    }

    // Taken off the list before it is destroyed, so the GameObject never lists a dead component.
    RemoveComponentAtIndex(GetComponentIndex(&merged));
    DestroyOneObject(&merged);

    // The root is asked for again through kept, because merged no longer exists and kept now
    // stands in its place.
    if (deactivatedRoot != nullptr)
        if (GameObject* root = kept.GetRoot().GetGameObject())
            root->Activate();
}

// Makes and attaches a component without asking whether the GameObject may have it. Null comes
// back when the type isn't a component type or the object can't be made, and then nothing was
// attached.
Component* AddComponentByTypeNoChecks(GameObject& gameObject, const TypeRecord* type)
{
    if (type == nullptr || !type->IsDerivedFrom(&TypeRecords::Component))
        return nullptr;
    Object* object = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    Component* component = static_cast<Component*>(object);
    gameObject.AddComponentInternal(component);
    // Reset a second time, now that the component belongs to its GameObject; the awake call comes
    // last, on a component that is attached and fully reset.
    component->Reset();
    component->ContextualReset();
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

// Destroying a whole GameObject tree: deactivation, destroy notifications,
// detaching from the hierarchy, then deletion in batches.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace
{
// The child's GameObject, or null for a missing link.
GameObject* ChildGameObject(const Transform& transform, int32_t index)
{
    const Transform* child = transform.GetChild(index);
    return child != nullptr ? child->GetGameObject() : nullptr;
}

// The first GameObject of the subtree (parent before children) on which an
// activation pass runs. Tearing such a subtree down would free objects the
// pass is still walking, so the whole destruction is refused.
const GameObject* FindGameObjectInActivationPass(const GameObject& gameObject)
{
    if (gameObject.IsInActivationPass())
        return &gameObject;
    if (const Transform* transform = gameObject.FindTransform())
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (const GameObject* child = ChildGameObject(*transform, i))
                if (const GameObject* found = FindGameObjectInActivationPass(*child))
                    return found;
    return nullptr;
}

// Marks the subtree as being destroyed, parent before children, telling
// every component; returns the number of objects marked. The child count is
// re-read: the components' callbacks may change the tree.
uint32_t NotifySubtreeWillBeDestroyed(GameObject& gameObject)
{
    gameObject.WillDestroyGameObject();
    uint32_t count = static_cast<uint32_t>(gameObject.GetComponentCount()) + 1;
    if (Transform* transform = gameObject.FindTransform())
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = ChildGameObject(*transform, i))
                count += NotifySubtreeWillBeDestroyed(*child);
    return count;
}

// A destroyed object that came from a file is recorded as destroyed there,
// so a later read of the file does not bring it back.
void AddToBatchDelete(Object& object, BatchDelete& batch)
{
    if (object.IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->MakeObjectUnpersistent(object.GetInstanceID(), kDestroyFromFile);
    BatchDelete::Add(&object, batch);
}

// Children before their parent; each GameObject after its components.
void AddSubtreeToBatch(GameObject& gameObject, BatchDelete& batch)
{
    if (Transform* transform = gameObject.FindTransform())
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = ChildGameObject(*transform, i))
                AddSubtreeToBatch(*child, batch);
    // Only reports objects marked as not destroyable now; they go all the same.
    CanDestroyObjectNow(&gameObject);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        CanDestroyObjectNow(gameObject.GetComponentAt(i));
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Tarvo::Component* component = gameObject.GetComponentAt(i))
            AddToBatchDelete(*component, batch);
    AddToBatchDelete(gameObject, batch);
}
}

void DestroyGameObject(GameObject& gameObject)
{
    if (const GameObject* activating = FindGameObjectInActivationPass(gameObject))
    {
        ErrorString("Cannot destroy GameObject while it is being activated or deactivated.", activating->GetInstanceID());
        return;
    }
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    const uint32_t count = NotifySubtreeWillBeDestroyed(gameObject);
    if (Transform* transform = gameObject.FindTransform())
        transform->DetachSubtreeForDestroy();
    BatchDelete batch;
    BatchDelete::Begin(batch, count);
    AddSubtreeToBatch(gameObject, batch);
    BatchDelete::Commit(batch);
}

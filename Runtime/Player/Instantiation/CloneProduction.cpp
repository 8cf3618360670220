// Producing the clones of one instantiation and building the copied
// transform hierarchy around them.
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Player/Instantiation/TempRemapTable.h"

namespace
{
    // One node of the copied subtree, in pre-order.
    struct ClonedNode
    {
        Transform* source;
        Transform* clone;
    };

    // The caller holds the instance-ID lock.
    Object* ProduceClone(Object& source)
    {
        return Object::Produce(source.GetTypeRecord(), 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    }

    bool ProduceOne(Object& source, TempRemapTable& table)
    {
        Object* clone = ProduceClone(source);
        if (clone == nullptr)
            return false;
        // The data pass leaves GameObjects out: one without a Transform
        // takes its settings here.
        if (source.IsDerivedFrom(&TypeRecords::GameObject))
            static_cast<GameObject*>(clone)->CopySettingsFrom(static_cast<GameObject&>(source));
        table.Add(source.GetInstanceID(), clone->GetInstanceID());
        return true;
    }

    // The GameObject of one node with its components; the clone of its
    // Transform, or null when something could not be produced.
    Transform* ProduceGameObject(GameObject& source, Transform& sourceTransform, TempRemapTable& table)
    {
        GameObject* clone = static_cast<GameObject*>(ProduceClone(source));
        if (clone == nullptr)
            return nullptr;
        clone->CopySettingsFrom(source);
        table.Add(source.GetInstanceID(), clone->GetInstanceID());
        // Room for every component at once: appended one by one, the list
        // would be reallocated as it grows.
        clone->GetComponentContainerInternal().reserve(source.GetComponentContainer().size());
        Transform* cloneTransform = nullptr;
        for (const ComponentPair& pair : source.GetComponentContainer())
        {
            if (pair.component == nullptr)
                continue;
            Object* component = ProduceClone(*pair.component);
            if (component == nullptr)
                return nullptr;
            clone->AppendComponentPair(static_cast<Tarvo::Component*>(component));
            table.Add(pair.component->GetInstanceID(), component->GetInstanceID());
            if (pair.component == &sourceTransform)
                cloneTransform = static_cast<Transform*>(component);
        }
        return cloneTransform;
    }

    // Every clone of the table leaves again; none was awoken or linked into
    // a hierarchy, so their lists are simply dropped first.
    void DestroyClones(const TempRemapTable& table)
    {
        dynamic_array<Object*> clones(kMemTempAlloc);
        for (const TempRemapPair& pair : table)
            if (Object* clone = FindObjectInMemoryUnlocked(pair.clone))
                clones.push_back(clone);
        for (Object* clone : clones)
        {
            if (clone->IsDerivedFrom(&TypeRecords::GameObject))
                static_cast<GameObject*>(clone)->GetComponentContainerInternal().clear();
            else if (clone->IsDerivedFrom(&TypeRecords::Component))
                static_cast<Tarvo::Component*>(clone)->SetGameObjectInternal(nullptr);
        }
        for (Object* clone : clones)
            DestroySingleObject(clone);
    }

    // Places the clones of nodes into hierarchy (a fresh one whose slots 0
    // ... n - 1 hold the copy, or the parent's, whose copied run starts at
    // first) and links them to each other and to the parent.
    void BindClonedHierarchy(TransformHierarchy& source, TransformHierarchy& hierarchy, int32_t first, const ClonedNode* nodes, uint32_t count, Transform* parent)
    {
        ALLOC_TEMP(sourceToClone, int32_t, source.m_Capacity);
        ALLOC_TEMP(sources, Transform*, hierarchy.m_Capacity);
        int32_t node = first;
        for (uint32_t i = 0; i < count; ++i, node = hierarchy.m_NextIndex[node])
        {
            const int32_t sourceNode = nodes[i].source->GetHierarchyIndexInternal();
            sourceToClone[sourceNode] = node;
            sources[node] = nodes[i].source;
            if (i == 0)
                hierarchy.m_ParentIndex[node] = parent != nullptr ? parent->GetHierarchyIndexInternal() : -1;
            else
                hierarchy.m_ParentIndex[node] = sourceToClone[source.m_ParentIndex[sourceNode]];
            hierarchy.m_Transforms[node] = nodes[i].clone;
        }
        TransformHierarchy::BindClonedTransforms(hierarchy, sources, sourceToClone, first);
        if (parent != nullptr)
            parent->GetChildrenInternal().push_back(nodes[0].clone);
    }

    // Copies the subtree of root: its nodes with their local values and
    // child order, then the GameObjects and components of every node.
    bool CloneTransformHierarchy(Transform& root, Transform* parent, TempRemapTable& table)
    {
        root.EnsureHierarchy();
        if (root.GetHierarchyInternal() == nullptr)
            return false;
        const uint32_t count = root.GetHierarchyInternal()->m_SubtreeSize[root.GetHierarchyIndexInternal()];
        TransformHierarchy* created = nullptr;
        if (parent != nullptr)
        {
            // May move the source's nodes too when both share a hierarchy.
            parent->EnsureHierarchyCapacity(count);
            if (parent->GetHierarchyInternal() == nullptr)
                return false;
        }
        else if ((created = TransformHierarchy::Create(count)) == nullptr)
            return false;

        TransformHierarchy& source = *root.GetHierarchyInternal();
        ALLOC_TEMP(nodes, ClonedNode, count);
        bool produced = true;
        {
            InstanceIDMapLock lock;
            int32_t from = root.GetHierarchyIndexInternal();
            for (uint32_t i = 0; i < count && produced; ++i, from = source.m_NextIndex[from])
            {
                Transform* transform = source.m_Transforms[from];
                GameObject* gameObject = transform->GetGameObject();
                nodes[i] = ClonedNode{ transform, gameObject != nullptr ? ProduceGameObject(*gameObject, *transform, table) : nullptr };
                produced = nodes[i].clone != nullptr;
            }
        }
        if (!produced)
        {
            TransformHierarchy::Destroy(created);
            return false;
        }

        if (created != nullptr)
        {
            TransformHierarchy::CopySubtree(source, root.GetHierarchyIndexInternal(), *created, GetHasChangedMask(), kCopySubtreeClone);
            BindClonedHierarchy(source, *created, 0, nodes, count, nullptr);
            return true;
        }
        TransformHierarchy& destination = *parent->GetHierarchyInternal();
        const int32_t insertAfter = parent->GetLastDescendantIndex();
        int32_t first = -1;
        int32_t last = -1;
        TransformHierarchy::CopySubtreeToFreeSlots(source, root.GetHierarchyIndexInternal(), destination, first, last);
        TransformHierarchy::LinkAfter(destination, insertAfter, first, last);
        TransformHierarchy::AddToSubtreeSizes(destination, parent->GetHierarchyIndexInternal(), static_cast<int32_t>(count));
        BindClonedHierarchy(source, destination, first, nodes, count, parent);
        return true;
    }

    // The Transform whose subtree is copied for source; null for an object
    // copied alone.
    Transform* FindHierarchyRoot(Object& source)
    {
        if (source.IsDerivedFrom(&TypeRecords::GameObject))
            return static_cast<GameObject&>(source).FindTransform();
        if (source.IsDerivedFrom(&TypeRecords::Component))
        {
            GameObject* gameObject = static_cast<Tarvo::Component&>(source).GetGameObject();
            if (gameObject != nullptr)
                return gameObject->FindTransform();
        }
        return nullptr;
    }
}

bool CollectAndProduceClonedObjects(Object& source, Transform* parent, TempRemapTable& table)
{
    table.Reserve(64);
    Transform* root = FindHierarchyRoot(source);
    bool produced;
    if (root != nullptr)
        produced = CloneTransformHierarchy(*root, parent, table);
    else
    {
        InstanceIDMapLock lock;
        produced = ProduceOne(source, table);
    }
    if (!produced)
    {
        DestroyClones(table);
        return false;
    }
    table.Sort();
    return true;
}

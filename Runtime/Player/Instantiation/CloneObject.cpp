/*
 * Runs an instantiation in stages that share one TempRemapTable of source and clone instance IDs.
 * CloneObjectImpl produces the objects, hands behaviours their scripts, then copies data and
 * redirects references. The public operations name and place the sleeping clone before
 * AwakeAndActivateClonedObjects, so code that runs on waking already sees the final name and pose.
 * A given parent is told last. Stages look objects up by ID again instead of keeping pointers.
 */
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Instantiation/TempRemapTable.h"
#include "Runtime/Serialization/CacheReaders/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"

namespace
{
    // A clone's data pass: the component's GameObject link is neither
    // written nor read; the remaining bits mark an instantiation's pass.
    const uint32_t kCloneWriteFlags = kTransferCopyObjectState;
    const uint32_t kCloneReadFlags = 0x10004080;
    const uint32_t kCloneRemapFlags = 0x4080;

    // Picks the objects the data pass leaves out, so collecting must already have filled them. The
    // type is compared exactly: a RectTransform does not match and goes through CopyData for its
    // additional fields.
    bool IsCopiedWithHierarchy(const Object& source)
    {
        const TypeRecord* type = source.GetTypeRecord();
        return type == &TypeRecords::GameObject || type == &TypeRecords::Transform;
    }

    // Writes the source into memory blocks and reads them back into the clone. What the clone then
    // holds still refers to the source's targets, until the last step redirects it.
    void CopyData(Object& source, Object& clone, RemapFunctorTempRemapTable& functor)
    {
        BlockMemoryCacheWriter sink(kMemTempAlloc);
        StreamedWriter writer(kCloneWriteFlags);
        writer.GetCachedWriter().InitWrite(sink);
        source.SerializeStreamedWrite(writer);
        // The number of bytes written bounds the read below, because the blocks have a fixed size
        // and the last one may be only partly filled.
        const uint64_t size = writer.GetCachedWriter().GetPosition();
        if (!writer.GetCachedWriter().CompleteWriting())
        {
            // A failed write is logged against the source and ends the copy of this pair only; the
            // caller goes on with the next.
            ErrorString("Error while writing serialized data.", source.GetInstanceID());
            return;
        }

        MemoryCacherReadBlocks blocks(sink.GetBlocks(), size, int32_t(BlockMemoryCacheWriter::kBlockSize));
        StreamedReader reader(kCloneReadFlags, clone.GetMemoryLabel());
        reader.GetCachedReader().InitRead(blocks, 0, size);
        clone.SerializeStreamedRead(reader);
        reader.GetCachedReader().End();

        // Has to follow the read, which would overwrite redirected references. It runs on the
        // clone alone, so the source keeps its own.
        PPtrRemapper remapper(kCloneRemapFlags, true);
        remapper.SetGenerateIDFunctor(&functor);
        clone.SerializeRemapPPtrs(remapper);
    }

    MessageData NoData()
    {
        MessageData data = {};
        return data;
    }

    // The object's own Transform, or its GameObject's.
    Transform* FindTransformOf(Object& clone)
    {
        // Derived types count here, so a RectTransform is found as well.
        if (clone.IsDerivedFrom(&TypeRecords::Transform))
            return static_cast<Transform*>(&clone);
        if (clone.IsDerivedFrom(&TypeRecords::GameObject))
            return static_cast<GameObject&>(clone).FindTransform();
        // A component without a GameObject ends in null, as a stand-alone asset does; callers then
        // have nothing to place.
        if (clone.IsDerivedFrom(&TypeRecords::Component))
            if (GameObject* gameObject = static_cast<Tarvo::Component&>(clone).GetGameObject())
                return gameObject->FindTransform();
        return nullptr;
    }

    // Only the returned object is renamed; a component names its GameObject.
    void AppendCloneToName(Object& clone)
    {
        core::string name(clone.GetName(), kMemTempAlloc);
        name += kCloneNameSuffix;
        clone.SetName(name.c_str());
    }

    void PlaceClone(Object& clone, const Vector3f& position, const Quaternionf& rotation)
    {
        Transform* transform = FindTransformOf(clone);
        if (transform == nullptr)
            return;
        // A RectTransform goes through its after-load step before it is placed, not just later in
        // the queue, so that the pose below is set on a transform that has already been through
        // it.
        if (transform->GetTypeRecord() == &TypeRecords::RectTransform)
            transform->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Only position and rotation are set; the scale stays as copied.
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }

    void NotifyParent(Transform& parent)
    {
        parent.SendComponentMessage(EngineMessages::OnTransformChildrenChanged, NoData());
    }
}

Object* CloneObjectImpl(Object& source, Transform* parent, TempRemapTable& table)
{
    // Nothing has been produced on failure, so there is nothing to undo here.
    if (!CollectAndProduceClonedObjects(source, parent, table))
        return nullptr;

    // Behaviours take their script first, so that they read the same fields.
    if (ScriptingBridge* bridge = GetScriptingBridge())
        for (const TempRemapPair& pair : table)
        {
            Object* clone = InstanceIDToObject(pair.clone);
            if (clone != nullptr && clone->IsDerivedFrom(&TypeRecords::MonoBehaviour))
                bridge->CopyScriptFrom(*clone, *InstanceIDToObject(pair.source));
        }

    // The table is complete before the first copy, so a reference can be redirected to a clone
    // whose own data has not been read yet.
    RemapFunctorTempRemapTable functor(table);
    for (const TempRemapPair& pair : table)
    {
        Object* sourceObject = InstanceIDToObject(pair.source);
        Object* clone = InstanceIDToObject(pair.clone);
        // Either ID may no longer lead to an object; such a pair is skipped.
        if (sourceObject == nullptr || clone == nullptr || IsCopiedWithHierarchy(*sourceObject))
            continue;
        CopyData(*sourceObject, *clone, functor);
    }
    // Looked up by the source's own ID, so cloning a component returns the matching component, not
    // its GameObject.
    return InstanceIDToObject(table.FindClone(source.GetInstanceID()));
}

// Takes the pointer by reference because a returned Transform may have to be exchanged after the
// wake. The table must be the one the clone was made with.
void AwakeAndActivateClonedObjects(Object*& clone, const TempRemapTable& table)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.Size());
    // All clones are queued before the first one wakes, so the queue can order them as a whole.
    // Those that no longer exist are left out.
    for (const TempRemapPair& pair : table)
        if (Object* object = InstanceIDToObject(pair.clone))
        {
            object->SetHideFlags(0);
            queue.Add(*object);
        }
    queue.AwakeInActivationOrder(kInstantiateOrCreateFromCodeAwakeFromLoad, false);

    // Waking may have replaced the Transform.
    if (clone != nullptr && clone->IsDerivedFrom(&TypeRecords::Transform))
        if (GameObject* gameObject = static_cast<Transform*>(clone)->GetGameObject())
            clone = gameObject->FindTransform();
}

// Meant for a clone that already hangs under its parent, since the world pose is turned into local
// values there. Without a hierarchy it does nothing.
void CopyWorldTransform(Transform& source, Transform& clone)
{
    TransformHierarchy* hierarchy = clone.GetHierarchyInternal();
    if (hierarchy == nullptr)
        return;
    const bool isRect = source.GetTypeRecord() == &TypeRecords::RectTransform;
    Vector2f size;
    Vector3f rectPosition;
    if (isRect)
        source.GetSizeAndWorldPosition(size, rectPosition);
    Vector3f position;
    Quaternionf rotation;
    source.GetPositionAndRotation(position, rotation);
    // Under a parent at (10, 0, 0) scaled by 2, a source at world (1, 2, 3) gives the clone the
    // local position (-4.5, 1, 1.5).
    TransformMath::SetGlobalTRS(*hierarchy, clone.GetHierarchyIndexInternal(), position, rotation, source.GetWorldScale());
    // The rectangle is restored after the pose, from values read off the source beforehand.
    if (isRect)
        clone.RestoreSizeAndWorldPosition(size, rectPosition);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, nullptr, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneToName(*clone);
    AwakeAndActivateClonedObjects(clone, table);
    return clone;
}

Object* CloneObjectWithParent(Object& source, Transform& parent, bool worldPositionStays)
{
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, &parent, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneToName(*clone);
    // Otherwise the copied local values stand and now count from the parent: local (1, 2, 3) under
    // that same parent lies at world (12, 4, 6).
    if (worldPositionStays)
    {
        Transform* sourceTransform = FindTransformOf(source);
        Transform* cloneTransform = FindTransformOf(*clone);
        if (sourceTransform != nullptr && cloneTransform != nullptr)
            CopyWorldTransform(*sourceTransform, *cloneTransform);
    }
    AwakeAndActivateClonedObjects(clone, table);
    // Comes after the wake, so handlers on the parent meet a child that is already awake.
    NotifyParent(parent);
    return clone;
}

// The table belongs to the caller because waking needs it later; it has to outlive the time
// between the two calls.
Object* InstantiateObjectAsleep(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CloneObjectImpl(source, nullptr, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneToName(*clone);
    PlaceClone(*clone, position, rotation);
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = InstantiateObjectAsleep(source, position, rotation, table);
    if (clone != nullptr)
        AwakeAndActivateClonedObjects(clone, table);
    return clone;
}

Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    // InstantiateObjectAsleep cannot be used here, as it always clones without a parent. The clone
    // has to be under its parent before it is placed, so that the world position is converted
    // against that parent.
    Object* clone = CloneObjectImpl(source, &parent, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneToName(*clone);
    PlaceClone(*clone, position, rotation);
    AwakeAndActivateClonedObjects(clone, table);
    NotifyParent(parent);
    return clone;
}

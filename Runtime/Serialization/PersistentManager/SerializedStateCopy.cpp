/*
 * Copies one object's serialized state into another through a memory buffer, and gathers the IDs
 * an object depends on by walking its references. The copy first compares types and, where
 * instances carry their own layout, generated type trees, and logs an error instead of writing
 * when they differ. The walk uses the remapping pass with a functor that returns each ID
 * unchanged, so references are recorded and not altered.
 */
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
    // Follows strong references into every object they reach, once each.
    class IDCollectorFunctor : public GenerateIDFunctor
    {
    public:
        explicit IDCollectorFunctor(InstanceIDSet& instanceIDs) : m_InstanceIDs(instanceIDs) {}

        int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            if ((metaFlags & kMetaStrongReference) == 0)
                return instanceID;
            Object* object = InstanceIDToObject(instanceID);
            // Inserted before the object is walked, which ends cycles: with A to B to A, the
            // second visit to A stops here.
            if (object == nullptr || !m_InstanceIDs.insert(instanceID).second)
                return instanceID;
            PPtrRemapper remapper(0, false);
            remapper.SetGenerateIDFunctor(this);
            object->SerializeRemapPPtrs(remapper);
            return instanceID;
        }

    private:
        InstanceIDSet& m_InstanceIDs;
    };

    bool LayoutsMatch(Object& source, Object& destination)
    {
        if (source.GetTypeRecord() != destination.GetTypeRecord())
            return false;
        // Without a per-instance layout, the same type record is enough.
        if (!source.HasInstanceTypeTree())
            return true;
        TypeTree sourceTree(kMemTypeTree);
        TypeTree destinationTree(kMemTypeTree);
        GenerateTypeTree(source, sourceTree, kTransferCopyObjectState);
        GenerateTypeTree(destination, destinationTree, kTransferCopyObjectState);
        return sourceTree.Root().IsEqual(destinationTree.Root());
    }
}

void CopySerialized(Object& source, Object& destination)
{
    if (!LayoutsMatch(source, destination))
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, kTransferCopyObjectState);
    ReadObjectFromBuffer(destination, buffer, kTransferCopyObjectState);
    destination.CheckConsistency();
    destination.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void CollectReferencedInstanceIDs(Object& object, InstanceIDSet& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs);
    // Starts as if the object were reached by a strong reference, so its own ID is included. If
    // the set already holds that ID, nothing is walked.
    collector.MapInstanceID(object.GetInstanceID(), kMetaStrongReference);
}

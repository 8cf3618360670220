#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Remapping/ReferenceResolution.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

// A parent or child link is stored as a "PPtr<Transform>" and becomes the
// Transform it names as soon as a pass assigns it; a reference that names
// nothing (or no Transform) leaves a null link for CheckConsistency. The
// 12-byte minimum makes every reader check a child count against the data
// left before the list grows.
template<>
struct SerializeTraits<Transform*> : SerializeTraits<PPtr<Transform> >
{
    static const char* GetTypeString(Transform* const*) { return SerializeTraits<PPtr<Transform> >::GetTypeString(nullptr); }
    template<class TransferFunction>
    static void Transfer(Transform*& link, TransferFunction& transfer)
    {
        PPtr<Transform> reference(link);
        SerializeTraits<PPtr<Transform> >::Transfer(reference, transfer);
        if (ReferenceWasAssigned(transfer))
            link = ResolveSerializedReference<Transform>(reference.GetInstanceID(), transfer.GetFlags());
    }
};

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    // The live values sit in the hierarchy once there is one.
    if constexpr (TransferFunction::kIsWriting)
        SyncSerializedTRS();
    transfer.Transfer(m_LocalRotation, "m_LocalRotation");
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaVectorValue);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaVectorValue);
    if ((transfer.GetFlags() & kTransferCopyObjectState) != 0)
        return;
    transfer.Transfer(m_Children, "m_Children", kMetaInternalField | kMetaStrongReference);
    transfer.Transfer(m_Father, "m_Father", kMetaInternalField);
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

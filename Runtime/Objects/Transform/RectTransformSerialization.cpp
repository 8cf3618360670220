/*
 * Serializes Transform's fields followed by the five layout vectors, through one template for all
 * transfer kinds; a read leaves the rectangle to be recomputed on the next use.
 */
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

template<class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Transform::Transfer(transfer);
    // These names are matched by name-based reads, their order by streamed ones.
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kMetaVectorValue);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kMetaVectorValue);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kMetaVectorValue);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kMetaVectorValue);
    transfer.Transfer(m_Pivot, "m_Pivot", kMetaVectorValue);
    // The cached rectangle is not stored.
    if constexpr (TransferFunction::kIsReading)
        m_RectDirty = true;
}

IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

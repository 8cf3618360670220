/*
 * Defines which renderer fields are serialized, with one template serving every kind of transfer.
 * The order of the calls is the layout of the stream, so moving, adding or dropping a call changes
 * the format. Values that live packed in m_Data pass through temporaries, which are copied back
 * only when the transfer reads.
 */
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
// Lightmap and sorting-layer ids: internal, and hidden from editing.
const uint32_t kRendererHiddenFieldMeta = 0x800000u | kMetaInternalField;

// A bit-field of the flag word saved as one byte; read back with its width,
// the other bits untouched.
template<class TransferFunction>
void TransferRendererFlagByte(TransferFunction& transfer, RendererPackedData& data, const char* name, uint32_t shift, uint32_t mask, uint32_t meta)
{
    // The field is shifted down to a plain number for the stream, and SetFlagField puts it back
    // under its mask.
    uint8_t value = static_cast<uint8_t>(data.GetFlagField(shift, mask));
    transfer.Transfer(value, name, meta);
    if constexpr (TransferFunction::kIsReading)
        data.SetFlagField(shift, mask, value);
}
}

template<class TransferFunction>
void StaticBatchInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSubMesh, "firstSubMesh");
    transfer.Transfer(subMeshCount, "subMeshCount");
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    // The member passes through a bool, so the stream holds one byte and a read leaves exactly 0
    // or 1.
    bool enabled = m_Enabled != 0;
    transfer.Transfer(enabled, "m_Enabled", kMetaInternalField);
    if constexpr (TransferFunction::kIsReading)
        m_Enabled = enabled ? 1 : 0;
    TransferRendererFlagByte(transfer, m_Data, "m_CastShadows", kRendererCastShadowsShift, kRendererCastShadowsMask, kMetaNone);
    // This field is a single bit: a stored byte of 3 sets bit 8 and must not spill into bit 9.
    TransferRendererFlagByte(transfer, m_Data, "m_ReceiveShadows", 8, kRendererReceiveShadowsBit, kMetaToggle);
    TransferRendererFlagByte(transfer, m_Data, "m_MotionVectors", kRendererMotionVectorsShift, kRendererMotionVectorsMask, kMetaNone);
    TransferRendererFlagByte(transfer, m_Data, "m_LightProbeUsage", kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, kMetaNone);
    TransferRendererFlagByte(transfer, m_Data, "m_ReflectionProbeUsage", kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, kMetaNone);
    // The enabled byte and five flag bytes make 6, so two bytes of padding follow before the
    // lightmap index.
    transfer.Align();
    transfer.Transfer(m_Data.lightmapIndex, "m_LightmapIndex", kRendererHiddenFieldMeta);
    transfer.Transfer(m_Data.dynamicLightmapIndex, "m_LightmapIndexDynamic", kRendererHiddenFieldMeta);
    transfer.Transfer(m_Data.lightmapScaleOffset, "m_LightmapTilingOffset", kRendererHiddenFieldMeta);
    transfer.Transfer(m_Data.dynamicLightmapScaleOffset, "m_LightmapTilingOffsetDynamic", kRendererHiddenFieldMeta);
    transfer.Transfer(m_Materials, "m_Materials");
    // The packed data keeps the pair as two separate fields, while the stream holds one nested
    // struct.
    StaticBatchInfo batch = { m_Data.staticBatchFirstSubMesh, m_Data.staticBatchSubMeshCount };
    transfer.Transfer(batch, "m_StaticBatchInfo", kMetaInternalField);
    if constexpr (TransferFunction::kIsReading)
    {
        m_Data.staticBatchFirstSubMesh = batch.firstSubMesh;
        m_Data.staticBatchSubMeshCount = batch.subMeshCount;
    }
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaInternalField);
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Transfer(m_LightProbeVolumeOverride, "m_LightProbeVolumeOverride");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kRendererHiddenFieldMeta);
    // Layer and order are transferred as separate values; the packed sortingKey is not part of the
    // stream.
    transfer.Transfer(m_SortingLayer, "m_SortingLayer", kMetaInternalField);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaInternalField);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)

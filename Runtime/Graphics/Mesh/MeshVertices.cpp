// The mesh's vertex channels: layout changes, setters with their limits and
// messages, and the float and colour getters.
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/PositionBounds.h"

namespace
{
// Skinned and blend-shaped meshes: positions, normals and tangents apart
// from colours and texture coordinates.
constexpr uint32_t kSkinnedStream0 = 0x83;
// Bits 2 to 6; together with 0x83 the two masks cover all eight channels and share none.
constexpr uint32_t kSkinnedStream1 = 0x7C;
constexpr uint32_t kMaxVertexCount = 65535;

// The bounds of positions being copied into a fresh buffer, read from the
// source block by block right after each is copied (still in cache) rather
// than from the whole buffer again afterwards.
class FreshPositionBounds final : public FreshFillObserver
{
public:
    // Keeps the pointer, not the values, so the array must stay alive until Finish. The run needs
    // the total count to leave the last position out of its four-float loads.
    FreshPositionBounds(const Vector3f* positions, uint32_t count) : m_Positions(positions), m_Run(count) {}
    void BlockWritten(uint32_t first, uint32_t count) override
    {
        m_Run.AddBlock(reinterpret_cast<const uint8_t*>(m_Positions + first), sizeof(Vector3f), first, count);
    }
    // Call it after the last block and with count above 0: it reads the final position, which the
    // blocks left out, from the array.
    PositionMinMax Finish(uint32_t count) const
    {
        PositionMinMax bounds;
        m_Run.Finish(bounds, m_Positions[count - 1]);
        return bounds;
    }

private:
    const Vector3f* m_Positions;
    PositionBoundsRun m_Run;
};

ChannelFormat FloatChannel(int32_t dimension)
{
    return ChannelFormat{ kChannelFormatFloat32, uint8_t(dimension) };
}

}

// Skinned or blend-shaped meshes get the fixed split. Otherwise streams 1 to 3 keep the channels
// they have and stream 0 claims all the rest, present or not, so a channel added later lands
// there. If stream 1 holds just texcoord 0 (0x08) and 2 and 3 are empty, stream 0 gets every bit
// but 0x08.
void Mesh::GetStreamLayout(uint32_t streamsOut[kVertexStreamCount]) const
{
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
    {
        streamsOut[0] = kSkinnedStream0;
        streamsOut[1] = kSkinnedStream1;
        streamsOut[2] = streamsOut[3] = 0;
        return;
    }
    GetVertexData().GetStreamChannelMasks(streamsOut);
    streamsOut[0] = kAllVertexChannelsMask & ~(streamsOut[1] | streamsOut[2] | streamsOut[3]);
}

// wantedChannels is the set the mesh should end with; extraChannels names those to lay out anew
// even if present, which is how a format change gets through. rewrittenValues offers contents that
// Resize may copy in itself; valuesTaken reports whether it did, and if not the caller still has
// to write them.
bool Mesh::ResizeVertices(uint32_t count, uint32_t wantedChannels, uint32_t extraChannels, const ChannelFormat formats[kVertexChannelCount], const uint32_t streams[kVertexStreamCount], uint32_t rewrittenChannels, const void* rewrittenValues, bool* valuesTaken, FreshFillObserver* observer)
{
    if (valuesTaken != nullptr)
        *valuesTaken = false;
    const VertexData& current = GetVertexData();
    // Formats and streams are not compared here, so a call that changes only those must name a
    // channel in extraChannels or it does nothing.
    if (count == current.GetVertexCount() && wantedChannels == current.GetChannelMask() && extraChannels == 0)
        return true;
    UnshareMeshData();
    VertexData& data = m_SharedData->m_VertexData;
    if ((extraChannels & (1u << kVertexChannelColor)) != 0 && data.HasChannel(kVertexChannelColor)
        && (formats[kVertexChannelColor].format != kChannelFormatUNorm8 || formats[kVertexChannelColor].dimension != 4))
        m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
    // With channels 0x09 present, 0x05 wanted and no extras, add is 0x04 and remove is 0x08.
    const uint32_t add = extraChannels | (wantedChannels & ~data.GetChannelMask());
    const uint32_t remove = data.GetChannelMask() & ~wantedChannels & ~extraChannels;
    const bool taken = data.Resize(count, add, remove, streams, formats, rewrittenChannels, rewrittenValues, observer);
    if (valuesTaken != nullptr)
        *valuesTaken = taken;
    // A skin holds one influence per vertex, so it has to follow the vertex count; added vertices
    // get a value-initialised influence.
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize_initialized(count, BoneInfluence{});
    m_StateFlags |= kVerticesChanged;
    return true;
}

void Mesh::AddChannel(int32_t channel, ChannelFormat format)
{
    SetChannelFormat(channel, format);
}

// Serves absent and present channels alike: the bit is passed both as wanted and as extra, so
// ResizeVertices does not return early when the mask stays the same. The other channels keep the
// formats read here.
void Mesh::SetChannelFormat(int32_t channel, ChannelFormat format)
{
    ChannelFormat formats[kVertexChannelCount];
    GetVertexData().GetChannelFormats(formats);
    formats[channel] = format;
    uint32_t streams[kVertexStreamCount];
    GetStreamLayout(streams);
    ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask() | (1u << channel), 1u << channel, formats, streams);
}

// For a channel the mesh lacks, neither count nor mask changes, and ResizeVertices returns without
// touching the data.
void Mesh::RemoveChannel(int32_t channel)
{
    ChannelFormat formats[kVertexChannelCount];
    GetVertexData().GetChannelFormats(formats);
    uint32_t streams[kVertexStreamCount];
    GetStreamLayout(streams);
    ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask() & ~(1u << channel), 0, formats, streams);
}

// Gives 0 both for no indices and for indices that are all 0, so a caller must check the index
// count to tell them apart.
uint32_t Mesh::GetMaxIndex() const
{
    const uint16_t* indices = m_SharedData->GetIndices();
    uint32_t maxIndex = 0;
    for (uint32_t i = 0; i < m_SharedData->GetIndexCount(); ++i)
        maxIndex = indices[i] > maxIndex ? indices[i] : maxIndex;
    return maxIndex;
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (count > kMaxVertexCount)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // Only a shrinking mesh pays for the index scan. With a highest index of 3, a count of 3 is
    // refused because the last vertex would be 2.
    if (count < oldCount && m_SharedData->GetIndexCount() != 0 && GetMaxIndex() >= count)
    {
        ErrorString("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.", GetInstanceID());
        return;
    }
    UnshareMeshData();
    ChannelFormat formats[kVertexChannelCount];
    GetVertexData().GetChannelFormats(formats);
    formats[kVertexChannelVertex] = kDefaultChannelFormats[kVertexChannelVertex];
    uint32_t streams[kVertexStreamCount];
    GetStreamLayout(streams);
    bool positionsTaken = false;
    FreshPositionBounds freshBounds(positions, count);
    if (count != oldCount)
    {
        // The positions are copied whole below unless they must first be
        // converted to floats; only then do their fresh bytes need zeroing.
        const ChannelInfo& current = GetVertexData().GetChannel(kVertexChannelVertex);
        const bool copiedWhole = positions != nullptr
            && (!current.IsValid() || (current.format == formats[kVertexChannelVertex].format && current.dimension == formats[kVertexChannelVertex].dimension));
        ResizeVertices(count, GetVertexData().GetChannelMask() | 1u, 0, formats, streams, copiedWhole ? 1u : 0u, copiedWhole ? positions : nullptr, &positionsTaken, &freshBounds);
        // Growing from 4 to 6 fills vertices 4 and 5 in every channel but position, which is
        // written separately. A mesh that had no vertices gets no fill here.
        if (oldCount != 0 && count > oldCount)
            m_SharedData->m_VertexData.FillDefaultValues(oldCount, count - oldCount, GetVertexData().GetChannelMask() & ~1u);
    }
    // A fresh buffer took the positions as it was zeroed.
    if (!positionsTaken)
        SetChannelData(kVertexChannelVertex, formats[kVertexChannelVertex], positions, count);
    m_SharedData->ClearDerivedBoneArrays();
    m_CollisionData.MarkDirty();
    GeometryChanged(kVerticesChanged);
    // The observer has seen the blocks only if Resize copied the positions. With an unchanged
    // count neither branch runs, and no bounds are recalculated here.
    if (positionsTaken)
    {
        const PositionMinMax bounds = freshBounds.Finish(count);
        RecalculateBounds(&bounds);
    }
    else if (count != oldCount)
        RecalculateBounds();
}

// Declares the channel in the format (converting any old contents) and
// copies min(count, vertex count) elements with the channel's stride.
void Mesh::SetChannelData(int32_t channel, ChannelFormat format, const void* values, uint32_t count)
{
    // Nothing here guarantees unshared data when the format already matches; SetVertices and
    // SetChannelArray call UnshareMeshData before coming here.
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (!info.IsValid() || info.format != format.format || info.dimension != format.dimension)
        SetChannelFormat(channel, format);
    const uint32_t copied = count < GetVertexCount() ? count : GetVertexCount();
    // Looked up after the format change, which may alter the channel's place and stride.
    ChannelDataAndStride dest = m_SharedData->m_VertexData.GetChannelDataAndStride(channel);
    if (dest.data == nullptr || values == nullptr)
        return;
    // The source is tightly packed, so it advances by the element size, 12 bytes for three floats,
    // while the destination advances by its stream's stride.
    const uint32_t size = GetVertexData().GetChannel(channel).GetElementSize();
    CopyChannelElements(dest.data, dest.stride, static_cast<const uint8_t*>(values), size, copied);
}

// The common path of the channel setters: a null array or a count of 0
// removes the channel; a count other than the vertex count is refused with
// the channel's name; otherwise the channel takes the values. True when the
// values were taken.
bool Mesh::SetChannelArray(int32_t channel, ChannelFormat format, const void* values, uint32_t count, bool isColor)
{
    UnshareMeshData();
    // Tested before the count comparison, so an empty array removes the channel instead of being
    // refused as the wrong size.
    if (values == nullptr || count == 0)
    {
        RemoveChannel(channel);
        if (isColor)
            m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
        GeometryChanged(kVerticesChanged);
        // False although the channel was removed as asked: the result tells callers only whether
        // new values are in place.
        return false;
    }
    if (count != GetVertexCount())
    {
        char message[192];
        std::snprintf(message, sizeof(message), "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", GetVertexChannelName(channel));
        ErrorString(message, GetInstanceID());
        return false;
    }
    SetChannelData(channel, format, values, count);
    GeometryChanged(kVerticesChanged);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetChannelArray(kVertexChannelNormal, kDefaultChannelFormats[kVertexChannelNormal], normals, count, false);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetChannelArray(kVertexChannelTangent, kDefaultChannelFormats[kVertexChannelTangent], tangents, count, false);
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    if (SetChannelArray(kVertexChannelColor, FloatChannel(4), colors, count, true))
        m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    // After a refused array the old colours are still there, so the flag describing them must
    // stay; after a removal it is already cleared.
    if (!SetChannelArray(kVertexChannelColor, kDefaultChannelFormats[kVertexChannelColor], colors, count, true))
        return;
    if (GetGraphicsCaps().needsSwappedVertexColors)
        m_StateFlags |= kVertexColorsSwizzled;
    else
        m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
}

void Mesh::SetUVs(int32_t set, const float* values, int32_t dimension, uint32_t count)
{
    // Sets or dimensions out of range are ignored without a message. Set 2 with dimension 2 fills
    // channel kVertexChannelTexCoord0 + 2 with 8-byte elements.
    if (set < 0 || set > 3 || dimension < 1 || dimension > 4)
        return;
    SetChannelArray(kVertexChannelTexCoord0 + set, FloatChannel(dimension), values, count, false);
}

// out needs room for dimension floats per vertex. If the mesh lacks the channel, out is left
// untouched and nothing tells the caller so.
void Mesh::GetChannelAsFloats(int32_t channel, int32_t dimension, float* out) const
{
    const VertexData& data = GetVertexData();
    if (!data.HasChannel(channel) || out == nullptr || dimension < 1 || dimension > 4)
        return;
    // The caller's array, viewed as a one-channel vertex data, takes the
    // channel through the format conversion.
    VertexData view;
    view.WrapChannelArray(out, data.GetVertexCount(), channel, kChannelFormatFloat32, uint8_t(dimension));
    CopyVertexDataChannels(data.GetVertexCount(), 1u << channel, data, view);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    const VertexData& data = GetVertexData();
    if (!data.HasChannel(kVertexChannelColor) || out == nullptr)
        return;
    VertexData view;
    view.WrapChannelArray(out, data.GetVertexCount(), kVertexChannelColor, kChannelFormatUNorm8, 4);
    CopyVertexDataChannels(data.GetVertexCount(), 1u << kVertexChannelColor, data, view);
}

// The old weights go first, so a null array or a count that differs from the vertex count leaves
// the mesh without a skin, and no message is given.
void Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    shared.m_Skin.clear_dealloc();
    ReleaseSkinCaches();
    if (weights != nullptr && count == GetVertexCount() && count != 0)
    {
        shared.m_Skin.resize_uninitialized(count, true);
        std::memcpy(shared.m_Skin.data(), weights, count * sizeof(BoneInfluence));
    }
    // Skinned meshes keep their positions apart from the other channels.
    ChannelFormat formats[kVertexChannelCount];
    GetVertexData().GetChannelFormats(formats);
    uint32_t streams[kVertexStreamCount];
    // Must follow the change to m_Skin, which GetStreamLayout reads: with weights in place it
    // gives the skinned split. Once weights are gone, streams 1 to 3 keep the channels they have,
    // unless blend shapes call for the split.
    GetStreamLayout(streams);
    // Resize is called directly because ResizeVertices would return early: count and channels stay
    // the same and only the streams may change.
    shared.m_VertexData.Resize(GetVertexCount(), 0, 0, streams, formats);
    GeometryChanged(kVerticesChanged);
}

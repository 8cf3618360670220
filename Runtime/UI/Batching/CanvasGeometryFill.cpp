/*
 * Copies the vertices and indices of the valid items into the batch buffers, packed in item order.
 * CanvasVertexStride and CanvasVertexChannelMask derive the size and the channel bits from the
 * same flags by which WriteVertex lays down its fields, so the three must change together.
 * FillCanvasGeometry keeps a running vertex and index position across the items and releases the
 * meshes in a second pass, which also runs when a buffer is missing. An item whose range does not
 * fit its mesh keeps its room in the buffers, so later items stay in place.
 */
#include "Runtime/UI/Batching/CanvasGeometryFill.h"

#include <cstring>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/UI/Batching/CanvasBatches.h"

namespace UI
{
    namespace
    {
        // Bytes of a vertex channel in the canvas layout.
        constexpr uint32_t kPositionBytes = 12;
        constexpr uint32_t kNormalBytes = 12;
        constexpr uint32_t kColorBytes = 4;
        constexpr uint32_t kTexCoordBytes = 8;
        constexpr uint32_t kTangentBytes = 16;
        constexpr uint32_t kBaseChannels = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);

        // The first `count` floats of the mesh's channel at the vertex when
        // it holds that many floats, else the fallback.
        void ReadFloats(const VertexData& data, int32_t channel, uint32_t vertex, int count, const float* fallback, float* out)
        {
            const ChannelInfo& info = data.GetChannel(channel);
            const ChannelDataAndStride view = data.GetChannelDataAndStride(channel, vertex);
            // A channel narrower than asked for is replaced as a whole, never mixed with the
            // fallback: a normal stored with two floats becomes (0, 0, -1). A wider one is cut to
            // the first count floats.
            if (view.data != nullptr && info.format == kChannelFormatFloat32 && info.dimension >= count)
                memcpy(out, view.data, sizeof(float) * count);
            else
                memcpy(out, fallback, sizeof(float) * count);
        }

        // Both stored formats pass through 8 bits per component, so float colours are rounded to
        // steps of 1/255 here. A mesh without usable colours reads as white, which leaves the
        // item's colour unchanged.
        ColorRGBAf ReadColor(const VertexData& data, uint32_t vertex)
        {
            const ChannelInfo& info = data.GetChannel(kVertexChannelColor);
            const ChannelDataAndStride view = data.GetChannelDataAndStride(kVertexChannelColor, vertex);
            ColorRGBA32 bytes(255, 255, 255, 255);
            if (view.data != nullptr && info.format == kChannelFormatUNorm8 && info.dimension >= 4)
                memcpy(&bytes, view.data, sizeof(bytes));
            else if (view.data != nullptr && info.format == kChannelFormatFloat32 && info.dimension >= 4)
            {
                ColorRGBAf color;
                memcpy(&color, view.data, sizeof(color));
                ConvertColorRGBAToRGBA32(color, bytes);
            }
            return ColorRGBAf(bytes.r / 255.0f, bytes.g / 255.0f, bytes.b / 255.0f, bytes.a / 255.0f);
        }

        uint8_t* Put(uint8_t* out, const void* value, uint32_t bytes)
        {
            memcpy(out, value, bytes);
            return out + bytes;
        }

        void WriteVertex(const CanvasGeometryItem& item, const VertexData& data, uint32_t vertex, uint32_t channelFlags, bool linear, uint8_t* out)
        {
            static const float kZero[4] = {};
            static const float kBackNormal[3] = { 0.0f, 0.0f, -1.0f };
            static const float kDefaultTangent[4] = { 1.0f, 0.0f, 0.0f, -1.0f };
            float p[3];
            ReadFloats(data, kVertexChannelVertex, vertex, 3, kZero, p);
            const Vector3f position = item.localToCanvas.MultiplyPoint3(Vector3f(p[0], p[1], p[2]));
            out = Put(out, &position, kPositionBytes);
            if (channelFlags & kCanvasChannelNormal)
            {
                float n[3];
                ReadFloats(data, kVertexChannelNormal, vertex, 3, kBackNormal, n);
                // Unlike the position, a direction takes no translation. It keeps the matrix's
                // scale: a z scale of 4 turns (0, 0, -1) into (0, 0, -4).
                const Vector3f normal = item.localToCanvas.MultiplyVector3(Vector3f(n[0], n[1], n[2]));
                out = Put(out, &normal, kNormalBytes);
            }
            ColorRGBAf color = ReadColor(data, vertex);
            if (linear)
            {
                // Only the mesh's colour is converted; alpha and the item's colour go in as they
                // are. This must precede the multiplication, because the curve is not linear and
                // the product would come out different.
                color.r = CanvasGammaToLinear(color.r);
                color.g = CanvasGammaToLinear(color.g);
                color.b = CanvasGammaToLinear(color.b);
            }
            ColorRGBA32 bytes;
            ConvertColorRGBAToRGBA32(ColorRGBAf(color.r * item.color.r, color.g * item.color.g, color.b * item.color.b, color.a * item.color.a), bytes);
            out = Put(out, &bytes, kColorBytes);
            // Texture coordinate 0 is in every layout (flag 0), whatever the
            // canvas's additional channels; the others only when named.
            const struct
            {
                int32_t channel;
                uint32_t flag;
            } texCoords[] = { { kVertexChannelTexCoord0, 0 }, { kVertexChannelTexCoord1, kCanvasChannelTexCoord1 },
                { kVertexChannelTexCoord2, kCanvasChannelTexCoord2 }, { kVertexChannelTexCoord3, kCanvasChannelTexCoord3 } };
            for (const auto& texCoord : texCoords)
            {
                // Flag 0 would fail the mask test for any channelFlags, so coordinate 0 has to be
                // exempted from it.
                if (texCoord.flag != 0 && (channelFlags & texCoord.flag) == 0)
                    continue;
                float uv[2];
                // A mesh without this coordinate writes (0, 0) instead of skipping the field,
                // which keeps the offsets of the fields after it.
                ReadFloats(data, texCoord.channel, vertex, 2, kZero, uv);
                out = Put(out, uv, kTexCoordBytes);
            }
            if (channelFlags & kCanvasChannelTangent)
            {
                float t[4];
                ReadFloats(data, kVertexChannelTangent, vertex, 4, kDefaultTangent, t);
                const Vector3f axis = item.localToCanvas.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
                // The fourth component is a handedness sign, not part of the direction, so it
                // bypasses the matrix.
                const float tangent[4] = { axis.x, axis.y, axis.z, t[3] };
                Put(out, tangent, kTangentBytes);
            }
        }
    }

    uint32_t CanvasVertexStride(uint32_t channelFlags)
    {
        // The base is 12 + 4 + 8 = 24 bytes. With normal and tangent it becomes 24 + 12 + 16 = 52.
        uint32_t stride = kPositionBytes + kColorBytes + kTexCoordBytes;
        stride += (channelFlags & kCanvasChannelNormal) ? kNormalBytes : 0;
        for (const uint32_t flag : { kCanvasChannelTexCoord1, kCanvasChannelTexCoord2, kCanvasChannelTexCoord3 })
            stride += (channelFlags & flag) ? kTexCoordBytes : 0;
        stride += (channelFlags & kCanvasChannelTangent) ? kTangentBytes : 0;
        return stride;
    }

    uint32_t CanvasVertexChannelMask(uint32_t channelFlags)
    {
        uint32_t mask = kBaseChannels;
        mask |= (channelFlags & kCanvasChannelNormal) ? 1u << kVertexChannelNormal : 0;
        mask |= (channelFlags & kCanvasChannelTexCoord1) ? 1u << kVertexChannelTexCoord1 : 0;
        mask |= (channelFlags & kCanvasChannelTexCoord2) ? 1u << kVertexChannelTexCoord2 : 0;
        mask |= (channelFlags & kCanvasChannelTexCoord3) ? 1u << kVertexChannelTexCoord3 : 0;
        mask |= (channelFlags & kCanvasChannelTangent) ? 1u << kVertexChannelTangent : 0;
        return mask;
    }

    void FillCanvasGeometry(const CanvasGeometryItem* items, int32_t count, uint32_t channelFlags, bool linear, uint8_t* vertices, uint16_t* indices)
    {
        const uint32_t stride = CanvasVertexStride(channelFlags);
        uint32_t written = 0;
        uint32_t indicesWritten = 0;
        // A missing buffer stops this loop before its first item, while the release loop further
        // down still runs.
        for (int32_t i = 0; i < count && vertices != nullptr && indices != nullptr; ++i)
        {
            const CanvasGeometryItem& item = items[i];
            if (!item.valid)
                continue;
            const VertexData* data = item.meshData != nullptr ? &item.meshData->m_VertexData : nullptr;
            // Written as a subtraction because firstVertex + vertexCount could wrap around in 32
            // bits; the comparison before it keeps the subtraction from going below zero. With 4
            // mesh vertices, first 2 and count 4 fail, since 4 > 4 - 2.
            const bool verticesInRange = data != nullptr && item.firstVertex <= data->GetVertexCount() && item.vertexCount <= data->GetVertexCount() - item.firstVertex;
            for (uint32_t v = 0; v < item.vertexCount; ++v)
            {
                uint8_t* out = vertices + size_t(written + v) * stride;
                if (verticesInRange)
                    WriteVertex(item, *data, item.firstVertex + v, channelFlags, linear, out);
                else
                    memset(out, 0, stride);
            }
            const uint16_t* source = nullptr;
            // firstByte is a byte offset into 2-byte indices, so an odd one cannot start an index
            // and 12 means index 6. The count is checked in the same wrap-free form as the
            // vertices.
            if (item.meshData != nullptr && item.firstByte % 2 == 0 && item.firstByte / 2 <= item.meshData->GetIndexCount() &&
                item.indexCount <= item.meshData->GetIndexCount() - item.firstByte / 2)
                source = item.meshData->GetIndices() + item.firstByte / 2;
            // The 16-bit arithmetic wraps on purpose, so a negative shift works too: with written
            // 0, firstVertex 4 and baseVertex 0 the shift is 65532, and source index 4 becomes
            // 65536, which is 0. The result is right as long as an item's vertices lie within
            // 65536 of its draw call's first vertex.
            const uint16_t shift = static_cast<uint16_t>(written - item.firstVertex - item.baseVertex);
            for (uint32_t k = 0; k < item.indexCount; ++k)
                indices[indicesWritten + k] = source != nullptr ? static_cast<uint16_t>(source[k] + shift) : 0;
            // Both positions advance by the item's full counts even when zeros were written,
            // because baseVertex was worked out from those counts.
            written += item.vertexCount;
            indicesWritten += item.indexCount;
        }
        // Items may share a mesh, but each valid one holds its own reference, so the release is
        // per item and not per mesh.
        for (int32_t i = 0; i < count; ++i)
            if (items[i].valid && items[i].meshData != nullptr)
                items[i].meshData->Release();
    }
}

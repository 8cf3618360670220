// The mesh shapes' placement: new particles on a vertex, an edge or inside
// a triangle of the mesh source's table, four a group, chosen by area (or
// uniformly over triangles for vertices), pushed along the sampled normal,
// the skinned pose for a skinned renderer, and the particles tinted by the
// vertex or the submesh colour.
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/ParticleSystem/Modules/ColorKernels.h"
#include "Runtime/ParticleSystem/Modules/ShapeMath.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Reads one vertex of the shared data: position, normal (zero without
    // normals) and colour (none without a colour source).
    struct MeshVertexReader
    {
        // Picks the channels once, so that the per-vertex reads need no format tests beyond a null
        // pointer or a flag. A normal or colour channel in a format not handled here counts as
        // missing: normals then read as zero, and HasColors is false, which sends the caller to
        // the material colours.
        MeshVertexReader(const SharedMeshData& data, const SkinningJobData* skin, bool readColors) : vertexCount(data.m_VertexData.GetVertexCount())
        {
            const VertexData& vertices = data.m_VertexData;
            positions = vertices.GetChannelDataAndStride(kVertexChannelVertex);
            const ChannelInfo& normal = vertices.GetChannel(kVertexChannelNormal);
            if (vertices.HasChannel(kVertexChannelNormal) && normal.format == kChannelFormatFloat32 && normal.dimension >= 3)
                normals = vertices.GetChannelDataAndStride(kVertexChannelNormal);
            const ChannelInfo& color = vertices.GetChannel(kVertexChannelColor);
            if (readColors && vertices.HasChannel(kVertexChannelColor))
            {
                if (color.format == kChannelFormatFloat32 && color.dimension >= 4)
                    colors = vertices.GetChannelDataAndStride(kVertexChannelColor), floatColors = true;
                else if (color.format == kChannelFormatUNorm8 && color.dimension >= 4)
                    colors = vertices.GetChannelDataAndStride(kVertexChannelColor);
            }
            // Influences are indexed by the mesh's own vertex number, so a skin with another
            // vertex count is not used and the vertices stay unskinned.
            if (skin != nullptr && skin->boneCount > 0 && skin->influences != nullptr && skin->skinMatrices != nullptr &&
                uint32_t(skin->vertexCount) == vertexCount)
                skinning = skin;
        }

        bool HasColors() const { return colors.data != nullptr; }

        Vector3f Position(uint32_t v) const { return *reinterpret_cast<const Vector3f*>(positions.data + size_t(v) * positions.stride); }
        Vector3f Normal(uint32_t v) const
        {
            return normals.data != nullptr ? *reinterpret_cast<const Vector3f*>(normals.data + size_t(v) * normals.stride) : Vector3f();
        }
        ColorRGBA32 Color(uint32_t v) const
        {
            // Call only when HasColors is true; there is no null test here.
            const uint8_t* at = colors.data + size_t(v) * colors.stride;
            if (!floatColors)
                return *reinterpret_cast<const ColorRGBA32*>(at);
            ColorRGBA32 out;
            ConvertColorRGBAToRGBA32(*reinterpret_cast<const ColorRGBAf*>(at), out);
            return out;
        }

        // The vertex in the skinned pose: the bone matrices weighted by the
        // vertex's weights; a bone index outside the bones adds nothing.
        void Skin(uint32_t v, Vector3f& position, Vector3f& normal) const
        {
            if (skinning == nullptr)
                return;
            int32_t bones[4] = {};
            float weights[4] = {};
            int32_t count = 0;
            // The bones per vertex decide the layout of the influences: for 1 it is a bare bone
            // index with an implied weight of 1, for 2 and 4 a struct of indices and weights.
            switch (skinning->bonesPerVertex)
            {
            case 1:
                bones[0] = static_cast<const int32_t*>(skinning->influences)[v], weights[0] = 1.0f, count = 1;
                break;
            case 2:
            {
                const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(skinning->influences)[v];
                for (int k = 0; k < 2; ++k)
                    bones[k] = influence.boneIndex[k], weights[k] = influence.weight[k];
                count = 2;
                break;
            }
            case 4:
            {
                const BoneInfluence& influence = static_cast<const BoneInfluence*>(skinning->influences)[v];
                for (int k = 0; k < 4; ++k)
                    bones[k] = influence.boneIndex[k], weights[k] = influence.weight[k];
                count = 4;
                break;
            }
            default:
                // With another bone count the vertex keeps its unskinned position and normal.
                return;
            }
            Vector3f p, n;
            for (int k = 0; k < count; ++k)
            {
                // The weights of the other bones are not scaled up to make good for a skipped one.
                if (bones[k] < 0 || bones[k] >= skinning->boneCount)
                    continue;
                const Matrix4x4f& m = skinning->skinMatrices[bones[k]];
                p += m.MultiplyPoint3(position) * weights[k];
                n += m.MultiplyVector3(normal) * weights[k];
            }
            // Assigned after the loop, because each bone has to transform the unskinned vertex.
            position = p;
            normal = n;
        }

        uint32_t vertexCount;
        ChannelDataAndStride positions{ nullptr, 1 };
        ChannelDataAndStride normals{ nullptr, 1 };
        ChannelDataAndStride colors{ nullptr, 1 };
        bool floatColors = false;
        const SkinningJobData* skinning = nullptr;
    };

    // The triangle whose running area sum first reaches the target; the
    // last one when float error leaves the target above the sum.
    size_t TriangleByArea(const dynamic_array<MeshTriangle>& triangles, float target)
    {
        // With areas 1 and 3, a target of 2.5 passes the sum 1 and stops at 4, so triangle 1 is
        // chosen. The list must not be empty, or the fallback index would wrap.
        float sum = 0.0f;
        for (size_t i = 0; i < triangles.size(); ++i)
        {
            sum += triangles[i].area;
            if (sum >= target)
                return i;
        }
        return triangles.size() - 1;
    }

    // Byte c scaled by k in 0..255, rounded as the colour products are.
    uint8_t ScaleByte(uint8_t c, int32_t k)
    {
        // Divides by 255 with rounding, without a division: 200 × 127 + 128 = 25528, adding its
        // high part 99 gives 25627, and the shift gives 100 (25400 / 255 is 99.6).
        const int32_t x = int32_t(c) * k + 128;
        return uint8_t((x + (x >> 8)) >> 8);
    }
}

// Works in groups of four. Each lane gets a triangle and three corner weights according to
// placementMode (0 vertex, 1 edge, otherwise inside); the weights then blend position, normal and
// colour. ApplyPlacement writes the group's placement, and the tints are multiplied into the
// particle colours last.
void ShapeModule::StartFromMesh(ParticleStorage& p, const Matrix4x4f& emitFrame, const Vector3f& shapeScale, size_t first, bool setAxisOfRotation)
{
    // Without a mesh, or between preparations, the particles keep their
    // start values at the emitter.
    const SharedMeshData* data = references.sharedMeshData;
    // An empty table would also make the modulo by n below divide by zero.
    if (data == nullptr || triangles.empty())
        return;
    SkinningJobData* skin = type == kShapeSkinnedMeshRenderer ? references.skinningData : nullptr;
    // The bone matrices come from a job, so it has to finish before the reader uses them.
    if (skin != nullptr && !skin->boneMatrixFence.IsEmpty())
        WaitForJobFence(skin->boneMatrixFence);
    const MeshVertexReader reader(*data, skin, m_UseMeshColors);
    const uint32_t n = uint32_t(triangles.size());
    const size_t count = p.Count();
    for (size_t group = first; group < count; group += 4)
    {
        const size_t lanes = std::min<size_t>(4, count - group);
        size_t chosen[4];
        float w[4][3] = {};
        if (placementMode == 0)
        {
            // Four lanes are drawn even for a short last group, so a group takes the same number
            // of draws whatever its size. The order of the draws decides which value serves which
            // purpose; changing it moves the particles of a given seed.
            const ShapeDraws which = DrawShapeLanes(random), corner = DrawShapeLanes(random);
            for (int l = 0; l < 4; ++l)
            {
                // Uses the raw word, not the uniform value: with 5 triangles, 14 picks triangle 4.
                // A vertex shared by several triangles is therefore chosen more often.
                chosen[l] = which.w[l] % n;
                w[l][corner.w[l] % 3] = 1.0f;
            }
        }
        else
        {
            const ShapeDraws where = DrawShapeLanes(random);
            // ShapeRange counts down from the total: with an area of 4, u = 0.25 gives a target of
            // 3, and u = 0 gives the full 4.
            for (int l = 0; l < 4; ++l)
                chosen[l] = TriangleByArea(triangles, ShapeRange(0.0f, totalTriangleArea, where.u[l]));
            if (placementMode == 1)
            {
                const ShapeDraws along = DrawShapeLanes(random);
                for (int l = 0; l < 4; ++l)
                    MeshEdgeWeights(ShapeRange(0.0f, 3.0f, along.u[l]), w[l]);
            }
            else
            {
                const ShapeDraws u2 = DrawShapeLanes(random), u3 = DrawShapeLanes(random);
                for (int l = 0; l < 4; ++l)
                {
                    float a = u2.u[l], b = u3.u[l];
                    // Pairs beyond the diagonal are mirrored back into the triangle, which keeps
                    // the points evenly spread and the third weight from going negative: 0.75 and
                    // 0.5 become 0.25 and 0.5, leaving 0.25.
                    if (a + b > 1.0f)
                        a = 1.0f - a, b = 1.0f - b;
                    w[l][0] = a, w[l][1] = b, w[l][2] = 1.0f - a - b;
                }
            }
        }
        // Zeroed, so the lanes of a short group that are not filled below hold defined values.
        GroupPlacement g{};
        ColorRGBA32 tints[4];
        for (size_t l = 0; l < lanes; ++l)
        {
            const MeshTriangle& triangle = triangles[chosen[l]];
            Vector3f q, normal;
            uint32_t sums[4] = {};
            for (int corner = 0; corner < 3; ++corner)
            {
                // On a vertex or an edge, a corner of zero weight adds nothing, so reading and
                // skinning it is skipped.
                if (w[l][corner] == 0.0f && placementMode != 2)
                    continue;
                // The table may predate a change of the vertices.
                const uint32_t v = triangle.corners[corner];
                if (v >= reader.vertexCount)
                    continue;
                Vector3f position = reader.Position(v), vertexNormal = reader.Normal(v);
                // Skinning comes before the blend, since each corner has its own bones.
                reader.Skin(v, position, vertexNormal);
                q += position * w[l][corner];
                normal += vertexNormal * w[l][corner];
                if (reader.HasColors())
                {
                    const ColorRGBA32 c = reader.Color(v);
                    // Truncated to a whole number, so 0.5 becomes 127. A vertex placement has a
                    // single corner and takes its colour bytes unscaled.
                    const int32_t k = placementMode == 0 ? 255 : int32_t(w[l][corner] * 255.0f);
                    const uint8_t* bytes = &c.r;
                    // Sums can fall slightly short: white at two half weights gives 127 + 127 =
                    // 254. The cap keeps a sum within a byte.
                    for (int b = 0; b < 4; ++b)
                        sums[b] = std::min<uint32_t>(255u, sums[b] + (placementMode == 0 ? bytes[b] : ScaleByte(bytes[b], k)));
                }
            }
            // A slot past the last material colour takes the last one.
            tints[l] = reader.HasColors() ? ColorRGBA32(uint8_t(sums[0]), uint8_t(sums[1]), uint8_t(sums[2]), uint8_t(sums[3]))
                                          : materialColors[std::min<size_t>(triangle.slot, materialColors.size() - 1)];
            // The mesh scale applies to the point only; the offset along the normal is not scaled
            // by it.
            const Vector3f placed = q * m_MeshScale + normal * m_MeshNormalOffset;
            g.px[l] = placed.x, g.py[l] = placed.y, g.pz[l] = placed.z;
            // The blended normal also serves as the direction and is not brought back to unit
            // length here.
            g.dx[l] = normal.x, g.dy[l] = normal.y, g.dz[l] = normal.z;
        }
        ApplyPlacement(emitFrame, shapeScale, p, group, lanes, g, randomDirectionAmount, setAxisOfRotation);
        ColorRGBA32 colors[4] = {};
        // MultiplyColors4 works on four colours, but a short last group has fewer in the stream,
        // so they pass through a local block and only the real lanes are copied in and out.
        std::memcpy(static_cast<void*>(colors), p.color.data() + group, lanes * sizeof(ColorRGBA32));
        // The unused lanes get a defined tint; their products are thrown away.
        for (size_t l = lanes; l < 4; ++l)
            tints[l] = ColorRGBA32();
        MultiplyColors4(colors, tints);
        std::memcpy(p.color.data() + group, static_cast<const void*>(colors), lanes * sizeof(ColorRGBA32));
    }
}

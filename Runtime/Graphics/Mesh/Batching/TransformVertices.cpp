/*
 * Transforms interleaved vertices on the CPU into a tightly packed stream, optionally adding
 * constant channels. TransformVertices unpacks its arguments into a setup record, hands one narrow
 * sprite layout to the vector kernels, and otherwise picks an instance of TransformVerticesLoop
 * from one of two tables. The template arguments fix the branches at compile time, so the plain
 * cases do not test flags for every vertex. The write order in the loop defines the output layout,
 * and the destination must have room for each channel selected.
 */
#include "Runtime/Graphics/Mesh/Batching/TransformVertices.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// Holds what stays the same for all vertices of a call, so that the loop variants share one
// signature.
struct TransformVerticesSetup
{
    Matrix4x4f matrix;
    // Column-major 3x3 for normals and for tangents.
    float normalMatrix[9];
    float tangentMatrix[9];
    // Written for each vertex when a constant normal is requested and the source supplies none;
    // the tangent below works the same way.
    float constantNormal[3];
    float constantTangent[4];
    uint32_t colour;
    uint32_t flags;
    // Size of the copied block in 4-byte words; zero turns the copy off.
    int32_t extraWords;
    const uint8_t* extra;
    // Separate from the vertex stride, as the extra data may come from another stream.
    int32_t extraStride;
};

// The vector kernels' order for points: (fma(col0, x, col3) + col1 y) + col2 z,
// so that this path writes what the sprite kernels write.
void TransformVerticesPoint(const float* m, const uint8_t* source, uint8_t* out)
{
    float p[3], result[3];
    // Copied through memcpy because the byte pointer need not be aligned for floats.
    std::memcpy(p, source, sizeof(p));
    // The grouping matters: fma rounds once where a product and a sum round twice, so regrouping
    // the terms could change the last bits.
    for (int r = 0; r < 3; ++r)
        result[r] = (std::fma(m[r], p[0], m[12 + r]) + m[4 + r] * p[1]) + m[8 + r] * p[2];
    std::memcpy(out, result, sizeof(result));
}

// fma(col2, z, fma(col1, y, col0 x)) over a column-major 3x3.
void TransformVerticesDirection(const float* m, const uint8_t* source, uint8_t* out)
{
    float v[3], result[3];
    std::memcpy(v, source, sizeof(v));
    // There is no translation term, and the result is not normalised, so scale in the matrix shows
    // in the length.
    for (int r = 0; r < 3; ++r)
        result[r] = std::fma(m[6 + r], v[2], std::fma(m[3 + r], v[1], m[r] * v[0]));
    std::memcpy(out, result, sizeof(result));
}

// Constants: -1 appends the constant channels the runtime flags ask for,
// 0..15 those of a fixed flag set (the plain cases).
template <bool Normal, bool Tangent, int Constants>
void TransformVerticesLoop(const TransformVerticesSetup& s, int32_t count, const uint8_t* source, int32_t stride, int32_t normalOffset, int32_t tangentOffset, uint8_t* out)
{
    // With a fixed set this is a compile-time constant and the tests below can vanish; only -1
    // reads the flags of the call.
    const uint32_t constants = Constants < 0 ? (s.flags & 0xF) : uint32_t(Constants);
    const uint8_t* extra = s.extra;
    for (int32_t v = 0; v < count; ++v, source += stride)
    {
        TransformVerticesPoint(s.matrix.m_Data, source, out);
        out += 12;
        // A normal in the source takes precedence over the constant one, so a vertex never gets
        // both.
        if constexpr (Normal)
        {
            TransformVerticesDirection(s.normalMatrix, source + normalOffset, out);
            out += 12;
        }
        else if (constants & kTransformAppendNormal)
        {
            std::memcpy(out, s.constantNormal, 12);
            out += 12;
        }
        if (constants & kTransformAppendColor)
        {
            std::memcpy(out, &s.colour, 4);
            out += 4;
        }
        if (s.extraWords > 0)
        {
            std::memcpy(out, extra, 4 * size_t(s.extraWords));
            out += 4 * s.extraWords;
            // Advances by its own stride, independently of the source pointer that the loop header
            // moves.
            extra += s.extraStride;
        }
        if (constants & kTransformAppendZeroUV)
        {
            std::memset(out, 0, 8);
            out += 8;
        }
        if constexpr (Tangent)
        {
            TransformVerticesDirection(s.tangentMatrix, source + tangentOffset, out);
            // The fourth component is the handedness sign, not part of the direction, and is
            // copied untouched.
            std::memcpy(out + 12, source + tangentOffset + 12, 4);
            out += 16;
        }
        else if (constants & kTransformAppendTangent)
        {
            std::memcpy(out, s.constantTangent, 16);
            out += 16;
        }
    }
}

typedef void (*TransformVerticesVariant)(const TransformVerticesSetup&, int32_t, const uint8_t*, int32_t, int32_t, int32_t, uint8_t*);

// Positions with the constant channels of each flag set 0x0..0xF.
const TransformVerticesVariant kPlainTransformVariants[16] = {
    &TransformVerticesLoop<false, false, 0>, &TransformVerticesLoop<false, false, 1>, &TransformVerticesLoop<false, false, 2>, &TransformVerticesLoop<false, false, 3>,
    &TransformVerticesLoop<false, false, 4>, &TransformVerticesLoop<false, false, 5>, &TransformVerticesLoop<false, false, 6>, &TransformVerticesLoop<false, false, 7>,
    &TransformVerticesLoop<false, false, 8>, &TransformVerticesLoop<false, false, 9>, &TransformVerticesLoop<false, false, 10>, &TransformVerticesLoop<false, false, 11>,
    &TransformVerticesLoop<false, false, 12>, &TransformVerticesLoop<false, false, 13>, &TransformVerticesLoop<false, false, 14>, &TransformVerticesLoop<false, false, 15>,
};

// [normal][tangent][constants]
const TransformVerticesVariant kGeneralTransformVariants[2][2][2] = {
    { { &TransformVerticesLoop<false, false, 0>, &TransformVerticesLoop<false, false, -1> }, { &TransformVerticesLoop<false, true, 0>, &TransformVerticesLoop<false, true, -1> } },
    { { &TransformVerticesLoop<true, false, 0>, &TransformVerticesLoop<true, false, -1> }, { &TransformVerticesLoop<true, true, 0>, &TransformVerticesLoop<true, true, -1> } },
};

// Keeps the column-major order that TransformVerticesDirection reads: column c starts at element 3
// * c.
void CopyUpper3x3(const Matrix4x4f& m, float* out)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[3 * c + r] = m.Get(r, c);
}
}

// Two arguments are packed: extraLayout has the extra block's byte count in its upper half and its
// stride in the lower, while flags has the constant colour in its upper half and the option bits
// in the lower. A negative normal or tangent offset means that the channel is absent.
void TransformVertices(void* destination, const Matrix4x4f& matrix, int32_t vertexCount, const void* source, int32_t normalOffset, int32_t tangentOffset,
    int32_t sourceStride, const void* extraSource, uint64_t extraLayout, uint64_t flags)
{
    if (vertexCount <= 0)
        return;
    const uint8_t* sourceBytes = static_cast<const uint8_t*>(source);
    const uint32_t extraBytes = uint32_t(extraLayout >> 32);
    const int32_t extraStride = int32_t(uint32_t(extraLayout));
    const bool hasNormal = normalOffset >= 0;
    const bool hasTangent = tangentOffset >= 0;

    TransformVerticesSetup s;
    s.matrix = matrix;
    // Negating column 0 or 1 has the effect of negating the input's x or y before the transform.
    // The change is made in the copy, which the matrices for normals and tangents are later built
    // from.
    for (int column = 0; column < 2; ++column)
    {
        if (flags & (column == 0 ? kTransformMirrorX : kTransformMirrorY))
        {
            for (int r = 0; r < 4; ++r)
                s.matrix.Get(r, column) = -s.matrix.Get(r, column);
        }
    }

    // The kernels fit one layout only: 20-byte vertices with a 12-byte position directly followed
    // by the extra block. Sizes of 8 to 11 bytes all hold two whole words. A constant tangent
    // without a constant normal is excluded, as none of the three variants below stands for it.
    const bool vectorPath = (flags & kTransformMirroredSign) && (flags & kTransformAppendColor) && !hasNormal && !hasTangent && sourceStride == 20 &&
        extraBytes >= 8 && extraBytes <= 11 && (extraSource == nullptr || (extraStride == sourceStride && extraSource == sourceBytes + 12)) &&
        !((flags & kTransformAppendTangent) && !(flags & kTransformAppendNormal));
    if (vectorPath)
    {
        // Variant 0 adds neither constant, 1 the normal, and 2 both normal and tangent.
        const int variant = (flags & kTransformAppendNormal) == 0 ? 0 : (flags & kTransformAppendTangent) == 0 ? 1 : 2;
        GetVectorKernels().sprite[variant](sourceBytes, sourceBytes + size_t(vertexCount) * 20, s.matrix, destination, uint32_t(flags >> 32));
        return;
    }

    Matrix3x3f normalMatrix(s.matrix);
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale;
    // without the flag they go through the plain upper 3x3.
    if (flags & kTransformNormalsInverseTranspose)
        normalMatrix.InvertTranspose();
    std::memcpy(s.normalMatrix, normalMatrix.m_Data, sizeof(s.normalMatrix));
    CopyUpper3x3(s.matrix, s.tangentMatrix);
    const bool mirrored = (flags & kTransformMirroredSign) != 0;
    for (int r = 0; r < 3; ++r)
    {
        // Column 2 is where the matrix sends (0, 0, 1), so this is the transformed z axis, negated
        // for the mirrored sign.
        s.constantNormal[r] = mirrored ? -normalMatrix.Get(r, 2) : normalMatrix.Get(r, 2);
        // Read from the caller's matrix and not from the mirrored copy, so mirroring x does not
        // turn the constant tangent round.
        s.constantTangent[r] = matrix.Get(r, 0);
    }
    s.constantTangent[3] = mirrored ? -1.0f : 1.0f;
    s.colour = uint32_t(flags >> 32);
    s.flags = uint32_t(flags);
    // Rounds down to whole words, so 11 bytes copy as 8.
    s.extraWords = int32_t(extraBytes / 4);
    // Without a separate source the extra data is taken from right behind the 12-byte position, at
    // the stride of the vertices.
    s.extra = extraSource != nullptr ? static_cast<const uint8_t*>(extraSource) : sourceBytes + 12;
    s.extraStride = extraSource != nullptr ? extraStride : sourceStride;

    uint8_t* out = static_cast<uint8_t*>(destination);
    // The plain table has an entry for each of the 16 constant sets. The general one distinguishes
    // only none from some and leaves the choice to the loop.
    if (!hasNormal && !hasTangent && extraSource == nullptr)
        kPlainTransformVariants[flags & 0xF](s, vertexCount, sourceBytes, sourceStride, normalOffset, tangentOffset, out);
    else
        kGeneralTransformVariants[hasNormal][hasTangent][(flags & 0xF) != 0](s, vertexCount, sourceBytes, sourceStride, normalOffset, tangentOffset, out);
}

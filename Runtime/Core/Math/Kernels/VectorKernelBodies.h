/*
 * Multiplies 4x4 matrices and runs vertex streams through them, four float lanes at a time. A
 * matrix is loaded as four column registers, small helpers combine those with a vector, and the
 * stream loops read a vertex, call the helpers and write packed output. Skinning first blends a
 * matrix for each vertex and then follows the same route. The helpers differ in where they round,
 * so exchanging one for another can change the last bits of a result. The functions keep no state,
 * and the table at the end gathers one pointer for each variant, which makes an instantiation a
 * complete set of kernels.
 */
#pragma once
// The kernels' bodies over a lane policy L whose MulAdd(a, b, c) is a
// lane-wise a x b + c with one rounding. Included only by the two units that
// instantiate a path; everything here is file-local to each of them, so the
// unit built for the fused instructions shares no code with the rest.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// Only data members of the math types are touched here: an inline function
// of theirs emitted in the fused unit could be the copy the linker keeps.
const float* KernelMatrixFloats(const Matrix4x4f& m) { return m.m_Data; }
float* KernelMatrixFloats(Matrix4x4f& m) { return m.m_Data; }

// Copying the bytes lets the float sit at any address, which vertex data with arbitrary strides
// needs.
inline float KernelLoadFloat(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Writes exactly 12 bytes: lanes 0 and 1 together, then lane 2 after it is moved down to lane 0. A
// full 16-byte store would run into whatever follows the vector, or past the buffer after the last
// vertex.
inline void KernelStore3(uint8_t* destination, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(destination), v);
    _mm_store_ss(reinterpret_cast<float*>(destination + 8), _mm_movehl_ps(v, v));
}

template <class L>
struct KernelBodies
{
    // Floats 0-3 of the matrix are c0 and floats 12-15 are c3, the translation that points receive
    // and directions do not.
    struct Columns
    {
        __m128 c0, c1, c2, c3;
    };

    // Unaligned loads, so a matrix or a local float array needs no 16-byte alignment.
    static Columns LoadColumns(const float* m)
    {
        return Columns{ _mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12) };
    }

    // fma(c2, z, fma(c1, y, c0 x x))
    static __m128 Direction(const Columns& m, float x, float y, float z)
    {
        return L::MulAdd(m.c2, _mm_set1_ps(z), L::MulAdd(m.c1, _mm_set1_ps(y), _mm_mul_ps(m.c0, _mm_set1_ps(x))));
    }

    // (fma(c0, x, c3) + c1 x y) + c2 x z, the products rounded separately.
    static __m128 PointSeparate(const Columns& m, float x, float y, float z)
    {
        // Equal to PointNested in exact arithmetic, but here the y and z products are rounded
        // before they are added, so the last bits can differ.
        const __m128 first = L::MulAdd(m.c0, _mm_set1_ps(x), m.c3);
        return _mm_add_ps(_mm_add_ps(first, _mm_mul_ps(m.c1, _mm_set1_ps(y))), _mm_mul_ps(m.c2, _mm_set1_ps(z)));
    }

    // fma(c2, z, fma(c1, y, fma(c0, x, c3)))
    static __m128 PointNested(const Columns& m, float x, float y, float z)
    {
        return L::MulAdd(m.c2, _mm_set1_ps(z), L::MulAdd(m.c1, _mm_set1_ps(y), L::MulAdd(m.c0, _mm_set1_ps(x), m.c3)));
    }

    // One column of left x right: the left columns weighted by the four floats of the right
    // column. A right column of (5, 0, 0, 1) gives 5 x c0 + c3.
    static __m128 ProductColumn(const Columns& left, const float* rightColumn)
    {
        return L::MulAdd(left.c3, _mm_set1_ps(rightColumn[3]),
            L::MulAdd(left.c2, _mm_set1_ps(rightColumn[2]), L::MulAdd(left.c1, _mm_set1_ps(rightColumn[1]), _mm_mul_ps(left.c0, _mm_set1_ps(rightColumn[0])))));
    }

    static void MultiplyFloats(const float* left, const float* right, float* result)
    {
        const Columns l = LoadColumns(left);
        // Every input is read before anything is written: result may alias.
        const __m128 p0 = ProductColumn(l, right), p1 = ProductColumn(l, right + 4), p2 = ProductColumn(l, right + 8), p3 = ProductColumn(l, right + 12);
        _mm_storeu_ps(result, p0);
        _mm_storeu_ps(result + 4, p1);
        _mm_storeu_ps(result + 8, p2);
        _mm_storeu_ps(result + 12, p3);
    }

    static void MultiplyMatrices(const Matrix4x4f& left, const Matrix4x4f& right, Matrix4x4f& result)
    {
        MultiplyFloats(KernelMatrixFloats(left), KernelMatrixFloats(right), KernelMatrixFloats(result));
    }

    // Each product is finished before the next begins, so result may be the left or right array
    // itself. It must not be shifted forward over an input: with result at left + 1, step i would
    // overwrite left[i + 1] before it is read.
    static void MultiplyMatrixArray(const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            MultiplyFloats(KernelMatrixFloats(left[i]), KernelMatrixFloats(right[i]), KernelMatrixFloats(result[i]));
    }

    // Computes (base x left[i]) x right[i]; grouping the factors the other way would round
    // differently. base is read again for every element, so no result may overlay it while
    // elements remain.
    static void MultiplyMatrixArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            float product[16];
            MultiplyFloats(KernelMatrixFloats(base), KernelMatrixFloats(left[i]), product);
            MultiplyFloats(product, KernelMatrixFloats(right[i]), KernelMatrixFloats(result[i]));
        }
    }

    // Each vertex is written without gaps: 12 bytes of position, 12 for a second vector from Row 1
    // up, the extra words, then 16 bytes of tangent in Row 2. Row 2 with three extra words makes
    // 12 + 12 + 12 + 16 = 52 bytes. The one stride steps the position, extra and tangent pointers
    // alike and must be positive for the loop to end. An empty range writes nothing.
    template <int Row, int ExtraWords>
    static void TransformVertices(const void* positionsBegin, const void* positionsEnd, const void* extraSource, const Matrix4x4f& matrix, void* destination, int32_t stride, const void* tangentSource)
    {
        const Columns m = LoadColumns(KernelMatrixFloats(matrix));
        const uint8_t* position = static_cast<const uint8_t*>(positionsBegin);
        const uint8_t* const end = static_cast<const uint8_t*>(positionsEnd);
        const uint8_t* extra = static_cast<const uint8_t*>(extraSource);
        const uint8_t* tangent = static_cast<const uint8_t*>(tangentSource);
        uint8_t* out = static_cast<uint8_t*>(destination);
        while (position < end)
        {
            const float x = KernelLoadFloat(position), y = KernelLoadFloat(position + 4), z = KernelLoadFloat(position + 8);
            KernelStore3(out, Row == 0 ? PointSeparate(m, x, y, z) : PointNested(m, x, y, z));
            out += 12;
            if constexpr (Row >= 1)
            {
                // Uses the matrix as it is, without translation or renormalising: under a uniform
                // scale of 2 a unit vector comes out with length 2.
                KernelStore3(out, Direction(m, KernelLoadFloat(position + 12), KernelLoadFloat(position + 16), KernelLoadFloat(position + 20)));
                out += 12;
            }
            if constexpr (ExtraWords > 0)
            {
                // Copied as raw bytes, so the words can hold any type. With no extra words the
                // pointer is never read.
                std::memcpy(out, extra, 4 * ExtraWords);
                out += 4 * ExtraWords;
                extra += stride;
            }
            if constexpr (Row == 2)
            {
                KernelStore3(out, Direction(m, KernelLoadFloat(tangent), KernelLoadFloat(tangent + 4), KernelLoadFloat(tangent + 8)));
                // The tangent's fourth float is carried over unchanged; only its first three are
                // transformed.
                std::memcpy(out + 12, tangent + 12, 4);
                out += 16;
                tangent += stride;
            }
            position += stride;
        }
    }

    // Variant 0 plain, 1 with the constant normal, 2 with it and the
    // constant tangent.
    template <int Variant>
    static void TransformSprites(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour)
    {
        // Source vertices are 20 bytes: a position and 8 bytes that are copied through. The output
        // is 24, 36 or 52 bytes for variants 0, 1 and 2.
        const float* floats = KernelMatrixFloats(matrix);
        const Columns m = LoadColumns(floats);
        // The negated column keeps its signed zeros.
        const __m128 normal = _mm_xor_ps(m.c2, _mm_set1_ps(-0.0f));
        // The first matrix column, not normalised. Like the normal it depends on the matrix alone,
        // so both are prepared once before the loop. An identity matrix gives the tangent (1, 0,
        // 0, -1) and a normal pointing along -z.
        const float tangent[4] = { floats[0], floats[1], floats[2], -1.0f };
        const uint8_t* vertex = static_cast<const uint8_t*>(source);
        const uint8_t* const end = static_cast<const uint8_t*>(sourceEnd);
        uint8_t* out = static_cast<uint8_t*>(destination);
        while (vertex < end)
        {
            KernelStore3(out, PointSeparate(m, KernelLoadFloat(vertex), KernelLoadFloat(vertex + 4), KernelLoadFloat(vertex + 8)));
            out += 12;
            if constexpr (Variant >= 1)
            {
                KernelStore3(out, normal);
                out += 12;
            }
            // The one colour goes into every vertex, ahead of the 8 bytes copied from the source.
            std::memcpy(out, &colour, 4);
            std::memcpy(out + 4, vertex + 12, 8);
            out += 12;
            if constexpr (Variant == 2)
            {
                std::memcpy(out, tangent, 16);
                out += 16;
            }
            vertex += 20;
        }
    }

    // A single influence is just a 4-byte index with an implied weight of 1. Otherwise all the
    // weights come first, then all the indices. Weights are used as they stand, so they should sum
    // to 1 unless a scaled matrix is wanted, and every index must lie inside the bone array.
    template <int Bones>
    static Columns BlendBones(const Matrix4x4f* bones, const uint8_t* influence)
    {
        if constexpr (Bones == 1)
        {
            int32_t index;
            std::memcpy(&index, influence, 4);
            return LoadColumns(KernelMatrixFloats(bones[index]));
        }
        else
        {
            float weights[Bones];
            int32_t indices[Bones];
            std::memcpy(weights, influence, sizeof(weights));
            std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
            // The first bone is a plain product and the others are fused onto it, in influence
            // order. Weights 0.75 and 0.25 with x translations 4 and 8 give 3 + 2 = 5.
            Columns blended = LoadColumns(KernelMatrixFloats(bones[indices[0]]));
            const __m128 w0 = _mm_set1_ps(weights[0]);
            blended.c0 = _mm_mul_ps(blended.c0, w0);
            blended.c1 = _mm_mul_ps(blended.c1, w0);
            blended.c2 = _mm_mul_ps(blended.c2, w0);
            blended.c3 = _mm_mul_ps(blended.c3, w0);
            for (int k = 1; k < Bones; ++k)
            {
                // A bone of weight zero is still loaded, so its index must be valid too.
                const Columns b = LoadColumns(KernelMatrixFloats(bones[indices[k]]));
                const __m128 w = _mm_set1_ps(weights[k]);
                blended.c0 = L::MulAdd(b.c0, w, blended.c0);
                blended.c1 = L::MulAdd(b.c1, w, blended.c1);
                blended.c2 = L::MulAdd(b.c2, w, blended.c2);
                blended.c3 = L::MulAdd(b.c3, w, blended.c3);
            }
            return blended;
        }
    }

    template <int Bones, int Channels>
    static void SkinVertices(const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination)
    {
        // The tangent takes 16 bytes, hence 12 + 12 + 16 = 40. Source and destination share this
        // layout.
        constexpr size_t kVertexBytes = Channels == kSkinPosition ? 12 : Channels == kSkinPositionNormal ? 24 : 40;
        // Two influences take 2 x 4 bytes of weights and as many of indices, four take twice that.
        constexpr size_t kInfluenceBytes = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;
        const uint8_t* vertex = static_cast<const uint8_t*>(source);
        const uint8_t* const end = static_cast<const uint8_t*>(sourceEnd);
        const uint8_t* influence = static_cast<const uint8_t*>(influences);
        uint8_t* out = static_cast<uint8_t*>(destination);
        while (vertex < end)
        {
            const Columns m = BlendBones<Bones>(boneMatrices, influence);
            // The translation is added last, unfused.
            KernelStore3(out, _mm_add_ps(Direction(m, KernelLoadFloat(vertex), KernelLoadFloat(vertex + 4), KernelLoadFloat(vertex + 8)), m.c3));
            // Relies on the order of the channel constants: the one with the tangent must compare
            // above the one with the normal, or the normal would be left unwritten.
            if constexpr (Channels >= kSkinPositionNormal)
                KernelStore3(out + 12, Direction(m, KernelLoadFloat(vertex + 12), KernelLoadFloat(vertex + 16), KernelLoadFloat(vertex + 20)));
            if constexpr (Channels == kSkinPositionNormalTangent)
            {
                KernelStore3(out + 24, Direction(m, KernelLoadFloat(vertex + 24), KernelLoadFloat(vertex + 28), KernelLoadFloat(vertex + 32)));
                std::memcpy(out + 36, vertex + 36, 4);
            }
            vertex += kVertexBytes;
            influence += kInfluenceBytes;
            out += kVertexBytes;
        }
    }

    // Entries are matched by position, so their order must follow the fields of VectorKernelTable.
    // Vertex kernels are indexed by Row, then by extra words; sprites by variant; skinning by
    // influence count, then channels. The skinning rows stand for 1, 2 and 4 bones, so row 2 means
    // four bones, not three.
    static constexpr VectorKernelTable kTable = {
        &MultiplyMatrices,
        &MultiplyMatrixArray,
        &MultiplyMatrixArrayWithBase,
        {
            { &TransformVertices<0, 0>, &TransformVertices<0, 1>, &TransformVertices<0, 2>, &TransformVertices<0, 3>, &TransformVertices<0, 4>, &TransformVertices<0, 5> },
            { &TransformVertices<1, 0>, &TransformVertices<1, 1>, &TransformVertices<1, 2>, &TransformVertices<1, 3>, &TransformVertices<1, 4>, &TransformVertices<1, 5> },
            { &TransformVertices<2, 0>, &TransformVertices<2, 1>, &TransformVertices<2, 2>, &TransformVertices<2, 3>, &TransformVertices<2, 4>, &TransformVertices<2, 5> },
        },
        { &TransformSprites<0>, &TransformSprites<1>, &TransformSprites<2> },
        {
            { &SkinVertices<1, kSkinPosition>, &SkinVertices<1, kSkinPositionNormal>, &SkinVertices<1, kSkinPositionNormalTangent> },
            { &SkinVertices<2, kSkinPosition>, &SkinVertices<2, kSkinPositionNormal>, &SkinVertices<2, kSkinPositionNormalTangent> },
            { &SkinVertices<4, kSkinPosition>, &SkinVertices<4, kSkinPositionNormal>, &SkinVertices<4, kSkinPositionNormalTangent> },
        },
    };
};
}

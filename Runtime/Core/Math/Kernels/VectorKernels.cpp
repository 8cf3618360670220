#include "Runtime/Core/Math/Kernels/VectorKernels.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "Runtime/Core/Math/Kernels/VectorKernelPaths.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
bool DetectFusedVectorKernels()
{
    __builtin_cpu_init();
    // The fused unit is built for the instruction set that carries them.
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma");
}
}

bool HasFusedVectorKernels()
{
    static const bool s_HasFused = DetectFusedVectorKernels();
    return s_HasFused;
}

const VectorKernelTable& GetVectorKernels()
{
    static const VectorKernelTable& s_Chosen = HasFusedVectorKernels() ? GetFusedVectorKernelTable() : GetExactVectorKernelTable();
    return s_Chosen;
}

const VectorKernelTable& GetVectorKernels(VectorKernelPath path)
{
    return path == kVectorKernelsFused && HasFusedVectorKernels() ? GetFusedVectorKernelTable() : GetExactVectorKernelTable();
}

const VertexTransformKernelTable& GetVertexTransformKernelTable()
{
    return GetVectorKernels().vertexTransform;
}

void CopyMatrix4x4(const float* source, float* destination)
{
    std::memmove(destination, source, 16 * sizeof(float));
}

void TransposeMatrix4x4(const float* source, float* destination)
{
    __m128 c0 = _mm_loadu_ps(source), c1 = _mm_loadu_ps(source + 4), c2 = _mm_loadu_ps(source + 8), c3 = _mm_loadu_ps(source + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
}

void MultiplyMatrices4x4(const Matrix4x4f& left, const Matrix4x4f& right, Matrix4x4f& result)
{
    GetVectorKernels().multiplyMatrices(left, right, result);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count)
{
    GetVectorKernels().multiplyMatrixArray(left, right, result, count);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count)
{
    GetVectorKernels().multiplyMatrixArrayWithBase(base, left, right, result, count);
}

void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour)
{
    GetVectorKernels().sprite[0](source, sourceEnd, matrix, destination, colour);
}

void TransformSpriteVerticesWithNormals(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour)
{
    GetVectorKernels().sprite[1](source, sourceEnd, matrix, destination, colour);
}

void TransformSpriteVerticesWithNormalsTangents(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour)
{
    GetVectorKernels().sprite[2](source, sourceEnd, matrix, destination, colour);
}

void SkinVertices1Bone(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination)
{
    GetVectorKernels().skin[0][channels](boneMatrices, source, sourceEnd, influences, destination);
}

void SkinVertices2Bones(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination)
{
    GetVectorKernels().skin[1][channels](boneMatrices, source, sourceEnd, influences, destination);
}

void SkinVertices4Bones(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination)
{
    GetVectorKernels().skin[2][channels](boneMatrices, source, sourceEnd, influences, destination);
}

namespace
{
// Rows 0 to 2 of column `column` of the four matrices, one matrix a lane.
void LoadMatrixColumnLanes(const Matrix4x4f* const in[4], int column, __m128& row0, __m128& row1, __m128& row2)
{
    __m128 a = _mm_loadu_ps(&in[0]->m_Data[column * 4]), b = _mm_loadu_ps(&in[1]->m_Data[column * 4]);
    __m128 c = _mm_loadu_ps(&in[2]->m_Data[column * 4]), d = _mm_loadu_ps(&in[3]->m_Data[column * 4]);
    _MM_TRANSPOSE4_PS(a, b, c, d);
    row0 = a;
    row1 = b;
    row2 = c;
}

// Column `column` of the four matrices from its rows, one matrix a lane.
void StoreMatrixColumnLanes(Matrix4x4f* const out[4], int column, __m128 row0, __m128 row1, __m128 row2, __m128 row3)
{
    _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
    _mm_storeu_ps(&out[0]->m_Data[column * 4], row0);
    _mm_storeu_ps(&out[1]->m_Data[column * 4], row1);
    _mm_storeu_ps(&out[2]->m_Data[column * 4], row2);
    _mm_storeu_ps(&out[3]->m_Data[column * 4], row3);
}
}

void InvertAffineMatrices4x4(const Matrix4x4f* const in[4], Matrix4x4f* const out[4], bool invertible[4])
{
    // Every input is read before the first store: out may alias in.
    __m128 m00, m10, m20, m01, m11, m21, m02, m12, m22, px, py, pz;
    LoadMatrixColumnLanes(in, 0, m00, m10, m20);
    LoadMatrixColumnLanes(in, 1, m01, m11, m21);
    LoadMatrixColumnLanes(in, 2, m02, m12, m22);
    LoadMatrixColumnLanes(in, 3, px, py, pz);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 zero = _mm_setzero_ps();

    // The six products in the scalar order, each added to the sum of its
    // sign and zero to the other (neither sum can be -0, so adding +0 leaves
    // it as it is: the sums are the scalar ones).
    __m128 positive = zero, negative = zero;
    auto add = [&positive, &negative, zero](__m128 a, __m128 b, __m128 c) {
        const __m128 product = _mm_mul_ps(_mm_mul_ps(a, b), c);
        const __m128 nonNegative = _mm_cmpge_ps(product, zero);
        positive = _mm_add_ps(positive, _mm_and_ps(nonNegative, product));
        negative = _mm_add_ps(negative, _mm_andnot_ps(nonNegative, product));
    };
    add(m00, m11, m22);
    add(m01, m12, m20);
    add(m02, m10, m21);
    add(_mm_xor_ps(m02, signBit), m11, m20);
    add(_mm_xor_ps(m01, signBit), m10, m22);
    add(_mm_xor_ps(m00, signBit), m12, m21);
    const __m128 det = _mm_add_ps(positive, negative);
    // Not below the threshold (a NaN passes, as in the scalar test); a lane
    // that fails is written as zeros.
    const __m128 kept = _mm_cmpnlt_ps(_mm_mul_ps(det, det), _mm_set1_ps(1e-25f));

    // (a b - c d) / det, negated before the division where the scalar form
    // negates.
    auto cofactor = [det, kept](__m128 a, __m128 b, __m128 c, __m128 d, __m128 sign) {
        return _mm_and_ps(_mm_div_ps(_mm_xor_ps(_mm_sub_ps(_mm_mul_ps(a, b), _mm_mul_ps(c, d)), sign), det), kept);
    };
    // Column by column of the inverse; the translation, minus the inverse
    // times the position, sums x, y, z in order as the columns come.
    __m128 r0 = cofactor(m11, m22, m12, m21, zero), r1 = cofactor(m10, m22, m12, m20, signBit), r2 = cofactor(m10, m21, m11, m20, zero);
    __m128 t0 = _mm_mul_ps(r0, px), t1 = _mm_mul_ps(r1, px), t2 = _mm_mul_ps(r2, px);
    StoreMatrixColumnLanes(out, 0, r0, r1, r2, zero);
    r0 = cofactor(m01, m22, m02, m21, signBit), r1 = cofactor(m00, m22, m02, m20, zero), r2 = cofactor(m00, m21, m01, m20, signBit);
    t0 = _mm_add_ps(t0, _mm_mul_ps(r0, py)), t1 = _mm_add_ps(t1, _mm_mul_ps(r1, py)), t2 = _mm_add_ps(t2, _mm_mul_ps(r2, py));
    StoreMatrixColumnLanes(out, 1, r0, r1, r2, zero);
    r0 = cofactor(m01, m12, m02, m11, zero), r1 = cofactor(m00, m12, m02, m10, signBit), r2 = cofactor(m00, m11, m01, m10, zero);
    t0 = _mm_add_ps(t0, _mm_mul_ps(r0, pz)), t1 = _mm_add_ps(t1, _mm_mul_ps(r1, pz)), t2 = _mm_add_ps(t2, _mm_mul_ps(r2, pz));
    StoreMatrixColumnLanes(out, 2, r0, r1, r2, zero);
    StoreMatrixColumnLanes(out, 3, _mm_and_ps(_mm_xor_ps(t0, signBit), kept), _mm_and_ps(_mm_xor_ps(t1, signBit), kept),
        _mm_and_ps(_mm_xor_ps(t2, signBit), kept), _mm_and_ps(_mm_set1_ps(1.0f), kept));
    const int keptBits = _mm_movemask_ps(kept);
    for (int k = 0; k < 4; ++k)
        invertible[k] = (keptBits & (1 << k)) != 0;
}

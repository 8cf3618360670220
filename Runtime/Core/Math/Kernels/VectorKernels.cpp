#include "Runtime/Core/Math/Kernels/VectorKernels.h"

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

#pragma once
// Bulk 4x4 matrix work and per-vertex transforms on plain memory. The order
// of operations and which steps are fused multiply-adds are fixed, so that
// batched and skinned geometry comes out bit-identical on every path: each
// kernel exists twice, once with the processor's fused instructions and once
// with exactly rounded library fused multiply-adds, and both give the same
// bits. The path is chosen once, by what the processor offers.
#include <cstddef>
#include <cstdint>

class Matrix4x4f;

// Transforms a vertex stream: positions (and normals right after them) at
// positionsBegin up to positionsEnd, extra bytes and tangents through their
// own pointers, all advancing by stride. The output is packed: position,
// normal, extra bytes, tangent.
typedef void (*VertexTransformKernel)(const void* positionsBegin, const void* positionsEnd, const void* extraSource, const Matrix4x4f& matrix, void* destination, int32_t stride, const void* tangentSource);
// Row 0 positions, row 1 with normals, row 2 with normals and tangents;
// column k copies 4k extra bytes.
enum VertexTransformRow
{
    kTransformPositions = 0,
    kTransformPositionsNormals = 1,
    kTransformPositionsNormalsTangents = 2,
    kVertexTransformRowCount = 3
};
enum { kVertexTransformExtraColumns = 6 };
typedef VertexTransformKernel VertexTransformKernelTable[kVertexTransformRowCount][kVertexTransformExtraColumns];

// 20-byte sprite vertices (position, uv) to position, [normal], colour, uv,
// [tangent]: output strides 24, 36 and 52.
typedef void (*SpriteTransformKernel)(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour);

// Skinning of packed vertices (position; position and normal; position,
// normal and tangent) with one influence record per vertex.
typedef void (*SkinningKernel)(const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination);
enum SkinningChannels
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
    kSkinningChannelCount = 3
};

struct VectorKernelTable
{
    void (*multiplyMatrices)(const Matrix4x4f& left, const Matrix4x4f& right, Matrix4x4f& result);
    void (*multiplyMatrixArray)(const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count);
    void (*multiplyMatrixArrayWithBase)(const Matrix4x4f& base, const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count);
    VertexTransformKernelTable vertexTransform;
    SpriteTransformKernel sprite[3];
    // One, two and four bones, by channels.
    SkinningKernel skin[3][kSkinningChannelCount];
};

enum VectorKernelPath
{
    kVectorKernelsFused = 0,
    kVectorKernelsExact = 1
};

// Whether the processor runs the fused path.
bool HasFusedVectorKernels();
// The path chosen at start-up.
const VectorKernelTable& GetVectorKernels();
// A given path; the fused one only where the processor has it (else the
// exact one).
const VectorKernelTable& GetVectorKernels(VectorKernelPath path);
const VertexTransformKernelTable& GetVertexTransformKernelTable();

void CopyMatrix4x4(const float* source, float* destination);
// destination column c = source row c; destination may be source.
void TransposeMatrix4x4(const float* source, float* destination);
// result[i] = left[i] x right[i], count >= 1. result may alias the inputs.
void MultiplyMatrixArray4x4(const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count);
// result[i] = (base x left[i]) x right[i], the intermediate rounded to floats.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* left, const Matrix4x4f* right, Matrix4x4f* result, size_t count);

// out[k] = the affine inverse of in[k] as InvertAffineMatrix4x4 gives it
// (the same steps in the same order in each lane, so the same bits), four
// matrices at a time; a lane whose determinant fails the threshold gets zeros
// and false. out may alias in.
void InvertAffineMatrices4x4(const Matrix4x4f* const in[4], Matrix4x4f* const out[4], bool invertible[4]);

// At least one vertex each; colour is written unchanged into every vertex.
void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour);
void TransformSpriteVerticesWithNormals(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour);
void TransformSpriteVerticesWithNormalsTangents(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t colour);

// Influence records: one bone {i32 index}; two {f32 w0, w1, i32 i0, i1};
// four {f32 w0..w3, i32 i0..i3}. Every index must be inside boneMatrices
// (callers check influences first). At least one vertex.
void SkinVertices1Bone(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination);
void SkinVertices2Bones(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination);
void SkinVertices4Bones(SkinningChannels channels, const Matrix4x4f* boneMatrices, const void* source, const void* sourceEnd, const void* influences, void* destination);

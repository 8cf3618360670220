#pragma once
// The batching transformation: one source mesh's vertices transformed to
// world space and written packed, one after another, into a batch's vertex
// buffer.
#include <cstdint>

class Matrix4x4f;

enum TransformVerticesFlags : uint64_t
{
    kTransformAppendNormal = 0x1,
    kTransformAppendColor = 0x2,
    kTransformAppendZeroUV = 0x4,
    kTransformAppendTangent = 0x8,
    // Normals through the inverse-transpose of the 3x3 part (else the 3x3).
    kTransformNormalsInverseTranspose = 0x10,
    // Negates the constant normal and the constant tangent's w.
    kTransformMirroredSign = 0x20,
    kTransformMirrorX = 0x40,
    kTransformMirrorY = 0x80
};

// Writes vertexCount vertices: position; the source normal transformed, else
// the constant normal (flag 0x1); the constant colour (0x2, the high 32 bits
// of flags); the extra words; two zero floats (0x4); the source tangent's xyz
// through the 3x3 part with its w, else the constant tangent (0x8).
// normalOffset / tangentOffset < 0: the source has none. extraLayout: high
// 32 bits the extra bytes per vertex (copied as whole 32-bit words), low 32
// bits the extra source's stride. A null extraSource means the extra words
// follow the position in the source vertex (the sprite layout).
void TransformVertices(void* destination, const Matrix4x4f& matrix, int32_t vertexCount, const void* source, int32_t normalOffset, int32_t tangentOffset,
    int32_t sourceStride, const void* extraSource, uint64_t extraLayout, uint64_t flags);

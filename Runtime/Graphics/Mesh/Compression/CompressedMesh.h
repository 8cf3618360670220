#pragma once
// CompressedMesh: a mesh's geometry in packed form, kept in a mesh file in
// place of the raw index buffer, skin and vertex data when the mesh is
// stored with a compression level. A temporary: the mesh's serialization
// builds one for each read or write.
#include <cstdint>
#include "Runtime/Graphics/Mesh/Compression/PackedBitVector.h"

class Mesh;

// The bits a compression level gives each kind of data.
struct MeshCompressionBits
{
    int32_t position;
    int32_t normal;
    int32_t texCoord;
    int32_t color;
};

// Levels 1-3; null for 0 (not compressed) and unknown levels.
const MeshCompressionBits* GetMeshCompressionBits(uint8_t level);

class CompressedMesh
{
public:
    // The most vertices a stored record may decode to (what the mesh itself
    // accepts).
    static constexpr uint32_t kMaxVertexCount = 65535;
    // The most indices a stored record may decode to: a vector whose codes
    // take no bits stores any count in no bytes, so the count alone must be
    // bounded before the index buffer is sized from it.
    static constexpr uint32_t kMaxIndexCount = 1u << 24;
    // Stored skin weights are in 31sts; a vertex's weights sum to 31.
    static constexpr uint32_t kWeightTotal = 31;

    CompressedMesh();

    // Every vector readable, and together describing whole vertices: the
    // normals, tangents, colours and texture coordinates the vertex count
    // needs, bone indices for every weight of the skin walk, and a walk that
    // stays inside the vertices.
    bool IsValid() const;
    // Fills an empty record from the mesh.
    void Compress(const Mesh& mesh, const MeshCompressionBits& bits);
    // Rebuilds the mesh's index buffer, vertices and skin; a record that is
    // not valid logs "Corrupt compressed mesh" and leaves the mesh as it is.
    bool Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorFloat m_FloatColors;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    // Per texture-coordinate channel k, bits 4k..4k+3: (dimension - 1) | 4
    // when present. 0 selects the older layout of one or two 2D channels.
    uint32_t m_UVInfo;

private:
    // The texture-coordinate channels the record decodes to (mask over
    // channels 3-6) and their dimensions.
    uint32_t GetTexCoordChannels(uint8_t dimensions[4]) const;
};

// Writes the mesh seeds of the mesh fuzz target: one skinned, blend-shaped
// mesh of two sub-meshes with every vertex channel, stored raw and at each
// compression level, in both byte orders. Usage: <output folder>.
#include <cstdint>
#include <cstdio>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/MeshTransferTestSupport.h"
#include "fuzz/serialized_file/SerializedFileFuzzStartup.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// Builds the mesh that all the seeds are written from. The caller owns it and destroys it with
// DestroySingleObject. Each per-vertex array below has four entries, matching the vertex count set
// first.
Mesh* MakeSeedMesh()
{
    Mesh* mesh = NewMesh();
    mesh->SetName("seed");
    // The last corner is lifted to z = 1, so the mesh extends along all three axes: 2 by 1 by 1.
    const Vector3f positions[] = { Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0), Vector3f(0, 1, 1) };
    mesh->SetVertices(positions, 4);
    const Vector3f normals[] = { Vector3f(0, 0, 1), Vector3f(0.6f, 0, 0.8f), Vector3f(0, 1, 0), Vector3f(0, 0, -1) };
    mesh->SetNormals(normals, 4);
    const Vector4f tangents[] = { Vector4f(1, 0, 0, 1), Vector4f(0, 1, 0, -1), Vector4f(1, 0, 0, 1), Vector4f(0, 0, 1, -1) };
    mesh->SetTangents(tangents, 4);
    const ColorRGBA32 colors[] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 128), ColorRGBA32(9, 9, 9, 9) };
    mesh->SetColors32(colors, 4);
    const float uv[] = { 0, 0, 1, 0, 1, 1, 0, 1 };
    mesh->SetUVs(0, uv, 2, 4);
    mesh->SetUVs(1, uv, 2, 4);
    // Turns the second UV set into two half floats, 4 bytes a vertex instead of 8, so the vertex
    // layout mixes component formats. The values 0 and 1 are exact in both.
    mesh->SetChannelFormat(kVertexChannelTexCoord1, ChannelFormat{ kChannelFormatFloat16, 2 });
    // Comes before the indices, since the second SetIndices call addresses sub-mesh 1.
    mesh->SetSubMeshCount(2);
    const uint16_t first[] = { 0, 1, 2 };
    const uint16_t second[] = { 0, 2, 3 };
    mesh->SetIndices(first, 3, 0, kPrimitiveTriangles);
    mesh->SetIndices(second, 3, 1, kPrimitiveTriangles);
    // One, two and four influences, then a vertex whose weights are all zero. The bone indices
    // stay within 0 and 1.
    const BoneInfluence skin[] = {
        { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 0.5f, 0.5f, 0, 0 }, { 0, 1, 0, 0 } },
        { { 0.25f, 0.25f, 0.25f, 0.25f }, { 1, 0, 1, 0 } },
        { { 0, 0, 0, 0 }, { 1, 0, 0, 0 } },
    };
    mesh->SetBoneWeights(skin, 4);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // The single delta moves vertex 2 by one unit along z.
    shapes.vertices.push_back(BlendShapeVertex{ Vector3f(0, 0, 1), Vector3f(), Vector3f(), 2 });
    // Starts at blend-shape vertex 0 and spans one, the entry pushed above. Shapes and full
    // weights are parallel arrays with one entry per frame, and the channel below covers frame 0
    // alone.
    shapes.shapes.push_back(MeshBlendShape{ 0, 1, true, false });
    shapes.fullWeights.push_back(100.0f);
    shapes.AddChannel("seed", 0, 1);
    return mesh;
}

// Takes the bytes by value because the swap works in place. If the swap fails, no file is created.
bool WriteMeshSeed(const char* folder, Bytes bytes, const TypeTree& tree, const char* name, bool bigEndian)
{
    if (bigEndian && !SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()))
        return false;
    const core::string path = Format("%s/mesh-%s%s", folder, name, bigEndian ? "-big-endian" : "");
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    printf("%s\n", path.c_str());
    // fclose comes first in the condition so the file is closed even after a short write; its
    // result also catches data that fails to flush.
    return fclose(file) == 0 && written;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartEngineWithTexturesForFuzzing();
    TypeTree tree;
    bool written = true;
    Mesh* mesh = MakeSeedMesh();
    GenerateTypeTree(*mesh, tree, 0);
    // Indexed by the level itself; the loop starts at 1, so entry 0 is not used.
    static const char* const kLevelNames[] = { "", "level-1", "level-2", "level-3" };
    // Writes six files, such as mesh-level-2-big-endian. The call stands left of "&& written", so
    // one failure doesn't stop the later seeds.
    for (uint8_t level = 1; level <= 3; ++level)
        for (bool bigEndian : { false, true })
            written = WriteMeshSeed(argv[1], WriteMeshAtCompression(*mesh, level), tree, kLevelNames[level], bigEndian) && written;
    // Must be written before the geometry is swapped below, which changes the mesh itself.
    written = WriteMeshSeed(argv[1], WriteMesh(*mesh), tree, "raw", false) && written;
    // Raw geometry of the other byte order: indices and vertex components
    // are turned first, the record's own values by the tree.
    mesh->ByteSwapIndices();
    // The acquired reference is given back by Release once the vertices are swapped.
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    shared->m_VertexData.SwapEndianness();
    shared->Release();
    written = WriteMeshSeed(argv[1], WriteMesh(*mesh), tree, "raw", true) && written;
    DestroySingleObject(mesh);
    return written ? 0 : 1;
}

// Mesh particle vertices: colours, texture-coordinate fallbacks, sheet
// frames, the pivot, empty meshes, and the batches of a large system.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/Geometry/MeshParticleVertices.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Small integer positions survive the identity matrix exactly, so the tests can compare floats
    // for equality.
    const Vector3f kTriangle[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    const Vector2f kUV[3] = { Vector2f(0.25f, 0.5f), Vector2f(1, 0), Vector2f(0, 1) };

    // Everything else stays zero, but both matrices must be set: a zero matrix would collapse the
    // mesh onto one point.
    MeshParticle UnitParticle(uint32_t color)
    {
        MeshParticle p = {};
        p.color = color;
        p.matrix = Matrix4x4f::identity;
        p.rotation.SetIdentity();
        return p;
    }

    // The floats written for a mesh of the triangle.
    std::vector<float> Written(const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& p, const MeshParticleSheet* sheet = nullptr)
    {
        // Room for 32 floats for each of the three vertices, more than these layouts write.
        std::vector<float> out(3 * 32, -7.0f);
        uint8_t* begin = reinterpret_cast<uint8_t*>(out.data());
        uint8_t* end = sheet != nullptr ? WriteMeshParticleVerticesAnimated(begin, mesh, layout, p, *sheet) : WriteMeshParticleVertices(begin, mesh, layout, p);
        // The length comes from the returned cursor, so the size checks in the tests also check
        // that cursor.
        out.resize(size_t(end - begin) / 4);
        return out;
    }

    TEST(MeshParticleVertices, ColoursAndTextureCoordinatesFallBack)
    {
        // Positions only, so each optional channel has to take its fallback.
        const MeshParticleSource plain{ 3, kTriangle, nullptr, nullptr, {}, nullptr };
        // Position, colour, two UV channels: 3 + 1 + 2 + 4 floats.
        const MeshParticleLayout twoChannels{ false, true, false, 2, false, nullptr, 0, nullptr };
        const uint32_t color = 0x80FF4020u;
        const std::vector<float> none = Written(plain, twoChannels, UnitParticle(color));
        ASSERT_EQ(30u, none.size());
        uint32_t written;
        // The colour's bits sit in a float slot; copying them out compares the bytes and not a
        // float value.
        std::memcpy(&written, &none[3], 4);
        EXPECT_EQ(color, written) << "a mesh without colours keeps the particle's";
        // Two floats each for channel 0, channel 1 and the blend pair, which is zero without a
        // sheet.
        EXPECT_EQ((std::vector<float>{ 0, 0, 0, 0, 0, 0 }), std::vector<float>(none.begin() + 4, none.begin() + 10)) << "no texture coordinates read (0, 0)";

        MeshParticleSource uv0 = plain;
        uv0.uv[0] = kUV;
        const std::vector<float> repeated = Written(uv0, twoChannels, UnitParticle(color));
        EXPECT_EQ((std::vector<float>{ 0.25f, 0.5f, 0.25f, 0.5f, 0, 0 }), std::vector<float>(repeated.begin() + 4, repeated.begin() + 10))
            << "channel 1 repeats channel 0, then 0, 0";

        // A half-white vertex halves the particle's channels: a × (b + 1) / 256.
        const uint32_t halves[3] = { 0x7F7F7F7Fu, 0x7F7F7F7Fu, 0x7F7F7F7Fu };
        // Each byte becomes 255 × (127 + 1) / 256 = 127, which is 0x7F.
        MeshParticleSource tinted = plain;
        tinted.colors = halves;
        // The temporary vector lives until the end of this statement, so the copy reads it in
        // time.
        std::memcpy(&written, &Written(tinted, twoChannels, UnitParticle(0xFFFFFFFFu))[3], 4);
        EXPECT_EQ(0x7F7F7F7Fu, written);

        // The positions are present, so the vertex count of 0 alone must stop the writer.
        const MeshParticleSource empty{ 0, kTriangle, nullptr, nullptr, {}, nullptr };
        EXPECT_TRUE(Written(empty, twoChannels, UnitParticle(color)).empty());
    }

    TEST(MeshParticleVertices, AnimatedChannelsShowTheirFrames)
    {
        // Only channel 0 has data, so the animated channel 1 starts from the same coordinates and
        // differs only by its frame.
        MeshParticleSource mesh{ 3, kTriangle, nullptr, nullptr, { kUV }, nullptr };
        const MeshParticleLayout layout{ false, false, false, 2, false, nullptr, 0, nullptr };
        // Mask 3 animates channels 0 and 1, and 8 tiles × 0.5 puts the frame position at exactly
        // 4.
        const MeshParticleSheet sheet{ 4, 2, 3, 0.5f };
        const std::vector<float> v = Written(mesh, layout, UnitParticle(0), &sheet);
        // Vertex 0, uv (0.25, 0.5): frame 4 (column 0, row 1), then frame 5
        // (column 1, row 1) with blend 0 and frame position 4.
        EXPECT_FLOAT_EQ(0.25f / 4.0f, v[3]);
        // Row 1 of two starts at v 1 - 2 / 2 = 0, which leaves 0.5 / 2.
        EXPECT_FLOAT_EQ(0.5f / 2.0f, v[4]);
        EXPECT_FLOAT_EQ(1.25f / 4.0f, v[5]);
        EXPECT_FLOAT_EQ(0.25f, v[6]);
        EXPECT_FLOAT_EQ(0.0f, v[7]);
        EXPECT_FLOAT_EQ(4.0f, v[8]);
    }

    // A storage of particles of size 1 with the matching white render arrays, for tests that go
    // through whole batches. It owns the storage and releases it at the end.
    struct MeshSystem
    {
        explicit MeshSystem(size_t count) : storage(ParticleStorage::Create())
        {
            storage->Resize(count);
            for (size_t i = 0; i < count; ++i)
                storage->sizeX[i] = 1.0f;
            // Rounded up to a multiple of four, as the render arrays are read in groups.
            colors.assign((count + 3) / 4 * 4, 0xFFFFFFFFu);
            sizes.assign(colors.size(), 1.0f);
        }
        ~MeshSystem() { ParticleStorage::Release(storage); }
        // The pointers refer to this object's vectors, so they hold only while it lives and the
        // vectors keep their size. Frames and order are null: no sheet, no sorting.
        ParticleRenderArrays Arrays() const { return ParticleRenderArrays{ colors.data(), sizes.data(), sizes.data(), sizes.data(), nullptr, nullptr }; }

        ParticleStorage* storage;
        std::vector<uint32_t> colors;
        std::vector<float> sizes;
    };

    // The pivot's y and z trade places on the way to the mesh: (0, 1, 0) moves the triangle by (0,
    // 0, 1).
    TEST(MeshParticleVertices, APivotAlongYMovesAlongTheMeshsZ)
    {
        MeshSystem system(1);
        ParticleGeometryJob job = {};
        job.simulationToWorld = Matrix4x4f::identity;
        job.emitterScale = Vector3f(1, 1, 1);
        job.settings.renderMode = ParticleSystemRenderMode::Mesh;
        job.settings.pivot = Vector3f(0, 1, 0);
        // Position only, so three vertices fill the nine floats below exactly.
        job.settings.vertexStride = 12;
        const uint16_t triangle[3] = { 0, 1, 2 };
        const ParticleMeshSet meshes{ 1, { MeshParticleSource{ 3, kTriangle, nullptr, nullptr, {}, nullptr } }, { triangle }, { 3 } };
        ParticleMeshBatch batches[kMaxParticleMeshBatches];
        // Planning comes first, as the generator works from the batches it fills.
        ASSERT_EQ(1u, PlanParticleMeshBatches(meshes, *system.storage, nullptr, batches));
        float vertices[9];
        uint16_t indices[3];
        GenerateParticleMeshes(reinterpret_cast<uint8_t*>(vertices), indices, job, meshes, *system.storage, system.Arrays(), batches, 1);
        EXPECT_EQ(0.0f, vertices[1]);
        EXPECT_EQ(1.0f, vertices[2]) << "vertex 0 moved to z 1";
        // The x of vertex 1, unchanged by the pivot.
        EXPECT_EQ(1.0f, vertices[3]);
        EXPECT_EQ(2, indices[2]);
    }

    // With 16-bit indices a batch holds 65535 / 100 = 655 whole particles, or 65500 vertices.
    // Eight batches draw 5240 of the 10000 particles, and the rest are dropped with a warning.
    TEST(MeshParticleVertices, ALargeSystemDrawsEightBatchesAndWarns)
    {
        MeshSystem system(10000);
        std::vector<Vector3f> positions(100);
        // Only planning runs here, which works from counts, so the index pointer can stay null.
        const ParticleMeshSet meshes{ 1, { MeshParticleSource{ 100, positions.data(), nullptr, nullptr, {}, nullptr } }, { nullptr }, { 300 } };
        ParticleMeshBatch batches[kMaxParticleMeshBatches];
        // Must exist before the planning call to catch its warning.
        LogCapture log;
        ASSERT_EQ(8u, PlanParticleMeshBatches(meshes, *system.storage, nullptr, batches));
        // The limit in the message is 8 × 65535 = 524280, against 10000 × 100 vertices wanted.
        EXPECT_TRUE(log.ExpectMessage("Mesh particle system has too many vertices - some particles will be ignored (1000000 exceeds limit of 524280)", kLogTypeWarning));
        for (uint32_t b = 0; b < 8; ++b)
        {
            // Slot ranges are half open and join without gaps: batch 1 takes slots 655 to 1309 and
            // starts at vertex 65500.
            EXPECT_EQ(655u * b, batches[b].firstSlot);
            EXPECT_EQ(655u * (b + 1), batches[b].endSlot);
            EXPECT_EQ(65500u * b, batches[b].vertexBase);
            EXPECT_EQ(65500u, batches[b].vertexCount);
        }
        EXPECT_EQ(5240u, batches[7].endSlot);
    }
}

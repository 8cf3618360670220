// The quad geometry seen from a camera at the origin looking along −z
// (right = x, up = y): corners, size limits, sheets, flips, the stretched,
// plane and facing modes, normals, the draw order and the padding slots.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Mirrors the standard 36-byte layout field by field, so that written bytes can be copied over
    // it and read by name.
    struct StandardVertex
    {
        Vector3f position;
        Vector3f normal;
        uint32_t color;
        float u, v;
    };
    // Position 12, normal 12, colour 4 and coordinates 8 bytes make 36; any padding would shift
    // each vertex after the first in the copy Standard makes.
    static_assert(sizeof(StandardVertex) == kStandardParticleVertexSize, "the standard vertex");

    // One storage, one job and the render arrays for a single call of GenerateParticleQuads. Tests
    // change the public fields first and then call Generate or Standard, which pad the arrays and
    // run the job.
    struct QuadScene
    {
        // Starts from a zeroed job and sets only what a plain billboard needs, then adds one
        // particle at (0, 0, -5).
        QuadScene() : storage(ParticleStorage::Create())
        {
            // With all matrices at identity, world, simulation and camera axes agree, so expected
            // offsets can be written directly in world units.
            job.viewMatrix = job.cameraToWorld = job.simulationToWorld = job.simulationToView = job.systemRotation = Matrix4x4f::identity;
            job.depthRow[2] = 1.0f;
            // A negative maximum means no limit; the zero left by the initialiser would instead be
            // a limit of size 0.
            job.maxSizeConst = -1.0f;
            job.emitterScale = Vector3f(1, 1, 1);
            job.planeRight = Vector3f(-1, 0, 0);
            job.planeUp = Vector3f(0, 0, 1);
            job.settings.renderMode = ParticleSystemRenderMode::Billboard;
            job.settings.lengthScale = 2.0f;
            job.settings.normalDirection = 1.0f;
            job.settings.vertexStride = kStandardParticleVertexSize;
            // Sheet and normal constants are derived from settings, so a test that changes those
            // settings has to call these setters again.
            SetParticleSheetConstants(ParticleSheetSettings{}, false, job);
            SetParticleNormalConstants(job);
            Add(Vector3f(0, 0, -5));
        }
        ~QuadScene() { ParticleStorage::Release(storage); }

        // One more particle of size 1 at p, colour i + 1.
        void Add(const Vector3f& p)
        {
            // The index is taken before the resize, so i is the new last particle.
            const size_t i = storage->Count();
            storage->Resize(i + 1);
            storage->positionX[i] = p.x;
            storage->positionY[i] = p.y;
            storage->positionZ[i] = p.z;
            storage->sizeX[i] = 1.0f;
            storage->color[i] = uint32_t(i + 1);
            storage->randomSeed[i] = uint32_t(7 * i + 3);
            // The render arrays are separate from the storage and are what Generate hands over, so
            // the new particle needs its size in both.
            sizes.resize(storage->Count(), 1.0f);
            sizes[i] = 1.0f;
        }

        // The vertices written, with one guard quad after the rounded count.
        std::vector<uint8_t> Generate(const ParticleSortEntry* order = nullptr)
        {
            // Needs at least one particle, since the padding below reads colors.back().
            const size_t n = storage->Count();
            // Rounds up to whole groups of four: 1 gives 4, 4 stays 4 and 5 gives 8.
            const size_t rounded = (n + 3) / 4 * 4;
            // Padding repeats the last value, because the padding slots are written from the last
            // particle. Only new entries are filled; entries already there keep their values.
            sizes.resize(rounded, sizes.empty() ? 1.0f : sizes.back());
            sizesY.resize(rounded, 1.0f);
            colors.assign(storage->color.begin(), storage->color.end());
            colors.resize(rounded, colors.back());
            frames.resize(rounded, frames.empty() ? 0.0f : frames.back());
            // The Y sizes are passed only when the storage has separate axis sizes; otherwise
            // sizeX stands in for them, as the arrays' contract asks.
            const ParticleRenderArrays arrays{ colors.data(), sizes.data(), storage->has3DSize ? sizesY.data() : sizes.data(), sizes.data(),
                frames.empty() ? nullptr : frames.data(), order };
            // The 0xAB fill makes a write past the rounded count visible in the extra quad at the
            // end.
            std::vector<uint8_t> out((rounded + 1) * 4 * job.settings.vertexStride, 0xAB);
            GenerateParticleQuads(out.data(), job, *storage, arrays);
            return out;
        }

        // Fits only the standard layout: with a custom stride the copy would cut vertices at the
        // wrong places. The result includes the guard quad, so one particle gives 20 vertices.
        std::vector<StandardVertex> Standard(const ParticleSortEntry* order = nullptr)
        {
            const std::vector<uint8_t> bytes = Generate(order);
            std::vector<StandardVertex> vertices(bytes.size() / sizeof(StandardVertex));
            std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(StandardVertex));
            return vertices;
        }

        // Replaces the stream list and derives both strides from it, as the two must agree with
        // the list for the vertices to line up.
        void UseCustomStreams(std::initializer_list<uint8_t> codes)
        {
            // Filling the whole list with the end code first terminates it after the copied codes,
            // whatever an earlier list left behind.
            std::fill(job.settings.activeStreams, job.settings.activeStreams + kMaxVertexStreams + 1, uint8_t(StreamEnd));
            std::copy(codes.begin(), codes.end(), job.settings.activeStreams);
            job.settings.useCustomVertexStreams = true;
            job.settings.recordStride = GetParticleStreamRecordStride(job.settings.activeStreams);
            uint32_t fixed = 0;
            for (uint8_t code : codes)
                if (!IsParticleStreamInRecord(code))
                    fixed += GetParticleVertexStreamSize(code);
            // Streams outside the record count with their own size, the others through the
            // record's stride: position, UV and UV2 give 12 + 16 = 28 bytes.
            job.settings.vertexStride = fixed + job.settings.recordStride;
        }

        // Owned by the scene: created in the constructor and released in the destructor.
        ParticleStorage* storage;
        ParticleGeometryJob job = {};
        std::vector<float> sizes, sizesY, frames;
        std::vector<uint32_t> colors;
    };

    // Inheriting the scene lets a test body use its fields directly, while a plain QuadScene can
    // still be built inside a test for a fresh start.
    struct QuadFixture : testing::Test, QuadScene
    {
    };

    // The tolerance absorbs rounding in the rotations and in the shortened constants such as
    // 0.35355.
    void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
        EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
    }

    TEST_F(QuadFixture, BillboardCornersFollowTheAxesRotationScaleAndLimits)
    {
        const Vector3f c(0, 0, -5);
        // A change to the default scene and the four corner offsets from the particle's centre it
        // must give. The unrotated order is top left, top right, bottom right, bottom left. An
        // empty offset list expects all corners on the centre, a quad without area.
        struct Case
        {
            const char* name;
            std::function<void(QuadScene&)> setUp;
            Vector3f offsets[4];
        } cases[] = {
            { "view aligned", [](QuadScene&) {}, { { -0.5f, 0.5f, 0 }, { 0.5f, 0.5f, 0 }, { 0.5f, -0.5f, 0 }, { -0.5f, -0.5f, 0 } } },
            { "a quarter turn clockwise", [](QuadScene& f) { f.storage->rotationZ[0] = 1.5707964f; },
              { { 0.5f, 0.5f, 0 }, { 0.5f, -0.5f, 0 }, { -0.5f, -0.5f, 0 }, { -0.5f, 0.5f, 0 } } },
            { "world aligned under scale (1, 2, 3): world y takes scale z",
              [](QuadScene& f) {
                  f.job.settings.renderAlignment = ParticleRenderAlignment::AlignWorld;
                  f.job.emitterScale = Vector3f(1, 2, 3);
              },
              { { -0.5f, 1.5f, 0 }, { 0.5f, 1.5f, 0 }, { 0.5f, -1.5f, 0 }, { -0.5f, -1.5f, 0 } } },
            { "sizes (2, 1) under a maximum of 1 keep their aspect",
              [](QuadScene& f) {
                  // The larger size, 2, is brought down to the limit 1, a factor of 0.5 that also
                  // takes the height from 1 to 0.5, hence half extents 0.5 and 0.25.
                  f.storage->Set3DSize(true);
                  f.sizes[0] = 2.0f;
                  f.sizesY.assign(4, 1.0f);
                  f.job.maxSizeConst = 1.0f;
              },
              { { -0.5f, 0.25f, 0 }, { 0.5f, 0.25f, 0 }, { 0.5f, -0.25f, 0 }, { -0.5f, -0.25f, 0 } } },
            { "size 0 stays invisible under a minimum",
              [](QuadScene& f) {
                  f.sizes[0] = 0.0f;
                  f.job.minSizeConst = 5.0f;
              },
              {} },
            { "the end of life collapses the quad", [](QuadScene& f) { f.storage->agePercent[0] = 100.0f; }, {} },
            { "facing straight up at a camera whose up points at it falls back to x",
              [](QuadScene& f) {
                  // The particle at (0, 5, 0) lies along the camera's up axis, so the view
                  // direction and up are parallel and give no right axis of their own. The quad
                  // then lies in the xz plane.
                  f.job.settings.renderAlignment = ParticleRenderAlignment::AlignFacing;
                  f.storage->positionZ[0] = 0.0f;
                  f.storage->positionY[0] = 5.0f;
              },
              { { -0.5f, 0, -0.5f }, { 0.5f, 0, -0.5f }, { 0.5f, 0, 0.5f }, { -0.5f, 0, 0.5f } } },
            { "horizontal quads reach 0.3536 along x and z", [](QuadScene& f) { f.job.settings.renderMode = ParticleSystemRenderMode::HorizontalBillboard; },
              { { -0.35355f, 0, 0.35355f }, { 0.35355f, 0, 0.35355f }, { 0.35355f, 0, -0.35355f }, { -0.35355f, 0, -0.35355f } } },
            { "stretched at rest has no size", [](QuadScene& f) { f.job.settings.renderMode = ParticleSystemRenderMode::Stretch; }, {} },
            { "stretched at speed 2: the tail 3 behind, 1 wide",
              [](QuadScene& f) {
                  f.job.settings.renderMode = ParticleSystemRenderMode::Stretch;
                  // The length is size 1 × length scale 2 plus speed 2 × velocity scale 0.5, which
                  // is 3, laid out against the velocity.
                  f.job.settings.velocityScale = 0.5f;
                  f.storage->velocityX[0] = 2.0f;
              },
              { { 0, -0.5f, 0 }, { -3, -0.5f, 0 }, { -3, 0.5f, 0 }, { 0, 0.5f, 0 } } },
        };
        for (const Case& k : cases)
        {
            // A new scene for each case keeps one case's settings out of the next.
            QuadScene f;
            k.setUp(f);
            // Read after the set-up, since the facing case moves the particle.
            const Vector3f centre(f.storage->positionX[0], f.storage->positionY[0], f.storage->positionZ[0]);
            const std::vector<StandardVertex> v = f.Standard();
            for (int corner = 0; corner < 4; ++corner)
                ExpectNear(centre + k.offsets[corner], v[corner].position, k.name);
        }
        // The fixture's own scene is untouched by the cases, so it shows the default coordinates
        // and the colour 1 given to the first particle.
        const std::vector<StandardVertex> v = Standard();
        const float uv[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(uv[corner][0], v[corner].u);
            EXPECT_EQ(uv[corner][1], v[corner].v);
            EXPECT_EQ(1u, v[corner].color);
        }
        ExpectNear(c, v[0].position + Vector3f(0.5f, -0.5f, 0), "the fixture's centre");
    }

    TEST_F(QuadFixture, NormalsBendFromFlatToTheCorners)
    {
        // Direction 1 gives the flat normal (0, 0, 1) at each corner. Direction 0 leaves no flat
        // part, only a bend of 0.5 towards the corner, such as (-0.5, 0.5, 0) at corner 0; the
        // result is not of unit length.
        for (float direction : { 1.0f, 0.0f })
        {
            job.settings.normalDirection = direction;
            // The job carries the normal as derived constants, so they follow the setting only
            // after this call.
            SetParticleNormalConstants(job);
            const std::vector<StandardVertex> v = Standard();
            const float k = direction == 1.0f ? 0.0f : 0.5f;
            const Vector3f flat(0, 0, direction);
            ExpectNear(flat + Vector3f(-k, k, 0), v[0].normal, "corner 0");
            ExpectNear(flat + Vector3f(k, k, 0), v[1].normal, "corner 1");
            ExpectNear(flat + Vector3f(k, -k, 0), v[2].normal, "corner 2");
            ExpectNear(flat + Vector3f(-k, -k, 0), v[3].normal, "corner 3");
        }
    }

    TEST_F(QuadFixture, SheetFramesAndFlipsPickTheTextureCoordinates)
    {
        // A 4 × 2 sheet animating both coordinate sets, read through custom
        // streams: position, UV, UV2.
        SetParticleSheetConstants(ParticleSheetSettings{ true, 4, 2, 3, 0.0f, 0.0f }, true, job);
        UseCustomStreams({ StreamPosition, StreamUV, StreamUV2 });
        struct Case
        {
            float frame;
            float left, right, bottom, top;
            float left2, right2;
        } cases[] = { { 0.3f, 0.5f, 0.75f, 0.5f, 1.0f, 0.75f, 1.0f }, { 1.0f, 0.0f, 0.25f, -0.5f, 0.0f, 0.25f, 0.5f } };
        // Frame value 0.3 of 8 tiles is 2.4: UV shows tile 2 (u from 0.5 to 0.75, upper row) and
        // UV2 tile 3. Frame value 1 is 8, one past the last tile: column 0 of a third row, with v
        // from -0.5 to 0, so nothing wraps or clamps.
        for (const Case& k : cases)
        {
            // Assigning one entry drops the padding of the previous case, so Generate pads with
            // the new value.
            frames.assign(1, k.frame);
            const std::vector<uint8_t> bytes = Generate();
            // A vertex is 7 floats: position at 0, UV at 3 and UV2 at 5. Corners 0 and 2 are
            // opposite, so together they give all four edges.
            float corner0[7], corner2[7];
            std::memcpy(corner0, bytes.data(), sizeof(corner0));
            std::memcpy(corner2, bytes.data() + 2 * 28, sizeof(corner2));
            EXPECT_FLOAT_EQ(k.left, corner0[3]) << k.frame;
            EXPECT_FLOAT_EQ(k.top, corner0[4]) << k.frame;
            EXPECT_FLOAT_EQ(k.right, corner2[3]) << k.frame;
            EXPECT_FLOAT_EQ(k.bottom, corner2[4]) << k.frame;
            EXPECT_FLOAT_EQ(k.left2, corner0[5]) << k.frame;
            EXPECT_FLOAT_EQ(k.right2, corner2[5]) << k.frame;
        }

        // flipU 1 flips every particle of the standard layout, never the
        // custom one's; flipU 0 never flips.
        frames.clear();
        for (float flip : { 1.0f, 0.0f })
        {
            QuadScene f;
            // A 1 × 1 sheet covers the whole texture, so only a flip can move corner 0's u from 0
            // to 1.
            SetParticleSheetConstants(ParticleSheetSettings{ true, 1, 1, 0, flip, 0.0f }, false, f.job);
            const std::vector<StandardVertex> v = f.Standard();
            EXPECT_EQ(flip == 1.0f ? 1.0f : 0.0f, v[0].u) << flip;
            EXPECT_EQ(1.0f, v[0].v) << flip;
            // Only the vertex layout changes here; the flip chance stays in the job, so the 0
            // below comes from the custom path.
            f.UseCustomStreams({ StreamPosition, StreamUV });
            const std::vector<uint8_t> bytes = f.Generate();
            float u;
            std::memcpy(&u, bytes.data() + 12, 4);
            EXPECT_EQ(0.0f, u) << "custom streams never flip";
        }
    }

    TEST_F(QuadFixture, SlotsFollowTheOrderAndPadToGroupsOfFour)
    {
        Add(Vector3f(2, 0, -5));
        Add(Vector3f(4, 0, -5));
        // These differ from the storage, where each size is 1, so the 2 read back below shows that
        // the record takes the render array's size.
        sizes = { 1.0f, 1.5f, 2.0f };
        UseCustomStreams({ StreamPosition, StreamColor, StreamSize1 });
        // Three sorted particles padded to four entries. The padding repeats the last slot's
        // particle, 1, and not the particle with the highest index.
        const ParticleSortEntry order[4] = { { 2, 0 }, { 0, 0 }, { 1, 0 }, { 1, 0 } };
        const std::vector<uint8_t> bytes = Generate(order);
        // Position, colour, size: 20 bytes a vertex.
        float x, size;
        uint32_t color;
        std::memcpy(&x, bytes.data(), 4);
        std::memcpy(&color, bytes.data() + 12, 4);
        std::memcpy(&size, bytes.data() + 16, 4);
        // Particle 2 sits at x 4 with size 2, so its left edge is at 4 - 1 = 3.
        EXPECT_NEAR(3.0f, x, 1e-5f) << "the first quad is particle 2's (size 2)";
        EXPECT_EQ(3u, color);
        EXPECT_EQ(2.0f, size) << "and so is its stream record";

        // Five particles write two groups: eight quads, the padding ones
        // repeating the last particle, nothing past them.
        QuadScene f;
        for (int i = 1; i < 5; ++i)
            f.Add(Vector3f(float(i), 0, -5));
        const std::vector<StandardVertex> v = f.Standard();
        // Slot 4 holds the fifth particle and starts at vertex 16; slots 5 to 7 must repeat it.
        for (int slot = 5; slot < 8; ++slot)
            ExpectNear(v[16].position, v[4 * slot].position, "a padding slot");
        uint8_t guard[kStandardParticleVertexSize];
        std::memset(guard, 0xAB, sizeof(guard));
        // Eight quads end at vertex 31, so vertex 32 is the first of the guard quad.
        EXPECT_EQ(0, std::memcmp(&v[32], guard, sizeof(guard)));
    }

    TEST_F(QuadFixture, NoParticlesWriteNothing)
    {
        storage->Resize(0);
        std::vector<uint8_t> out(4 * kStandardParticleVertexSize, 0xAB);
        // Called directly, because Generate needs a particle to pad from. The arrays are all null
        // here, so an empty storage must return before reading them.
        GenerateParticleQuads(out.data(), job, *storage, ParticleRenderArrays{});
        EXPECT_EQ(std::vector<uint8_t>(out.size(), 0xAB), out);
    }
}

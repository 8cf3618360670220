// The legacy particle renderer: texture frames, the quads of each mode and
// the stored settings.
#include <cmath>
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Value initialisation leaves sizeA, the velocities and the scales at zero, and the infinite
    // sizeB lifts the size limit. Each test then changes only the terms it is about.
    LegacyParticleDrawSettings FlatSettings(int32_t mode)
    {
        LegacyParticleDrawSettings s{};
        s.emitterToWorld = Matrix4x4f::identity;
        s.worldToCamera = Matrix4x4f::identity;
        s.cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
        s.sizeB = std::numeric_limits<float>::infinity();
        s.mode = mode;
        s.worldSpace = true;
        s.xTile = s.yTile = 1;
        return s;
    }

    // Rests at the origin, so corner positions can be read directly as offsets from the centre.
    // The four colour bytes differ, so swapped channels would show.
    LegacyParticle ParticleOfSize(float size, float rotation)
    {
        return LegacyParticle{ Vector3f(), Vector3f(), size, rotation, 0.0f, 1.0f, 1.0f, ColorRGBA32(1, 2, 3, 4) };
    }

    TEST(LegacyParticleFrames, FramesRunLeftToRightFromTheTopRow)
    {
        // Frame 5 of 4 × 2 tiles is column 1 of the second row: x = 1 / 4, and y = 0 because v
        // grows upwards. Frame 0 is in the top row, at y = 0.5.
        EXPECT_EQ(TextureFrameRect(5, 4, 2), Rectf(0.25f, 0.0f, 0.25f, 0.5f));
        EXPECT_EQ(TextureFrameRect(0, 4, 2), Rectf(0.0f, 0.5f, 0.25f, 0.5f));
        struct Case
        {
            float totalFrames;
            int64_t frameCount;
            float life;
            int64_t frame;
        };
        // Life is the share still left. At 0.75 a quarter of the 16 frames has passed, which is
        // frame 4. At 0 all 8 frames of the last case have passed, and the index wraps to 0.
        const Case cases[] = {
            { 16.0f, 8, 0.75f, 4 },
            { 16.0f, 8, 1.0f, 0 },
            { 16.0f, 8, -1.0f, 0 },
            { 8.0f, 8, 0.0f, 0 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(ParticleTextureFrame(c.totalFrames, c.frameCount, c.life), c.frame) << c.life;
        // Tile counts from a file size nothing: the frame is computed.
        EXPECT_EQ(TextureFrameCount(30000, 30000), 900000000);
        // The last frame is in column 29999, so its left edge is 29999 / 30000.
        EXPECT_EQ(TextureFrameRect(899999999, 30000, 30000).x, 29999.0f / 30000.0f);
    }

    TEST(LegacyParticleQuads, AHorizontalParticleTurnedAtAllIsSmallerByTheDiagonal)
    {
        const LegacyParticleDrawSettings s = FlatSettings(kParticleHorizontal);
        LegacyParticleVertex still[4];
        LegacyParticleVertex turned[4];
        const LegacyParticle a = ParticleOfSize(2.0f, 0.0f);
        // The rotation is far too small to see, but it is not zero, and that alone selects the
        // smaller quad.
        const LegacyParticle b = ParticleOfSize(2.0f, 0.0001f);
        FillLegacyParticleQuads(s, &a, 1, still);
        FillLegacyParticleQuads(s, &b, 1, turned);
        // Size 2 puts an unturned corner at (±1, 0, ±1), √2 from the centre; a turned one is only
        // 1 away, half the size.
        EXPECT_NEAR(Magnitude(still[0].position), std::sqrt(2.0f), 1e-6f);
        EXPECT_NEAR(Magnitude(turned[0].position), 1.0f, 1e-6f);
        // Corner 0 moves from (−1, 0, 1) to about (1, 0, 0): 45° about y.
        const float cosine = Dot(still[1].position, turned[0].position) / (Magnitude(still[1].position) * Magnitude(turned[0].position));
        // The tolerance leaves room for the tiny rotation of b itself, which adds to the 45°.
        EXPECT_NEAR(cosine, std::cos(3.14159265f / 4.0f), 1e-3f);
        EXPECT_EQ(still[0].position.y, 0.0f);
        EXPECT_EQ(turned[2].color, a.color);
        EXPECT_EQ(still[0].uv.y, 1.0f);
    }

    TEST(LegacyParticleQuads, ModesAtRestAndUnderTheSizeLimit)
    {
        // A stretched particle at rest has no length.
        LegacyParticleVertex v[4];
        const LegacyParticle resting = { Vector3f(0.0f, 0.0f, -5.0f), Vector3f(), 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, ColorRGBA32() };
        FillLegacyParticleQuads(FlatSettings(kParticleStretchedAcrossView), &resting, 1, v);
        // The corners coincide in pairs, so the quad has no area although the particle's size is
        // 1.
        EXPECT_EQ(v[0].position, v[1].position);
        EXPECT_EQ(v[2].position, v[3].position);
        // A billboard larger than an orthographic limit is drawn at it.
        LegacyParticleDrawSettings limited = FlatSettings(kParticleBillboard);
        // sizeA is 0 here, so the limit is 0.5 at any depth. Size 2 is cut to 0.5, and the corner
        // lies half of that, 0.25, from the centre on each axis.
        limited.sizeB = 0.5f;
        const LegacyParticle big = ParticleOfSize(2.0f, 0.0f);
        FillLegacyParticleQuads(limited, &big, 1, v);
        EXPECT_EQ(v[1].position, Vector3f(0.25f, 0.25f, 0.0f));
        // In perspective the limit grows with the distance.
        LegacyParticleDrawSettings perspective = FlatSettings(kParticleBillboard);
        // The resting particle is at z = −5, so its limit is −0.1 · −5 = 0.5, below its size of 1;
        // the corner is again at 0.25.
        perspective.sizeA = -0.1f;
        perspective.sizeB = 0.0f;
        FillLegacyParticleQuads(perspective, &resting, 1, v);
        EXPECT_NEAR(v[1].position.x, 0.25f, 1e-6f);
    }

    TEST(LegacyParticleQuads, SortingUsesTheThirdColumn)
    {
        Matrix4x4f view = Matrix4x4f::identity;
        // Row 2 and column 2 differ: the x axis feeds column 2 only.
        view.Get(0, 2) = 1.0f;
        // Through column 2 the particle at x = 1 gets the key 1 and the one at the origin 0. The
        // lower key goes first, so the particle of size 2 leads. Row 2 would give −1 and leave the
        // order as it was.
        view.Get(2, 0) = -1.0f;
        LegacyParticle particles[2] = { ParticleOfSize(1.0f, 0.0f), ParticleOfSize(2.0f, 0.0f) };
        particles[0].position = Vector3f(1.0f, 0.0f, 0.0f);
        SortParticlesByDepth(particles, 2, view);
        EXPECT_EQ(particles[0].size, 2.0f);
    }

    // Version 1 kept one tile count.
    struct OldParticleRenderer
    {
        float m_CameraVelocityScale = 0.0f;
        int32_t m_StretchParticles = 2;
        float m_LengthScale = 2.0f;
        float m_VelocityScale = 0.0f;
        float m_MaxParticleSize = 0.5f;
        int32_t m_AnimatedTextureCount = 4;

        // The type string and the field names have to equal the renderer's, since the safe reader
        // pairs stored fields with members by name.
        static const char* GetTypeString() { return "ParticleRenderer"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // The stored version number is what sends ParticleRenderer::Transfer into its version
            // 1 branch.
            transfer.SetVersion(1);
            transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
            transfer.Transfer(m_StretchParticles, "m_StretchParticles");
            transfer.Transfer(m_LengthScale, "m_LengthScale");
            transfer.Transfer(m_VelocityScale, "m_VelocityScale");
            transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
            transfer.Transfer(m_AnimatedTextureCount, "m_AnimatedTextureCount");
        }
    };

    TEST_F(LegacyParticleTest, VersionOneTextureCountReadsAsTilesAcross)
    {
        ParticleEmitter& emitter = AddEmitter();
        ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(AddComponent(*emitter.GetGameObject(), &TypeRecords::ParticleRenderer, nullptr, nullptr));
        OldParticleRenderer stored;
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(stored, "Base", "ParticleRenderer");
        SafeReadObject(tree, WriteValue(stored), renderer, "ParticleRenderer");
        EXPECT_EQ(renderer.m_UVAnimation.xTile, 4);
        // The old data has no row count, so this is the value the new component already had.
        EXPECT_EQ(renderer.m_UVAnimation.yTile, 1);
        EXPECT_EQ(renderer.m_StretchParticles, 2);
        // Written straight to the fields, so the out-of-range values stay until CheckConsistency
        // is called.
        renderer.m_UVAnimation = UVAnimation{ -3, 1, -2.0f };
        renderer.m_MaxParticleSize = -1.0f;
        renderer.CheckConsistency();
        EXPECT_EQ(renderer.m_UVAnimation.xTile, 1);
        EXPECT_EQ(renderer.m_UVAnimation.cycles, 0.0f);
        EXPECT_EQ(renderer.m_MaxParticleSize, 0.0f);
    }
}

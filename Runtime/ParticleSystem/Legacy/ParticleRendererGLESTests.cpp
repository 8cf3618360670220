// The particle renderer's node drawn on the OpenGL ES device (headless,
// 64 × 64, no camera, projection identity): billboards where the particles
// are, the sorted mode drawing the far particle first, and the horizontal
// mode lying in the x-z plane, seen from above.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
    struct Spot
    {
        Vector3f position;
        ColorRGBAf color;
    };

    // A pixel of the target and the colour expected there (r g b).
    struct Sample
    {
        int x;
        int y;
        std::vector<int> rgb;
    };

    const ColorRGBAf kRed(1, 0, 0, 1);
    const ColorRGBAf kBlue(0, 0, 1, 1);
    const ColorRGBAf kGreen(0, 1, 0, 1);

    class ParticleRendererOnGLES : public ShaderDrawingGLESTest
    {
    protected:
        void SetUp() override
        {
            ShaderDrawingGLESTest::SetUp();
            SerializedShader form;
            BuildClearShaderForm(form, "Fixture/ParticleColour");
            m_Material = Material::CreateMaterial(objects.Load(form), 0);
            m_GameObject = CreateGameObject("Effect", { "Transform", "EllipsoidParticleEmitter", "ParticleRenderer" });
        }

        void TearDown() override
        {
            if (m_GameObject != nullptr)
                DestroyObjectImmediate(m_GameObject);
            if (m_Material != nullptr)
                DestroySingleObject(m_Material);
            ShaderDrawingGLESTest::TearDown();
        }

        // Draws the spots (size 0.5, in this order) in the mode through the
        // renderer's node, seen through view, and reads the target back.
        std::vector<uint8_t> Draw(int32_t mode, const std::vector<Spot>& spots, const Matrix4x4f& view)
        {
            auto& emitter = *static_cast<ParticleEmitter*>(m_GameObject->FindComponentOfType(&TypeRecords::ParticleEmitter));
            auto& renderer = *static_cast<ParticleRenderer*>(m_GameObject->FindComponentOfType(&TypeRecords::ParticleRenderer));
            emitter.ClearParticles();
            for (const Spot& spot : spots)
                emitter.EmitParticle(InternalEmitParticleArguments{ spot.position, Vector3f(), 0.5f, 1.0f, spot.color, 0.0f, 0.0f });
            renderer.SetRenderMode(mode);

            QuadTargetGLES target(*device);
            // As a camera sets them: the view matrix after the projection,
            // which is what refreshes the view-projection matrix.
            device->SetProjectionMatrix(Matrix4x4f::identity);
            device->SetViewMatrix(view);
            RenderNodeQueue queue(kMemTempAlloc);
            dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
            nodes.push_back(RenderNode{});
            PageAllocationCursor cursor(queue.GetAllocator());
            EXPECT_EQ(0, renderer.AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
            queue.SetPreparedCountInternal(1);
            ShaderPassContext context;
            context.CopyFrom(*ShaderPassContext::GetGlobal());
            // Pass 1 writes colour only.
            const uint32_t channels = uint32_t(m_Material->SetPass(1, context));
            nodes[0].drawCallback(queue, 0, channels, 0);
            return target.Pixels();
        }

        GameObject* m_GameObject = nullptr;
        Material* m_Material = nullptr;
    };

    std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        return { p[0], p[1], p[2] };
    }

    TEST_F(ParticleRendererOnGLES, ModesDrawTheirQuadsWhereTheParticlesAre)
    {
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        // Looking down: world z is the target's up, world y its depth.
        Matrix4x4f down = Matrix4x4f::identity;
        down.Get(1, 1) = 0.0f;
        down.Get(1, 2) = 1.0f;
        down.Get(2, 1) = -1.0f;
        down.Get(2, 2) = 0.0f;
        const std::vector<int> black{ 0, 0, 0 }, red{ 255, 0, 0 }, blue{ 0, 0, 255 }, green{ 0, 255, 0 };
        // Red is nearer the camera (which looks along −z) than blue, and
        // drawn first.
        const std::vector<Spot> overlapping{ { Vector3f(0, 0, 0.5f), kRed }, { Vector3f(0.1f, 0, -0.5f), kBlue } };
        struct Case
        {
            const char* name;
            int32_t mode;
            std::vector<Spot> spots;
            Matrix4x4f view;
            std::vector<Sample> samples;
        } cases[] = {
            { "billboards at their places", kParticleBillboard, { { Vector3f(-0.5f, 0.5f, 0), kRed }, { Vector3f(0.5f, -0.5f, 0), kBlue } }, Matrix4x4f::identity,
              { { 16, 48, red }, { 48, 16, blue }, { 32, 32, black }, { 16, 16, black }, { 48, 48, black } } },
            { "unsorted: the last drawn covers", kParticleBillboard, overlapping, Matrix4x4f::identity, { { 32, 32, blue } } },
            { "sorted: the far one first", kParticleSortedBillboard, overlapping, Matrix4x4f::identity, { { 32, 32, red } } },
            { "horizontal seen from above", kParticleHorizontal, { { Vector3f(0.5f, 0, 0.5f), kGreen } }, down,
              { { 48, 48, green }, { 16, 16, black }, { 48, 16, black } } },
            { "horizontal seen edge-on", kParticleHorizontal, { { Vector3f(0.5f, 0, 0.5f), kGreen } }, Matrix4x4f::identity, { { 48, 32, black } } },
        };
        for (const Case& c : cases)
        {
            const std::vector<uint8_t> pixels = Draw(c.mode, c.spots, c.view);
            for (const Sample& s : c.samples)
                EXPECT_EQ(s.rgb, PixelAt(pixels, s.x, s.y)) << c.name << " at " << s.x << ", " << s.y;
        }
    }
}

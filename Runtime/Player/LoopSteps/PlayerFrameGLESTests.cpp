// The player's whole frame on the OpenGL ES device over a headless context
// with a 1136 × 640 back buffer: cameras culled and rendered by the render
// manager, mesh renderers drawn by the forward loop, the pixels read back
// from the back buffer and written as a PNG beside the test executable.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Camera/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Graphics/Mesh/Components/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Components/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Player/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const uint32_t kTransparentLayer = 8;

// The fixture's programs draw positions unchanged: a quad's vertices are
// where it lands in the viewport of the camera that draws it.
class PlayerMeshFrameOnGLES : public PlayerFrameOnGLES
{
protected:
    // One pass of the solid-colour program: depth-tested and written, or
    // blended over what is there.
    Material* MakeMaterial(const char* name, bool transparent, const ColorRGBAf& colour)
    {
        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, name, "P", 4, kNoProgramBlobIndex, white);
        SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
        if (transparent)
            SetBlendedOverState(state);
        else
        {
            state.zTest = SerializedShaderFloatValue(4.0f);
            state.zWrite = SerializedShaderFloatValue(1.0f);
        }
        Shader* shader = objects.Load(form);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"), colour);
        material->SetCustomRenderQueue(transparent ? 3000 : 2000);
        m_Assets.push_back(material);
        return material;
    }

    // A mesh renderer of a quad spanning x0..x1 of the viewport's -1..1.
    void AddQuad(Material* material, float x0, float x1, uint32_t layer)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Assets.push_back(mesh);
        const Vector3f corners[4] = { Vector3f(x0, -1, 0), Vector3f(x1, -1, 0), Vector3f(x1, 1, 0), Vector3f(x0, 1, 0) };
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
        GameObject* gameObject = CreateGameObject("Quad", { "Transform", "MeshFilter", "MeshRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->SetLayer(layer);
        static_cast<MeshFilter*>(gameObject->FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    }
};
}

TEST_F(PlayerMeshFrameOnGLES, TwoCamerasDrawTheirClearsAndQuadsIntoTheirViewports)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    // The scissored device clear stands for the drawn clear quad, whose
    // built-in shader the test does not load.
    GetGraphicsCaps().clearHonorsViewport = true;
    // The first camera: red opaque on the left half, half-transparent white
    // over the middle half, on blue. The second clears the right half green
    // and draws the white quad alone.
    AddQuad(MakeMaterial("Fixture/FrameOpaque", false, ColorRGBAf(1, 0, 0, 1)), -1.0f, 0.0f, 0);
    AddQuad(MakeMaterial("Fixture/FrameTransparent", true, ColorRGBAf(1, 1, 1, 0.5f)), -0.5f, 0.5f, kTransparentLayer);
    AddCamera(0.0f, ColorRGBAf(0, 0, 1, 1), Rectf(0, 0, 1, 1), ~0u);
    AddCamera(1.0f, ColorRGBAf(0, 1, 0, 1), Rectf(0.5f, 0, 0.5f, 1), 1u << kTransparentLayer);

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(WriteTestPng(PathBesideExecutable("tarvo_player_frame.png"), pixels, kFrameWidth, kFrameHeight));

    struct Probe
    {
        int32_t x;
        int32_t y;
        int r, g, b;
    };
    // Left camera (up to x 568): red | white over red. Right camera:
    // green | white over green | green.
    const Probe probes[] = {
        { 10, 10, 255, 0, 0 },
        { 280, 600, 255, 0, 0 },
        { 290, 320, 255, 128, 128 },
        { 565, 5, 255, 128, 128 },
        { 600, 40, 0, 255, 0 },
        { 700, 320, 0, 255, 0 },
        { 720, 320, 128, 255, 128 },
        { 990, 630, 128, 255, 128 },
        { 1000, 320, 0, 255, 0 },
        { 1135, 639, 0, 255, 0 },
    };
    for (const Probe& probe : probes)
    {
        const uint8_t* pixel = &pixels[(size_t(probe.y) * kFrameWidth + size_t(probe.x)) * 4];
        const int wrong = std::abs(pixel[0] - probe.r) > 2 || std::abs(pixel[1] - probe.g) > 2 || std::abs(pixel[2] - probe.b) > 2;
        EXPECT_EQ(0, wrong) << "at " << probe.x << ", " << probe.y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
    }
}

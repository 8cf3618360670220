// A directional light's shadow map drawn by the player's whole frame on the
// OpenGL ES device: a caster far larger than the light's view in front of a
// receiving wall. The map's one cascade keeps its one-texel border at the
// cleared depth (the casters are scissored inside it), and the map is back
// in the temporary pool once the camera's render is over.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <vector>
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
// After each map it draws: the pool's textures in use and the map's depth
// along its edge and one texel inside it, read while the map is the target.
class MapReadingLighting : public LightingModule
{
public:
    bool RenderShadowMapFromJob(void* job, ShadowMapData& map) override
    {
        const bool drawn = LightingModule::RenderShadowMapFromJob(job, map);
        if (!drawn)
            return false;
        ++maps;
        inUseWhileDrawn = GetRenderBufferManager()->GetInUseCount();
        width = map.texture.width;
        height = map.texture.height;
        RenderTexture::SetActive(map.texture.renderTexture, 0, -1, 0, 0);
        edge = ReadDepthRow(0);
        inside = ReadDepthRow(1);
        return true;
    }

    std::vector<uint32_t> ReadDepthRow(int32_t y) const
    {
        // Read back as unsigned integers: the map's depth texture takes no
        // float read here. Unread texels stay 0, as if written.
        std::vector<uint32_t> row(size_t(width), 0);
        GLint drawn = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawn));
        glReadPixels(0, y, width, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, row.data());
        return row;
    }

    int32_t maps = 0;
    size_t inUseWhileDrawn = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> edge;
    std::vector<uint32_t> inside;
};

class ShadowMapFrameOnGLES : public PlayerFrameGLESTest
{
protected:
    void TearDown() override
    {
        SetLightModule(nullptr);
        PlayerFrameGLESTest::TearDown();
    }

    // A quad of the lit material, side wide, at depth z.
    MeshRenderer& AddLitQuad(Material* material, float side, float z)
    {
        MeshRenderer& renderer = AddQuad(material, -1.0f, 1.0f, 0);
        GameObject& quad = *renderer.GetGameObject();
        Mesh& mesh = *static_cast<MeshFilter*>(quad.FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->GetMesh();
        const float h = side * 0.5f;
        const Vector3f corners[4] = { Vector3f(-h, -h, 0), Vector3f(h, -h, 0), Vector3f(h, h, 0), Vector3f(-h, h, 0) };
        mesh.SetVertices(corners, 4);
        quad.FindTransform()->SetPosition(Vector3f(0, 0, z));
        return renderer;
    }

    MapReadingLighting m_Lighting;
};
}

TEST_F(ShadowMapFrameOnGLES, ASingleCascadeKeepsItsBorderAndTheMapGoesBackToThePoolAfterTheRender)
{
    ScopedGlobalManager<QualitySettings> quality(kQualitySettingsSlot, &TypeRecords::QualitySettings);
    QualitySetting level = GetBuiltinQualityLevel(kGoodQualityLevel);
    level.shadows = 1;
    level.shadowCascades = 1;
    quality->GetLevels().assign(1, level);
    quality->SetCurrentIndex(0);
    SetLightModule(&m_Lighting);

    SerializedShader form;
    BuildLitSpriteShaderForm(form, "Fixture/LitSprite", true);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    Material* lit = Material::CreateMaterial(shader, 0);
    m_Assets.push_back(lit);
    AddLitQuad(lit, 20.0f, 5.0f).SetFlagBits(kRendererReceiveShadowsBit, true);
    // Shadows only, and wider than anything the light's view can hold.
    AddLitQuad(lit, 1000.0f, 2.0f).SetShadowCastingMode(3);
    GameObject* lamp = CreateGameObject("Lamp", { "Transform", "Light" });
    m_Objects.push_back(lamp->GetInstanceID());
    Light& light = *static_cast<Light*>(lamp->FindComponentOfType(Light::GetStaticTypeRecord()));
    light.SetType(kLightTypeDirectional);
    light.GetWritableLightData().m_Shadows.m_Type = 1;
    light.RefreshLightData();
    AddCamera(0, ColorRGBAf(0, 0, 0, 1), Rectf(0, 0, 1, 1), 0xFFFFFFFFu);

    PlayerRenderAllDisplays(false);
    glFinish();

    ASSERT_EQ(1, m_Lighting.maps);
    ASSERT_GT(m_Lighting.width, 2);
    EXPECT_GE(m_Lighting.inUseWhileDrawn, 1u);
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
    int32_t edgeWritten = 0, insideWritten = 0;
    for (int32_t x = 1; x + 1 < m_Lighting.width; ++x)
    {
        // The cleared depth, 1, reads as every bit set.
        edgeWritten += m_Lighting.edge[size_t(x)] != 0xFFFFFFFFu;
        insideWritten += m_Lighting.inside[size_t(x)] != 0xFFFFFFFFu;
    }
    EXPECT_EQ(0, edgeWritten);
    EXPECT_EQ(m_Lighting.width - 2, insideWritten);
}

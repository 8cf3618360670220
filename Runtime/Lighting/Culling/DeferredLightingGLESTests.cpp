// The deferred shading loop lit by the camera's own culled lights on the
// OpenGL ES device: a directional light that leaves out layer 3 multiplies
// the left quad's albedo by its final colour; a spot light without a
// cookie of its own carries the render settings' spot cookie; point lights
// through the near and far planes say so.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lights/LightTestSupport.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Rendering/RenderLoops/DeferredLoopGLESTestSupport.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

namespace
{
class RealLightsDeferredOnGLES : public DeferredLoopGLESTest
{
protected:
    RealLightsDeferredOnGLES() : DeferredLoopGLESTest(m_Lighting) {}

    void TearDown() override
    {
        m_Lights.Clear();
        if (m_Cookie != nullptr)
            DestroySingleObject(m_Cookie);
        DeferredLoopGLESTest::TearDown();
    }

    // A light at position facing +z lighting the layers of mask.
    SharedLightData& AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& colour, float range, uint32_t mask)
    {
        return m_Lights.Add(type, position, Vector3f(0, 0, 1), [&](SharedLightData& data) {
            data.m_Color = colour;
            data.m_Intensity = 1.0f;
            data.m_Range = range;
            data.m_CullingMask = mask;
        });
    }

    LightingModule m_Lighting;
    ScopedGlobalManager<RenderSettings> m_RenderSettings{ 26, &TypeRecords::RenderSettings };
    TestLightObjects m_Lights;
    Texture2D* m_Cookie = nullptr;
};
}

TEST_F(RealLightsDeferredOnGLES, TheCulledLightsLightTheGBufferWithTheirFinalColourCookieAndPlaneFlags)
{
    m_Cookie = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Cookie->Reset();
    ASSERT_TRUE(m_Cookie->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr));
    m_Cookie->Apply(false, false);
    m_RenderSettings->m_SpotCookie = PPtr<Texture2D>(m_Cookie->GetInstanceID());
    ASSERT_NE(0, int32_t(m_Cookie->GetStoredTextureID()));
    const ColorRGBAf colour(0.5f, 1.0f, 0.5f, 1.0f);
    const SharedLightData& sun = AddLight(kLightTypeDirectional, Vector3f(0, 0, 0), colour, 10.0f, ~(1u << 3));
    // The others light no layer the quads are on, so only the sun shows.
    const uint32_t noQuadLayer = 1u << 7;
    const SharedLightData& spot = AddLight(kLightTypeSpot, Vector3f(0, 0, 3), colour, 4.0f, noQuadLayer);
    const SharedLightData& nearPoint = AddLight(kLightTypePoint, Vector3f(0, 0, 0.2f), colour, 1.0f, noQuadLayer);
    const SharedLightData& farPoint = AddLight(kLightTypePoint, Vector3f(0, 0, 99.5f), colour, 2.0f, noQuadLayer);
    m_Camera->CalculateCullingParameters(m_Results.sceneCullParameters);
    CullLightsForCamera(*m_Camera, m_Results);
    RenderDeferred();

    DeferredLightsView view;
    m_Lighting.GetDeferredLights(m_Results, view);
    ASSERT_EQ(4, view.count);
    EXPECT_EQ(0, view.mainLight);
    for (int32_t i = 0; i < view.count; ++i)
    {
        const DeferredLight& light = view.lights[i];
        const SharedLightData* data = static_cast<const CameraLight*>(light.light)->lightData;
        SCOPED_TRACE(i);
        EXPECT_EQ(Vector4f(data->finalColor.r, data->finalColor.g, data->finalColor.b, data->finalColor.a), light.color);
        EXPECT_EQ(data == &spot ? int32_t(m_Cookie->GetStoredTextureID()) : 0, light.cookie);
        EXPECT_EQ(data == &nearPoint, light.crossesNearPlane);
        EXPECT_EQ(data == &farPoint, light.crossesFarPlane);
    }
    EXPECT_EQ(&sun, static_cast<const CameraLight*>(view.lights[0].light)->lightData);

    // The final image: albedo × the sun's final colour on the left quad,
    // which is in gamma space the colour of its linear value.
    const std::vector<uint8_t> image = ReadPixels(m_Target);
    const float lit[3] = { 0.8f * GammaToLinearSpace(0.5f), 0.4f * GammaToLinearSpace(1.0f), 0.2f * GammaToLinearSpace(0.5f) };
    ExpectPixel(image, 16, 32, int(lit[0] * 255.0f + 0.5f), int(lit[1] * 255.0f + 0.5f), int(lit[2] * 255.0f + 0.5f));
    ExpectPixel(image, 48, 32, 0, 0, 0);
}

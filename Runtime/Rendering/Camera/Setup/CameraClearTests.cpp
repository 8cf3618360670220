/*
 * Runs Camera::Clear and Camera::RenderSkybox against a device that records its calls and a light
 * module that hands out a chosen skybox pointer. The first test walks a table of clear flags,
 * skybox and caps settings, comparing the recorded clear and scissor with each row, then checks
 * when the skybox is drawn. The second covers the conversion of the background colour in linear
 * space.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/Setup/CameraSetupTestSupport.h"
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// A lighting module whose only answer is a skybox material; the material is
// compared, never read.
class SkyboxLightModule : public TestLightModule
{
public:
    void RefreshAllLights() override {}
    Material* GetSkyboxMaterial(const GameObject*) override { return material; }
    void RenderSkybox(Material& drawn, Camera&) override { skyboxesDrawn.push_back(&drawn); }

    Material* material = nullptr;
    std::vector<Material*> skyboxesDrawn;
};

// Installs the module for one scope and leaves none installed afterwards, rather than restoring an
// earlier one. Declare it after the module, so that the module is uninstalled before it is
// destroyed.
struct ScopedLightModule
{
    explicit ScopedLightModule(ILightModule* module) { SetLightModule(module); }
    ~ScopedLightModule() { SetLightModule(nullptr); }
};
}

TEST_F(CameraSetupTest, ClearBitsByClearFlags)
{
    caps->clearHonorsViewport = true;
    SkyboxLightModule lights;
    ScopedLightModule installed(&lights);
    // The clear path only tests the material for null, so an aligned, non-null address is enough
    // here.
    alignas(8) static char s_SkyboxStandIn[8];
    Material* const skybox = reinterpret_cast<Material*>(s_SkyboxStandIn);
    const ColorRGBAf background(0.25f, 0.5f, 0.75f, 0.5f);
    const ColorRGBAf none(0.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        uint32_t clearFlags;
        bool skyboxMaterial;
        bool colorBeforeSkybox;
        bool colorOnly;
        // As the rows show, 1 is colour, 6 is depth with stencil, and 7 is all three.
        int32_t expectedBits; // -1: no clear
        bool backgroundColor;
    } cases[] = {
        { "nothing", 4, false, false, false, -1, true },
        { "nothing, colour only", 4, false, false, true, -1, true },
        { "depth only, colour only", 3, false, false, true, -1, true },
        { "solid colour", 2, false, false, false, 7, true },
        { "solid colour, colour only", 2, false, false, true, 1, true },
        { "depth only", 3, false, false, false, 6, true },
        { "skybox without material", 1, false, false, false, 7, true },
        { "skybox", 1, true, false, false, 6, false },
        { "skybox, colour cleared first", 1, true, true, false, 7, false },
    };
    Camera& camera = AddCamera();
    camera.SetBackgroundColor(background);
    for (const Case& c : cases)
    {
        // The device keeps adding to its records, so they are emptied for each row.
        device.clears.clear();
        device.scissors.clear();
        lights.material = c.skyboxMaterial ? skybox : nullptr;
        caps->clearColorBeforeSkybox = c.colorBeforeSkybox;
        camera.SetClearFlags(c.clearFlags);
        camera.Clear(c.colorOnly);
        if (c.expectedBits < 0)
        {
            EXPECT_TRUE(device.clears.empty()) << c.name;
            // A clear type that does nothing must not set a scissor either.
            EXPECT_TRUE(device.scissors.empty()) << c.name;
            continue;
        }
        // Fatal on failure, because the lines below index the first record.
        ASSERT_EQ(1u, device.clears.size()) << c.name;
        EXPECT_EQ(uint32_t(c.expectedBits), device.clears[0].flags) << c.name;
        const ColorRGBAf expected = c.backgroundColor ? background : none;
        // The background is expected unconverted, so these rows need an active colour space other
        // than linear.
        EXPECT_EQ(expected.r, device.clears[0].color.r) << c.name;
        EXPECT_EQ(expected.a, device.clears[0].color.a) << c.name;
        EXPECT_EQ(1.0f, device.clears[0].depth) << c.name;
        EXPECT_EQ(0, device.clears[0].stencil) << c.name;
        ASSERT_EQ(1u, device.scissors.size()) << c.name;
        EXPECT_EQ(1136, device.scissors[0].width) << c.name;
        EXPECT_EQ(640, device.scissors[0].height) << c.name;
        EXPECT_FALSE(device.scissorEnabled) << c.name;
    }

    // The same material is offered both times, but only the skybox clear flag (1) draws it; solid
    // colour (2) does not, so one draw is recorded.
    ShaderPassContext context;
    lights.material = skybox;
    camera.SetClearFlags(1);
    camera.RenderSkybox(context);
    camera.SetClearFlags(2);
    camera.RenderSkybox(context);
    ASSERT_EQ(1u, lights.skyboxesDrawn.size());
    EXPECT_EQ(skybox, lights.skyboxesDrawn[0]);
}

TEST_F(CameraSetupTest, LinearSpaceClearsWithTheLinearBackground)
{
    caps->clearHonorsViewport = true;
    ScopedActiveColorSpace linear(kLinearColorSpace);
    Camera& camera = AddCamera();
    camera.SetClearFlags(2);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.3f));
    camera.Clear(false);
    ASSERT_EQ(1u, device.clears.size());
    for (float component : { device.clears[0].color.r, device.clears[0].color.g, device.clears[0].color.b })
        EXPECT_NEAR(0.214f, component, 0.001f);
    // Alpha skips the conversion and is compared exactly.
    EXPECT_EQ(0.3f, device.clears[0].color.a);
}

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Host/VirtualClock.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawingTestSupport.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SplashScreen.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
// Every immediate quad's colour and corner positions.
class SplashQuadDevice : public GUIChunkDevice
{
public:
    struct Drawn
    {
        ColorRGBAf color;
        std::vector<float> xy;
    };
    void ImmediateBegin(GfxPrimitiveType type, uint32_t channels) override
    {
        GUIChunkDevice::ImmediateBegin(type, channels);
        drawn.push_back(Drawn{ ColorRGBAf(), {} });
        primitive = type;
    }
    void ImmediateColor(float r, float g, float b, float a) override { drawn.back().color = ColorRGBAf(r, g, b, a); }
    void ImmediateVertex(float x, float y, float z) override
    {
        GUIChunkDevice::ImmediateVertex(x, y, z);
        drawn.back().xy.push_back(x);
        drawn.back().xy.push_back(y);
    }
    bool IsDeviceUsable() override { return usable; }

    std::vector<Drawn> drawn;
    GfxPrimitiveType primitive = kPrimitiveTriangles;
    bool usable = true;
};

// The engine logo sprite as the only built-in resource.
class TarvoSplashResources : public IBuiltinResourceManager
{
public:
    Object* GetResource(const TypeRecord* type, const char* name) override
    {
        return type == &TypeRecords::Sprite && std::string(name) == "TarvoSplash-cube.png" ? engineLogo : nullptr;
    }
    Sprite* engineLogo = nullptr;
};

class SplashScreenTest : public GUITextureTest
{
protected:
    SplashScreenTest()
    {
        InstallVirtualClock();
        SplashScreen::ResetState();
        AddGUITextureShader();
        gui.reset();
        quads = new SplashQuadDevice();
        gui.reset(quads);
        m_Screen.width = 200;
        m_Screen.height = 100;
        engineLogo = &MakeSprite(64, 32);
        resources.engineLogo = engineLogo;
        SetBuiltinResourceManager(&resources);
    }
    ~SplashScreenTest() override
    {
        SetBuiltinResourceManager(nullptr);
        SplashScreen::ResetState();
        for (Sprite* sprite : m_Sprites)
            DestroySingleObject(sprite);
    }
    Sprite& MakeSprite(int32_t width, int32_t height)
    {
        Texture2D* texture = MakeTexture2D(128, 128);
        Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        sprite->Initialize(texture, Rectf(32.0f, 0.0f, float(width), float(height)), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(0, 0, 0, 0), 100.0f);
        m_Sprites.push_back(sprite);
        return *sprite;
    }
    SplashScreenSettings& Splash() { return settings->GetSplashScreenSettings(); }
    void AddLogo(const Sprite* sprite, float duration) { Splash().m_SplashScreenLogos.push_back(SplashScreenLogo{ SpriteReference(sprite != nullptr ? sprite->GetInstanceID() : 999999), duration }); }
    // Seconds since the case began.
    void AdvanceTo(double seconds) { AdvanceVirtualTimeTo(m_Start + seconds); }
    double Elapsed() const { return GetVirtualTime() - m_Start; }

    ScopedGlobalManager<PlayerSettings> settings{ kPlayerSettingsSlot, &TypeRecords::PlayerSettings };
    TarvoSplashResources resources;
    SplashQuadDevice* quads = nullptr;
    Sprite* engineLogo = nullptr;
    const double m_Start = GetVirtualTime();

private:
    std::vector<Sprite*> m_Sprites;
};
}

TEST_F(SplashScreenTest, LogosLastAtLeastTwoSecondsThenTheBackgroundFadesForHalfASecond)
{
    Sprite& first = MakeSprite(100, 50);
    AddLogo(&first, 0.5f);
    AddLogo(nullptr, 3.0f);
    SplashScreenState& state = SplashScreen::GetState();
    EXPECT_FALSE(SplashScreen::IsFinished()) << "enabled but not begun";
    SplashScreen::Begin();
    EXPECT_EQ(5.0f, state.totalDuration);
    EXPECT_TRUE(state.engineStrip);
    EXPECT_EQ(2.0f, state.currentDuration);
    EXPECT_EQ(first.GetTexture(), state.texture);
    EXPECT_EQ(2.0f, state.aspect);
    EXPECT_EQ(Rectf(0.25f, 0.0f, 100.0f / 128.0f, 50.0f / 128.0f), state.uv);
    // The missing sprite has no texture but keeps its 3 s.
    const struct
    {
        double at;
        int32_t state;
        int32_t logo;
    } timeline[] = { { 1.99, kSplashShowingLogos, 0 }, { 2.0, kSplashShowingLogos, 1 }, { 4.99, kSplashShowingLogos, 1 }, { 5.0, kSplashFadingOut, 2 },
        { 5.49, kSplashFadingOut, 2 }, { 5.5, kSplashFinished, 2 } };
    for (const auto& step : timeline)
    {
        AdvanceTo(step.at);
        SplashScreen::Update();
        EXPECT_EQ(step.state, state.state) << step.at;
        EXPECT_EQ(step.logo, state.logoIndex) << step.at;
        if (step.logo == 1)
        {
            EXPECT_EQ(nullptr, state.texture);
            EXPECT_EQ(3.0f, state.currentDuration);
        }
    }
    EXPECT_TRUE(SplashScreen::IsFinished());
    EXPECT_FALSE(SplashScreen::SelectLogo(2)) << "past the end";
    EXPECT_EQ(nullptr, state.texture);
}

TEST_F(SplashScreenTest, TheEngineLogoAloneOrListedNeverDrawsTheStrip)
{
    SplashScreenState& state = SplashScreen::GetState();
    Splash().m_SplashScreenLogoStyle = 0;
    SplashScreen::Begin();
    EXPECT_FALSE(state.engineStrip);
    EXPECT_EQ(engineLogo->GetTexture(), state.texture);
    EXPECT_EQ(2.0f, state.currentDuration);
    EXPECT_EQ(2.0f, state.totalDuration);
    EXPECT_EQ(SplashScreen::kDarkLogoColor, state.color);

    SplashScreen::ResetState();
    Sprite& other = MakeSprite(10, 10);
    AddLogo(&other, 1.0f);
    AddLogo(engineLogo, 4.0f);
    SplashScreen::Begin();
    EXPECT_FALSE(state.engineStrip);
    // A list without it, with the logo shown: the strip.
    SplashScreen::ResetState();
    Splash().m_SplashScreenLogos.clear();
    AddLogo(&other, 1.0f);
    SplashScreen::Begin();
    EXPECT_TRUE(state.engineStrip);
    quads->drawn.clear();
    AdvanceTo(1.0);
    SplashScreen::Draw(true);
    // The background, the logo and the engine logo under it.
    EXPECT_EQ(3u, quads->drawn.size());
    // A lost device skips the frame.
    quads->usable = false;
    quads->drawn.clear();
    SplashScreen::Draw(true);
    EXPECT_TRUE(quads->drawn.empty());
    quads->usable = true;
    Splash().m_ShowTarvoSplashLogo = false;
    SplashScreen::ResetState();
    SplashScreen::Begin();
    EXPECT_FALSE(state.engineStrip);
}

TEST_F(SplashScreenTest, PausingShiftsLaterTimesAndTheFadeFollowsTheSmoothstep)
{
    SplashScreenState& state = SplashScreen::GetState();
    SplashScreen::Begin();
    AdvanceTo(1.0);
    SplashScreen::SetPaused(true);
    AdvanceTo(4.0);
    SplashScreen::Update();
    EXPECT_EQ(kSplashShowingLogos, state.state) << "time stands still";
    SplashScreen::SetPaused(false);
    AdvanceTo(4.99);
    SplashScreen::Update();
    EXPECT_EQ(kSplashShowingLogos, state.state);
    AdvanceTo(5.0);
    SplashScreen::Update();
    EXPECT_EQ(kSplashFadingOut, state.state);
    // The background's alpha is 1 - (3t² - 2t³) with t = elapsed x 2, halved
    // on its way to the device.
    for (const double at : { 0.0, 0.125, 0.25, 0.5 })
    {
        AdvanceTo(5.0 + at);
        quads->drawn.clear();
        SplashScreen::Draw(false);
        if (at == 0.5)
        {
            EXPECT_TRUE(quads->drawn.empty()) << "finished";
            continue;
        }
        ASSERT_EQ(1u, quads->drawn.size()) << at;
        const float t = float(at * 2.0);
        EXPECT_NEAR(0.5f * (1.0f - (3.0f * t * t - 2.0f * t * t * t)), quads->drawn[0].color.a, 1e-5f) << at;
    }
}

TEST_F(SplashScreenTest, LogosFadeOverPointEightSecondsAndKeepTheirAspectCentred)
{
    Texture2D* texture = MakeTexture2D(8, 8);
    const Rectf square(0.0f, 0.0f, 100.0f, 100.0f);
    const struct
    {
        double now;
        float alpha;
    } cases[] = { { 0.4, 0.5f }, { 2.0, 1.0f }, { 3.6, 0.5f }, { 4.0, 0.0f } };
    for (const auto& c : cases)
    {
        quads->drawn.clear();
        SplashScreen::DrawLogo(square, texture, Rectf(0, 0, 1, 1), false, ColorRGBAf(1, 1, 1, 1), 2.0f, 1.0f, c.now, 0.0, 4.0);
        if (c.alpha == 0.0f)
        {
            EXPECT_TRUE(quads->drawn.empty());
            continue;
        }
        ASSERT_EQ(1u, quads->drawn.size());
        EXPECT_NEAR(c.alpha * 0.5f, quads->drawn[0].color.a, 1e-5f) << c.now;
        EXPECT_EQ(0.5f, quads->drawn[0].color.r);
        // Full width, half height, centred: (0, 25) to (100, 75).
        EXPECT_EQ((std::vector<float>{ 0, 25, 0, 75, 100, 75, 100, 25 }), quads->drawn[0].xy);
        EXPECT_EQ(kPrimitiveQuads, quads->primitive);
    }
}

TEST(SplashScreenColors, OverlayColoursAndBackgroundUVs)
{
    const struct
    {
        const char* name;
        ColorRGBAf color;
        float opacity;
        int32_t style;
        ColorRGBAf expected;
    } cases[] = {
        { "style 1, bright: darkened", ColorRGBAf(1.0f, 0.2f, 0.2f, 1.0f), 1.0f, 1, ColorRGBAf(0.5f, 0.1f, 0.1f, 1.0f) },
        { "style 1, dark: unchanged", ColorRGBAf(0.4f, 0.2f, 0.2f, 0.5f), 1.0f, 1, ColorRGBAf(0.4f, 0.2f, 0.2f, 0.5f) },
        { "style 0, dark: lightened", ColorRGBAf(0.0f, 0.6f, 0.6f, 0.0f), 1.0f, 0, ColorRGBAf(0.5f, 0.8f, 0.8f, 0.5f) },
        { "style 0, light: unchanged", ColorRGBAf(0.6f, 0.6f, 0.6f, 1.0f), 1.0f, 0, ColorRGBAf(0.6f, 0.6f, 0.6f, 1.0f) },
        { "no opacity: unchanged", ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f) },
        { "half opacity", ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f), 0.5f, 1, ColorRGBAf(0.75f, 0.75f, 0.75f, 0.25f) },
    };
    for (const auto& c : cases)
    {
        const ColorRGBAf got = SplashScreen::OverlayColor(c.color, c.opacity, c.style);
        EXPECT_NEAR(c.expected.r, got.r, 1e-6f) << c.name;
        EXPECT_NEAR(c.expected.g, got.g, 1e-6f) << c.name;
        EXPECT_NEAR(c.expected.a, got.a, 1e-6f) << c.name;
    }
    // A 100 x 200 portrait screen with a background of aspect 1 shows half
    // its width; a 400 x 100 screen half its height.
    EXPECT_EQ(Rectf(0.25f, 0.0f, 0.5f, 1.0f), SplashScreen::BackgroundUVs(Rectf(0, 0, 1, 1), 1.0f, 100.0f, 200.0f));
    EXPECT_EQ(Rectf(0.0f, 0.375f, 1.0f, 0.25f), SplashScreen::BackgroundUVs(Rectf(0, 0, 1, 1), 1.0f, 400.0f, 100.0f));
}

TEST_F(SplashScreenTest, TheFrameDrawsOnlyASplashTheShellBegan)
{
    IRenderLoop* renderLoop = GetRenderLoop();
    ASSERT_NE(nullptr, renderLoop);
    renderLoop->DrawSplashScreen();
    EXPECT_TRUE(quads->drawn.empty());
    EXPECT_EQ(kSplashNotStarted, SplashScreen::GetState().state);
    SplashScreen::Begin();
    AdvanceTo(1.0);
    renderLoop->DrawSplashScreen();
    // The background and the engine logo alone.
    EXPECT_EQ(2u, quads->drawn.size());
    // A finished splash draws nothing more.
    AdvanceTo(2.0);
    SplashScreen::Update();
    AdvanceTo(2.5);
    SplashScreen::Update();
    quads->drawn.clear();
    renderLoop->DrawSplashScreen();
    EXPECT_TRUE(quads->drawn.empty());
    EXPECT_TRUE(SplashScreen::IsFinished());
}

TEST_F(SplashScreenTest, APortraitScreenUsesThePortraitBackgroundWithItsAspectAndUVs)
{
    Splash().m_SplashScreenAnimation = 0;
    Splash().m_SplashScreenBackgroundLandscape = Texture2DReference(MakeTexture2D(16, 16)->GetInstanceID());
    Splash().m_SplashScreenBackgroundPortrait = Texture2DReference(MakeTexture2D(16, 16)->GetInstanceID());
    Splash().m_SplashScreenBackgroundLandscapeUvs = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
    Splash().m_SplashScreenBackgroundLandscapeAspect = 4.0f;
    Splash().m_SplashScreenBackgroundPortraitUvs = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    Splash().m_SplashScreenBackgroundPortraitAspect = 1.0f;
    const struct
    {
        const char* name;
        int32_t width, height;
        float u0, u1, v0, v1;
    } cases[] = {
        // Aspect 1 on 100 x 200: half the width shows.
        { "portrait", 100, 200, 0.25f, 0.75f, 0.0f, 1.0f },
        // Aspect 4 on 200 x 100: the landscape UVs, half their width.
        { "landscape", 200, 100, 0.125f, 0.375f, 0.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Screen.width = c.width;
        m_Screen.height = c.height;
        SplashScreen::ResetState();
        SplashScreen::Begin();
        quads->quads.clear();
        SplashScreen::Draw(true);
        ASSERT_FALSE(quads->quads.empty());
        const BlitRecordingDevice::Quad& background = quads->quads[0];
        EXPECT_NEAR(c.u0, background.u[0], 1e-6f);
        EXPECT_NEAR(c.u1, background.u[2], 1e-6f);
        EXPECT_NEAR(c.v0, background.v[0], 1e-6f);
        EXPECT_NEAR(c.v1, background.v[1], 1e-6f);
    }
}

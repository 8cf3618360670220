#include "Runtime/Rendering/Sprites/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Every logo and the whole splash last at least this long.
constexpr float kSplashMinimumDuration = 2.0f;
constexpr float kSplashFadeOutDuration = 0.5f;
constexpr double kSplashLogoFadeDuration = 0.8;
constexpr const char* kEngineLogoName = "TarvoSplash-cube.png";

SplashScreenState s_State;

const SplashScreenSettings* Settings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? &settings->GetSplashScreenSettings() : nullptr;
}

double Now()
{
    return GetTimeSinceStartup();
}

void EnterState(int32_t state, float duration)
{
    s_State.state = state;
    s_State.currentDuration = duration;
    s_State.stateStart = Now();
}

// The sprite's texture rectangle in 0..1 of its texture.
Rectf SpriteUVs(const Sprite& sprite)
{
    const Texture2D* texture = sprite.GetTexture();
    const Rectf& rect = sprite.GetTextureRect();
    const float width = texture != nullptr && texture->GetDataWidth() > 0 ? float(texture->GetDataWidth()) : 1.0f;
    const float height = texture != nullptr && texture->GetDataHeight() > 0 ? float(texture->GetDataHeight()) : 1.0f;
    return Rectf(rect.x / width, rect.y / height, rect.width / width, rect.height / height);
}

void TakeSpriteImage(const Sprite& sprite)
{
    s_State.texture = sprite.GetTexture();
    s_State.uv = SpriteUVs(sprite);
}

float AspectOf(const Sprite& sprite)
{
    const Rectf& rect = sprite.GetRect();
    return rect.height != 0.0f ? rect.width / rect.height : 1.0f;
}

float Smoothstep(float t)
{
    return 3.0f * t * t - 2.0f * t * t * t;
}

// The background texture for the screen: the portrait one on a screen
// narrower than tall when it exists; none without a landscape texture.
Texture2D* BackgroundTexture(const SplashScreenSettings& settings, float width, float height, bool& portrait)
{
    Texture2D* landscape = static_cast<Texture2D*>(static_cast<Object*>(PPtr<Object>(settings.GetBackgroundLandscape().GetInstanceID())));
    Texture2D* portraitTexture = static_cast<Texture2D*>(static_cast<Object*>(PPtr<Object>(settings.GetBackgroundPortrait().GetInstanceID())));
    portrait = false;
    if (landscape == nullptr)
        return nullptr;
    if (portraitTexture != nullptr && width < height)
    {
        portrait = true;
        return portraitTexture;
    }
    return landscape;
}

Rectf ScaledAboutCentre(const Rectf& rect, float scaleX, float scaleY)
{
    const float width = rect.width * scaleX;
    const float height = rect.height * scaleY;
    return Rectf(rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height);
}

void DrawBackground(const SplashScreenSettings& settings, float width, float height, double now)
{
    bool portrait = false;
    Texture2D* texture = BackgroundTexture(settings, width, height, portrait);
    ColorRGBAf color = texture != nullptr ? ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)
                                          : SplashScreen::OverlayColor(settings.m_SplashScreenBackgroundColor, settings.GetOverlayOpacity(), settings.m_SplashScreenLogoStyle);
    if (s_State.state == kSplashFadingOut && !s_State.paused)
    {
        const float t = std::clamp(float(std::min(now - s_State.stateStart, double(kSplashFadeOutDuration)) * 2.0), 0.0f, 1.0f);
        color.a = 1.0f - Smoothstep(t);
    }
    const Rectf screen(0.0f, 0.0f, width, height);
    if (texture == nullptr)
    {
        SplashScreen::DrawTexturedQuad(screen, GetWhiteTexture(), color, Rectf(0.0f, 0.0f, 1.0f, 1.0f));
        return;
    }
    const Rectf uvs = SplashScreen::BackgroundUVs(portrait ? settings.GetBackgroundPortraitUvs() : settings.GetBackgroundLandscapeUvs(),
        portrait ? settings.GetBackgroundPortraitAspect() : settings.GetBackgroundLandscapeAspect(), width, height);
    const float zoom = s_State.backgroundZoom * 0.05f;
    const float elapsed = float(now - s_State.splashStart);
    const float scale = (zoom * (s_State.totalDuration - elapsed) + 1.0f) / (zoom * s_State.totalDuration + 1.0f);
    SplashScreen::DrawTexturedQuad(screen, texture, color, ScaledAboutCentre(uvs, scale, scale));
}

void DrawLogos(const SplashScreenSettings& settings, float width, float height, double now)
{
    const float m = std::min(width, height);
    const Rectf area((width - m) / 4.0f, (height - m) / 4.0f, (width + m) / 2.0f, (height + m) / 2.0f);
    const double end = s_State.stateStart + s_State.currentDuration;
    if (!s_State.engineStrip)
    {
        SplashScreen::DrawLogo(area, s_State.texture, s_State.uv, true, s_State.color, s_State.aspect, 0.8f, now, s_State.stateStart, end);
        return;
    }
    SplashScreen::DrawLogo(Rectf(area.x, area.y + 0.25f * area.height, area.width, 0.75f * area.height), s_State.texture, s_State.uv, true, s_State.color,
        s_State.aspect, 0.8f, now, s_State.stateStart, end);
    if (s_State.engineLogo == nullptr)
        return;
    const ColorRGBAf styleColor = settings.m_SplashScreenLogoStyle != 0 ? SplashScreen::kLightLogoColor : SplashScreen::kDarkLogoColor;
    SplashScreen::DrawLogo(Rectf(area.x, area.y + 0.15f * area.height, area.width, 0.1f * area.height), s_State.engineLogo->GetTexture(),
        SpriteUVs(*s_State.engineLogo), false, styleColor, s_State.engineAspect,
        1.0f, now, s_State.splashStart, s_State.splashStart + s_State.totalDuration);
}
}

namespace SplashScreen
{
const ColorRGBAf kLightLogoColor(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kDarkLogoColor(0.13333334f, 0.17254902f, 0.21176471f, 1.0f);

SplashScreenState& GetState()
{
    return s_State;
}

void ResetState()
{
    s_State = SplashScreenState();
}

bool IsEnabled()
{
    const SplashScreenSettings* settings = Settings();
    return settings != nullptr && settings->GetShowSplashScreen();
}

void Begin()
{
    const SplashScreenSettings* settings = Settings();
    s_State.state = kSplashShowingLogos;
    s_State.stateStart = s_State.splashStart = Now();
    if (settings == nullptr)
        return;
    switch (settings->m_SplashScreenAnimation)
    {
        case 2:
            s_State.backgroundZoom = settings->m_SplashScreenBackgroundAnimationZoom;
            s_State.logoZoom = settings->m_SplashScreenLogoAnimationZoom;
            break;
        case 1:
            s_State.backgroundZoom = 0.2f;
            s_State.logoZoom = 0.6f;
            break;
        default:
            s_State.backgroundZoom = 0.0f;
            s_State.logoZoom = 0.0f;
            break;
    }
    IBuiltinResourceManager* resources = GetBuiltinResourceManager();
    s_State.engineLogo = resources != nullptr ? static_cast<Sprite*>(resources->GetResource(&TypeRecords::Sprite, kEngineLogoName)) : nullptr;
    if (s_State.engineLogo == nullptr)
        return;
    s_State.engineAspect = AspectOf(*s_State.engineLogo);
    float total = 0.0f;
    bool listsEngineLogo = false;
    for (const SplashScreenLogo& logo : settings->m_SplashScreenLogos)
    {
        total += std::max(logo.duration, kSplashMinimumDuration);
        listsEngineLogo = listsEngineLogo || logo.logo.GetInstanceID() == s_State.engineLogo->GetInstanceID();
    }
    s_State.totalDuration = std::max(total, kSplashMinimumDuration);
    s_State.engineStrip = !listsEngineLogo && settings->m_ShowTarvoSplashLogo;
    s_State.logoIndex = 0;
    SelectLogo(0);
    if (settings->m_SplashScreenLogos.empty() && settings->m_ShowTarvoSplashLogo)
    {
        s_State.engineStrip = false;
        SelectEngineLogo(0.0f);
    }
}

bool SelectLogo(int32_t index)
{
    const SplashScreenSettings* settings = Settings();
    if (settings == nullptr || index < 0 || size_t(index) >= settings->m_SplashScreenLogos.size())
    {
        s_State.texture = nullptr;
        return false;
    }
    const SplashScreenLogo& entry = settings->m_SplashScreenLogos[size_t(index)];
    if (s_State.engineLogo != nullptr && entry.logo.GetInstanceID() == s_State.engineLogo->GetInstanceID())
    {
        SelectEngineLogo(entry.duration);
        return true;
    }
    const Sprite* sprite = static_cast<Sprite*>(static_cast<Object*>(PPtr<Object>(entry.logo.GetInstanceID())));
    if (sprite != nullptr)
    {
        s_State.aspect = AspectOf(*sprite);
        TakeSpriteImage(*sprite);
        s_State.color = kLightLogoColor;
    }
    else
        s_State.texture = nullptr;
    s_State.currentDuration = std::max(entry.duration, kSplashMinimumDuration);
    return true;
}

void SelectEngineLogo(float duration)
{
    s_State.currentDuration = std::max(duration, kSplashMinimumDuration);
    s_State.aspect = s_State.engineAspect;
    if (s_State.engineLogo != nullptr)
        TakeSpriteImage(*s_State.engineLogo);
    const SplashScreenSettings* settings = Settings();
    s_State.color = settings != nullptr && settings->m_SplashScreenLogoStyle != 0 ? kLightLogoColor : kDarkLogoColor;
}

void Update()
{
    if (s_State.paused)
        return;
    if (s_State.state == kSplashNotStarted)
    {
        Begin();
        return;
    }
    if (s_State.state == kSplashFinished || Now() - s_State.stateStart < s_State.currentDuration)
        return;
    if (s_State.state == kSplashShowingLogos)
    {
        if (!SelectLogo(++s_State.logoIndex))
            EnterState(kSplashFadingOut, kSplashFadeOutDuration);
        else
            s_State.stateStart = Now();
        return;
    }
    EnterState(kSplashFinished, s_State.currentDuration);
}

bool IsFinished()
{
    if (s_State.state == kSplashNotStarted)
        return !IsEnabled();
    Update();
    return s_State.state == kSplashFinished;
}

void BeginFadeOut()
{
    EnterState(kSplashFadingOut, kSplashFadeOutDuration);
}

bool IsFadingOrFinished()
{
    return s_State.state > kSplashShowingLogos;
}

void SetPaused(bool paused)
{
    if (paused == s_State.paused)
        return;
    s_State.paused = paused;
    if (paused)
        s_State.pauseStart = Now();
    else
        s_State.stateStart += Now() - s_State.pauseStart;
}

ColorRGBAf OverlayColor(const ColorRGBAf& color, float overlayOpacity, int32_t logoStyle)
{
    if (overlayOpacity <= 0.0f)
        return color;
    if (logoStyle == 1)
    {
        const float brightest = std::max({ color.r, color.g, color.b });
        if (brightest <= 0.5f)
            return color;
        const float k = (1.0f - 0.5f / brightest) * overlayOpacity;
        return ColorRGBAf(color.r * (1.0f - k), color.g * (1.0f - k), color.b * (1.0f - k), k + color.a * (1.0f - k));
    }
    const float darkest = std::min({ color.r, color.g, color.b });
    if (darkest >= 0.5f)
        return color;
    const float k = (1.0f - 0.5f / (1.0f - darkest)) * overlayOpacity;
    return ColorRGBAf(k + color.r * (1.0f - k), k + color.g * (1.0f - k), k + color.b * (1.0f - k), k + color.a * (1.0f - k));
}

Rectf BackgroundUVs(const Rectf& uvs, float aspect, float screenWidth, float screenHeight)
{
    const float shown = aspect * screenHeight;
    if (screenWidth > shown)
        return ScaledAboutCentre(uvs, 1.0f, shown / screenWidth);
    return ScaledAboutCentre(uvs, shown > 0.0f ? screenWidth / shown : 1.0f, 1.0f);
}

void DrawLogo(const Rectf& rect, Texture* texture, const Rectf& uv, bool animate, const ColorRGBAf& color, float aspect, float scale, double now,
    double start, double end)
{
    if (texture == nullptr)
        return;
    const float alpha = std::clamp(float(std::min(end - now, now - start) / kSplashLogoFadeDuration), 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    // Grows towards the logo's end.
    const float growth = animate ? 1.0f / (float(end - now) * 0.05f * s_State.logoZoom + 1.0f) : 1.0f;
    float width = rect.width * growth * scale;
    float height = rect.height * growth * scale;
    if (height * aspect < width)
        width = height * aspect;
    else if (aspect != 0.0f)
        height = width / aspect;
    const Rectf placed(rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height);
    DrawTexturedQuad(placed, texture, ColorRGBAf(color.r, color.g, color.b, alpha), uv);
}

void DrawTexturedQuad(const Rectf& rect, Texture* texture, const ColorRGBAf& color, const Rectf& uv)
{
    Material* material = GetGUITextureMaterial();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (material == nullptr || context == nullptr || device == nullptr)
        return;
    material->SetTexture(GetMainTexPropertyName(), texture);
    const int32_t channels = material->SetPass(0, *context);
    if (channels == -1)
        return;
    device->ImmediateBegin(kPrimitiveQuads, uint32_t(channels));
    device->ImmediateColor(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f);
    const float corners[4][4] = { { uv.x, uv.y, rect.x, rect.y }, { uv.x, uv.y + uv.height, rect.x, rect.y + rect.height },
        { uv.x + uv.width, uv.y + uv.height, rect.x + rect.width, rect.y + rect.height }, { uv.x + uv.width, uv.y, rect.x + rect.width, rect.y } };
    for (const float* corner : corners)
    {
        device->ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device->ImmediateVertex(corner[2], corner[3], 0.0f);
    }
    device->ImmediateEnd();
}

void Draw(bool clear)
{
    Update();
    GfxDevice* device = GetGfxDeviceUnchecked();
    const SplashScreenSettings* settings = Settings();
    if (device == nullptr || settings == nullptr)
        return;
    if (!device->IsDeviceUsable())
    {
        device->TryRecoverDevice();
        return;
    }
    const bool openedFrame = !device->IsInsideFrame();
    if (openedFrame)
        device->BeginFrame();
    if (clear)
        GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, settings->m_SplashScreenBackgroundColor, 1.0f, 0);
    {
        DeviceMatricesScope matrices;
        SetupPixelCorrectScreen(*device);
        const ScreenManager* screen = GetScreenManagerPtr();
        const float width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
        const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
        const double now = Now();
        if (s_State.state != kSplashFinished)
            DrawBackground(*settings, width, height, now);
        if (s_State.state == kSplashShowingLogos)
            DrawLogos(*settings, width, height, now);
    }
    if (openedFrame)
        device->EndFrame();
}

void DrawFrame()
{
    if (!IsFinished())
        Draw(s_State.state < kSplashFadingOut);
}
}

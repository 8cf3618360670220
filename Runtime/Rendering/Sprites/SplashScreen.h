#pragma once
// The splash screen shown while the player starts and its first scene
// loads: a background (a colour, or a texture filling the screen) and the
// player settings' logo sprites, each fading in and out over 0.8 s,
// optionally with the engine logo in a strip below, ending with a 0.5 s
// fade of the background. One process-wide state machine: 0 not started,
// 1 showing logos, 2 fading out, 3 finished. Time is GetTimeSinceStartup;
// while paused it stands still.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Sprite;
class Texture;

enum SplashScreenStateKind : int32_t
{
    kSplashNotStarted = 0,
    kSplashShowingLogos = 1,
    kSplashFadingOut = 2,
    kSplashFinished = 3
};

// What is drawn now and when it began.
struct SplashScreenState
{
    int32_t state = kSplashNotStarted;
    double stateStart = 0.0;
    double splashStart = 0.0;
    float currentDuration = 0.0f;
    bool paused = false;
    double pauseStart = 0.0;
    float backgroundZoom = 0.0f;
    float logoZoom = 0.0f;
    Sprite* engineLogo = nullptr;
    float engineAspect = 1.0f;
    float totalDuration = 0.0f;
    bool engineStrip = false;
    int32_t logoIndex = 0;
    // The current logo.
    Texture* texture = nullptr;
    float aspect = 1.0f;
    Rectf uv;
    ColorRGBAf color;
};

namespace SplashScreen
{
extern const ColorRGBAf kLightLogoColor;
extern const ColorRGBAf kDarkLogoColor;

SplashScreenState& GetState();
// Back to not started, for a new run.
void ResetState();

bool IsEnabled();
void Begin();
// Begins the splash when not started; in states 1 and 2 moves on once the
// current duration has passed. Nothing while paused or finished.
void Update();
// Started: Update, then state 3. Never started: true when disabled.
bool IsFinished();
void BeginFadeOut();
bool IsFadingOrFinished();
// Resuming moves the state start on by the time paused.
void SetPaused(bool paused);
// One frame: the background, then the logos in state 1.
void Draw(bool clear);
// The shell's per-frame entry: unless finished, Draw, clearing before the
// fade-out.
void DrawFrame();
// Entry index of the player settings' logos becomes the current logo
// (shown at least 2 s); false, without texture, past the end.
bool SelectLogo(int32_t index);
void SelectEngineLogo(float duration);

// The background colour without a texture: c darkened or lightened towards
// the logo style's contrast by the overlay opacity k0.
ColorRGBAf OverlayColor(const ColorRGBAf& color, float overlayOpacity, int32_t logoStyle);
// The background's UV rectangle for a w x h screen and background aspect:
// the extent the screen cannot show is shrunk about the centre.
Rectf BackgroundUVs(const Rectf& uvs, float aspect, float screenWidth, float screenHeight);
// The texture fitted with its aspect into rect (grown towards the end
// when animated), centred, faded over 0.8 s at both ends; nothing without a
// texture or at alpha 0.
void DrawLogo(const Rectf& rect, Texture* texture, const Rectf& uv, bool animate, const ColorRGBAf& color, float aspect, float scale, double now,
    double start, double end);
// One immediate quad through pass 0 of the GUI texture material, the colour
// halved (the GUI shader doubles it).
void DrawTexturedQuad(const Rectf& rect, Texture* texture, const ColorRGBAf& color, const Rectf& uv);
}

#pragma once
// The screen manager of the application shell: the screen size is what the
// shell last reported (or a pending resolution request, shaped to the
// orientation); orientation requests are recorded for the view controllers
// to apply. It never resizes anything itself.
#include "Runtime/Rendering/Managers/ScreenManager.h"

struct PlatformScreenState
{
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t currentOrientation = 0;
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t requestedOrientation = 0;
    bool orientationRequested = false;
    bool autorotation = false;
};

class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override;
    bool SetResolutionImmediate(int32_t, int32_t, int32_t, int32_t) override { return true; }
    Resolution GetCurrentResolution() const override;
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t timeout) override;
    int32_t GetWidth() const override { return m_State.screenWidth; }
    int32_t GetHeight() const override { return m_State.screenHeight; }
    float GetDPI() const override;
    void SetRequestedOrientation(int32_t orientation) override;
    int32_t GetScreenOrientation() const override { return m_State.currentOrientation; }
    void SetScreenOrientation(int32_t orientation) override;

    // The shell's report of the rendering surface and interface orientation;
    // answers the orientation that fits the surface's shape (0 when unknown).
    int32_t UpdateScreenFromShell(int32_t width, int32_t height, int32_t orientation);
    // The main display's colour surface size after each recreation.
    void SetScreenSize(int32_t width, int32_t height);
    // The pending request when there is one, else the current orientation.
    int32_t GetEffectiveOrientation() const;
    bool IsAutorotationRequested() const { return m_State.autorotation; }
    // The view controllers applied the request.
    void ClearOrientationRequest();

    const PlatformScreenState& GetState() const { return m_State; }

private:
    void OrientSize(int32_t orientation);

    PlatformScreenState m_State;
};

// Creates the shell's screen manager and installs it; ReleaseScreenManager
// removes and destroys it.
void InitScreenManager();
void ReleaseScreenManager();
// The installed manager as the shell's kind, or null.
ScreenManagerIPhone* GetScreenManagerIPhone();

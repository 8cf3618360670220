/*
 * Keeps size and orientation in one PlatformScreenState, fed by the shell's reports and by
 * requests from the engine. A request only records what is wanted; the next UpdateScreenFromShell
 * with a known orientation turns it into the screen size the getters answer. OrientSize runs on
 * both paths, so a requested size follows the orientation whichever comes first. InitScreenManager
 * and ReleaseScreenManager manage the one shared instance.
 */
#include "Classes/Engine/ScreenManagerIPhone.h"

#include "Platform/Host/Application.h"
#include "Platform/Host/DeviceDescription.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/Memory.h"

static ScreenManagerIPhone* s_Instance = nullptr;

void InitScreenManager()
{
    // A repeated call keeps the existing manager together with its state.
    if (s_Instance != nullptr)
        return;
    s_Instance = NewWithLabel<ScreenManagerIPhone>(kMemManager);
    SetScreenManager(s_Instance);
}

void ReleaseScreenManager()
{
    if (s_Instance == nullptr)
        return;
    // Withdrawn before the delete, so the engine is not left with a destroyed manager; the null
    // below lets a later InitScreenManager start again.
    SetScreenManager(nullptr);
    DeleteWithLabel(s_Instance, kMemManager);
    s_Instance = nullptr;
}

ScreenManagerIPhone* GetScreenManagerIPhone()
{
    return s_Instance;
}

void ScreenManagerIPhone::OrientSize(int32_t orientation)
{
    PlatformScreenState& s = m_State;
    // Without two positive sides there is no shape to turn; this covers the initial -1 as well as
    // a side of 0.
    if (s.requestedWidth <= 0 || s.requestedHeight <= 0)
        return;
    const bool portrait = orientation == kPortrait || orientation == kPortraitUpsideDown;
    const bool landscape = orientation == kLandscapeLeft || orientation == kLandscapeRight;
    // Swaps only on a contradiction: 640 x 1136 in landscape becomes 1136 x 640, and a second pass
    // leaves it alone. A square is never swapped.
    if ((portrait && s.requestedHeight < s.requestedWidth) || (landscape && s.requestedWidth < s.requestedHeight))
    {
        const int32_t width = s.requestedWidth;
        s.requestedWidth = s.requestedHeight;
        s.requestedHeight = width;
    }
}

void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    m_State.requestedWidth = width;
    m_State.requestedHeight = height;
    OrientSize(GetEffectiveOrientation());
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    // The rate is a fixed 60, whatever refresh rate was requested.
    return Resolution{ m_State.screenWidth, m_State.screenHeight, 60 };
}

int32_t ScreenManagerIPhone::GetSleepTimeout() const
{
    // Only on or off survives: after SetSleepTimeout(30) this answers 15, and -1 stands for a
    // disabled timer.
    return IsIdleTimerEnabled() ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int32_t timeout)
{
    SetIdleTimerEnabled(timeout != -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::SetRequestedOrientation(int32_t orientation)
{
    ScreenManager::SetRequestedOrientation(orientation);
    m_State.requestedOrientation = orientation;
    m_State.autorotation = orientation == kAutoRotation;
    m_State.orientationRequested = true;
    OrientSize(orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    // Orientation changes go through the request and the shell.
    PrintToConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

int32_t ScreenManagerIPhone::UpdateScreenFromShell(int32_t width, int32_t height, int32_t orientation)
{
    PlatformScreenState& s = m_State;
    s.surfaceWidth = width;
    s.surfaceHeight = height;
    s.currentOrientation = orientation;
    // An unknown orientation still records the surface, but the screen size keeps its earlier
    // value.
    if (orientation == kScreenOrientationUnknown)
        return 0;
    // The surface's shape wins over a reported orientation that does not fit.
    if (height < width && orientation == kPortrait)
        s.currentOrientation = kLandscapeLeft;
    else if (height < width && orientation == kPortraitUpsideDown)
        s.currentOrientation = kLandscapeRight;
    else if (width < height && orientation == kLandscapeLeft)
        s.currentOrientation = kPortraitUpsideDown;
    else if (width < height && orientation == kLandscapeRight)
        s.currentOrientation = kPortrait;
    // Runs after the correction above and before the size is taken, so the request is shaped to
    // the orientation that is finally answered.
    OrientSize(s.currentOrientation);
    // Each side falls back on its own: a request of 0 x 500 on a 320 x 480 surface gives 320 x
    // 500.
    s.screenWidth = s.requestedWidth > 0 ? s.requestedWidth : width;
    s.screenHeight = s.requestedHeight > 0 ? s.requestedHeight : height;
    return s.currentOrientation;
}

// The requested size is left alone, so a pending request takes effect again at the next shell
// report with a known orientation.
void ScreenManagerIPhone::SetScreenSize(int32_t width, int32_t height)
{
    // Cameras that follow the screen take their aspect from here once a
    // render manager exists.
    m_State.screenWidth = width;
    m_State.screenHeight = height;
}

int32_t ScreenManagerIPhone::GetEffectiveOrientation() const
{
    return m_State.orientationRequested ? m_State.requestedOrientation : m_State.currentOrientation;
}

void ScreenManagerIPhone::ClearOrientationRequest()
{
    // The autorotation flag is not reset, so IsAutorotationRequested goes on answering for the
    // latest request.
    m_State.orientationRequested = false;
    m_State.requestedOrientation = 0;
}

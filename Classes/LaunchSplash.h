#pragma once
// The shell's launch picture: from launch until the game view takes over,
// the window shows a copy of the application's launch image, chosen by
// device idiom, screen size, interface orientation, system version and
// screen scale, and optionally an activity indicator on it. The picture is a
// PNG of the bundle's folder; the desktop draws it into the window (OpenGL
// ES 3 contexts), headless runs only keep the state.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

struct LaunchSplashQuery
{
    // 0 phone, 1 pad, other values other devices.
    int32_t idiom = 0;
    // The main screen's bounds in points, and its scale.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    float scale = 1.0f;
    bool atLeast70 = true;
    bool atLeast80 = true;
    // The supported interface orientations.
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeRight = true;
    bool landscapeLeft = true;
    // The bundle's launch storyboard name; null for none.
    const char* launchStoryboardName = nullptr;
};

// What the splash controller decides once, at its creation.
struct LaunchSplashSettings
{
    bool splashRotates = false;
    bool useLaunchScreenNib = false;
    int32_t defaultOrientation = 1;
    // The supported orientations as the controller left them (a mask of
    // 1 << n).
    int32_t supportedOrientations = 0;
};

LaunchSplashSettings ComputeLaunchSplashSettings(const LaunchSplashQuery& query);
// The asset-catalog image's name (tried first from system version 7 on);
// empty before.
core::string LaunchImageAssetName(const LaunchSplashQuery& query);
// The launch image's file name (without ".png") for interface orientation o.
core::string LaunchImageFileName(const LaunchSplashQuery& query, const LaunchSplashSettings& settings, int32_t orientation);

// Shows the splash in the window (its picture from bundlePath when there is
// one) and hides it; shown from launch until the game view takes over.
void ShowSplashScreen(const char* bundlePath);
void HideSplashScreen();
bool IsSplashScreenShown();
// The file the shown splash drew; empty when none was found.
const core::string& GetSplashPicturePath();

// A style of 0 or more shows the indicator while none is shown; a negative
// style shows nothing.
void ShowActivityIndicator(int32_t style);
void HideActivityIndicator();
// -1 while none is shown.
int32_t GetActivityIndicatorStyle();

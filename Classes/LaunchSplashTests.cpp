/*
 * Checks the image names and controller settings as tables of plain queries, then the indicator's
 * state, and last the real drawing into an offscreen window. The first two tests need no window or
 * context. The drawing test changes process-wide state, namely the window, the version flags and
 * the GL context, and puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <string>
#include "Classes/LaunchSplash.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/HostTestSupport.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"

namespace
{
// A portrait phone supporting every orientation, with the width that belongs to its height: 414
// for 736, 375 for 667, otherwise 320. The version 7 flag keeps its default of true.
LaunchSplashQuery Phone(int32_t height, float scale, bool atLeast80)
{
    LaunchSplashQuery query;
    query.idiom = 0;
    query.screenWidth = height == 736 ? 414 : height == 667 ? 375 : 320;
    query.screenHeight = height;
    query.scale = scale;
    query.atLeast80 = atLeast80;
    return query;
}

TEST(LaunchSplash, TheLaunchImageIsNamedByDeviceSizeOrientationVersionAndScale)
{
    struct Case { const char* what; LaunchSplashQuery query; int32_t orientation; const char* file; const char* asset; };
    LaunchSplashQuery landscapePhone = Phone(736, 3.0f, true);
    // Puts 736 in the width, so the size is recognised only if both sides are compared.
    std::swap(landscapePhone.screenWidth, landscapePhone.screenHeight);
    landscapePhone.portrait = landscapePhone.portraitUpsideDown = false;
    LaunchSplashQuery pad;
    pad.idiom = 1;
    pad.screenWidth = 768;
    pad.screenHeight = 1024;
    pad.scale = 2.0f;
    pad.atLeast80 = false;
    LaunchSplashQuery old = Phone(480, 2.0f, false);
    // With the version 7 flag off the file name loses its "-700" part and the catalog name is
    // empty.
    old.atLeast70 = false;
    const Case cases[] = {
        { "4.7-inch at 2", Phone(667, 2.0f, true), 1, "LaunchImage-800-667h@2x", "LaunchImage~667h" },
        { "4.7-inch at 3", Phone(667, 3.0f, true), 1, "LaunchImage-800-667h@2x", "LaunchImage~667h" },
        { "5.5-inch landscape", landscapePhone, 3, "LaunchImage-800-Landscape-736h@3x", "LaunchImage~736h" },
        { "pad portrait", pad, 1, "LaunchImage-700-Portrait@2x~ipad", "LaunchImage~iPad" },
        { "pad landscape", pad, 4, "LaunchImage-700-Landscape@2x~ipad", "LaunchImage~iPad" },
        { "4-inch", Phone(568, 2.0f, true), 1, "LaunchImage-700-568h@2x", "LaunchImage~568h" },
        { "3.5-inch before 7", old, 1, "LaunchImage@2x", "" },
    };
    // The settings are computed from the same query first, because the orientation suffix depends
    // on their rotation flag and mask. For the landscape phone that gives "-800", "-Landscape",
    // "-736h" and "@3x" in turn.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LaunchSplashSettings settings = ComputeLaunchSplashSettings(c.query);
        EXPECT_STREQ(c.file, LaunchImageFileName(c.query, settings, c.orientation).c_str());
        EXPECT_STREQ(c.asset, LaunchImageAssetName(c.query).c_str());
    }
}

TEST(LaunchSplash, TheControllerSettingsFollowTheIdiomStoryboardAndOrientations)
{
    struct Case { const char* what; LaunchSplashQuery query; bool rotates; bool nib; int32_t defaultOrientation; int32_t supported; };
    LaunchSplashQuery leftOnly = Phone(667, 2.0f, true);
    // The phone nib's exact name; with the version 8 flag set, this selects the nib.
    leftOnly.launchStoryboardName = "LaunchScreen-iPhone";
    leftOnly.portrait = leftOnly.portraitUpsideDown = leftOnly.landscapeRight = false;
    // Copied after leftOnly is complete, so it differs in the right side alone and shows how the
    // nib settles on one landscape side: the left bit goes and the default stays 3.
    LaunchSplashQuery bothLandscape = leftOnly;
    bothLandscape.landscapeRight = true;
    LaunchSplashQuery otherStoryboard = leftOnly;
    // A name that does not match turns the nib off. The default orientation then remains 1
    // although landscape left is the only one supported.
    otherStoryboard.launchStoryboardName = "Main";
    LaunchSplashQuery portraitAndLandscape = Phone(568, 2.0f, true);
    LaunchSplashQuery pad = portraitAndLandscape;
    pad.idiom = 1;
    // Same name as for the phone, but a pad compares with its own nib name, so it must not match.
    // The pad's splash rotates and keeps all four bits: 2 + 4 + 8 + 16 = 0x1e.
    pad.launchStoryboardName = "LaunchScreen-iPhone";
    const Case cases[] = {
        { "landscape left only, nib", leftOnly, false, true, 4, 1 << 4 },
        { "both landscapes, nib", bothLandscape, false, true, 3, 1 << 3 },
        { "another storyboard keeps the image", otherStoryboard, false, false, 1, 1 << 4 },
        { "a phone drops landscape beside portrait", portraitAndLandscape, false, false, 1, (1 << 1) | (1 << 2) },
        { "a pad rotates, the phone nib is not its", pad, true, false, 1, 0x1e },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LaunchSplashSettings settings = ComputeLaunchSplashSettings(c.query);
        EXPECT_EQ(c.rotates, settings.splashRotates);
        EXPECT_EQ(c.nib, settings.useLaunchScreenNib);
        EXPECT_EQ(c.defaultOrientation, settings.defaultOrientation);
        EXPECT_EQ(c.supported, settings.supportedOrientations);
    }
}

TEST(LaunchSplash, TheActivityIndicatorShowsOnceAndNotForANegativeStyle)
{
    // A negative style leaves the state at -1, which also relies on no earlier test having left an
    // indicator shown.
    ShowActivityIndicator(-1);
    EXPECT_EQ(-1, GetActivityIndicatorStyle());
    ShowActivityIndicator(2);
    // Ignored because style 2 is already showing.
    ShowActivityIndicator(1);
    EXPECT_EQ(2, GetActivityIndicatorStyle());
    HideActivityIndicator();
    EXPECT_EQ(-1, GetActivityIndicatorStyle());
}

TEST(LaunchSplash, TheBundlesPictureFillsTheWindowUntilHidden)
{
    // The hint has to be set before the window is opened, as SDL picks its video driver when video
    // starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (HostWindow::Open("test", 64, 48) == nullptr)
        GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
    ASSERT_TRUE(GetHostRenderingAPIProbes().CreateGLESContext(3));
    const ShellVersionFlags previousFlags = GetShellVersionFlags();
    // A version past 7 is needed here, otherwise the catalog name would be empty and the picture
    // saved below would not be tried.
    SetShellVersionFlags(ComputeShellVersionFlags("10.3"));
    // A 2 x 2 picture, blue at the bottom, red at the top.
    uint8_t pixels[16] = { 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    ImageReference picture(2, 2, 8, 4, pixels);
    TemporaryFolder bundle;
    // The desktop is a rotating, pad-like screen: the catalog name comes first.
    ASSERT_TRUE(EncodeImageToPNGFile(picture, bundle.File("LaunchImage~iPad.png").c_str()));

    ShowSplashScreen(bundle.path.c_str());
    EXPECT_TRUE(IsSplashScreenShown());
    EXPECT_EQ(bundle.File("LaunchImage~iPad.png"), GetSplashPicturePath().c_str());
    // ShowSplashScreen may have put another context back, so the window's is made current before
    // reading pixels.
    ASSERT_TRUE(TarvoGetMasterEAGLContext()->MakeCurrent());
    GLubyte bottom[4] = {}, top[4] = {};
    glReadPixels(32, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    glReadPixels(32, 45, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    // Blue at the bottom and red at the top also prove that the picture was not drawn upside down.
    EXPECT_EQ(255, bottom[2]);
    EXPECT_EQ(0, bottom[0]);
    EXPECT_EQ(255, top[0]);
    HideSplashScreen();
    EXPECT_FALSE(IsSplashScreenShown());

    // Without a picture in the bundle the splash shows nothing.
    TemporaryFolder empty;
    // The path from the first show must be gone as well, since each show clears it before
    // searching.
    ShowSplashScreen(empty.path.c_str());
    EXPECT_TRUE(GetSplashPicturePath().empty());
    HideSplashScreen();
    // The context is released before the window it draws to is closed.
    HostGLContext::ClearCurrent();
    HostWindow::Close();
    // The flags are global, so the values saved at the start go back for the tests that follow.
    SetShellVersionFlags(previousFlags);
    // Later tests find a surfaceless master context again.
    EXPECT_TRUE(GetHostRenderingAPIProbes().CreateGLESContext(3));
}
}

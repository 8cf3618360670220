/*
 * Picks the launch image for a screen description, draws it once into the window and keeps the
 * splash and indicator state. ShowSplashScreen builds the desktop's query, derives the settings
 * from it, tries the candidate names in the bundle folder and draws the first file that exists.
 * The naming and settings functions depend on their arguments alone, so they can be checked for
 * devices other than the desktop. The state is plain file-level data without locking.
 */
#include "Classes/LaunchSplash.h"

#include <GLES3/gl3.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/GfxDevice/Image/ImageDecoder.h"

namespace
{
bool s_SplashShown = false;
core::string s_PicturePath;
// A negative value means that no indicator is shown.
int32_t s_IndicatorStyle = -1;

// Larger pictures are refused before any memory is taken for them.
constexpr uint32_t kMaxPictureSide = 8192;

// Tests both sides because the bounds may be given in either orientation: 414 x 736 and 736 x 414
// both match 736.
bool MatchesHeight(const LaunchSplashQuery& q, int32_t points)
{
    return q.screenHeight == points || q.screenWidth == points;
}

// Orientations 1 and 2 are the portrait pair, 3 and 4 the landscape pair. When the requested one
// is not supported, the supported pair decides: orientation 1 with only bit 3 set gives
// "-Landscape". A splash that does not rotate has no suffix.
const char* OrientationSuffix(const LaunchSplashSettings& settings, int32_t o)
{
    if (!settings.splashRotates)
        return "";
    const bool portrait = (settings.supportedOrientations & ((1 << 1) | (1 << 2))) != 0;
    const bool landscape = (settings.supportedOrientations & ((1 << 3) | (1 << 4))) != 0;
    if ((o == 1 || o == 2) && portrait)
        return "-Portrait";
    if ((o == 3 || o == 4) && landscape)
        return "-Landscape";
    return portrait ? "-Portrait" : "-Landscape";
}

// Appends to bytes, so the caller passes an empty vector. An empty file counts as a failure.
bool ReadFile(const core::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[16384];
    for (size_t count; (count = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + count);
    fclose(file);
    return !bytes.empty();
}

// Decodes the PNG and scales it over the whole window, then presents.
void DrawPicture(const core::string& path)
{
    HostWindow* window = HostWindow::Main();
    // The blit and the separate read and draw framebuffer bindings below need OpenGL ES 3. This
    // and the other early returns come before any GL call, so they leave the GL state as it was.
    HostGLContext* context = TarvoGetMasterEAGLContext();
    if (window == nullptr || context == nullptr || context->GetAPI() < 3)
        return;
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return;
    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    // The side limit also keeps the sizes below in range: at 8192 x 8192 a row has 32768 bytes and
    // the whole picture 268435456.
    if (!decoder.Open(&decoder, &MemoryReadCallback) || decoder.GetWidth() == 0 || decoder.GetHeight() == 0
        || decoder.GetWidth() > kMaxPictureSide || decoder.GetHeight() > kMaxPictureSide)
        return;
    const int32_t width = static_cast<int32_t>(decoder.GetWidth());
    const int32_t height = static_cast<int32_t>(decoder.GetHeight());
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Format 4 is RGBA32; rows bottom first, as the framebuffer's.
    if (!decoder.Decode(pixels.data(), width * 4, true, 4))
        return;
    // Remembered because the splash may be shown while another context is current; it is made
    // current again at the end. If there was none, the context used here stays current.
    HostGLContext* previous = HostGLContext::GetCurrent();
    context->MakeCurrent();
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The texture becomes the source of the blit and framebuffer 0, the window's, its target, so
    // no shader or geometry is needed.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the picture to the drawable size in pixels without keeping its aspect ratio.
    glBlitFramebuffer(0, 0, width, height, 0, 0, window->GetDrawableWidth(), window->GetDrawableHeight(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    window->Present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    if (previous != nullptr)
        previous->MakeCurrent();
}

// The desktop's screen: the window's (a pad-like, rotating splash), else the
// default window size; every orientation supported (there is no bundle
// information record).
LaunchSplashQuery DesktopQuery()
{
    // No storyboard name is set, so the desktop never selects the nib, and idiom 1 makes its
    // splash rotate.
    LaunchSplashQuery query;
    query.idiom = 1;
    const HostWindow* window = HostWindow::Main();
    query.screenWidth = window != nullptr ? window->GetWidth() : HostWindow::kDefaultWidth;
    query.screenHeight = window != nullptr ? window->GetHeight() : HostWindow::kDefaultHeight;
    query.scale = window != nullptr ? window->GetScale() : 1.0f;
    query.atLeast70 = GetShellVersionFlags().atLeast70;
    query.atLeast80 = GetShellVersionFlags().atLeast80;
    return query;
}
}

LaunchSplashSettings ComputeLaunchSplashSettings(const LaunchSplashQuery& q)
{
    LaunchSplashSettings s;
    // Among phones only the 736 point size rotates its splash.
    s.splashRotates = q.idiom != 0 || MatchesHeight(q, 736);
    const char* nibName = q.idiom != 0 ? "LaunchScreen-iPad" : "LaunchScreen-iPhone";
    // The storyboard counts only under the name for this idiom: a pad given "LaunchScreen-iPhone"
    // keeps using images.
    s.useLaunchScreenNib = q.atLeast80 && q.launchStoryboardName != nullptr && strcmp(q.launchStoryboardName, nibName) == 0;
    // Working copies: the orientations can be narrowed below while the query stays as it was
    // given.
    bool portrait = q.portrait, upsideDown = q.portraitUpsideDown, right = q.landscapeRight, left = q.landscapeLeft;
    s.defaultOrientation = s.useLaunchScreenNib && !portrait && !upsideDown ? 3 : 1;
    if (!s.splashRotates)
    {
        // A splash that cannot rotate keeps one family, and portrait wins: with all four supported
        // the mask becomes 2 + 4 = 6.
        if (portrait || upsideDown)
            right = left = false;
        // With the nib a single landscape side is kept. Both sides supported drop the left one and
        // keep default 3; left alone changes the default to 4.
        if (left && s.useLaunchScreenNib)
        {
            if (right)
                left = false;
            else
                s.defaultOrientation = 4;
        }
    }
    // Bit n stands for orientation n, the layout OrientationSuffix tests; all four together give
    // 30.
    s.supportedOrientations = (portrait ? 1 << 1 : 0) | (upsideDown ? 1 << 2 : 0) | (right ? 1 << 3 : 0) | (left ? 1 << 4 : 0);
    return s;
}

core::string LaunchImageAssetName(const LaunchSplashQuery& q)
{
    if (!q.atLeast70)
        return core::string();
    if (q.idiom == 1)
        return "LaunchImage~iPad";
    // Idioms other than phone and pad get the plain name whatever their screen size.
    if (q.idiom != 0)
        return "LaunchImage";
    if (MatchesHeight(q, 568))
        return "LaunchImage~568h";
    if (MatchesHeight(q, 667))
        return "LaunchImage~667h";
    if (MatchesHeight(q, 736))
        return "LaunchImage~736h";
    return "LaunchImage";
}

core::string LaunchImageFileName(const LaunchSplashQuery& q, const LaunchSplashSettings& settings, int32_t o)
{
    const char* version = q.atLeast70 ? "-700" : "";
    // Empty for phones other than the 736 point size, since their splash does not rotate.
    const char* suffix = OrientationSuffix(settings, o);
    char name[128];
    if (q.idiom == 1)
    {
        // Pad images stop at "@2x", so a scale of 3 still asks for that file.
        const float scale = q.scale > 2.0f ? 2.0f : q.scale;
        snprintf(name, sizeof(name), "LaunchImage%s%s%s~ipad", version, suffix, scale > 1.0f ? "@2x" : "");
        return name;
    }
    const float scale = q.scale > 3.0f ? 3.0f : q.scale;
    const char* scalePart = scale > 2.0f ? "@3x" : scale > 1.0f ? "@2x" : "";
    const char* height = "";
    if (MatchesHeight(q, 568))
        height = "-568h";
    else if (MatchesHeight(q, 667))
    {
        // This height has its own version part, which replaces the one chosen from the flags, and
        // a scale of 3 still names the "@2x" file.
        height = "-667h";
        version = "-800";
        if (q.scale > 2.0f)
            scalePart = "@2x";
    }
    else if (MatchesHeight(q, 736))
    {
        height = "-736h";
        version = "-800";
    }
    snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", version, suffix, height, scalePart);
    return name;
}

void ShowSplashScreen(const char* bundlePath)
{
    // Set before the search: the splash counts as shown even when no picture is found or drawn.
    s_SplashShown = true;
    s_PicturePath.clear();
    const LaunchSplashQuery query = DesktopQuery();
    const LaunchSplashSettings settings = ComputeLaunchSplashSettings(query);
    int32_t orientation = GetTarvoViewControllers().GetCurrentOrientation();
    // A value outside 1 to 4 falls back to portrait.
    orientation = orientation < 1 || orientation > 4 ? 1 : orientation;
    const core::string folder = bundlePath != nullptr ? bundlePath : "";
    // The catalog's name first, then the built file name.
    for (const core::string& name : { LaunchImageAssetName(query), LaunchImageFileName(query, settings, orientation) })
    {
        // The catalog name is empty before version 7; without this check the search would try a
        // file called just ".png".
        if (name.empty())
            continue;
        const core::string path = folder + "/" + name + ".png";
        // Opened only to see whether it exists; DrawPicture reads it again. The first match ends
        // the search, even if it then fails to decode.
        if (FILE* file = fopen(path.c_str(), "rb"))
        {
            fclose(file);
            s_PicturePath = path;
            break;
        }
    }
    if (!s_PicturePath.empty())
        DrawPicture(s_PicturePath);
}

// Changes state only: the pixels already presented stay until something else is drawn, and the
// activity indicator is left alone.
void HideSplashScreen()
{
    s_SplashShown = false;
    s_PicturePath.clear();
}

bool IsSplashScreenShown()
{
    return s_SplashShown;
}

// Refers to the live string, which the next show or hide changes; copy it to keep the value.
const core::string& GetSplashPicturePath()
{
    return s_PicturePath;
}

// The first style wins until HideActivityIndicator: a call with 2 followed by one with 1 leaves 2.
void ShowActivityIndicator(int32_t style)
{
    if (s_IndicatorStyle >= 0 || style < 0)
        return;
    s_IndicatorStyle = style;
}

void HideActivityIndicator()
{
    s_IndicatorStyle = -1;
}

int32_t GetActivityIndicatorStyle()
{
    return s_IndicatorStyle;
}

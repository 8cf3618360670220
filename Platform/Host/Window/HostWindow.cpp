/*
 * Chooses the host's back end from the command line and runs the SDL2 one: a single window, held
 * in s_Main, whose opening installs an OpenGL ES context provider and a clock into the host and
 * whose closing takes them out again. The context functions find the window through s_Main, so it
 * is set before they are installed and cleared after they are removed. Events flow from SDL's
 * queue through PumpEvents and Dispatch to the game controllers, the listener or, for a close, the
 * application's life cycle. A timing set by SetHostWindowTiming takes effect at the next Open.
 */
#include "Platform/Host/Window/HostWindow.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/Host/Application.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/Window/HostGameControllers.h"
#include "Platform/Host/VirtualClock.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
HostWindow* s_Main = nullptr;
HostBackEnd s_DefaultBackEnd = kHostBackEndHeadless;
HostWindowTiming s_Timing = kHostWindowRealTime;
uint64_t s_CounterStart = 0;
double s_TimeBase = 0.0;

SDL_Window* NativeWindow()
{
    return s_Main != nullptr ? static_cast<SDL_Window*>(s_Main->GetNativeHandle()) : nullptr;
}

// Real seconds from where the virtual clock stood when the window opened, so
// the host's time never runs backwards.
double RealTime()
{
    // The integer counts are subtracted before the conversion to double, so no precision is lost
    // however large the counter has grown. With a frequency of 1000000000 and a base of 2.0,
    // 500000000 elapsed counts give 2.5.
    const uint64_t elapsed = SDL_GetPerformanceCounter() - s_CounterStart;
    return s_TimeBase + static_cast<double>(elapsed) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps on SDL's event queue, so an arriving event ends the wait before the date; the null
// pointer leaves that event queued for PumpEvents. The remaining time is rounded to the nearest
// millisecond: 0.0166 s becomes 17, and less than half a millisecond does not sleep.
void WaitUntil(double date)
{
    const double remaining = date - RealTime();
    if (remaining > 0.0)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(remaining * 1000.0 + 0.5));
}

// Long enough not to spin, short enough that a termination signal is seen.
void WaitForInput()
{
    SDL_WaitEventTimeout(nullptr, 100);
}

const HostClock kRealClock = { RealTime, WaitUntil, WaitForInput };
// The virtual clock's dates with the window's idle wait, so a closed window
// still wakes an idle loop.
const HostClock kVirtualWindowClock = { GetVirtualTime, AdvanceVirtualTimeTo, WaitForInput };
// The open window's clock.
const HostClock* s_WindowClock = nullptr;

void* CreateWindowContext(int32_t api, void* shareWith)
{
    SDL_Window* window = NativeWindow();
    if (window == nullptr)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // SDL shares with the current context: make the one to share with current
    // for the creation, then restore what was current.
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    // SDL keeps its GL attributes between calls and reads them when a context is created, so
    // sharing is also switched off explicitly; a left-over 1 would tie an unshared context to
    // whatever was current.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWith != nullptr ? 1 : 0);
    if (shareWith != nullptr && SDL_GL_MakeCurrent(window, shareWith) != 0)
        return nullptr;
    // SDL makes the new context current, and the swap interval applies to the current context, so
    // it is set before the previous one is restored.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Presents wait for the display's refresh (where the driver can).
    if (context != nullptr)
        SDL_GL_SetSwapInterval(1);
    // When nothing was current before, previous is null and this leaves the thread without a
    // current context.
    SDL_GL_MakeCurrent(window, previous);
    return context;
}

void DestroyWindowContext(void* native)
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(native));
}

bool MakeWindowContextCurrent(void* native)
{
    SDL_Window* window = NativeWindow();
    return window != nullptr && SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(native)) == 0;
}

bool ClearWindowContextCurrent()
{
    return SDL_GL_MakeCurrent(NativeWindow(), nullptr) == 0;
}

const HostGLContextProvider kWindowContexts = { CreateWindowContext, DestroyWindowContext, MakeWindowContextCurrent, ClearWindowContextCurrent };

// A variable set to an empty string counts as not set.
bool Named(const char* variable)
{
    const char* value = getenv(variable);
    return value != nullptr && *value != '\0';
}
}

HostBackEnd ChooseHostBackEnd(int argc, const char** argv)
{
    // -1 means no option was seen, as the back ends' values start at 0. Arguments are compared
    // whole, so "-windowed" chooses nothing, and a later option overwrites an earlier one.
    int chosen = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-window") == 0)
            chosen = kHostBackEndWindow;
        else if (strcmp(argv[i], "-headless") == 0)
            chosen = kHostBackEndHeadless;
    }
    return chosen >= 0 ? static_cast<HostBackEnd>(chosen) : s_DefaultBackEnd;
}

namespace
{
const char kWindowSizeUsage[] = "expected -window-size W H, two whole numbers from 1 to 8192 (the window's width and height in screen units)";
const long kMaxWindowSide = 8192;

// strtol alone would accept leading blanks and a sign, hence the test of the first character. The
// digits must then use up the text and lie in range: "568x" stops at the x, "8193" is over the
// limit, and a number too large for long sets errno. On failure side keeps its value.
bool ParseWindowSide(const char* text, int32_t& side)
{
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > kMaxWindowSide)
        return false;
    side = int32_t(value);
    return true;
}
}

bool ReadHostWindowSize(int argc, const char** argv, int32_t& width, int32_t& height)
{
    width = HostWindow::kDefaultWidth;
    height = HostWindow::kDefaultHeight;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-window-size") != 0)
            continue;
        // argc includes the program name: "app -window-size 568" has argc 3 with i at 1, so i + 2
        // reaches the end and the second value is missing.
        if (i + 2 >= argc)
        {
            fprintf(stderr, "The option -window-size needs two values: %s.\n", kWindowSizeUsage);
            return false;
        }
        // width is written before height is checked, so the results count on true alone: "568
        // 8193" returns false with width 568 and height still the default.
        if (!ParseWindowSide(argv[i + 1], width) || !ParseWindowSide(argv[i + 2], height))
        {
            fprintf(stderr, "The option -window-size has the malformed value \"%s %s\": %s.\n", argv[i + 1], argv[i + 2], kWindowSizeUsage);
            return false;
        }
        // Steps over both values so they are not examined as options. A repeated -window-size
        // replaces the earlier one.
        i += 2;
    }
    return true;
}

void SetDefaultHostBackEnd(HostBackEnd backEnd)
{
    s_DefaultBackEnd = backEnd;
}

HostBackEnd HostBackEndForEnvironment()
{
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") ? kHostBackEndWindow : kHostBackEndHeadless;
}

void SetHostWindowTiming(HostWindowTiming timing)
{
    s_Timing = timing;
}

HostWindow* HostWindow::Open(const char* title, int32_t width, int32_t height)
{
    // A second call returns the open window as it is; its title and size are ignored.
    if (s_Main != nullptr)
        return s_Main;
    if (width < 1 || height < 1)
    {
        ErrorString(Format("HostWindow: cannot open a window of %d x %d", width, height).c_str());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ErrorString(Format("HostWindow: no video driver (%s); running headless", SDL_GetError()).c_str());
        return nullptr;
    }
    SDL_Window* native = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (native == nullptr)
    {
        // SDL's reason is read before the subsystem is shut down. The shutdown balances the
        // successful SDL_InitSubSystem above, as SDL counts these calls.
        ErrorString(Format("HostWindow: cannot open a window (%s); running headless", SDL_GetError()).c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    s_Main = NewWithLabel<HostWindow>(kMemDefault, HostWindow(native));
    // The virtual date and the counter are read together, before the clock is switched, so real
    // time continues from the date the host had reached.
    s_TimeBase = GetVirtualTime();
    s_CounterStart = SDL_GetPerformanceCounter();
    SetHostGLContextProvider(&kWindowContexts);
    s_WindowClock = s_Timing == kHostWindowVirtualTime ? &kVirtualWindowClock : &kRealClock;
    SetHostClock(s_WindowClock);
    return s_Main;
}

HostWindow* HostWindow::Main()
{
    return s_Main;
}

void HostWindow::Close()
{
    if (s_Main == nullptr)
        return;
    SetHostClock(nullptr);
    SetHostGLContextProvider(nullptr);
    // After real time, the virtual clock goes on from the time reached.
    if (s_WindowClock == &kRealClock)
        AdvanceVirtualTimeTo(RealTime());
    s_WindowClock = nullptr;
    // NativeWindow reads the handle through s_Main, so the SDL window is destroyed before the
    // HostWindow object is deleted and the pointer cleared.
    SDL_DestroyWindow(NativeWindow());
    DeleteWithLabel(s_Main, kMemDefault);
    s_Main = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// One side of the window's size: in units, or in pixels when drawable.
static int32_t SideOf(void* native, bool drawable, bool wantHeight)
{
    int width = 0, height = 0;
    if (drawable)
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(native), &width, &height);
    else
        SDL_GetWindowSize(static_cast<SDL_Window*>(native), &width, &height);
    return wantHeight ? height : width;
}

int32_t HostWindow::GetWidth() const { return SideOf(m_Native, false, false); }
int32_t HostWindow::GetHeight() const { return SideOf(m_Native, false, true); }
int32_t HostWindow::GetDrawableWidth() const { return SideOf(m_Native, true, false); }
int32_t HostWindow::GetDrawableHeight() const { return SideOf(m_Native, true, true); }

// Measured on the width alone: 2272 pixels across 1136 units give 2. A width of 0 yields 1 instead
// of a division by zero.
float HostWindow::GetScale() const
{
    const int32_t width = GetWidth();
    return width > 0 ? static_cast<float>(GetDrawableWidth()) / static_cast<float>(width) : 1.0f;
}

bool HostWindow::SetSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return false;
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_Native), width, height);
    return true;
}

void HostWindow::Present()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Native));
}

void HostWindow::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        Dispatch(event);
}

void HostWindow::Dispatch(const SDL_Event& event)
{
    const bool closed = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    // Controller events share the queue with the window's, so they are handed over here and the
    // listener does not see them.
    if (HostGameControllers::IsControllerEvent(event))
    {
        HostGameControllers::HandleEvent(event);
        return;
    }
    if (!closed)
    {
        if (m_Listener != nullptr)
            m_Listener->OnWindowEvent(event);
        return;
    }
    HostApplication* application = HostApplication::Shared();
    // A second close (the quit that follows a window's close) orders nothing more.
    if (application == nullptr || m_CloseOrdered)
        return;
    // Stays set for the life of this object; a window opened later starts with it clear. Posting
    // the events does not close the window, which stays until Close.
    m_CloseOrdered = true;
    application->PostLifeCycleEvent(kHostWillResignActive);
    application->PostLifeCycleEvent(kHostDidEnterBackground);
    application->PostLifeCycleEvent(kHostWillTerminate);
}

void PresentHostWindow()
{
    if (s_Main != nullptr)
        s_Main->Present();
}

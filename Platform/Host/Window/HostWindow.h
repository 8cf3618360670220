#pragma once
// The desktop back end of the host: one window over SDL2 with its OpenGL ES
// contexts (SDL on EGL), presents that swap it, real time for the run loop
// and the display link, and the window's events read on the main thread
// once every run-loop pass. The player picks the back end once, at start-up;
// nothing above the host knows which one runs.
#include <cstdint>

union SDL_Event;

enum HostBackEnd : int32_t
{
    kHostBackEndHeadless,
    kHostBackEndWindow
};

// "-window" or "-headless" chooses (the last one given wins); without either,
// the default back end.
HostBackEnd ChooseHostBackEnd(int argc, const char** argv);
// "-window-size W H": the window's size in screen units, each a whole
// number from 1 to 8192; without it the default size. False, after a line
// naming what was wrong and the accepted form, for a malformed one.
bool ReadHostWindowSize(int argc, const char** argv, int32_t& width, int32_t& height);
// Headless until a program sets another (tests stay on the virtual clock).
void SetDefaultHostBackEnd(HostBackEnd backEnd);
// A window when the environment names a display (DISPLAY or
// WAYLAND_DISPLAY), else headless: the player's default.
HostBackEnd HostBackEndForEnvironment();

// The clock a window's run loop and display link read. Real time is the
// window's own; virtual time keeps the headless host's clock under the
// window, so its frames are dated as a headless run's on every run (the
// player's test build, for runs capped by "-frames"). Read when a window
// opens.
enum HostWindowTiming : int32_t
{
    kHostWindowRealTime,
    kHostWindowVirtualTime
};
void SetHostWindowTiming(HostWindowTiming timing);

// Hears the window's events other than its close (input, resizes); main
// thread, during HostWindow::PumpEvents.
class IHostWindowListener
{
public:
    virtual ~IHostWindowListener() = default;
    virtual void OnWindowEvent(const SDL_Event& event) = 0;
};

class HostWindow
{
public:
    // The window's size in screen units until the shell sizes it: the
    // headless host's screen, so both back ends show the same one.
    static constexpr int32_t kDefaultWidth = 1136;
    static constexpr int32_t kDefaultHeight = 640;

    // Opens the one window and makes it the host's: its contexts, its clock
    // (SetHostWindowTiming).
    // Null, after an error line naming SDL's reason, when no video driver
    // or window is available; the host then stays headless.
    static HostWindow* Open(const char* title, int32_t width, int32_t height);
    // The open window, or null (headless).
    static HostWindow* Main();
    // Closes the window and restores the headless contexts and clock (which
    // goes on from the real time reached).
    static void Close();

    // In screen units.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // In pixels: what the engine's screen is.
    int32_t GetDrawableWidth() const;
    int32_t GetDrawableHeight() const;
    // Pixels per screen unit.
    float GetScale() const;
    // In screen units; sizes below 1 are refused.
    bool SetSize(int32_t width, int32_t height);

    // Shows the frame drawn into the window's default framebuffer (the
    // calling thread's current context must be one of the window's).
    void Present();

    // Reads every waiting event: the window's close is the application's
    // termination order (resign active, enter background, terminate); every
    // other event goes to the listener.
    void PumpEvents();
    // Null for none; not owned.
    void SetListener(IHostWindowListener* listener) { m_Listener = listener; }

    // The native SDL window.
    void* GetNativeHandle() const { return m_Native; }

private:
    explicit HostWindow(void* native) : m_Native(native) {}
    void Dispatch(const SDL_Event& event);

    void* m_Native;
    IHostWindowListener* m_Listener = nullptr;
    bool m_CloseOrdered = false;
};

// Presents the open window (HostWindow::Present); nothing on the headless
// host, whose frames stay in their framebuffers.
void PresentHostWindow();

#pragma once
// ScreenManager: the process-wide owner of the screen state that scripts and
// the engine ask about: current and requested resolution, full-screen flag,
// orientation and allowed auto-rotations, cursor, sleep timeout and DPI. The
// base holds the state and the default behaviour; the platform subclass
// supplies the screen size and the platform effects. One instance exists,
// installed by the platform's start-up.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"

class LowerResBlitTexture;

struct Resolution
{
    int32_t width;
    int32_t height;
    int32_t refreshRate;
};

// Orientation numbers: 1 portrait, 2 portrait upside down, 3 and 4 the two
// landscape orientations, 5 automatic rotation (requests only).
enum ScreenOrientation : int32_t
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

// Bits of the allowed auto-rotation mask: orientation n owns 1 << (n - 1).
enum AutorotationBits : uint32_t
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // fullscreen: 1 full screen, -1 none, other values windowed.
    virtual void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    // Applies a pending request; true when one was applied.
    virtual bool Update();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual int32_t GetCursorLockState() const { return 0; }
    virtual void SetCursorLockState(int32_t) {}
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t) {}
    bool GetCursorInsideScreen() const { return m_CursorInsideScreen; }
    void SetCursorInsideScreen(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Requests the current state again (a pending value wins over it), so
    // that the next update applies the resolution anew.
    virtual void RequestCurrentResolution();
    virtual float GetDPI() const { return 0.0f; }
    virtual bool GetIsFullscreen() const { return m_IsFullscreen; }
    // Whether the display shows stereoscopic output; this one never does.
    virtual bool GetStereoscopicOutput() const { return false; }
    virtual void SetRequestedOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }
    // Sets or clears bits of the allowed mask, then asks the shell to attempt
    // a rotation to the device orientation.
    virtual void SetAllowedAutorotation(uint32_t bits, bool enabled);
    uint32_t GetAllowedAutorotation() const { return m_AllowedAutorotation; }

    // Stores the flag; false also resets the cursor lock.
    void SetCursorLockAllowed(bool allowed);
    bool GetCursorLockAllowed() const { return m_CursorLockAllowed; }

    // The four allowed-rotation player settings (portrait, portrait upside
    // down, landscape right, landscape left) as bits 1, 2, 8 and 4. Nothing
    // when the settings are not loaded.
    void ApplyAutorotationSettings();
    // Default-orientation setting 0, 1, 2, 3 requests 1, 2, 4, 3; others
    // nothing.
    void ApplyDefaultOrientation(int32_t setting);

    // The texture standing for the display's lower-resolution buffer, made
    // (hide flags 61) on the first call; later calls return the same one.
    LowerResBlitTexture* GetLowerResBlitTexture();

protected:
    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    int32_t m_RequestedFullscreen = -1;
    int32_t m_RequestedRefreshRate = -1;
    bool m_CursorVisible = true;
    bool m_CursorLockAllowed = true;
    bool m_CursorInsideScreen = false;
    bool m_IsFullscreen = false;
    uint32_t m_AllowedAutorotation = 0;
    int32_t m_ScreenOrientation = kPortrait;
    int32_t m_RequestedOrientation = kScreenOrientationUnknown;
    // By instance ID: the texture goes with every other object at shutdown.
    PPtr<LowerResBlitTexture> m_LowerResBlitTexture;
};

// Null until the platform installs its manager.
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();
// Installs (or, with null, removes) the instance; the caller keeps ownership.
void SetScreenManager(ScreenManager* manager);

// The shell's answer to a change of the allowed rotations: attempt a
// rotation to the device orientation. Null: nothing is attempted.
typedef void (*AttemptRotationHook)();
void SetAttemptRotationHook(AttemptRotationHook hook);

#pragma once
// The desktop window's input as the engine reads it: mouse button 0 is one
// touch (began, moved, stationary, ended; its identity kept across phases);
// with touch emulation 2 the right button adds a second finger mirrored
// around the window's centre, so pinches can be tried. The other buttons are
// the engine's mouse keys ("mouse 1" right, "mouse 2" middle, "mouse 3" and
// "mouse 4" the side buttons) and the wheel its scroll movement; the pointer
// is the mouse position, also while no button is held. Positions are pixels,
// origin bottom-left. Keys arrive by the engine's key names, in order, for
// the shell to apply each frame. Main thread only.
#include <cstdint>
#include <vector>
#include "Platform/Host/HeadlessInputSource.h"
#include "Platform/Host/Window/HostWindow.h"

struct WindowKeyEvent
{
    // An engine key name ("a", "left shift", "[1]"); static text.
    const char* name;
    bool down;
};

// The headless answers for the attitude, controllers and keyboard.
class WindowInput : public HeadlessInputSource, public IHostWindowListener
{
public:
    explicit WindowInput(int32_t touchEmulation) : HeadlessInputSource(nullptr), m_TouchEmulation(touchEmulation) {}
    // In screen units and in pixels: the shell gives the window's, tests
    // their own.
    void SetSizes(int32_t width, int32_t height, int32_t drawableWidth, int32_t drawableHeight);

    // IHostWindowListener: mouse buttons and motion, keys.
    void OnWindowEvent(const SDL_Event& event) override;

    // Publishes the frame's touches (once per frame, before the input step)
    // and hands over the keys that came since the previous frame.
    void PublishFrame();
    const std::vector<WindowKeyEvent>& GetFrameKeys() const { return m_FrameKeys; }
    // The wheel's movement since the previous frame (positive y away from
    // the user, whatever the system's scrolling direction).
    const Vector2f& GetFrameScroll() const { return m_FrameScroll; }
    const Vector2f& GetPointerPosition() const { return m_Pointer; }

    // IInputSource.
    int32_t GetTouchCount() const override { return static_cast<int32_t>(m_Published.size()); }
    bool GetTouch(int32_t index, TouchRecord& touch) const override;
    int32_t GetActiveTouchCount() const override;
    int32_t GetScreenHeight() const override { return m_DrawableHeight; }
    bool IsMousePresent() const override { return true; }

private:
    struct Finger
    {
        bool down = false;
        // Released since the last publish (published as ended next).
        bool released = false;
        bool begunUnpublished = false;
        bool moved = false;
        Vector2f position;
        Vector2f rawPosition;
        Vector2f delta;
        int32_t fingerId = -1;
    };

    Vector2f ToScreen(float x, float y) const;
    void Press(Finger& finger, float x, float y);
    void Move(Finger& finger, float x, float y);
    int32_t FreeFingerId() const;
    static const char* MouseKeyName(uint8_t button);

    int32_t m_TouchEmulation;
    int32_t m_Width = 1, m_Height = 1, m_DrawableWidth = 1, m_DrawableHeight = 1;
    Finger m_Fingers[2];
    std::vector<TouchRecord> m_Published;
    std::vector<WindowKeyEvent> m_PendingKeys;
    std::vector<WindowKeyEvent> m_FrameKeys;
    Vector2f m_PendingScroll;
    Vector2f m_FrameScroll;
    Vector2f m_Pointer;
};

// The engine's name of an SDL key code; null for a key the engine lacks.
const char* EngineKeyNameOfSDLKey(int32_t keycode);

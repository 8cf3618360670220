/*
 * Turns SDL window events into per-frame input: touches made with the mouse, key changes, text
 * edits and scroll. OnWindowEvent gathers events into the fingers and the pending lists, and
 * PublishFrame moves what has gathered into the frame's records, which then hold still until the
 * next publish; the pointer position follows events at once. A finger carries its touch from Press
 * through Move to the publish that reports its end, and keeps its id until then. ToScreen converts
 * with the sizes last given to SetSizes, so those must be current before events arrive.
 */
#include "Platform/Host/Window/WindowInput.h"

#include <SDL2/SDL.h>
#include "Platform/Host/HostTouchRouting.h"

// The new sizes apply to later conversions; a touch already held keeps its old screen position
// until its next Move.
void WindowInput::SetSizes(int32_t width, int32_t height, int32_t drawableWidth, int32_t drawableHeight)
{
    // A window is never smaller than one unit: no division by zero below.
    m_Width = width > 0 ? width : 1;
    m_Height = height > 0 ? height : 1;
    m_DrawableWidth = drawableWidth > 0 ? drawableWidth : 1;
    m_DrawableHeight = drawableHeight > 0 ? drawableHeight : 1;
}

// Converts window units with y down into pixels with y up. In a 1136 x 640 window with 2272 x 1280
// pixels, (100, 40) becomes (200, 1200), as 1280 * (640 - 40) / 640 is 1200.
Vector2f WindowInput::ToScreen(float x, float y) const
{
    // Scaling before dividing keeps whole positions whole where the window's
    // units are its pixels (a fraction such as 1 - y / height would not).
    return Vector2f(float(m_DrawableWidth) * x / float(m_Width), float(m_DrawableHeight) * (float(m_Height) - y) / float(m_Height));
}

// Gives the lowest id that no finger holds, so ids are reused: with 0 and 1 held, the end of 0
// makes 0 the next id again. The loop ends because the fingers can block just a limited number of
// ids.
int32_t WindowInput::FreeFingerId() const
{
    for (int32_t id = 0;; ++id)
    {
        bool taken = false;
        for (const Finger& finger : m_Fingers)
            taken = taken || finger.fingerId == id;
        if (!taken)
            return id;
    }
}

void WindowInput::Press(Finger& finger, float x, float y)
{
    // A press while the finger's earlier touch still awaits its end starts
    // over as a new touch only after that end is published.
    if (finger.fingerId >= 0)
        return;
    // Clears the delta and the flags left by the finger's previous touch before the new one is
    // filled in.
    finger = Finger();
    finger.fingerId = FreeFingerId();
    finger.down = true;
    finger.begunUnpublished = true;
    finger.position = ToScreen(x, y);
    finger.rawPosition = Vector2f(x, y);
}

// Adds up the movement of several events in one frame: x going from 10 to 14 to 20 publishes a
// delta of 10 at position 20. Motion without a pressed button is not a touch and is ignored.
void WindowInput::Move(Finger& finger, float x, float y)
{
    if (!finger.down)
        return;
    const Vector2f position = ToScreen(x, y);
    finger.delta += position - finger.position;
    finger.position = position;
    finger.rawPosition = Vector2f(x, y);
    finger.moved = true;
}

// SDL numbers the middle button 2 and the right one 3, the reverse of the order used here, so the
// names are mapped one by one. The left button has no name because it acts as the first finger.
const char* WindowInput::MouseKeyName(uint8_t button)
{
    switch (button)
    {
        case SDL_BUTTON_RIGHT: return "mouse 1";
        case SDL_BUTTON_MIDDLE: return "mouse 2";
        case SDL_BUTTON_X1: return "mouse 3";
        case SDL_BUTTON_X2: return "mouse 4";
        default: return nullptr;
    }
}

// These edits go into the same list as typed text, which keeps a backspace in its place between
// the characters around it.
void WindowInput::PushEditingKey(int32_t keycode)
{
    switch (keycode)
    {
        case SDLK_BACKSPACE: m_PendingTextEdits.push_back(WindowTextEdit{ WindowTextEdit::kBackspace, core::string() }); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: m_PendingTextEdits.push_back(WindowTextEdit{ WindowTextEdit::kReturn, core::string() }); break;
        case SDLK_ESCAPE: m_PendingTextEdits.push_back(WindowTextEdit{ WindowTextEdit::kEscape, core::string() }); break;
        default: break;
    }
}

void WindowInput::OnWindowEvent(const SDL_Event& event)
{
    // With a value of 2 the right button drives a second finger; otherwise it is reported as
    // "mouse 1".
    const bool emulatesSecond = m_TouchEmulation == 2;
    switch (event.type)
    {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const float x = static_cast<float>(event.button.x);
            const float y = static_cast<float>(event.button.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            m_Pointer = ToScreen(x, y);
            Finger* finger = event.button.button == SDL_BUTTON_LEFT ? &m_Fingers[0]
                : event.button.button == SDL_BUTTON_RIGHT && emulatesSecond ? &m_Fingers[1] : nullptr;
            if (finger == nullptr)
            {
                if (const char* name = MouseKeyName(event.button.button))
                    m_PendingKeys.push_back(WindowKeyEvent{ name, down });
                break;
            }
            // The second finger mirrors the pointer through the window's centre: in a 1136 x 640
            // window, a pointer at (100, 40) puts it at (1036, 600).
            const bool mirrored = finger == &m_Fingers[1];
            const float fx = mirrored ? m_Width - x : x;
            const float fy = mirrored ? m_Height - y : y;
            if (down)
                Press(*finger, fx, fy);
            else if (finger->down)
            {
                // The last stretch of movement is taken before down is cleared, since Move ignores
                // a finger that is not down.
                Move(*finger, fx, fy);
                finger->down = false;
                finger->released = true;
            }
            break;
        }
        case SDL_MOUSEMOTION:
        {
            const float x = static_cast<float>(event.motion.x);
            const float y = static_cast<float>(event.motion.y);
            m_Pointer = ToScreen(x, y);
            Move(m_Fingers[0], x, y);
            // No check of the emulation is needed here, because Move ignores the second finger
            // unless it is down.
            Move(m_Fingers[1], m_Width - x, m_Height - y);
            break;
        }
        case SDL_MOUSEWHEEL:
        {
            // SDL reports a flipped wheel with its values reversed, so the sign is turned back
            // before the steps are summed for the frame.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            m_PendingScroll += Vector2f(sign * float(event.wheel.x), sign * float(event.wheel.y));
            break;
        }
        case SDL_TEXTINPUT:
            m_PendingTextEdits.push_back(WindowTextEdit{ WindowTextEdit::kText, core::string(event.text.text) });
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Comes before the repeat check so that a held backspace goes on deleting, while the
            // key list receives just the real press and release.
            if (event.type == SDL_KEYDOWN)
                PushEditingKey(event.key.keysym.sym);
            if (event.key.repeat != 0)
                break;
            // Keys without an engine name are dropped.
            if (const char* name = EngineKeyNameOfSDLKey(event.key.keysym.sym))
                m_PendingKeys.push_back(WindowKeyEvent{ name, event.type == SDL_KEYDOWN });
            break;
        default:
            break;
    }
}

// Moves each touch on by one phase per call. For a click pressed and released between two calls,
// the first call reports it as began and the second as ended, so readers do not miss it.
void WindowInput::PublishFrame()
{
    m_Published.clear();
    for (Finger& finger : m_Fingers)
    {
        if (finger.fingerId < 0)
            continue;
        TouchRecord touch;
        touch.fingerId = finger.fingerId;
        touch.position = finger.position;
        touch.rawPosition = finger.rawPosition;
        touch.deltaPosition = finger.delta;
        touch.tapCount = 1;
        if (finger.begunUnpublished)
        {
            // A touch that began and ended in one frame ends on the next.
            touch.phase = kTouchBegan;
            // Movement in the frame of the press is already part of the position, so a touch
            // begins without a delta.
            touch.deltaPosition = Vector2f(0.0f, 0.0f);
            finger.begunUnpublished = false;
        }
        else if (finger.released)
            touch.phase = kTouchEnded;
        else
            touch.phase = finger.moved ? kTouchMoved : kTouchStationary;
        m_Published.push_back(touch);
        finger.delta = Vector2f(0.0f, 0.0f);
        finger.moved = false;
        // The id is given up after the end has been recorded, which lets the finger be pressed
        // again from now on.
        if (touch.phase == kTouchEnded)
            finger.fingerId = -1;
    }
    RouteHostTouches(m_Published);
    // The swap leaves the previous frame's events in the pending list, and the clear then drops
    // them.
    m_FrameKeys.swap(m_PendingKeys);
    m_PendingKeys.clear();
    m_FrameTextEdits.swap(m_PendingTextEdits);
    m_PendingTextEdits.clear();
    m_FrameScroll = m_PendingScroll;
    m_PendingScroll = Vector2f(0.0f, 0.0f);
}

bool WindowInput::GetTouch(int32_t index, TouchRecord& touch) const
{
    if (index < 0 || index >= GetTouchCount())
        return false;
    touch = m_Published[static_cast<size_t>(index)];
    return true;
}

// A touch that ends in this frame is still in the published list but no longer counts: one held
// and one ended give 1.
int32_t WindowInput::GetActiveTouchCount() const
{
    int32_t count = 0;
    for (const TouchRecord& touch : m_Published)
        count += touch.phase != kTouchEnded && touch.phase != kTouchCanceled ? 1 : 0;
    return count;
}

// Returns static text that stays valid after the call, or null for a key without a name. The table
// is searched first, so the space key gives "space" although a blank is also among the printable
// characters.
const char* EngineKeyNameOfSDLKey(int32_t keycode)
{
    struct Name { int32_t keycode; const char* name; };
    static const Name kNames[] = {
        { SDLK_RETURN, "return" }, { SDLK_ESCAPE, "escape" }, { SDLK_BACKSPACE, "backspace" }, { SDLK_TAB, "tab" },
        { SDLK_SPACE, "space" }, { SDLK_DELETE, "delete" }, { SDLK_UP, "up" }, { SDLK_DOWN, "down" },
        { SDLK_LEFT, "left" }, { SDLK_RIGHT, "right" }, { SDLK_INSERT, "insert" }, { SDLK_HOME, "home" },
        { SDLK_END, "end" }, { SDLK_PAGEUP, "page up" }, { SDLK_PAGEDOWN, "page down" },
        { SDLK_LSHIFT, "left shift" }, { SDLK_RSHIFT, "right shift" }, { SDLK_LCTRL, "left ctrl" },
        { SDLK_RCTRL, "right ctrl" }, { SDLK_LALT, "left alt" }, { SDLK_RALT, "right alt" },
        { SDLK_LGUI, "left cmd" }, { SDLK_RGUI, "right cmd" }, { SDLK_CAPSLOCK, "caps lock" },
        { SDLK_NUMLOCKCLEAR, "numlock" }, { SDLK_SCROLLLOCK, "scroll lock" }, { SDLK_PAUSE, "pause" },
        { SDLK_KP_0, "[0]" }, { SDLK_KP_1, "[1]" }, { SDLK_KP_2, "[2]" }, { SDLK_KP_3, "[3]" }, { SDLK_KP_4, "[4]" },
        { SDLK_KP_5, "[5]" }, { SDLK_KP_6, "[6]" }, { SDLK_KP_7, "[7]" }, { SDLK_KP_8, "[8]" }, { SDLK_KP_9, "[9]" },
        { SDLK_KP_PERIOD, "[.]" }, { SDLK_KP_DIVIDE, "[/]" }, { SDLK_KP_MULTIPLY, "[*]" }, { SDLK_KP_MINUS, "[-]" },
        { SDLK_KP_PLUS, "[+]" }, { SDLK_KP_ENTER, "enter" }, { SDLK_F1, "f1" }, { SDLK_F2, "f2" }, { SDLK_F3, "f3" },
        { SDLK_F4, "f4" }, { SDLK_F5, "f5" }, { SDLK_F6, "f6" }, { SDLK_F7, "f7" }, { SDLK_F8, "f8" }, { SDLK_F9, "f9" },
        { SDLK_F10, "f10" }, { SDLK_F11, "f11" }, { SDLK_F12, "f12" },
    };
    for (const Name& name : kNames)
        if (name.keycode == keycode)
            return name.name;
    // Printable keys are their own character; their names are one-letter
    // static texts.
    static const char kPrintable[] = " !\"#$&'()*+,-./0123456789:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz";
    // One slot per character, so a name returned earlier is not overwritten by a call for another
    // key.
    static char s_Names[sizeof(kPrintable)][2];
    // The bound leaves out the terminating zero, so keycode 0 finds no match. SDL's keycodes for
    // these keys equal their character codes: 97 gives "a".
    for (size_t i = 0; i + 1 < sizeof(kPrintable); ++i)
    {
        if (kPrintable[i] != keycode)
            continue;
        s_Names[i][0] = kPrintable[i];
        s_Names[i][1] = '\0';
        return s_Names[i];
    }
    return nullptr;
}

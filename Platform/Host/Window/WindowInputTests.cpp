/*
 * Feeds hand-built SDL events to a WindowInput and checks what it hands out after each publish.
 * The builders fill single events, OnWindowEvent collects them, and PublishFrame turns what has
 * gathered into the frame's touches, keys and scroll. ExpectFrame publishes by itself, so each
 * call of it is one frame, and the order of events and calls in a test is the scenario being
 * played. Where positions are checked, the sizes turn a window point (x, y) into the pixel (2x,
 * 100 - 2y).
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <cstring>
#include "Platform/Host/Window/WindowInput.h"

namespace
{
SDL_Event Button(uint32_t type, uint8_t button, int32_t x, int32_t y)
{
    // SDL_Event is a union whose members all begin with the type, so the type must match the
    // member filled below. Fields left alone stay zero.
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Motion(int32_t x, int32_t y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Wheel(int32_t x, int32_t y, uint32_t direction)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    return event;
}

SDL_Event Key(uint32_t type, SDL_Keycode key, uint8_t repeat = 0)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// One touch as published: position and delta are in pixels with y up, so a drag down the window
// has a negative dy.
struct Expected
{
    int32_t fingerId;
    int32_t phase;
    float x, y, dx, dy;
};

// Publishes one frame and compares its touches.
void ExpectFrame(WindowInput& input, std::initializer_list<Expected> expected, const char* what)
{
    // The trace names the step in a failure, as the line reported lies in this helper and not in
    // the test.
    SCOPED_TRACE(what);
    input.PublishFrame();
    // A wrong count ends this helper only; the test goes on with its next step.
    ASSERT_EQ(static_cast<int32_t>(expected.size()), input.GetTouchCount());
    int32_t index = 0;
    for (const Expected& e : expected)
    {
        TouchRecord touch;
        // Touches are compared in published order, so the list must name the left button's finger
        // before the mirrored one.
        ASSERT_TRUE(input.GetTouch(index++, touch));
        EXPECT_EQ(e.fingerId, touch.fingerId);
        EXPECT_EQ(e.phase, touch.phase);
        EXPECT_FLOAT_EQ(e.x, touch.position.x);
        EXPECT_FLOAT_EQ(e.y, touch.position.y);
        EXPECT_FLOAT_EQ(e.dx, touch.deltaPosition.x);
        EXPECT_FLOAT_EQ(e.dy, touch.deltaPosition.y);
    }
}

// A window of 100 x 50 units drawn at 200 x 100 pixels: positions are
// pixels with the y axis up.
TEST(WindowInput, AMouseDragIsOneTouchThroughItsPhasesInPixelsFromTheBottomLeft)
{
    WindowInput input(0);
    input.SetSizes(100, 50, 200, 100);
    input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // Unit (10, 10) from the top left is pixel x 10 * 2 = 20 and y (50 - 10) * 2 = 80.
    ExpectFrame(input, { { 0, kTouchBegan, 20, 80, 0, 0 } }, "press");
    input.OnWindowEvent(Motion(20, 15));
    input.OnWindowEvent(Motion(30, 20));
    // Two motions in one frame give one moved touch whose delta spans both: from (20, 80) to (60,
    // 60) is (40, -20).
    ExpectFrame(input, { { 0, kTouchMoved, 60, 60, 40, -20 } }, "drag");
    ExpectFrame(input, { { 0, kTouchStationary, 60, 60, 0, 0 } }, "hold");
    input.OnWindowEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 20));
    // The release has arrived but is not published yet, so the touch still counts as active; once
    // published as ended it is listed but no longer active.
    EXPECT_EQ(1, input.GetActiveTouchCount());
    ExpectFrame(input, { { 0, kTouchEnded, 60, 60, 0, 0 } }, "release");
    EXPECT_EQ(0, input.GetActiveTouchCount());
    ExpectFrame(input, {}, "after");
    // Motion without a pressed button is no touch.
    input.OnWindowEvent(Motion(40, 40));
    ExpectFrame(input, {}, "hover");
    // A click within one frame is published as began, then as ended.
    input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25));
    input.OnWindowEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 25));
    ExpectFrame(input, { { 0, kTouchBegan, 100, 50, 0, 0 } }, "click");
    ExpectFrame(input, { { 0, kTouchEnded, 100, 50, 0, 0 } }, "click end");
    ExpectFrame(input, {}, "click after");
}

TEST(WindowInput, TheRightButtonAddsAMirroredSecondFingerOnlyWithTouchEmulationTwo)
{
    for (int32_t emulation : { 0, 1, 2 })
    {
        SCOPED_TRACE(emulation);
        WindowInput input(emulation);
        input.SetSizes(100, 50, 200, 100);
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
        // With emulation 0 or 1 the right press must leave the left button's touch alone in the
        // frame.
        if (emulation != 2)
        {
            ExpectFrame(input, { { 0, kTouchBegan, 20, 80, 0, 0 } }, "one finger");
            continue;
        }
        // Mirrored around the centre (50, 25): (90, 40) in units.
        ExpectFrame(input, { { 0, kTouchBegan, 20, 80, 0, 0 }, { 1, kTouchBegan, 180, 20, 0, 0 } }, "pinch start");
        input.OnWindowEvent(Motion(30, 20));
        // The pointer at (30, 20) mirrors to (70, 30) in units, which is pixel (140, 40). The
        // second finger came from (180, 20), so its delta is (-40, 20), the first one's negated.
        ExpectFrame(input, { { 0, kTouchMoved, 60, 60, 40, -20 }, { 1, kTouchMoved, 140, 40, -40, 20 } }, "pinch");
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 20));
        ExpectFrame(input, { { 0, kTouchEnded, 60, 60, 0, 0 }, { 1, kTouchStationary, 140, 40, 0, 0 } }, "first lifted");
        // The freed id 0 is taken by the next new touch, the second keeps 1.
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25));
        // The press at the centre does not drag the held second finger along: it stays at (140,
        // 40), although the centre's own mirror image would be (100, 50).
        ExpectFrame(input, { { 0, kTouchBegan, 100, 50, 0, 0 }, { 1, kTouchStationary, 140, 40, 0, 0 } }, "pressed again");
    }
}

TEST(WindowInput, KeysArriveByTheEngineNamesInOrderOncePerFrame)
{
    struct Case { SDL_Keycode key; const char* name; };
    // A null name marks a key the engine has no name for; the lookup must return null for it and
    // not some substitute text.
    const Case cases[] = { { SDLK_a, "a" }, { SDLK_7, "7" }, { SDLK_SPACE, "space" }, { SDLK_KP_1, "[1]" },
        { SDLK_KP_ENTER, "enter" }, { SDLK_LSHIFT, "left shift" }, { SDLK_PAGEUP, "page up" }, { SDLK_LEFTBRACKET, "[" },
        { SDLK_F20, nullptr }, { SDLK_AUDIOPLAY, nullptr } };
    for (const Case& c : cases)
    {
        const char* name = EngineKeyNameOfSDLKey(c.key);
        if (c.name == nullptr)
            EXPECT_EQ(nullptr, name) << c.key;
        else
            EXPECT_STREQ(c.name, name != nullptr ? name : "(none)") << c.key;
    }

    WindowInput input(0);
    // Of these four events only the first and the last come through: the repeat of a held key and
    // the key without an engine name are dropped.
    input.OnWindowEvent(Key(SDL_KEYDOWN, SDLK_a));
    input.OnWindowEvent(Key(SDL_KEYDOWN, SDLK_a, 1));
    input.OnWindowEvent(Key(SDL_KEYDOWN, SDLK_F20));
    input.OnWindowEvent(Key(SDL_KEYUP, SDLK_a));
    input.PublishFrame();
    ASSERT_EQ(2u, input.GetFrameKeys().size());
    EXPECT_STREQ("a", input.GetFrameKeys()[0].name);
    EXPECT_TRUE(input.GetFrameKeys()[0].down);
    EXPECT_FALSE(input.GetFrameKeys()[1].down);
    // A publish with no new events must empty the list, or the shell would apply the same keys
    // again.
    input.PublishFrame();
    EXPECT_TRUE(input.GetFrameKeys().empty());
}

void ExpectPosition(float x, float y, const Vector2f& position)
{
    EXPECT_FLOAT_EQ(x, position.x);
    EXPECT_FLOAT_EQ(y, position.y);
}

// Buttons other than the touch's are the engine's mouse keys; the right one
// only while it is not the second finger.
TEST(WindowInput, TheOtherButtonsAreMouseKeysAndTheWheelScrollsOncePerFrame)
{
    struct Case { uint8_t button; int32_t emulation; const char* name; };
    // A null name marks a button that acts as a touch under that emulation and so must produce no
    // key.
    const Case cases[] = { { SDL_BUTTON_RIGHT, 0, "mouse 1" }, { SDL_BUTTON_MIDDLE, 0, "mouse 2" }, { SDL_BUTTON_X1, 0, "mouse 3" },
        { SDL_BUTTON_X2, 0, "mouse 4" }, { SDL_BUTTON_MIDDLE, 2, "mouse 2" }, { SDL_BUTTON_RIGHT, 2, nullptr }, { SDL_BUTTON_LEFT, 0, nullptr } };
    for (const Case& c : cases)
    {
        // The trace number packs both values: the right button (3) under emulation 2 shows as 32.
        SCOPED_TRACE(int(c.button) * 10 + c.emulation);
        WindowInput input(c.emulation);
        input.SetSizes(100, 50, 200, 100);
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONDOWN, c.button, 10, 10));
        input.OnWindowEvent(Button(SDL_MOUSEBUTTONUP, c.button, 30, 20));
        input.PublishFrame();
        // No motion event was sent, so this position comes from the button events alone: the
        // release at (30, 20) is pixel (60, 60).
        ExpectPosition(60, 60, input.GetPointerPosition());
        if (c.name == nullptr)
        {
            EXPECT_TRUE(input.GetFrameKeys().empty());
            // Press and release fell in the same frame, so the touch is still listed, as begun.
            EXPECT_EQ(1, input.GetTouchCount()) << "the button is a touch";
            continue;
        }
        EXPECT_EQ(0, input.GetTouchCount());
        ASSERT_EQ(2u, input.GetFrameKeys().size());
        EXPECT_STREQ(c.name, input.GetFrameKeys()[0].name);
        EXPECT_TRUE(input.GetFrameKeys()[0].down);
        EXPECT_STREQ(c.name, input.GetFrameKeys()[1].name);
        EXPECT_FALSE(input.GetFrameKeys()[1].down);
    }

    WindowInput input(0);
    input.SetSizes(100, 50, 200, 100);
    input.OnWindowEvent(Motion(50, 0));
    input.OnWindowEvent(Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL));
    input.OnWindowEvent(Wheel(2, 1, SDL_MOUSEWHEEL_NORMAL));
    // A system that scrolls the other way reports flipped values.
    input.OnWindowEvent(Wheel(0, -1, SDL_MOUSEWHEEL_FLIPPED));
    input.PublishFrame();
    // x is 0 + 2 + 0 = 2. y is 1 + 1 + 1 = 3, since the flipped -1 counts with its sign turned.
    EXPECT_EQ(Vector2f(2, 3), input.GetFrameScroll());
    SCOPED_TRACE("the pointer hovers without a button");
    // y 0 is the window's top edge, which is pixel y 100 with the origin at the bottom.
    ExpectPosition(100, 100, input.GetPointerPosition());
    input.PublishFrame();
    EXPECT_EQ(Vector2f(0, 0), input.GetFrameScroll());
}
}

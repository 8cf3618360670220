// Styles drawn on the OpenGL ES device over a headless 64 x 64 target with
// the builder's GUI shaders: nine-slice backgrounds keep their borders at
// every size, the state shown follows the mouse and the hot control, and a
// rect below the visible rect draws and changes nothing.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/Resources/GUIDrawingGLESTestSupport.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"

namespace
{
// Pure red, unlike each fill and the black of an untouched pixel, so one colour comparison tells
// border from fill.
const ColorRGBA32 kRing(255, 0, 0, 255);

class GUIStyleOnGLES : public GUIDrawingGLESTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last; TearDown undoes the two steps in
        // reverse.
        GUIDrawingGLESTest::SetUp();
        // Must precede the first State() call, which looks up display 0 among the states made
        // here.
        CreateGUIStates();
        // Covers the whole target, so a rect inside the target is never cut off by the clip.
        State().clip.visibleRect = Rectf(0.0f, 0.0f, float(kSide), float(kSide));
        State().clip.mouseInside = true;
    }

    void TearDown() override
    {
        DestroyGUIStates();
        GUIDrawingGLESTest::TearDown();
    }

    DisplayGUIState& State() { return GetGUIState(0); }

    // 12 x 12: a 4-texel ring of red around the fill.
    int32_t RingTexture(ColorRGBA32 fill)
    {
        // Texels 0-3 and 8-11 on either axis are ring, which leaves a 4 x 4 fill at 4-7. The
        // instance ID is returned because a style refers to its backgrounds by ID.
        return MakeTexture(12, 12, [&](int32_t x, int32_t y) { return (x < 4 || x >= 8 || y < 4 || y >= 8) ? kRing : fill; })->GetInstanceID();
    }

    GUIContentData m_Content;
};
}

TEST_F(GUIStyleOnGLES, ANineSliceBackgroundKeepsItsBorderAtEverySize)
{
    const ColorRGBA32 green(0, 255, 0, 255);
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(green);
    // Equal to the ring's width in texels. With any other border the slices would cut through the
    // ring or take in some fill, and the pixel checks below would fail.
    style.offsets[kGUIStyleBorder] = RectOffset{ 4, 4, 4, 4 };
    // At 12 the texture is drawn texel for pixel; at 24 and 48 only the middle stretches, from 4
    // texels to 16 and 40 pixels.
    for (int32_t size : { 12, 24, 48 })
    {
        const int32_t x0 = 8, y0 = 8;
        const std::vector<uint8_t> pixels
            = DrawAndRead([&] { DrawStyle(style, State(), Rectf(float(x0), float(y0), float(size), float(size)), m_Content, false, false, false, false); });
        // For size 24 this is 23, so last - 3 = 20 is the innermost ring pixel on the right and
        // last - 4 = 19 the outermost fill pixel.
        const int32_t last = size - 1;
        // Each corner and edge is 4 pixels of ring; the fill starts inside.
        for (int32_t d : { 0, 3 })
            for (const std::array<int32_t, 2>& p : { std::array<int32_t, 2>{ d, d }, { last - d, d }, { d, last - d }, { last - d, last - d }, { d, size / 2 } })
                EXPECT_TRUE(PixelAt(pixels, x0 + p[0], y0 + p[1]) == kRing) << size << " at " << p[0] << ", " << p[1];
        // The first two points touch the ring diagonally, so a border even one pixel too wide
        // turns them red.
        for (const std::array<int32_t, 2>& p : { std::array<int32_t, 2>{ 4, 4 }, { last - 4, last - 4 }, { size / 2, size / 2 } })
            EXPECT_TRUE(PixelAt(pixels, x0 + p[0], y0 + p[1]) == green) << size << " at " << p[0] << ", " << p[1];
        // The first pixel past the far corner still has the target's opaque black. At size 48 it
        // is (56, 56), within the 64 x 64 target.
        EXPECT_TRUE(PixelAt(pixels, x0 + size, y0 + size) == ColorRGBA32(0, 0, 0, 255)) << size;
    }
}

TEST_F(GUIStyleOnGLES, TheStateShownFollowsTheMouseAndTheHotControl)
{
    const ColorRGBA32 normal(0, 255, 0, 255), hover(0, 0, 255, 255), active(255, 255, 0, 255);
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(normal);
    style.states[kGUIStyleHover].background = RingTexture(hover);
    style.states[kGUIStyleActive].background = RingTexture(active);
    style.offsets[kGUIStyleBorder] = RectOffset{ 4, 4, 4, 4 };
    const Rectf rect(16.0f, 16.0f, 32.0f, 32.0f);
    const int32_t id = 5;
    // The rect spans 16 to 48, so (2, 2) is outside and (30, 30) inside. With the mouse inside,
    // hover shows only while hover is allowed and no other control is hot: hot 9 gives normal,
    // while hot 5, the control's own id, gives active.
    const struct
    {
        Vector2f mouse;
        uint32_t hot;
        bool hoverAllowed;
        ColorRGBA32 fill;
    } cases[] = {
        { { 2.0f, 2.0f }, 0, true, normal },
        { { 30.0f, 30.0f }, 0, true, hover },
        { { 30.0f, 30.0f }, 0, false, normal },
        { { 30.0f, 30.0f }, 9, true, normal },
        { { 30.0f, 30.0f }, uint32_t(id), true, active },
    };
    for (const auto& entry : cases)
    {
        // All three inputs live in state that outlasts a draw, so each case sets every one of them
        // and inherits nothing from the case before.
        State().currentEvent->mousePosition = entry.mouse;
        GetSharedGUIState().hotControl = entry.hot;
        GetSharedGUIState().hoverAllowed = entry.hoverAllowed;
        const std::vector<uint8_t> pixels = DrawAndRead([&] { DrawStyleForControl(style, State(), rect, m_Content, id, false); });
        EXPECT_TRUE(PixelAt(pixels, 32, 32) == entry.fill) << "hot " << entry.hot << " mouse " << entry.mouse.x;
        // One pixel in from the rect's corner at (16, 16). The three textures share the ring, so
        // this holds whichever state was chosen.
        EXPECT_TRUE(PixelAt(pixels, 17, 17) == kRing);
    }
}

TEST_F(GUIStyleOnGLES, ARectBelowTheVisibleRectDrawsAndChangesNothing)
{
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(ColorRGBA32(0, 255, 0, 255));
    // A recognisable translation placed in the device's matrix 14 before the draw. If the call
    // sets that matrix to something else, the byte comparison at the end shows it.
    Matrix4x4f sentinel;
    sentinel.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
    device->GetBuiltinParamValues().GetWritableMatrix(14) = sentinel;
    // The rect starts at 64.5, half a unit below the visible rect's bottom edge at 64, so it is a
    // near miss rather than a distant one.
    const std::vector<uint8_t> pixels = DrawAndRead([&] { DrawStyle(style, State(), Rectf(0.0f, 64.5f, 64.0f, 20.0f), m_Content, false, false, false, false); });
    int lit = 0;
    // The ring would light red and the fill green, so these two channels catch either. Alpha is
    // left out because untouched pixels already have 255 there.
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] != 0 || pixels[i + 1] != 0 ? 1 : 0;
    EXPECT_EQ(0, lit);
    EXPECT_EQ(0, memcmp(&sentinel, &device->GetBuiltinParamValues().GetMatrix(14), sizeof(sentinel)));
}

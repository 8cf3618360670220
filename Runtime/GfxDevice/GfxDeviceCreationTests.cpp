/*
 * Checks device start-up from the option parsing to a finished device. The first tests call the
 * parsing and choosing functions on their own, with tables of inputs and expected results. The
 * later ones run InitializeGfxDevice on a test context bridge, once with a usable back end and
 * once without. The threading mode, graphics caps, callback lists and player-loop slots are
 * process-wide, so a test that changes one puts it back before the next test runs.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Runs body with the command line set to the arguments, then forgets them.
template<class Body>
void WithCommandLine(std::vector<const char*> arguments, Body body)
{
    // The first entry takes the place of the program name, so the options under test start at
    // index 1.
    arguments.insert(arguments.begin(), "player");
    SetupCommandLine((int)arguments.size(), arguments.data());
    body();
    SetupCommandLine(0, nullptr);
}

// The pair "-force-gfx-mt", "-force-gfx-direct" yields direct although it comes second, so
// precedence decides and not position. The upper-case case shows that matching ignores case and
// that the recognised list holds the lower-case spelling.
TEST(GfxThreadingOptions, TheFirstOfDirectSingleAndMultiThreadedWins)
{
    struct Case
    {
        std::vector<const char*> arguments;
        GfxThreadingMode mode;
        const char* recognised;
    };
    const Case cases[] = {
        { {}, kGfxThreadingNotForced, nullptr },
        { { "-force-gfx-mt", "-force-gfx-direct" }, kGfxThreadingDirect, "-force-gfx-direct" },
        { { "-FORCE-GFX-ST" }, kGfxThreadingSingleThreaded, "-force-gfx-st" },
        { { "-force-gfx-mt" }, kGfxThreadingThreaded, "-force-gfx-mt" },
        { { "-force-gfx-st", "-force-gfx-mt" }, kGfxThreadingSingleThreaded, "-force-gfx-st" },
    };
    for (const Case& c : cases)
    {
        // Without this reset the case with no arguments would see the mode left by an earlier
        // case.
        SetGfxThreadingMode(kGfxThreadingNotForced);
        WithCommandLine(c.arguments, [] { ParseGfxThreadingOptions(); });
        EXPECT_EQ(c.mode, GetGfxThreadingMode()) << (c.recognised ? c.recognised : "none");
        // A count of 1 with two options given shows that the parse stops at its first match. The
        // count also falls to this case's own number, so each parse starts a new list. The
        // assertion guards the read of index 0 below.
        ASSERT_EQ(c.recognised != nullptr ? 1 : 0, GetRecognisedGfxOptionCount());
        if (c.recognised != nullptr)
        {
            EXPECT_STREQ(c.recognised, GetRecognisedGfxOption(0));
        }
    }
    SetGfxThreadingMode(kGfxThreadingNotForced);
}

// "nativeX" and "of" differ from a keyword by one letter and still only turn jobs on, so the whole
// string has to match. The 7 is a marker that shows when the mode was left as it was.
TEST(GfxThreadingOptions, TheGraphicsJobsValueSetsJobsAndTheirMode)
{
    const struct
    {
        const char* value;
        bool enabled;
        int32_t mode;
    } cases[] = {
        { "native", true, 0 },
        { "legacy", true, 1 },
        { "off", false, 7 },
        { "nativeX", true, 7 },
        { "of", true, 7 },
        { "", true, 7 },
    };
    for (const auto& c : cases)
    {
        // Starting from the opposite of the expected result makes a call that writes nothing fail.
        bool enabled = !c.enabled;
        int32_t mode = 7;
        ApplyGraphicsJobsValue(c.value, enabled, mode);
        EXPECT_EQ(c.enabled, enabled) << "\"" << c.value << "\"";
        EXPECT_EQ(c.mode, mode) << "\"" << c.value << "\"";
    }
}

TEST(GfxThreadingOptions, TheThreadingRuleOverModeProcessorsAndInteractivity)
{
    // The table holds the flags for Metal; those for OpenGL ES are derived from them in the loop.
    struct Case
    {
        GfxThreadingMode mode;
        int32_t processors;
        bool interactive;
        uint32_t metalFlags;
    };
    // When nothing is forced, threading needs both more than one processor and an interactive run.
    // Forcing threaded overrides both, while direct mode keeps the processor test and adds the
    // direct flag.
    const Case cases[] = {
        { kGfxThreadingNotForced, 4, true, kGfxClientThreaded },
        { kGfxThreadingNotForced, 1, true, 0 },
        { kGfxThreadingNotForced, 4, false, 0 },
        { kGfxThreadingThreaded, 1, false, kGfxClientThreaded },
        { kGfxThreadingSingleThreaded, 4, true, 0 },
        { kGfxThreadingDirect, 4, true, kGfxClientThreaded | kGfxClientDirect },
        { kGfxThreadingDirect, 1, true, kGfxClientDirect },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.metalFlags, ChooseGfxDeviceFlags(c.mode, kGfxRendererMetal, c.processors, c.interactive)) << c.mode << " " << c.processors;
        // OpenGL ES always gets its back end directly.
        EXPECT_EQ((c.metalFlags & kGfxClientThreaded) | kGfxClientDirect, ChooseGfxDeviceFlags(c.mode, kGfxRendererOpenGLES3x, c.processors, c.interactive));
    }
    EXPECT_EQ(kGfxRendererOpenGLES20, RendererForRenderingAPI(2));
    EXPECT_EQ(kGfxRendererOpenGLES3x, RendererForRenderingAPI(3));
    EXPECT_EQ(kGfxRendererMetal, RendererForRenderingAPI(4));
    EXPECT_EQ(kGfxRendererNull, RendererForRenderingAPI(0));
}

int s_AfterCapsCalls = 0;
void CountAfterCaps() { ++s_AfterCapsCalls; }

// The limit lies between 449 and 450, and 0 stands for an unknown amount, which passes. Deferred
// shading is set once before the loop, so the first call is the one that shows it being cleared.
TEST(GfxDeviceCreation, PrepassNeedsMoreThan449MegabytesOrAnUnknownAmount)
{
    s_AfterCapsCalls = 0;
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(CountAfterCaps);
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.shaderLevel = 30;
    caps.hasDepthTextures = true;
    caps.hasDeferredShading = true;
    const struct
    {
        int32_t memory;
        bool prepass;
    } cases[] = { { 449, false }, { 450, true }, { 0, true } };
    for (const auto& c : cases)
    {
        FinalizeDeferredPathCaps(c.memory);
        EXPECT_EQ(c.prepass, caps.hasPrePass) << c.memory;
        EXPECT_FALSE(caps.hasDeferredShading);
    }
    // 1024 is well above the memory limit, so the shader level alone turns the prepass off here.
    caps.shaderLevel = 25;
    FinalizeDeferredPathCaps(1024);
    EXPECT_FALSE(caps.hasPrePass);
    // Three calls in the loop and one after it: the callbacks run on each call, whether or not the
    // prepass is granted.
    EXPECT_EQ(4, s_AfterCapsCalls);
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(CountAfterCaps);
    caps = saved;
}

std::vector<std::string> s_CallbackOrder;

class InitializeGfxDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestContextBridge::Install();
        GetGlobalCallbacks().beforeGfxDeviceCreated.Register(Before);
        GetGlobalCallbacks().afterGfxDeviceCreated.Register(After);
        s_CallbackOrder.clear();
        savedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        // The device goes first, while the context bridge it was created on is still installed.
        DestroyGfxDevice();
        GetGlobalCallbacks().beforeGfxDeviceCreated.Unregister(Before);
        GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(After);
        // The test without a back end expects this slot to be empty, so a step installed by
        // another test must not stay behind.
        GetPlayerLoopCallbacks().steps[kPlayerLoopGfxEndFrameWithoutRenderingSlot] = nullptr;
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = savedCaps;
    }
    static void Before() { s_CallbackOrder.push_back("before"); }
    static void After() { s_CallbackOrder.push_back("after"); }
    GraphicsCaps savedCaps;
};

TEST_F(InitializeGfxDeviceTest, OnTheHeadlessHostTheOpenGLESDeviceRunsDirectly)
{
    GfxDevice* device = InitializeGfxDevice(0);
    // The cast gives null both for a missing device and for a client placed in front of the back
    // end, so passing means the back end itself is current.
    ASSERT_NE(nullptr, dynamic_cast<GfxDeviceGLES*>(device));
    EXPECT_EQ(device, GetGfxDeviceUnchecked());
    EXPECT_EQ(0, GetGfxThreadingState());
    EXPECT_EQ((std::vector<std::string>{ "before", "after" }), s_CallbackOrder);
    EXPECT_NE(nullptr, TextureIdMap::GetMap());
    EXPECT_EQ(&PlayerLoopGfxEndFrameWithoutRendering, GetPlayerLoopCallbacks().steps[kPlayerLoopGfxEndFrameWithoutRenderingSlot]);
    // Without graphics jobs the step leaves the frame to the render path.
    PlayerLoopGfxEndFrameWithoutRendering();
}

TEST_F(InitializeGfxDeviceTest, WithoutABackEndNothingBecomesCurrent)
{
    // API 0 maps to the null renderer, for which there is no back end to create.
    TestContextBridge::Get().api = 0;
    ConsoleCapture console;
    EXPECT_EQ(nullptr, InitializeGfxDevice(0));
    EXPECT_EQ(nullptr, GetGfxDeviceUnchecked());
    EXPECT_EQ(nullptr, GetPlayerLoopCallbacks().steps[kPlayerLoopGfxEndFrameWithoutRenderingSlot]);
}
}

/*
 * Checks which GPU program types each renderer creates, refuses quietly, warns about, or reports
 * as unsupported. Both creation hooks lead to one counting stub, so a test sees whether a factory
 * was reached as well as what came back. The fixture installs the hooks and the GLSL kinds but no
 * device, so a test calls UseRenderer before it creates or asks anything.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Support/LogSink.h"

namespace
{
int s_Created = 0;

// Stands in for the GLSL and the Metal factory alike; the count shows that a refused type never
// got this far.
GpuProgram* CreateTestProgram(int32_t, const void*, size_t, GpuProgramCreationRecord*)
{
    ++s_Created;
    return NewWithLabel<GpuProgram>(kMemGfxDevice);
}

// A current device of the given renderer, and the GLSL kinds 4 and 5 listed.
class GpuProgramCreation : public testing::Test
{
protected:
    void UseRenderer(GfxRendererID renderer)
    {
        // The current device is destroyed before its successor is made, so a test can change
        // renderers inside a loop.
        DestroyGfxDevice();
        TestGfxDevice* device = NewWithLabel<TestGfxDevice>(kMemGfxDevice);
        device->SetRenderer(renderer);
        SetGfxDevice(device);
    }

    void SetUp() override
    {
        GlesCaps& gles = GetGraphicsCaps().gles;
        gles.gpuProgramKinds[0] = 4;
        gles.gpuProgramKinds[1] = 5;
        gles.gpuProgramKindCount = 2;
        GetGfxDeviceHooks().createGlslProgram = CreateTestProgram;
        GetGfxDeviceHooks().createMetalProgram = CreateTestProgram;
        s_Created = 0;
    }

    void TearDown() override
    {
        DestroyGfxDevice();
        // Hooks and caps outlive the test, so both are put back to their defaults whole.
        GetGfxDeviceHooks() = GfxDeviceHooks();
        GetGraphicsCaps() = GraphicsCaps();
    }
};

struct CreationCase
{
    GfxRendererID renderer;
    int32_t type;
    bool created;
};

// Kinds 4 and 5 stay listed in the caps under every renderer, so the Metal and null rows with type
// 4 show that the renderer is checked too. Type 3 fails on OpenGL ES because it is not listed.
TEST_F(GpuProgramCreation, TypesReachOnlyTheirOwnFactories)
{
    const CreationCase cases[] = {
        { kGfxRendererOpenGLES3x, 1, false },  { kGfxRendererOpenGLES3x, 4, true },   { kGfxRendererOpenGLES3x, 3, false },
        { kGfxRendererOpenGLES20, 5, true },   { kGfxRendererOpenGLCore, 4, true },   { kGfxRendererOpenGLES3x, 12, false },
        { kGfxRendererOpenGLES3x, 23, false }, { kGfxRendererMetal, 23, true },       { kGfxRendererMetal, 24, true },
        { kGfxRendererMetal, 4, false },       { kGfxRendererMetal, 25, false },      { kGfxRendererNull, 4, false },
    };
    LogCapture log;
    for (const CreationCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "renderer " << c.renderer << " type " << c.type);
        UseRenderer(c.renderer);
        s_Created = 0;
        GpuProgram* program = GetGfxDevice().CreateGpuProgram(c.type, "", 0, nullptr);
        EXPECT_EQ(c.created, program != nullptr);
        EXPECT_EQ(c.created ? 1 : 0, s_Created);
        if (program != nullptr)
        {
            EXPECT_TRUE(program->IsSupported());
            EXPECT_EQ(1, program->m_Implementation);
        }
        GetGfxDevice().DestroyGpuProgram(program);
    }
    // A recognised type that the renderer cannot create gives null without a message; only
    // unrecognised ones warn.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(GpuProgramCreation, UnrecognisedTypesAreReported)
{
    UseRenderer(kGfxRendererOpenGLES3x);
    for (int32_t type : { 0, 26, -3 })
    {
        // A fresh capture for each type keeps one type's warning from satisfying the check for the
        // next.
        LogCapture log;
        EXPECT_EQ(nullptr, GetGfxDevice().CreateGpuProgram(type, "", 0, nullptr));
        EXPECT_TRUE(log.ExpectMessage("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled shader asset from an old Tarvo version.", kLogTypeWarning));
    }
}

struct UnsupportedCase
{
    int32_t type;
    bool null;
    bool gles;
    bool metal;
};

// Types 0 and 26 are false in every column: an unrecognised type is not counted as unsupported.
// The null renderer reports none of the listed types.
TEST_F(GpuProgramCreation, UnsupportedTypesByRenderer)
{
    const UnsupportedCase cases[] = {
        { 0, false, false, false }, { 1, false, true, true },   { 3, false, true, true },   { 4, false, false, true },
        { 5, false, false, true },  { 9, false, true, true },   { 22, false, true, true },  { 23, false, true, false },
        { 24, false, true, false }, { 25, false, true, true },  { 26, false, false, false },
    };
    const GfxRendererID renderers[] = { kGfxRendererNull, kGfxRendererOpenGLES3x, kGfxRendererMetal };
    for (int r = 0; r < 3; ++r)
    {
        UseRenderer(renderers[r]);
        for (const UnsupportedCase& c : cases)
        {
            // The renderer's index picks the column, so type 4 expects false, false, true across
            // the three passes.
            const bool expected = r == 0 ? c.null : r == 1 ? c.gles : c.metal;
            EXPECT_EQ(expected, IsGpuProgramTypeUnsupported(c.type)) << "renderer " << renderers[r] << " type " << c.type;
        }
    }
}
}

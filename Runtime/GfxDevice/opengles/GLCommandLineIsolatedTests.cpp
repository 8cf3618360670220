// The command-line options the GL back end reads ("-no-extensions",
// "-force-clamped") are process-wide: each test sets its own.
#include <gtest/gtest.h>
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
TEST(GLCommandLine, NoExtensionsLeavesEveryExtensionSlotEmpty)
{
    static const char* arguments[] = { "tests", "-no-extensions" };
    // Set before the context and the tables are created, so that the option is in place when they
    // start up.
    SetupCommandLine(2, arguments);
    HeadlessGLContext context;
    ASSERT_TRUE(context.IsReady());
    // Shows that function lookup works, so the empty slots below come from the option and not from
    // a loader that finds nothing.
    EXPECT_NE(nullptr, GetGLProcAddress("glClear"));
    for (int32_t requested : { 4, 1 })
    {
        GLFunctionTable table;
        int32_t level = requested;
        ConsoleCapture console;
        table.Init(level);
        EXPECT_FALSE(table.QueryExtension("GL_KHR_debug"));
        EXPECT_EQ(nullptr, table.glTexBuffer);
        EXPECT_EQ(nullptr, table.glBlendBarrier);
        EXPECT_EQ(nullptr, table.glLabelObjectEXT);
        EXPECT_EQ(nullptr, table.glGetObjectLabelEXT);
        EXPECT_EQ(nullptr, table.glDebugMessageInsert);
        EXPECT_EQ(nullptr, table.glMapBufferOES);
        // A core function is still loaded, so the option empties extension slots without emptying
        // the table.
        EXPECT_NE(nullptr, table.glClear);
    }
}

TEST(GLCommandLine, ForceClampedKeepsTheCoreFeaturesOfTheLevel)
{
    static const char* arguments[] = { "tests", "-force-clamped" };
    SetupCommandLine(2, arguments);
    // The scripted driver advertises all four extensions, so a capability that is false below was
    // held back by the clamp.
    ScriptedGL::Reset("OpenGL ES 3.0 x", 3, 0,
        { "GL_ARB_sparse_texture", "GL_OVR_multiview", "GL_KHR_texture_compression_astc_ldr", "GL_EXT_debug_label" });
    GLFunctionTable table;
    ConsoleCapture console;
    EXPECT_EQ(2, InitScriptedTable(table, 2));
    // A reference to the shared capabilities, so the checks at the end of the test see what the
    // second table's initialisation wrote.
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(caps.gles.forceClamped);
    EXPECT_FALSE(caps.hasSparseTextures);
    EXPECT_FALSE(caps.gles.hasMultiview);
    EXPECT_FALSE(caps.supportsTextureFormat[48]);
    EXPECT_FALSE(caps.gles.hasDebugLabels);
    // Multisampled renderbuffers are core in OpenGL ES 3.0, so the clamp must not remove them.
    EXPECT_TRUE(caps.hasMsaaRenderTargets);
    // The device's level names say so; the bare level 0 name does not.
    EXPECT_STREQ(" <OpenGL ES 3.0 (no extensions)>", GetContextLevelName(2));
    EXPECT_STREQ(" <OpenGL 4.5 (no extensions)>", GetContextLevelName(12));
    EXPECT_STREQ(" <OpenGL>", GetContextLevelName(0));
    // Unclamped, the same driver offers them.
    static const char* plain[] = { "tests" };
    // Replaces the arguments before the second table is initialised. The same advertised
    // extensions must then turn the features on and drop the suffix from the level name.
    SetupCommandLine(1, plain);
    GLFunctionTable unclamped;
    InitScriptedTable(unclamped, 2);
    EXPECT_TRUE(caps.hasSparseTextures);
    EXPECT_TRUE(caps.gles.hasMultiview);
    EXPECT_TRUE(caps.supportsTextureFormat[48]);
    EXPECT_STREQ(" <OpenGL ES 3.0>", GetContextLevelName(2));
}
}

/*
 * Checks what initialising a function table writes into the process-wide graphics caps. One test
 * runs on a real headless context at two levels and also reads the console output back; the others
 * script GL's version, vendor, renderer or integer answers and look at single flags and strings.
 * The order is the same in each: prepare the context or script, build a fresh table, initialise
 * it, then read the caps. The caps are shared, so each initialisation replaces what the one before
 * it left there.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Both ends of the range are included, and an empty range gives true.
bool Formats(const GraphicsCaps& caps, int first, int last)
{
    bool all = true;
    for (int format = first; format <= last; ++format)
        all = all && caps.supportsTextureFormat[format] != 0;
    return all;
}

// This is not the negation of Formats: when one of two formats is supported, both helpers return
// false.
bool NoFormats(const GraphicsCaps& caps, int first, int last)
{
    bool none = true;
    for (int format = first; format <= last; ++format)
        none = none && caps.supportsTextureFormat[format] == 0;
    return none;
}

TEST(GlesCaps, TheSoftwareRasteriserAtLevelsFourAndTwo)
{
    HeadlessGLContext context;
    ASSERT_TRUE(context.IsReady());
    // The first pass shows that this context can give level 4, so the second proves that a lower
    // request is kept and not raised to what the driver offers.
    for (int32_t requested : { 4, 2 })
    {
        SCOPED_TRACE(testing::Message() << "level " << requested);
        GLFunctionTable table;
        int32_t level = requested;
        // The capture has to exist before Init, because the version and extension lines checked
        // further down are logged during it.
        ConsoleCapture console;
        table.Init(level);
        const GraphicsCaps& caps = GetGraphicsCaps();
        const GlesCaps& gles = caps.gles;
        EXPECT_EQ(requested, level);
        EXPECT_EQ(requested, gles.level);
        EXPECT_EQ(&gles, GetGlesCaps());
        EXPECT_EQ(3, gles.majorVersionFromString);
        // Finding the text at position 0 makes this a prefix test; the rest of the driver version
        // may vary.
        EXPECT_EQ(0u, std::string(caps.driverVersionString.c_str()).find("Mesa "));
        // The version string already starts with "OpenGL ES", so nothing is put in front of it;
        // VersionStrings covers a string that does get a prefix.
        EXPECT_EQ(caps.versionString, caps.fixedVersionString);
        EXPECT_EQ(15, gles.maxVertexAttributes);
        EXPECT_EQ(32, caps.maxTextureUnits);
        EXPECT_EQ(4, gles.maxAASamples);
        EXPECT_TRUE(caps.hasMsaaRenderTargets);
        EXPECT_EQ(2u, gles.textureSwizzleMode);
        if (requested == 4)
        {
            // An assertion, not an expectation: a wrong count ends the test before entries that
            // may not have been filled are read.
            ASSERT_EQ(3, gles.gpuProgramKindCount);
            EXPECT_EQ(4u, gles.gpuProgramKinds[0]);
            EXPECT_EQ(3u, gles.gpuProgramKinds[1]);
            EXPECT_EQ(2u, gles.gpuProgramKinds[2]);
        }
        else
        {
            ASSERT_EQ(1, gles.gpuProgramKindCount);
            EXPECT_EQ(4u, gles.gpuProgramKinds[0]);
        }
        EXPECT_EQ(requested == 4, caps.hasCompute);
        EXPECT_EQ(requested == 4, gles.hasDrawIndirect);
        EXPECT_TRUE(gles.isPowerVR);
        EXPECT_TRUE(gles.tileBasedGpu);
        EXPECT_TRUE(caps.supportsTextureFormat[34]) << "ETC";
        EXPECT_TRUE(Formats(caps, 41, 47)) << "ETC2/EAC";
        EXPECT_TRUE(Formats(caps, 48, 59)) << "ASTC";
        EXPECT_TRUE(Formats(caps, 10, 12)) << "S3TC";
        EXPECT_TRUE(Formats(caps, 26, 27)) << "RGTC";
        EXPECT_TRUE(NoFormats(caps, 24, 25)) << "BPTC";
        EXPECT_TRUE(NoFormats(caps, 30, 33)) << "PVRTC";
        EXPECT_TRUE(NoFormats(caps, 35, 36)) << "ATC";
        EXPECT_TRUE(gles.hasKhrDebug);
        EXPECT_TRUE(gles.hasFenceSyncs);

        const std::string text = console.Text();
        EXPECT_NE(std::string::npos, text.find("Renderer: llvmpipe"));
        EXPECT_NE(std::string::npos, text.find("Vendor:   Mesa"));
        EXPECT_NE(std::string::npos, text.find("Version:  OpenGL ES 3.2 Mesa"));
        EXPECT_NE(std::string::npos, text.find("GLES:     3\n"));
        EXPECT_NE(std::string::npos, text.find(" GL_KHR_debug"));
        for (const CapturedConsoleLine& line : console.Lines())
            EXPECT_LE(line.text.size(), 1024u);
        // The extension list follows the version lines, broken between names.
        std::string joined;
        size_t listLines = 0;
        // Set by the line starting with "GLES:" and cleared by the first later line that does not
        // start with " GL_", so only the unbroken run of extension lines is collected.
        bool inList = false;
        for (const CapturedConsoleLine& line : console.Lines())
        {
            if (inList && line.text.rfind(" GL_", 0) == 0)
            {
                // Dropping the last character removes the line end but keeps the leading space, so
                // " GL_A GL_B" and " GL_C" join to " GL_A GL_B GL_C" with no separator added.
                joined += line.text.substr(0, line.text.size() - 1);
                ++listLines;
            }
            else
                inList = inList ? false : line.text.rfind("GLES:", 0) == 0;
        }
        // With a single line the join below would prove nothing about where the list is broken.
        EXPECT_GT(listLines, 1u);
        EXPECT_EQ(std::string(table.GetExtensionsString().c_str()), joined);
    }
}

struct LevelCase
{
    const char* version;
    int major;
    int minor;
    // The level expected when 4 is requested.
    int32_t level;
};

TEST(GlesCaps, TheLevelIsTheSmallerOfRequestedAndDetected)
{
    // With 4 requested each time, the context's version decides: 3.0 allows level 2, and the
    // smaller of 4 and 2 is 2.
    const LevelCase cases[] = { { "OpenGL ES 3.2 x", 3, 2, 4 }, { "OpenGL ES 3.0 x", 3, 0, 2 }, { "OpenGL ES 2.0 x", 2, 0, 1 } };
    for (const LevelCase& c : cases)
    {
        ScriptedGL::Reset(c.version, c.major, c.minor);
        GLFunctionTable table;
        ConsoleCapture console;
        EXPECT_EQ(c.level, InitScriptedTable(table, 4)) << c.version;
        EXPECT_EQ(c.level, GetGraphicsCaps().gles.level);
    }
}

TEST(GlesCaps, VersionStrings)
{
    ConsoleCapture console;
    ScriptedGL::Reset("OpenGL ES 3.0 driverword", 3, 0);
    GLFunctionTable table;
    InitScriptedTable(table, 2);
    // A reference to the shared caps, so the checks after the second initialisation read the new
    // values through it.
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(3, caps.gles.majorVersionFromString);
    EXPECT_STREQ("driverword", caps.driverVersionString.c_str());
    EXPECT_STREQ("OpenGL ES 3.0 driverword", caps.fixedVersionString.c_str());
    // Without the "OpenGL ES" prefix no major version is parsed, the driver text falls back to
    // "n/a", and the fixed string gains "OpenGL " in front.
    ScriptedGL::Reset("3.0 x", 3, 0);
    GLFunctionTable other;
    InitScriptedTable(other, 2);
    EXPECT_EQ(0, caps.gles.majorVersionFromString);
    EXPECT_STREQ("n/a", caps.driverVersionString.c_str());
    EXPECT_STREQ("OpenGL 3.0 x", caps.fixedVersionString.c_str());
}

TEST(GlesCaps, DriverFamiliesAndLimits)
{
    ConsoleCapture console;
    {
        ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 x", 3, 0);
        // No samples turns multisampled targets off, yet the sample limit is reported as 1 and not
        // 0.
        gl.integers[GL_MAX_SAMPLES] = 0;
        GLFunctionTable table;
        InitScriptedTable(table, 2);
        EXPECT_FALSE(GetGraphicsCaps().hasMsaaRenderTargets);
        EXPECT_EQ(1, GetGraphicsCaps().gles.maxAASamples);
    }
    struct AdrenoCase
    {
        const char* renderer;
        int32_t level;
        bool legacy;
    };
    // The legacy flag needs both the older renderer and level 1: changing either one clears it,
    // while the define workaround stays on in all three rows.
    const AdrenoCase adreno[] = { { "Adreno (TM) 205", 1, true }, { "Adreno (TM) 205", 2, false }, { "Adreno (TM) 330", 1, false } };
    for (const AdrenoCase& c : adreno)
    {
        // The scripted version must match the wanted level, since a 2.0 context is held to level
        // 1. The renderer is set before the table is initialised, which is when it is read.
        ScriptedGL& gl = ScriptedGL::Reset(c.level == 1 ? "OpenGL ES 2.0 x" : "OpenGL ES 3.0 x", c.level == 1 ? 2 : 3, 0);
        gl.renderer = c.renderer;
        GLFunctionTable table;
        InitScriptedTable(table, c.level);
        EXPECT_TRUE(GetGraphicsCaps().gles.adrenoDefineWorkaround);
        EXPECT_EQ(c.legacy, GetGraphicsCaps().gles.isLegacyEs2Gpu) << c.renderer << " level " << c.level;
    }
    {
        ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 x", 3, 0);
        gl.vendor = "Vivante Corporation";
        GLFunctionTable table;
        InitScriptedTable(table, 2);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_TRUE(caps.gles.isVivante);
        EXPECT_FALSE(caps.has2DArrayTextures);
        EXPECT_EQ(static_cast<uint32_t>(GL_DRAW_FRAMEBUFFER), caps.gles.drawFramebufferTarget);
        const GLTranslationTables& tables = table.GetTranslation();
        // Only this block of rows loses immutable storage; row 3, checked below, shows that the
        // flag is not cleared for the whole table.
        for (int row = 60; row <= 71; ++row)
            EXPECT_EQ(0u, tables.GetFormat(row).flags & TextureFormatGL::kImmutableStorage) << row;
        EXPECT_NE(0u, tables.GetFormat(3).flags & TextureFormatGL::kImmutableStorage);
    }
    {
        ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 x", 3, 0);
        gl.renderer = "Mali-T880";
        GLFunctionTable table;
        InitScriptedTable(table, 2);
        EXPECT_TRUE(GetGraphicsCaps().gles.bindBuffersToOwnTarget);
    }
    {
        ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 x", 3, 0);
        gl.renderer = "AMD Radeon HD 4850";
        GLFunctionTable table;
        InitScriptedTable(table, 2);
        // The software rasteriser test expects mode 2 here, so 0 comes from the renderer name.
        EXPECT_EQ(0u, GetGraphicsCaps().gles.textureSwizzleMode);
        EXPECT_TRUE(GetGraphicsCaps().gles.isAmd);
    }
}
}

/*
 * Exercises entry point loading, extension queries, error reporting and context handles of
 * GLFunctionTable. One test runs on a real headless context; most others run on ScriptedGL, whose
 * exports, extension list and error queue stand in for a driver. A scripted test resets the script
 * and registers its exports before Init, since Init is what resolves names into slots. Init also
 * publishes the table and works on the process-wide caps, so tests share that state as well as the
 * script.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
TEST(GLFunctionTable, ProgramLookupFindsCoreNames)
{
    EXPECT_NE(nullptr, GetGLProcAddress("glClear"));
    // An extension function and a desktop GL function must both be absent from the plain lookup;
    // only GetGLExtensionProcAddress goes on to EGL.
    EXPECT_EQ(nullptr, GetGLProcAddress("glTexBufferEXT"));
    EXPECT_EQ(nullptr, GetGLProcAddress("glDrawBuffer"));
}

struct ExtensionSlot
{
    const char* label;
    const void* (*slot)(const GLFunctionTable&);
    const char* extension; // the slot is filled exactly when it is advertised
    // Below this level the slot must stay null even when the extension is advertised: at level 2,
    // glTexBuffer is expected null whatever the driver lists.
    int32_t minimumLevel;
};

// Table members have differing function pointer types, so the lambda casts them to one. Having no
// captures, it converts to the plain pointer that ExtensionSlot holds.
#define SLOT_OF(name) [](const GLFunctionTable& table) { return reinterpret_cast<const void*>(table.name); }

TEST(GLFunctionTable, LoaderOnTheSoftwareRasteriser)
{
    HeadlessGLContext context;
    ASSERT_TRUE(context.IsReady());
    const ExtensionSlot slots[] = {
        { "texture buffer", SLOT_OF(glTexBuffer), "GL_EXT_texture_buffer", 3 },
        { "blend barrier", SLOT_OF(glBlendBarrier), "GL_KHR_blend_equation_advanced", 1 },
        { "label", SLOT_OF(glLabelObjectEXT), "GL_EXT_debug_label", 1 },
        { "get label", SLOT_OF(glGetObjectLabelEXT), "GL_EXT_debug_label", 1 },
        { "KHR debug insert", SLOT_OF(glDebugMessageInsert), "GL_KHR_debug", 1 },
        { "KHR debug group", SLOT_OF(glPushDebugGroup), "GL_KHR_debug", 1 },
        { "push marker", SLOT_OF(glPushGroupMarkerEXT), "GL_EXT_debug_marker", 1 },
        { "pop marker", SLOT_OF(glPopGroupMarkerEXT), "GL_EXT_debug_marker", 1 },
        { "multisampled render to texture", SLOT_OF(glFramebufferTexture2DMultisample), "GL_EXT_multisampled_render_to_texture", 1 },
    };
    for (int32_t requested : { 4, 2, 1 })
    {
        SCOPED_TRACE(testing::Message() << "level " << requested);
        GLFunctionTable table;
        int32_t level = requested;
        {
            ConsoleCapture console;
            table.Init(level);
        }
        // Init takes the level by reference and may lower it; equality shows that the caps
        // accepted the requested one.
        EXPECT_EQ(requested, level);
        EXPECT_EQ(&table, GetCurrentGLFunctionTable());
        // Expected at level 1 too, although glDispatchCompute and glGetStringi entered ES after
        // 2.0: the level does not hold these slots back.
        for (const void* core : { reinterpret_cast<const void*>(table.glClear), reinterpret_cast<const void*>(table.glDrawElementsBaseVertex),
                 reinterpret_cast<const void*>(table.glTexStorage2D), reinterpret_cast<const void*>(table.glDispatchCompute),
                 reinterpret_cast<const void*>(table.glColorMaski), reinterpret_cast<const void*>(table.glGetStringi) })
            EXPECT_NE(nullptr, core);
        EXPECT_EQ(nullptr, table.glDrawBuffer);
        EXPECT_EQ(nullptr, table.glPolygonMode);
        EXPECT_EQ(nullptr, table.glClearDepth);
        for (const ExtensionSlot& slot : slots)
        {
            const bool advertised = table.QueryExtension(slot.extension) && level >= slot.minimumLevel;
            // Comparing for equality catches both a slot left null despite its extension and one
            // filled without it.
            EXPECT_EQ(advertised, slot.slot(table) != nullptr) << slot.label;
        }
        // The loop above would also pass if the query wrongly answered false and the slot stayed
        // null, so these lines pin results without asking QueryExtension.
        EXPECT_EQ(level >= 3, table.glTexBuffer != nullptr) << "llvmpipe offers texture buffers";
        EXPECT_EQ(nullptr, table.glPushGroupMarkerEXT);
        EXPECT_EQ(nullptr, table.glFramebufferTexture2DMultisample);
        EXPECT_TRUE(table.CheckErrors(nullptr, "", 0));
    }
}

TEST(GLFunctionTable, AnExtensionVariantReplacesTheCoreMultisampleStorage)
{
    ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 Scripted", 3, 0, { "GL_EXT_multisampled_render_to_texture" });
    // Only the addresses matter: each is a distinct marker that shows which export ended up in a
    // slot.
    static int s_Core, s_Extension, s_Texture;
    gl.exports["glRenderbufferStorageMultisample"] = &s_Core;
    gl.exports["glRenderbufferStorageMultisampleEXT"] = &s_Extension;
    gl.exports["glFramebufferTexture2DMultisampleEXT"] = &s_Texture;
    // The IMG name shares the core marker, so choosing either of them over the EXT variant fails
    // the first comparison below.
    gl.exports["glRenderbufferStorageMultisampleIMG"] = &s_Core;
    GLFunctionTable table;
    ConsoleCapture console;
    InitScriptedTable(table, 2);
    EXPECT_EQ(reinterpret_cast<void*>(&s_Extension), reinterpret_cast<void*>(table.glRenderbufferStorageMultisample));
    EXPECT_EQ(reinterpret_cast<void*>(&s_Texture), reinterpret_cast<void*>(table.glFramebufferTexture2DMultisample));
}

struct TokenCase
{
    const char* extensions;
    const char* name;
    bool found;
};

TEST(GLFunctionTable, LevelOneMatchesWholeExtensionNames)
{
    // GL_X first occurs as the start of GL_X_rg, so a search must go on past a partial hit to find
    // the whole name. GL_X_r has no whole match. Doubled and trailing blanks must not hide a name,
    // and a null string counts as no extensions.
    const TokenCase cases[] = {
        { "GL_X_rg GL_X", "GL_X", true },
        { "GL_X_rg GL_X", "GL_X_rg", true },
        { "GL_X_rg GL_X", "GL_X_r", false },
        { "GL_A  GL_B ", "GL_B", true },
        { "", "GL_A", false },
        { nullptr, "GL_A", false },
    };
    ScriptedGL::Reset("OpenGL ES 2.0 Scripted", 2, 0);
    GLFunctionTable table;
    ConsoleCapture console;
    InitScriptedTable(table, 1);
    for (const TokenCase& c : cases)
    {
        // The string changes after Init, so this passes only if level 1 reads it afresh for each
        // query.
        ScriptedGL::Current().extensionString = c.extensions;
        EXPECT_EQ(c.found, table.QueryExtension(c.name)) << (c.extensions != nullptr ? c.extensions : "(null)") << " / " << c.name;
    }
    ScriptedGL::Current().extensionString = "GL_A GL_B";
    EXPECT_EQ("GL_A GL_B", std::string(table.GetExtensionsString().c_str()));
}

TEST(GLFunctionTable, ExtensionsStringAboveLevelOneStartsWithABlank)
{
    ScriptedGL::Reset("OpenGL ES 3.0 Scripted", 3, 0, { "GL_A", "GL_B" });
    GLFunctionTable table;
    ConsoleCapture console;
    InitScriptedTable(table, 2);
    EXPECT_EQ(" GL_A GL_B", std::string(table.GetExtensionsString().c_str()));
    EXPECT_TRUE(table.QueryExtension("GL_B"));
    // A mere prefix of listed names must not match above level 1 either.
    EXPECT_FALSE(table.QueryExtension("GL_"));
    EXPECT_STREQ("Scripted Vendor", table.GetDriverString(0));
    EXPECT_STREQ("", table.GetDriverString(3));
}

TEST(GLFunctionTable, ErrorsAreReportedUpToALimit)
{
    ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 Scripted", 3, 0);
    GLFunctionTable table;
    {
        ConsoleCapture console;
        InitScriptedTable(table, 2);
    }
    // Twelve errors against a limit of eleven per call: the final 0x0501 has to stay queued. The
    // first seven codes have their own text, while 0x0507 takes the fallback.
    const GLenum codes[] = { 0x0500, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0507, 0x0500, 0x0500, 0x0500, 0x0501 };
    gl.errors.assign(codes, codes + 12);
    LogCapture log(LogCapture::kAllowErrors);
    ConsoleCapture console;
    EXPECT_FALSE(table.CheckErrors("PREFIX", "file.cpp", 7));
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(11u, messages.size());
    const char* const texts[] = { "GL_INVALID_ENUM: enum argument out of range", "GL_INVALID_VALUE: Numeric argument out of range",
        "GL_INVALID_OPERATION: Operation illegal in current state", "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow",
        "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow", "GL_OUT_OF_MEMORY: Not enough memory left to execute command",
        "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command", "Unknown error" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::string("PREFIX: ") + texts[i], messages[static_cast<size_t>(i)].message);
    EXPECT_EQ(kLogTypeAssert, messages[0].type);
    EXPECT_NE(std::string::npos, console.Text().find("GLES: error count exceeds 10, stop reporting errors\n"));
    EXPECT_EQ(1u, gl.errors.size());
    log.Clear();
    // This call drains the one code left over. With a null prefix the message has no leading
    // "prefix: ", and the next call finds the queue empty and returns true.
    EXPECT_FALSE(table.CheckErrors(nullptr, "", 0));
    EXPECT_EQ(std::string("GL_INVALID_VALUE: Numeric argument out of range"), log.GetMessages().at(0).message);
    EXPECT_TRUE(table.CheckErrors(nullptr, "", 0));
}

TEST(GLFunctionTable, ContextHandles)
{
    GLFunctionTable table;
    EXPECT_EQ(kNoGLContext, table.GetCurrentContext());
    EXPECT_TRUE(table.SetCurrentContext(42));
    // Refusing the none handle must leave the earlier 42 in place.
    EXPECT_FALSE(table.SetCurrentContext(kNoGLContext));
    EXPECT_EQ(42u, table.GetCurrentContext());
    // The table merely recorded 42; no native context became current on this thread.
    EXPECT_EQ(kNoGLContext, GetCurrentContextHandle());
}
}

namespace
{
// Kept at file scope because a GL entry point is a plain function pointer and cannot carry a
// recorder object.
std::vector<std::pair<GLenum, GLuint>> s_BufferBinds;
void GL_APIENTRY RecordBindBuffer(GLenum target, GLuint buffer) { s_BufferBinds.emplace_back(target, buffer); }

TEST(GLFunctionTable, TheArrayBufferRebindWorkaroundRebindsAfterElementBinds)
{
    ScriptedGL& gl = ScriptedGL::Reset("OpenGL ES 3.0 Scripted", 3, 0);
    gl.exports["glBindBuffer"] = reinterpret_cast<void*>(&RecordBindBuffer);
    GLFunctionTable table;
    table.SetProcLookup(ScriptedGL::Lookup, ScriptedGL::Lookup);
    GetGraphicsCaps() = GraphicsCaps();
    // Set before Init, because the rebinding hook must already be in the glBindBuffer slot when
    // Init returns.
    GetGraphicsCaps().gles.rebindArrayBufferAfterElementBind = true;
    int32_t level = 2;
    ConsoleCapture console;
    table.Init(level);
    // Drops any binds made during Init, so that only the two calls below are compared.
    s_BufferBinds.clear();
    table.glBindBuffer(GL_ARRAY_BUFFER, 5);
    table.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 6);
    // The hook remembers array buffer 5, passes the element bind of 6 through, then binds 5 again.
    const std::vector<std::pair<GLenum, GLuint>> expected = { { GL_ARRAY_BUFFER, 5 }, { GL_ELEMENT_ARRAY_BUFFER, 6 }, { GL_ARRAY_BUFFER, 5 } };
    EXPECT_EQ(expected, s_BufferBinds);
    // A second Init keeps the driver's function, not the hook, as the one it calls.
    table.Init(level);
    s_BufferBinds.clear();
    table.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7);
    // The rebind uses 0 rather than 5, since the second Init also reset the remembered array
    // buffer. Exactly two entries show that the hook did not end up calling itself.
    EXPECT_EQ((std::vector<std::pair<GLenum, GLuint>>{ { GL_ELEMENT_ARRAY_BUFFER, 7 }, { GL_ARRAY_BUFFER, 0 } }), s_BufferBinds);
    // The caps are process-wide, so the flag must not carry over into later tests.
    GetGraphicsCaps() = GraphicsCaps();
}
}

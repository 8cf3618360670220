/*
 * Runs the shader and program methods against a headless GL context and checks what they report,
 * what they leave in the caller's variable and what they do to the cache. Real GLSL errors supply
 * the driver logs, while replaced entry points on the table stand in for a driver that gives none.
 * The log and console captures must exist before the failing call, since the tests tell the two
 * outputs apart.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The output matches kFragment's vec2 input and clashes with the vec3 of kMismatchedFragment. Each
// shader compiles alone, so the mismatch only shows at link time.
const char kVertex[] = "#version 300 es\nout vec2 shared;\nvoid main() { shared = vec2(1.0); gl_Position = vec4(0.0); }\n";
const char kFragment[] = "#version 300 es\nprecision mediump float;\nin vec2 shared;\nout vec4 color;\nvoid main() { color = vec4(shared, 0.0, 1.0); }\n";
const char kMismatchedFragment[] = "#version 300 es\nprecision mediump float;\nin vec3 shared;\nout vec4 color;\nvoid main() { color = vec4(shared, 1.0); }\n";

// One stub serves both the status and the log length query: status 0 means failure, length 0 means
// no log. The shader and program queries share this signature.
void GL_APIENTRY AnswerShaderZero(GLuint, GLenum, GLint* value) { *value = 0; }

class GLShaderOperations : public HeadlessGLTableTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTableTest::SetUp();
        // Cleared after the base set-up, so the counts cover only the test's own calls.
        s_Calls.clear();
    }

    uint32_t CompiledProgram(const char* fragment)
    {
        // Stage 0 is the vertex stage and 4 the fragment stage.
        uint32_t vertexShader = table.CompileShader(0, kVertex);
        uint32_t fragmentShader = table.CompileShader(4, fragment);
        EXPECT_TRUE(table.CheckShader(vertexShader));
        EXPECT_TRUE(table.CheckShader(fragmentShader));
        const uint32_t program = table.CreateProgram(vertexShader, 0, 0, 0, fragmentShader);
        table.LinkProgram(program);
        // Deleting after the link is fine: GL keeps attached shaders until the program lets go of
        // them, and the linked program no longer needs them.
        table.DeleteShader(vertexShader);
        table.DeleteShader(fragmentShader);
        return program;
    }
};

TEST_F(GLShaderOperations, ACompileErrorPrintsTheDriversLogAndDeletesTheShader)
{
    LogCapture log;
    ConsoleCapture console;
    uint32_t shader = table.CompileShader(0, "#version 300 es\nvoid main() { gl_Position = missing; }\n");
    EXPECT_FALSE(table.CheckShader(shader));
    EXPECT_EQ(0xFFFFFFFFu, shader);
    const std::string printed = console.Text();
    // Drivers word their errors differently, so only the undeclared identifier is looked for.
    EXPECT_NE(std::string::npos, printed.find("missing")) << printed;
    EXPECT_EQ('\n', printed.back());
    // A compile log belongs on the console alone; an entry here would mean it was raised as an
    // error too.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(GLShaderOperations, FailuresWithoutALogReportTheFixedTexts)
{
    LogCapture log;
    COUNT_CALLS(table, glDeleteShader, 0, true)
    COUNT_CALLS(table, glDeleteProgram, 1, true)
    table.glGetShaderiv = AnswerShaderZero;
    table.glGetProgramiv = AnswerShaderZero;
    // The source is valid; the failure comes from the stub alone.
    uint32_t shader = table.CompileShader(4, kFragment);
    EXPECT_FALSE(table.CheckShader(shader));
    EXPECT_EQ(0xFFFFFFFFu, shader);
    EXPECT_EQ(1, CountOf("glDeleteShader"));
    log.ExpectMessage("GLSL compilation failed, no infolog provided", kLogTypeError);
    // No stage is attached and nothing is linked, since the stubbed status decides the result.
    uint32_t program = table.CreateProgram(0, 0, 0, 0, 0);
    EXPECT_FALSE(table.CheckProgram(program));
    EXPECT_EQ(0xFFFFFFFFu, program);
    EXPECT_EQ(1, CountOf("glDeleteProgram"));
    log.ExpectMessage("-------- GLSL link failed, no info log provided.", kLogTypeError);
    // Deleting none twice calls nothing.
    table.DeleteShader(shader);
    // Both variables already hold 0xFFFFFFFF, so the counts stay at 1.
    table.DeleteProgram(program);
    EXPECT_EQ(1, CountOf("glDeleteShader"));
    EXPECT_EQ(1, CountOf("glDeleteProgram"));
}

TEST_F(GLShaderOperations, ALinkErrorLogsTheDriversLog)
{
    LogCapture log(LogCapture::kAllowErrors);
    uint32_t program = CompiledProgram(kMismatchedFragment);
    EXPECT_FALSE(table.CheckProgram(program));
    EXPECT_EQ(0xFFFFFFFFu, program);
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(0u, messages[0].message.find("-------- GLSL link error: "));
    // A message longer than the fixed text around it proves that the driver's log was put in.
    EXPECT_GT(messages[0].message.size(), strlen("-------- GLSL link error: \n\n"));
    EXPECT_EQ("\n\n", messages[0].message.substr(messages[0].message.size() - 2));
}

TEST_F(GLShaderOperations, DeletingTheCurrentProgramLeavesTheCacheAtZero)
{
    // Brings the cache in line with the context and turns it on, so that UseProgram records a
    // known state.
    table.Reset(context.GetDefaults());
    uint32_t program = CompiledProgram(kFragment);
    ASSERT_TRUE(table.CheckProgram(program));
    table.UseProgram(program, false);
    table.DeleteProgram(program);
    EXPECT_EQ(0u, table.GetCachedProgram());
    EXPECT_EQ(0xFFFFFFFFu, program);
    GLint current = -1;
    // Asks GL itself, since a cache at zero could still hide a program left bound.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(0, current);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}

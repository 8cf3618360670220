/*
 * Checks the attribute binding by swapping four GL entry points for recorders and comparing what
 * reaches them. The fixture owns one buffer and an editable layout, and its Bind helper sends both
 * through the same entry a draw uses. The function table caches attribute state between binds, so
 * the tests empty the recorded lists before a step and then expect just the calls which that step
 * changes.
 */
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"

namespace
{
// What the attribute calls were given.
struct AttributeCall
{
    GLuint index;
    GLint components;
    GLenum type;
    bool normalized;
    bool integer;
    GLsizei stride;
    uintptr_t offset;
};
std::vector<AttributeCall> s_Pointers;
std::vector<GLuint> s_Disabled;

void GL_APIENTRY RecordPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer)
{
    // With a buffer bound, GL reads the pointer argument as a byte offset, so it is kept as an
    // integer.
    s_Pointers.push_back({ index, size, type, normalized == GL_TRUE, false, stride, reinterpret_cast<uintptr_t>(pointer) });
}

void GL_APIENTRY RecordIntegerPointer(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // The integer entry point has no normalized argument, hence the fixed false.
    s_Pointers.push_back({ index, size, type, false, true, stride, reinterpret_cast<uintptr_t>(pointer) });
}

std::vector<GLuint> s_Enabled;

void GL_APIENTRY RecordDisable(GLuint index) { s_Disabled.push_back(index); }
void GL_APIENTRY RecordEnable(GLuint index) { s_Enabled.push_back(index); }

class VertexAttributesTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        const float data[64] = {};
        GfxBufferDesc desc{ sizeof(data), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 32 };
        buffer = device->CreateBuffer(desc, data, 0);
        GLFunctionTable& gl = device->GetFunctionTable();
        gl.glVertexAttribPointer = RecordPointer;
        gl.glVertexAttribIPointer = RecordIntegerPointer;
        gl.glDisableVertexAttribArray = RecordDisable;
        gl.glEnableVertexAttribArray = RecordEnable;
        device->InvalidateState();
        // Emptied last, so that no call made during the setup itself counts in a test.
        s_Pointers.clear();
        s_Disabled.clear();
        s_Enabled.clear();
        // Dimension 0 marks a channel as absent, so a test fills in just the channels it needs.
        memset(&layout, 0, sizeof(layout));
    }

    void TearDown() override
    {
        // TearDown also runs after the ASSERT in SetUp has failed, when there may be no device.
        if (device != nullptr)
            device->DeleteBuffer(buffer);
        GfxDeviceGLESTest::TearDown();
    }

    // Looks the declaration up on each call, so edits to layout take effect at the next bind.
    // There is one stream, so stream number 1 in a layout means the default-value buffer.
    void Bind(uint32_t mask, int32_t firstVertex = 0, int32_t defaultCount = 0)
    {
        const VertexStreamSource stream{ buffer, 32 };
        const auto* declaration = static_cast<const VertexDeclarationGLES*>(device->GetVertexDeclaration(layout));
        BindVertexAttributesGLES(*device, mask, *declaration, &stream, firstVertex, 1, defaultCount);
    }

    GfxBuffer* buffer = nullptr;
    VertexChannelLayout layout;
};

TEST_F(VertexAttributesTest, MaskedChannelsTakeConsecutiveAttributesAndTheRestAreSwitchedOff)
{
    // Switches on attributes 0 to 5 first; otherwise the second bind would have nothing to switch
    // off.
    for (int32_t channel = 0; channel < 6; ++channel)
        layout.channels[channel] = { 0, 0, 0, 1 };
    Bind(0x3F);
    s_Pointers.clear();
    s_Disabled.clear();
    layout.channels[0] = { 0, 0, 0, 3 };
    layout.channels[2] = { 0, 12, 2, 4 };
    layout.channels[6] = { 0, 16, 4, 2 };
    // Channels 0, 2 and 6 become attributes 0, 1 and 2. The higher mask bits bind nothing, since
    // the walk stops at kVertexChannelCount and skips channels of dimension 0. First vertex 2 at
    // stride 32 adds 64 to each offset, so 12 becomes 76.
    Bind(0xFFFFFF45u, 2);
    ASSERT_EQ(3u, s_Pointers.size());
    EXPECT_EQ(0u, s_Pointers[0].index);
    EXPECT_EQ(3, s_Pointers[0].components);
    EXPECT_FALSE(s_Pointers[0].normalized);
    EXPECT_EQ(64u, s_Pointers[0].offset);
    EXPECT_EQ(1u, s_Pointers[1].index);
    EXPECT_EQ(4, s_Pointers[1].components);
    EXPECT_TRUE(s_Pointers[1].normalized);
    EXPECT_EQ(76u, s_Pointers[1].offset);
    EXPECT_EQ(2u, s_Pointers[2].index);
    EXPECT_TRUE(s_Pointers[2].integer);
    EXPECT_EQ((std::vector<GLuint>{ 3, 4, 5 }), s_Disabled);
}

TEST_F(VertexAttributesTest, DefaultStreamsWithoutVerticesAndChannelsPastTheLimitStayUnbound)
{
    layout.channels[0] = { 0, 0, 0, 3 };
    layout.channels[1] = { 1, 0, 0, 3 };
    Bind(0b11);
    ASSERT_EQ(1u, s_Pointers.size());
    for (GLuint index : s_Disabled)
        EXPECT_NE(0u, index);

    // Now attribute 0 itself has no source, and it still must not be switched off.
    layout.channels[0] = { 1, 0, 0, 3 };
    s_Pointers.clear();
    s_Disabled.clear();
    Bind(0b1);
    EXPECT_TRUE(s_Pointers.empty());
    for (GLuint index : s_Disabled)
        EXPECT_NE(0u, index);

    // Offset 4 differs from the cached 0, so attribute 0 is written again and the count of one
    // below shows that it was bound despite the limit.
    layout.channels[0] = { 0, 4, 0, 3 };
    layout.channels[1] = { 0, 16, 0, 3 };
    GetGraphicsCaps().gles.maxVertexAttributes = 1;
    s_Pointers.clear();
    ConsoleCapture console;
    Bind(0b11);
    EXPECT_EQ(1u, s_Pointers.size());
    EXPECT_EQ("OpenGL warning: Trying to bind too many vertex attributes (got 1 max is 1).\n", console.Text());
    // The warning comes with every draw that asks for too many.
    Bind(0b11);
    EXPECT_EQ("OpenGL warning: Trying to bind too many vertex attributes (got 1 max is 1).\n"
              "OpenGL warning: Trying to bind too many vertex attributes (got 1 max is 1).\n",
        console.Text());
}

TEST_F(VertexAttributesTest, ARepeatedRequestSetsNothingUnlessTheAttributesChangedSince)
{
    layout.channels[0] = { 0, 0, 0, 3 };
    layout.channels[1] = { 0, 12, 0, 2 };
    Bind(0b11);
    ASSERT_EQ(2u, s_Pointers.size());
    const auto clear = [] {
        s_Pointers.clear();
        s_Enabled.clear();
        s_Disabled.clear();
    };
    clear();
    Bind(0b11);
    EXPECT_TRUE(s_Pointers.empty());
    EXPECT_TRUE(s_Enabled.empty());

    // Attributes set or switched off elsewhere between two equal requests
    // are set again by the second.
    GLFunctionTable& gl = device->GetFunctionTable();
    // Both calls go through the function table, so its write count moves on and the kept request
    // no longer matches.
    gl.SetVertexAttribute(1, 0, 0, 4, 0, 16, 0);
    gl.DisableVertexAttribute(0);
    clear();
    Bind(0b11);
    ASSERT_EQ(1u, s_Pointers.size());
    EXPECT_EQ(1u, s_Pointers[0].index);
    EXPECT_EQ(12u, s_Pointers[0].offset);
    // Attribute 0 lost just its enable, so its cached pointer is not sent again.
    EXPECT_EQ((std::vector<GLuint>{ 0 }), s_Enabled);

    // Another first vertex is another request.
    clear();
    Bind(0b11, 1);
    EXPECT_EQ(2u, s_Pointers.size());

    // Another layout is another declaration, so another request; the
    // table's cache keeps the attribute that did not move.
    layout.channels[1] = { 0, 16, 0, 2 };
    clear();
    Bind(0b11, 1);
    ASSERT_EQ(1u, s_Pointers.size());
    EXPECT_EQ(1u, s_Pointers[0].index);
    // Offset 16 plus one vertex of 32 bytes; attribute 0 stays at 32.
    EXPECT_EQ(48u, s_Pointers[0].offset);
}
}

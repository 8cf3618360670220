// One frame's OpenGL ES work recorded at the device's function table and
// drawn again with plain GL and nothing of the engine: the raw reference of
// a whole frame. Each clear, blit and draw is recorded with the state it ran
// under (framebuffer, viewport, scissor, blend, depth, stencil, cull, the
// program's uniforms and uniform blocks, the textures and samplers its
// samplers read) and with copies of the vertices and indices it read, so the
// replay needs nothing the engine keeps up to date. The replay then does
// what a hand-written renderer of the same frame would: consecutive draws
// with the same state become one draw (their vertices appended, in order, so
// blending gives the same pixels), and a program, texture or uniform is set
// only when it changes.
#pragma once

#include <GLES3/gl32.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GLFunctionTable;

class GLFrameCapture
{
public:
    ~GLFrameCapture();

    // Records the table's clears, blits and draws until End; the table's
    // entry points are restored by End.
    void Begin(GLFunctionTable& table);
    // Ends the recording and makes the replay's buffers; false (with the
    // reason in Failure) when something was met the replay cannot draw.
    bool End();

    // Runs the recorded frame on the current context. Leaves GL state the
    // engine's caches do not know: bracket it with the device's
    // BeginNativePluginCall and EndNativePluginCall.
    void Replay() const;

    const std::string& Failure() const { return m_Failure; }
    size_t RecordedDraws() const { return m_RecordedDraws; }
    size_t ReplayedDraws() const;
    // The framebuffer the recorded frame drew into last.
    GLint LastDrawFramebuffer() const;

    struct Uniform
    {
        GLint location;
        GLenum type;
        GLint count;
        std::vector<uint32_t> value;
    };
    struct Attribute
    {
        GLuint index;
        GLint size;
        GLenum type;
        GLboolean normalized, integer;
        GLsizei stride;
        // Offset into the item's vertex bytes.
        size_t offset;
    };
    struct State
    {
        GLint drawFramebuffer, readFramebuffer;
        GLint viewport[4], scissorBox[4];
        GLboolean scissor, blend, depthTest, depthMask, cull, stencil, colorMask[4];
        GLint blendSrcRGB, blendDstRGB, blendSrcAlpha, blendDstAlpha, blendEqRGB, blendEqAlpha;
        GLfloat blendColor[4];
        GLint depthFunc, cullFace, frontFace;
        GLint stencilFunc[2], stencilRef[2], stencilValueMask[2], stencilWriteMask[2], stencilFail[2], stencilDepthFail[2], stencilPass[2];
        bool operator==(const State& other) const;
    };
    struct Item
    {
        enum Kind { kClear, kBlit, kDraw } kind;
        State state;
        // Clear.
        GLbitfield mask = 0;
        GLfloat clearColor[4] = {};
        GLfloat clearDepth = 1;
        GLint clearStencil = 0;
        // Blit.
        GLint blit[8] = {};
        GLenum filter = GL_NEAREST;
        // Draw.
        GLenum mode = GL_TRIANGLES;
        GLuint program = 0;
        std::vector<Uniform> uniforms;
        // Per unit: target, texture, sampler.
        std::vector<GLint> textures;
        std::vector<std::vector<uint8_t>> blocks;
        std::vector<GLint> blockBindings;
        std::vector<Attribute> attributes;
        std::vector<GLfloat> constantAttributes;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        GLint vertexCount = 0, instances = 1;
        // Made by End: what the replay sets, the uniforms and texture
        // units that differ from what earlier draws of the frame left.
        std::vector<size_t> changedUniforms;
        std::vector<GLint> changedTextures;
        GLuint vertexBuffer = 0, indexBuffer = 0;
        std::vector<GLuint> blockBuffers;
    };

private:
    friend struct GLFrameCaptureRecorder;
    void Merge();
    void FindChanges();
    void Release();

    GLFunctionTable* m_Table = nullptr;
    std::vector<Item> m_Items;
    size_t m_RecordedDraws = 0;
    std::string m_Failure;
    GLuint m_VertexArray = 0;
};

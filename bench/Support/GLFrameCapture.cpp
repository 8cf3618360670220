/*
 * Records one frame's clears, blits and draws by swapping entries in a GL function table, then
 * plays them back from its own copies of the data. Begin installs the recorder's functions; each
 * reads the current GL state into an Item, adds it to the capture and forwards the call. End
 * restores the entries, merges compatible neighbouring draws, works out which uniforms and
 * textures each draw must set, and uploads vertices, indices and uniform blocks to new buffers.
 * Replay then walks the items in order. The recorder's state is static, so one capture records at
 * a time, and the first thing that cannot be reproduced fails it.
 */
#include "bench/Support/GLFrameCapture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
// The element count of a uniform's type and how its values read: 0 float,
// 1 signed (ints, bools, samplers), 2 unsigned; count 0 for a type the
// replay cannot set.
struct UniformShape
{
    // Also the number of 32-bit words that RecordProgram keeps of a value, which SetUniform's
    // default case later switches on.
    int32_t components;
    int32_t kind;
};

// Types missing here give count 0, among them non-square matrices and samplers. InfoOf fails the
// capture on such a uniform unless SamplerBinding knows it. A float or unsigned type added here
// needs its own case in SetUniform too, whose default sets signed values.
UniformShape ShapeOf(GLenum type)
{
    switch (type)
    {
        case GL_FLOAT: return { 1, 0 };
        case GL_FLOAT_VEC2: return { 2, 0 };
        case GL_FLOAT_VEC3: return { 3, 0 };
        case GL_FLOAT_VEC4: return { 4, 0 };
        case GL_FLOAT_MAT2: return { 4, 0 };
        case GL_FLOAT_MAT3: return { 9, 0 };
        case GL_FLOAT_MAT4: return { 16, 0 };
        // Bools are read and set as ints; GL takes zero as false and any other value as true.
        case GL_INT:
        case GL_BOOL: return { 1, 1 };
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: return { 2, 1 };
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: return { 3, 1 };
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: return { 4, 1 };
        case GL_UNSIGNED_INT: return { 1, 2 };
        case GL_UNSIGNED_INT_VEC2: return { 2, 2 };
        case GL_UNSIGNED_INT_VEC3: return { 3, 2 };
        case GL_UNSIGNED_INT_VEC4: return { 4, 2 };
        default: return { 0, 0 };
    }
}

// The binding a sampler type reads, 0 for a type that is not a sampler.
GLenum SamplerBinding(GLenum type, GLenum& target)
{
    // The target is written only for a listed sampler, so the caller must give it a starting
    // value. A sampler type missing here, such as GL_INT_SAMPLER_3D, returns 0 and then fails the
    // capture through ShapeOf's count of 0.
    switch (type)
    {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
        case GL_INT_SAMPLER_2D:
        case GL_UNSIGNED_INT_SAMPLER_2D: target = GL_TEXTURE_2D; return GL_TEXTURE_BINDING_2D;
        case GL_SAMPLER_3D: target = GL_TEXTURE_3D; return GL_TEXTURE_BINDING_3D;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW: target = GL_TEXTURE_CUBE_MAP; return GL_TEXTURE_BINDING_CUBE_MAP;
        case GL_SAMPLER_2D_ARRAY:
        case GL_SAMPLER_2D_ARRAY_SHADOW: target = GL_TEXTURE_2D_ARRAY; return GL_TEXTURE_BINDING_2D_ARRAY;
        default: return 0;
    }
}

// Bytes that one vertex's value of an attribute takes. The packed 2_10_10_10 types hold four
// components in one 4-byte word, so their size is not multiplied: three shorts take 6 bytes, four
// packed components take 4. The default covers the 4-byte types such as float and int.
size_t AttributeTypeBytes(GLenum type, GLint size)
{
    switch (type)
    {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE: return size_t(size);
        case GL_SHORT:
        case GL_UNSIGNED_SHORT:
        case GL_HALF_FLOAT: return size_t(size) * 2;
        case GL_INT_2_10_10_10_REV:
        case GL_UNSIGNED_INT_2_10_10_10_REV: return 4;
        default: return size_t(size) * 4;
    }
}

// An active uniform's or attribute's name, size and type (both queries
// take the same arguments).
template <class Query>
std::string ActiveName(Query query, GLuint program, GLuint index, GLint& size, GLenum& type)
{
    char name[256];
    // Stays 0 if the query fails, which gives an empty name instead of a read of the unset array.
    GLsizei length = 0;
    query(program, index, sizeof(name), &length, &size, &type, name);
    return std::string(name, size_t(std::max<GLsizei>(length, 0)));
}

// One uniform location that can be set. An array gives one slot per element, since each element's
// value is queried and set through its own location.
struct ProgramSlot
{
    GLint location;
    GLenum type;
    // For samplers: the texture target and its binding query.
    GLenum target, binding;
};

// The size is the data size GL reports for the block, which is how many bytes RecordProgram copies
// from the bound buffer.
struct ProgramBlock
{
    GLint binding, size;
};

struct ProgramInfo
{
    std::vector<ProgramSlot> uniforms;
    std::vector<ProgramBlock> blocks;
    // Locations of the active attributes, used to find those fed by a constant instead of an
    // array.
    std::vector<GLint> attributes;
};

// A read of a buffer's bytes through the copy-read target, whose binding is
// put back so the device's binding cache stays true.
bool ReadBufferBytes(GLuint buffer, size_t offset, size_t size, void* out)
{
    // Mapping a range of length zero is a GL error, so an empty read succeeds without touching GL.
    if (size == 0)
        return true;
    GLint previous = 0;
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint64 bufferSize = 0;
    glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bufferSize);
    bool read = false;
    // A range past the end is refused before mapping: offset 90 with size 20 in a 100-byte buffer
    // gives 110 > 100, so the result is false and the output is left untouched.
    if (offset + size <= size_t(bufferSize))
        if (const void* bytes = glMapBufferRange(GL_COPY_READ_BUFFER, GLintptr(offset), GLsizeiptr(size), GL_MAP_READ_BIT))
        {
            memcpy(out, bytes, size);
            glUnmapBuffer(GL_COPY_READ_BUFFER);
            read = true;
        }
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(previous));
    return read;
}

GLint GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// ApplyState is the mirror of this function. A field added to State must be handled in both, or a
// replay would run with whatever value the context happens to hold.
void ReadState(GLFrameCapture::State& s)
{
    // Zeroed padding too: states compare by their bytes.
    memset(&s, 0, sizeof(s));
    s.drawFramebuffer = GetInteger(GL_DRAW_FRAMEBUFFER_BINDING);
    s.readFramebuffer = GetInteger(GL_READ_FRAMEBUFFER_BINDING);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.stencil = glIsEnabled(GL_STENCIL_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask);
    s.blendSrcRGB = GetInteger(GL_BLEND_SRC_RGB);
    s.blendDstRGB = GetInteger(GL_BLEND_DST_RGB);
    s.blendSrcAlpha = GetInteger(GL_BLEND_SRC_ALPHA);
    s.blendDstAlpha = GetInteger(GL_BLEND_DST_ALPHA);
    s.blendEqRGB = GetInteger(GL_BLEND_EQUATION_RGB);
    s.blendEqAlpha = GetInteger(GL_BLEND_EQUATION_ALPHA);
    glGetFloatv(GL_BLEND_COLOR, s.blendColor);
    s.depthFunc = GetInteger(GL_DEPTH_FUNC);
    s.cullFace = GetInteger(GL_CULL_FACE_MODE);
    s.frontFace = GetInteger(GL_FRONT_FACE);
    // Row 0 is the front face and row 1 the back. The column order must match the indices used in
    // the loop below.
    const GLenum faces[2][7] = {
        { GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_WRITEMASK, GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS },
        { GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK, GL_STENCIL_BACK_WRITEMASK, GL_STENCIL_BACK_FAIL,
            GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS },
    };
    for (int face = 0; face < 2; ++face)
    {
        s.stencilFunc[face] = GetInteger(faces[face][0]);
        s.stencilRef[face] = GetInteger(faces[face][1]);
        s.stencilValueMask[face] = GetInteger(faces[face][2]);
        s.stencilWriteMask[face] = GetInteger(faces[face][3]);
        s.stencilFail[face] = GetInteger(faces[face][4]);
        s.stencilDepthFail[face] = GetInteger(faces[face][5]);
        s.stencilPass[face] = GetInteger(faces[face][6]);
    }
}

void Toggle(GLenum cap, GLboolean on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Sets every field without comparing; Replay decides when a call is needed. Framebuffers are
// recorded by name only, so they must still exist, with their attachments, when the frame is
// replayed.
void ApplyState(const GLFrameCapture::State& s)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(s.drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(s.readFramebuffer));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
    Toggle(GL_SCISSOR_TEST, s.scissor);
    Toggle(GL_BLEND, s.blend);
    Toggle(GL_DEPTH_TEST, s.depthTest);
    Toggle(GL_CULL_FACE, s.cull);
    Toggle(GL_STENCIL_TEST, s.stencil);
    glDepthMask(s.depthMask);
    glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    glBlendFuncSeparate(GLenum(s.blendSrcRGB), GLenum(s.blendDstRGB), GLenum(s.blendSrcAlpha), GLenum(s.blendDstAlpha));
    glBlendEquationSeparate(GLenum(s.blendEqRGB), GLenum(s.blendEqAlpha));
    glBlendColor(s.blendColor[0], s.blendColor[1], s.blendColor[2], s.blendColor[3]);
    glDepthFunc(GLenum(s.depthFunc));
    glCullFace(GLenum(s.cullFace));
    glFrontFace(GLenum(s.frontFace));
    // Same order as the rows in ReadState: element 0 is the front face, element 1 the back.
    const GLenum faces[2] = { GL_FRONT, GL_BACK };
    for (int face = 0; face < 2; ++face)
    {
        glStencilFuncSeparate(faces[face], GLenum(s.stencilFunc[face]), s.stencilRef[face], GLuint(s.stencilValueMask[face]));
        glStencilMaskSeparate(faces[face], GLuint(s.stencilWriteMask[face]));
        glStencilOpSeparate(faces[face], GLenum(s.stencilFail[face]), GLenum(s.stencilDepthFail[face]), GLenum(s.stencilPass[face]));
    }
}

void SetUniform(const GLFrameCapture::Uniform& u)
{
    const GLfloat* f = reinterpret_cast<const GLfloat*>(u.value.data());
    const GLint* i = reinterpret_cast<const GLint*>(u.value.data());
    const GLuint* ui = u.value.data();
    switch (u.type)
    {
        case GL_FLOAT: glUniform1fv(u.location, 1, f); break;
        case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, f); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, f); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, f); break;
        // No transpose: glGetUniformfv returned the matrix column by column, the order in which it
        // is set again.
        case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, f); break;
        case GL_UNSIGNED_INT: glUniform1uiv(u.location, 1, ui); break;
        case GL_UNSIGNED_INT_VEC2: glUniform2uiv(u.location, 1, ui); break;
        case GL_UNSIGNED_INT_VEC3: glUniform3uiv(u.location, 1, ui); break;
        case GL_UNSIGNED_INT_VEC4: glUniform4uiv(u.location, 1, ui); break;
        default:
            // Signed values: ints, bools and samplers' units.
            switch (u.value.size())
            {
                case 1: glUniform1iv(u.location, 1, i); break;
                case 2: glUniform2iv(u.location, 1, i); break;
                case 3: glUniform3iv(u.location, 1, i); break;
                default: glUniform4iv(u.location, 1, i); break;
            }
    }
}
}

// The replacement entry points, one capture at a time.
struct GLFrameCaptureRecorder
{
    // Set from Begin to End. While it is null, a replacement function records nothing and only
    // forwards its call.
    static inline GLFrameCapture* s_Capture = nullptr;
    // The table's entries as Begin found them: the replacements forward to these, and End writes
    // them back.
    static inline decltype(&::glClear) s_Clear = nullptr;
    static inline decltype(&::glBlitFramebuffer) s_Blit = nullptr;
    static inline decltype(&::glDrawElements) s_DrawElements = nullptr;
    static inline decltype(&::glDrawElementsBaseVertex) s_DrawElementsBaseVertex = nullptr;
    static inline decltype(&::glDrawElementsInstanced) s_DrawElementsInstanced = nullptr;
    static inline decltype(&::glDrawElementsInstancedBaseVertex) s_DrawElementsInstancedBaseVertex = nullptr;
    static inline decltype(&::glDrawArrays) s_DrawArrays = nullptr;
    static inline decltype(&::glDrawArraysInstanced) s_DrawArraysInstanced = nullptr;
    // Keyed by program name and cleared by Begin, so a name that GL reuses between captures is
    // looked up afresh.
    static inline std::map<GLuint, ProgramInfo> s_Programs;

    // Keeps the first reason only. Recording goes on after a failure, and later reasons may merely
    // follow from the first. It uses s_Capture unchecked, so it may be called only while a capture
    // is recording.
    static void Fail(const std::string& why)
    {
        if (s_Capture->m_Failure.empty())
            s_Capture->m_Failure = why;
    }

    // Queries a program's inputs on its first draw in the capture and answers later draws from the
    // map. A std::map does not move its elements, so the returned reference stays valid when
    // further programs are added.
    static const ProgramInfo& InfoOf(GLuint program)
    {
        auto found = s_Programs.find(program);
        if (found != s_Programs.end())
            return found->second;
        ProgramInfo& info = s_Programs[program];
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint u = 0; u < count; ++u)
        {
            GLint size = 0;
            GLenum type = 0;
            std::string base = ActiveName(glGetActiveUniform, program, GLuint(u), size, type);
            const GLuint index = GLuint(u);
            GLint block = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            // A uniform inside a block has no location of its own; its value is captured with the
            // block's buffer bytes.
            if (block != -1)
                continue;
            // An array comes back as, say, "lights[0]" with size 4: the suffix is cut here, and
            // "lights[0]" to "lights[3]" are looked up below. An array of one element is looked up
            // by its bare name, which GL gives the same location.
            if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
                base.resize(base.size() - 3);
            for (GLint element = 0; element < size; ++element)
            {
                const std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
                ProgramSlot slot{ glGetUniformLocation(program, elementName.c_str()), type, 0, 0 };
                slot.binding = SamplerBinding(type, slot.target);
                // Built-in uniforms and array elements the program does not use have location -1
                // and cannot be set.
                if (slot.location < 0)
                    continue;
                if (slot.binding == 0 && ShapeOf(type).components == 0)
                    Fail("a uniform of GL type " + std::to_string(type) + " in program " + std::to_string(program));
                info.uniforms.push_back(slot);
            }
        }
        GLint blocks = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint b = 0; b < blocks; ++b)
        {
            ProgramBlock block{};
            glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_BINDING, &block.binding);
            glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_DATA_SIZE, &block.size);
            info.blocks.push_back(block);
        }
        GLint attributes = 0;
        glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &attributes);
        for (GLint a = 0; a < attributes; ++a)
        {
            GLint size = 0;
            GLenum type = 0;
            const GLint location = glGetAttribLocation(program, ActiveName(glGetActiveAttrib, program, GLuint(a), size, type).c_str());
            // Built-in inputs such as gl_VertexID are listed as active but have no location.
            if (location >= 0)
                info.attributes.push_back(location);
        }
        return info;
    }

    // Copies what the draw reads besides its vertex arrays: uniform values, texture and sampler
    // names, the bytes of uniform blocks and constant attributes. These are live values, so it has
    // to run at the moment of the draw. Textures are kept by name, not by content.
    static void RecordProgram(GLFrameCapture::Item& item)
    {
        item.program = GLuint(GetInteger(GL_CURRENT_PROGRAM));
        const ProgramInfo& info = InfoOf(item.program);
        const GLint activeUnit = GetInteger(GL_ACTIVE_TEXTURE);
        for (const ProgramSlot& slot : info.uniforms)
        {
            // Sixteen words hold the largest supported type, a 4x4 matrix. The vector is cut to
            // the real count after the query, so that comparisons and SetUniform see only words
            // that belong to the value.
            GLFrameCapture::Uniform u{ slot.location, slot.type, 1, std::vector<uint32_t>(16) };
            // A sampler's value is its texture unit, read as one int.
            const UniformShape shape = slot.binding != 0 ? UniformShape{ 1, 1 } : ShapeOf(slot.type);
            if (shape.kind == 0)
                glGetUniformfv(item.program, slot.location, reinterpret_cast<GLfloat*>(u.value.data()));
            else if (shape.kind == 1)
                glGetUniformiv(item.program, slot.location, reinterpret_cast<GLint*>(u.value.data()));
            else
                glGetUniformuiv(item.program, slot.location, u.value.data());
            u.value.resize(size_t(shape.components));
            if (slot.binding != 0)
            {
                const GLint unit = GLint(u.value[0]);
                // GL answers the texture and sampler queries for the active unit, so the unit is
                // selected first. Each sampler adds four entries: unit, target, texture, sampler
                // object. FindChanges and Replay step through them in fours.
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                item.textures.insert(item.textures.end(), { unit, GLint(slot.target), GetInteger(slot.binding), GetInteger(GL_SAMPLER_BINDING) });
            }
            item.uniforms.push_back(std::move(u));
        }
        // The queries above moved the active unit. Without this, the recorded code's next texture
        // bind would land on the wrong unit.
        glActiveTexture(GLenum(activeUnit));
        for (const ProgramBlock& block : info.blocks)
        {
            GLint buffer = 0;
            GLint64 start = 0;
            glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, GLuint(block.binding), &buffer);
            glGetInteger64i_v(GL_UNIFORM_BUFFER_START, GLuint(block.binding), &start);
            // Copies just the block's own bytes from the start of the bound range: with a start of
            // 512 and a block size of 64, bytes 512 to 575. The copy becomes a buffer of its own,
            // which Replay binds from offset 0.
            std::vector<uint8_t> bytes(size_t(block.size));
            if (buffer == 0 || !ReadBufferBytes(GLuint(buffer), size_t(start), bytes.size(), bytes.data()))
                Fail("a uniform block at binding " + std::to_string(block.binding) + " without readable data");
            item.blocks.push_back(std::move(bytes));
            item.blockBindings.push_back(block.binding);
        }
        for (GLint location : info.attributes)
        {
            GLint enabled = 0;
            glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            // An enabled array is handled by RecordVertices; only a disabled one makes the shader
            // read the constant.
            if (enabled)
                continue;
            GLfloat value[4] = {};
            glGetVertexAttribfv(GLuint(location), GL_CURRENT_VERTEX_ATTRIB, value);
            // Five floats per attribute, the location first and then its four components. Replay
            // steps through them in fives.
            item.constantAttributes.insert(item.constantAttributes.end(), { GLfloat(location), value[0], value[1], value[2], value[3] });
        }
    }

    // The vertices the draw reads (lowest to highest index, moved by the
    // base vertex) copied into the item, one run per source buffer and
    // stride, with indices counted from the lowest.
    static void RecordVertices(GLFrameCapture::Item& item, GLint lowest, GLint highest)
    {
        // Attributes that share a buffer and a stride, copied as one block. The two offsets bound
        // the bytes these attributes cover for vertex 0. The last member lists positions in
        // item.attributes, not GL attribute indices.
        struct Run
        {
            GLint buffer;
            GLsizei stride;
            size_t lowOffset, highEnd;
            std::vector<size_t> attributes;
        };
        std::vector<Run> runs;
        // The limit of 16 matches Replay, which disables unused attributes 0 to 15.
        const GLint attributes = std::min(GetInteger(GL_MAX_VERTEX_ATTRIBS), 16);
        for (GLint a = 0; a < attributes; ++a)
        {
            GLint enabled = 0;
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (!enabled)
                continue;
            GLint buffer = 0, size = 0, type = 0, normalized = 0, integer = 0, stride = 0, divisor = 0;
            void* pointer = nullptr;
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
            glGetVertexAttribPointerv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            const size_t bytes = AttributeTypeBytes(GLenum(type), size);
            // Leaves at once with the item half filled. That is acceptable because the capture has
            // now failed, and End returns before it uses any item of a failed capture.
            if (buffer == 0 || divisor != 0)
            {
                Fail(buffer == 0 ? "vertices read from client memory" : "per-instance vertex attributes");
                return;
            }
            // In GL a stride of 0 means tightly packed. The real distance is stored because later
            // steps multiply and divide by it.
            const GLsizei realStride = stride != 0 ? stride : GLsizei(bytes);
            // With a buffer bound, GL's attribute pointer is a byte offset into that buffer.
            const size_t offset = reinterpret_cast<uintptr_t>(pointer);
            // The offset stored here still refers to the source buffer; it is rewritten once the
            // run's place in the item is known.
            item.attributes.push_back(GLFrameCapture::Attribute{ GLuint(a), size, GLenum(type), GLboolean(normalized), GLboolean(integer), realStride, offset });
            auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.buffer == buffer && r.stride == realStride; });
            if (run == runs.end())
                run = runs.insert(runs.end(), Run{ buffer, realStride, offset, offset + bytes, {} });
            run->lowOffset = std::min(run->lowOffset, offset);
            run->highEnd = std::max(run->highEnd, offset + bytes);
            run->attributes.push_back(item.attributes.size() - 1);
        }
        for (Run& run : runs)
        {
            // Take a position at offset 1000 (12 bytes) and a UV at 1012 (8 bytes), stride 20,
            // vertices 5 to 8. The copy starts at 1000 + 5 * 20 = 1100 and takes 20 + 3 * 20 = 80
            // bytes. The last vertex counts only up to the end of its attributes, since the buffer
            // may stop there without padding.
            const size_t first = run.lowOffset + size_t(lowest) * size_t(run.stride);
            const size_t size = run.highEnd - run.lowOffset + size_t(highest - lowest) * size_t(run.stride);
            // Each run starts on a multiple of its stride, so that a base
            // vertex can later move every run alike.
            const size_t at = (item.vertices.size() + size_t(run.stride) - 1) / size_t(run.stride) * size_t(run.stride);
            // With 92 bytes present and a stride of 24, the run starts at (92 + 23) / 24 * 24 =
            // 96. The bytes in the gap are zero.
            item.vertices.resize(at + size);
            if (!ReadBufferBytes(GLuint(run.buffer), first, size, item.vertices.data() + at))
                Fail("vertices past the end of their buffer");
            // Moves each offset from the source buffer to the item: for a run placed at 96 whose
            // lowest offset is 1000, an attribute at 1012 ends up at 108.
            for (size_t a : run.attributes)
                item.attributes[a].offset = at + item.attributes[a].offset - run.lowOffset;
        }
        item.vertexCount = highest - lowest + 1;
    }

    // Turns every kind of draw into one form: 16-bit indices counted from 0 over a private copy of
    // just the vertices used. Base vertex and first vertex are folded into the indices, so Replay
    // needs only glDrawElements. A draw that cannot be reproduced still goes through the remaining
    // steps, but marks the capture as failed.
    static void RecordDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint instances, GLint baseVertex, bool indexed, GLint first)
    {
        // An empty draw is not counted or stored; the caller still forwards it.
        if (s_Capture == nullptr || count <= 0)
            return;
        GLFrameCapture::Item item{};
        item.kind = GLFrameCapture::Item::kDraw;
        ReadState(item.state);
        item.mode = mode;
        item.instances = instances;
        ++s_Capture->m_RecordedDraws;
        if (instances != 1)
            Fail("an instanced draw");
        std::vector<uint32_t> drawn(static_cast<size_t>(count));
        if (indexed)
        {
            // An unsupported type gets 4 here and fails just below. The byte array then stays zero
            // and is long enough for the loop to read.
            const size_t indexBytes = type == GL_UNSIGNED_SHORT ? 2 : 4;
            const GLint elements = GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING);
            std::vector<uint8_t> bytes(size_t(count) * indexBytes);
            if (type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT)
                Fail("indices of GL type " + std::to_string(type));
            else if (elements == 0 || !ReadBufferBytes(GLuint(elements), reinterpret_cast<uintptr_t>(indices), bytes.size(), bytes.data()))
                Fail("indices that are not in a readable buffer");
            for (GLsizei i = 0; i < count; ++i)
            {
                // Starts at zero because a 16-bit index fills only two of the four bytes, the low
                // ones on a little-endian machine.
                uint32_t value = 0;
                memcpy(&value, bytes.data() + size_t(i) * indexBytes, indexBytes);
                // A negative base vertex works through unsigned wrap-around: index 10 with base -4
                // gives 6.
                drawn[size_t(i)] = value + uint32_t(baseVertex);
            }
        }
        else
            for (GLsizei i = 0; i < count; ++i)
                drawn[size_t(i)] = uint32_t(first + i);
        // The count is above zero here, so the range is not empty and both iterators can be read.
        const auto [low, high] = std::minmax_element(drawn.begin(), drawn.end());
        const uint32_t lowest = *low, highest = *high;
        // A difference of 65,535 still passes: it spans 65,536 vertices and is the largest value a
        // 16-bit index holds.
        if (highest - lowest >= 65536)
            Fail("a draw over more than 65,536 vertices");
        // Indices 100, 101, 103 become 0, 1, 3. The unused vertex 102 is still copied, because
        // vertices are taken as one unbroken range.
        for (uint32_t index : drawn)
            item.indices.push_back(uint16_t(index - lowest));
        RecordProgram(item);
        RecordVertices(item, GLint(lowest), GLint(highest));
        s_Capture->m_Items.push_back(std::move(item));
    }

    // Records before forwarding, like the other replacements, so the item holds the state that
    // this call runs with. The clear values are read too, as glClear takes them from the context.
    static void GL_APIENTRY Clear(GLbitfield mask)
    {
        if (s_Capture != nullptr)
        {
            GLFrameCapture::Item item{};
            item.kind = GLFrameCapture::Item::kClear;
            ReadState(item.state);
            item.mask = mask;
            glGetFloatv(GL_COLOR_CLEAR_VALUE, item.clearColor);
            glGetFloatv(GL_DEPTH_CLEAR_VALUE, &item.clearDepth);
            item.clearStencil = GetInteger(GL_STENCIL_CLEAR_VALUE);
            s_Capture->m_Items.push_back(std::move(item));
        }
        s_Clear(mask);
    }

    static void GL_APIENTRY Blit(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask, GLenum filter)
    {
        if (s_Capture != nullptr)
        {
            GLFrameCapture::Item item{};
            item.kind = GLFrameCapture::Item::kBlit;
            ReadState(item.state);
            // Kept in glBlitFramebuffer's argument order, source corners and then destination
            // corners, so Replay can pass the array on element by element.
            const GLint rect[8] = { a, b, c, d, e, f, g, h };
            memcpy(item.blit, rect, sizeof(rect));
            item.mask = mask;
            item.filter = filter;
            s_Capture->m_Items.push_back(std::move(item));
        }
        s_Blit(a, b, c, d, e, f, g, h, mask, filter);
    }

    static void GL_APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        RecordDraw(mode, count, type, indices, 1, 0, true, 0);
        s_DrawElements(mode, count, type, indices);
    }
    static void GL_APIENTRY DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex)
    {
        RecordDraw(mode, count, type, indices, 1, baseVertex, true, 0);
        s_DrawElementsBaseVertex(mode, count, type, indices, baseVertex);
    }
    static void GL_APIENTRY DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
    {
        RecordDraw(mode, count, type, indices, instances, 0, true, 0);
        s_DrawElementsInstanced(mode, count, type, indices, instances);
    }
    static void GL_APIENTRY DrawElementsInstancedBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances, GLint baseVertex)
    {
        RecordDraw(mode, count, type, indices, instances, baseVertex, true, 0);
        s_DrawElementsInstancedBaseVertex(mode, count, type, indices, instances, baseVertex);
    }
    static void GL_APIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count)
    {
        // Without indices, type and pointer go unused, and RecordDraw numbers the vertices upward
        // from the first.
        RecordDraw(mode, count, 0, nullptr, 1, 0, false, first);
        s_DrawArrays(mode, first, count);
    }
    static void GL_APIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances)
    {
        RecordDraw(mode, count, 0, nullptr, instances, 0, false, first);
        s_DrawArraysInstanced(mode, first, count, instances);
    }
};

// Deletes GL objects, so the context that made them must be current if the capture still holds
// any.
GLFrameCapture::~GLFrameCapture()
{
    Release();
}

// Depends on ReadState zeroing the whole struct, padding included. Floats compare by their bits,
// so 0.0 and -0.0 differ, which costs no more than an extra ApplyState or a missed merge.
bool GLFrameCapture::State::operator==(const State& other) const
{
    return memcmp(this, &other, sizeof(State)) == 0;
}

// Stores whatever the table holds now as the functions to forward to. Each Begin must therefore be
// closed by End before the next one, or the replacements would be saved as their own targets and
// call themselves. The table has to stay alive until End.
void GLFrameCapture::Begin(GLFunctionTable& table)
{
    using R = GLFrameCaptureRecorder;
    // Must come before the items are cleared, because the items hold the names of the buffers to
    // delete.
    Release();
    m_Items.clear();
    m_RecordedDraws = 0;
    m_Failure.clear();
    m_Table = &table;
    R::s_Capture = this;
    R::s_Programs.clear();
    R::s_Clear = table.glClear;
    R::s_Blit = table.glBlitFramebuffer;
    R::s_DrawElements = table.glDrawElements;
    R::s_DrawElementsBaseVertex = table.glDrawElementsBaseVertex;
    R::s_DrawElementsInstanced = table.glDrawElementsInstanced;
    R::s_DrawElementsInstancedBaseVertex = table.glDrawElementsInstancedBaseVertex;
    R::s_DrawArrays = table.glDrawArrays;
    R::s_DrawArraysInstanced = table.glDrawArraysInstanced;
    table.glClear = &R::Clear;
    table.glBlitFramebuffer = &R::Blit;
    table.glDrawElements = &R::DrawElements;
    // An entry that is null stays null, so code that tests it for support gets the same answer as
    // without a capture.
    if (table.glDrawElementsBaseVertex != nullptr)
        table.glDrawElementsBaseVertex = &R::DrawElementsBaseVertex;
    table.glDrawElementsInstanced = &R::DrawElementsInstanced;
    if (table.glDrawElementsInstancedBaseVertex != nullptr)
        table.glDrawElementsInstancedBaseVertex = &R::DrawElementsInstancedBaseVertex;
    table.glDrawArrays = &R::DrawArrays;
    table.glDrawArraysInstanced = &R::DrawArraysInstanced;
}

// Returns true only if the frame can be replayed; otherwise m_Failure holds the reason, except
// when no capture was running. It creates GL objects, so the context must be current.
bool GLFrameCapture::End()
{
    using R = GLFrameCaptureRecorder;
    if (m_Table == nullptr)
        return false;
    GLFunctionTable& table = *m_Table;
    // Restored before any check for failure, so the table is back to its former entries on both
    // outcomes.
    table.glClear = R::s_Clear;
    table.glBlitFramebuffer = R::s_Blit;
    table.glDrawElements = R::s_DrawElements;
    table.glDrawElementsBaseVertex = R::s_DrawElementsBaseVertex;
    table.glDrawElementsInstanced = R::s_DrawElementsInstanced;
    table.glDrawElementsInstancedBaseVertex = R::s_DrawElementsInstancedBaseVertex;
    table.glDrawArrays = R::s_DrawArrays;
    table.glDrawArraysInstanced = R::s_DrawArraysInstanced;
    R::s_Capture = nullptr;
    m_Table = nullptr;
    // A frame with only clears and blits counts as a failure, but an earlier reason is not
    // overwritten.
    if (m_RecordedDraws == 0 && m_Failure.empty())
        m_Failure = "no draw in the frame";
    if (!m_Failure.empty())
        return false;
    // Merging comes first, since FindChanges compares each draw with the ones before it and stores
    // positions in the final items.
    Merge();
    FindChanges();
    glGenVertexArrays(1, &m_VertexArray);
    for (Item& item : m_Items)
    {
        if (item.kind != Item::kDraw)
            continue;
        glGenBuffers(1, &item.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, item.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(item.vertices.size()), item.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &item.indexBuffer);
        // Uploaded through the copy-write target because the element array binding belongs to the
        // vertex array object: binding there would change whichever one is bound now.
        glBindBuffer(GL_COPY_WRITE_BUFFER, item.indexBuffer);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(item.indices.size() * 2), item.indices.data(), GL_STATIC_DRAW);
        // Buffers are made in the order of item.blocks, which is also the order of
        // item.blockBindings; Replay pairs the two by position.
        for (const std::vector<uint8_t>& block : item.blocks)
        {
            GLuint buffer = 0;
            glGenBuffers(1, &buffer);
            glBindBuffer(GL_UNIFORM_BUFFER, buffer);
            glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(block.size()), block.data(), GL_STATIC_DRAW);
            item.blockBuffers.push_back(buffer);
        }
    }
    return true;
}

// Consecutive triangle-list draws with the same state, program, uniforms,
// textures, blocks and vertex layout become one: the second's vertices
// appended to the first's, its indices moved past them.
void GLFrameCapture::Merge()
{
    // Only direct neighbours are compared, so a clear, a blit or a differing draw in between ends
    // a merge and the frame keeps its order.
    std::vector<Item> merged;
    for (Item& item : m_Items)
    {
        // Fetched anew for each item, as push_back may move the elements of the vector.
        Item* last = merged.empty() ? nullptr : &merged.back();
        // Runs only after the checks for a non-null last item and an equal program have passed, so
        // a location means the same uniform on both sides.
        auto sameUniforms = [&] {
            if (last->uniforms.size() != item.uniforms.size())
                return false;
            for (size_t u = 0; u < item.uniforms.size(); ++u)
                if (last->uniforms[u].location != item.uniforms[u].location || last->uniforms[u].value != item.uniforms[u].value)
                    return false;
            return true;
        };
        auto sameAttributes = [&] {
            if (last->attributes.size() != item.attributes.size())
                return false;
            for (size_t a = 0; a < item.attributes.size(); ++a)
            {
                const Attribute &x = last->attributes[a], &y = item.attributes[a];
                if (x.index != y.index || x.size != y.size || x.type != y.type || x.normalized != y.normalized || x.integer != y.integer ||
                    x.stride != y.stride || x.offset != y.offset)
                    return false;
            }
            return true;
        };
        // One run of vertices, so appending keeps every attribute's offset.
        const bool oneRun = item.attributes.size() > 0 &&
            std::all_of(item.attributes.begin(), item.attributes.end(), [&](const Attribute& a) { return a.stride == item.attributes[0].stride; }) &&
            item.vertices.size() <= size_t(item.attributes[0].stride) * size_t(item.vertexCount);
        // The size test in oneRun also rules out two runs of equal stride: with 4 vertices of
        // stride 12, a second run starts at byte 48 or later and pushes the total past 4 * 12. The
        // limit of 65,536 vertices keeps the moved indices within 16 bits.
        if (last != nullptr && item.kind == Item::kDraw && last->kind == Item::kDraw && item.mode == GL_TRIANGLES && last->mode == GL_TRIANGLES && oneRun &&
            last->vertexCount + item.vertexCount <= 65536 && last->state == item.state && last->program == item.program && last->textures == item.textures &&
            last->blocks == item.blocks && last->constantAttributes == item.constantAttributes && sameUniforms() && sameAttributes())
        {
            const size_t stride = size_t(item.attributes[0].stride);
            // Pads the last vertex to a full stride, since RecordVertices stops at the end of its
            // attributes. With stride 32, 28 bytes used and 3 vertices, 92 bytes grow to 96, and
            // the next vertex starts where index 3 expects it.
            last->vertices.resize(size_t(last->vertexCount) * stride);
            last->vertices.insert(last->vertices.end(), item.vertices.begin(), item.vertices.end());
            // If the first draw has 4 vertices, the second's indices 0, 1, 2 become 4, 5, 6.
            for (uint16_t index : item.indices)
                last->indices.push_back(uint16_t(index + last->vertexCount));
            last->vertexCount += item.vertexCount;
            continue;
        }
        merged.push_back(std::move(item));
    }
    m_Items = std::move(merged);
}

// A program's uniforms keep their values between its draws, and a unit its
// texture: a draw sets only what differs from the frame's earlier draws, so
// every replay (whatever the last one left) sets the same values.
void GLFrameCapture::FindChanges()
{
    // Points into m_Items, which is safe to do here because the loop neither adds nor removes
    // items.
    std::map<GLuint, const Item*> lastOfProgram;
    std::map<GLint, std::vector<GLint>> units;
    for (Item& item : m_Items)
    {
        if (item.kind != Item::kDraw)
            continue;
        // The lookup creates a null entry for a program not seen before, and its first draw then
        // sets every uniform. Later draws can be compared by position because InfoOf gives all
        // draws of a program the same list of uniforms.
        const Item* last = lastOfProgram[item.program];
        for (size_t u = 0; u < item.uniforms.size(); ++u)
            if (last == nullptr || last->uniforms[u].value != item.uniforms[u].value)
                item.changedUniforms.push_back(u);
        lastOfProgram[item.program] = &item;
        for (size_t t = 0; t + 3 < item.textures.size(); t += 4)
        {
            const std::vector<GLint> binding(item.textures.begin() + long(t), item.textures.begin() + long(t) + 4);
            // A unit not seen yet starts as an empty vector, which differs from any four-entry
            // binding, so its first use is always set.
            std::vector<GLint>& bound = units[binding[0]];
            if (bound != binding)
                item.changedTextures.insert(item.changedTextures.end(), binding.begin(), binding.end());
            bound = binding;
        }
    }
}

// Counts the draws left after merging, so it can be lower than the number recorded.
size_t GLFrameCapture::ReplayedDraws() const
{
    return size_t(std::count_if(m_Items.begin(), m_Items.end(), [](const Item& item) { return item.kind == Item::kDraw; }));
}

// Returns 0 if there is no draw, which is also the name of the default framebuffer.
GLint GLFrameCapture::LastDrawFramebuffer() const
{
    for (auto item = m_Items.rbegin(); item != m_Items.rend(); ++item)
        if (item->kind == Item::kDraw)
            return item->state.drawFramebuffer;
    return 0;
}

// Vertex, index and block data come from the capture's own buffers, while programs, textures,
// samplers and framebuffers are used by name and must still exist. Previous GL state is not put
// back afterwards.
void GLFrameCapture::Replay() const
{
    // Attribute arrays and the element buffer binding are stored in the bound vertex array object,
    // so the capture's own one is bound before either is touched.
    glBindVertexArray(m_VertexArray);
    const Item* previous = nullptr;
    GLuint program = 0;
    for (const Item& item : m_Items)
    {
        // The first item always applies its state, since what the context holds before a replay is
        // unknown. Clears and blits take part as well: scissor and write masks affect a clear, and
        // the framebuffer bindings direct both.
        if (previous == nullptr || !(previous->state == item.state))
            ApplyState(item.state);
        previous = &item;
        if (item.kind == Item::kClear)
        {
            glClearColor(item.clearColor[0], item.clearColor[1], item.clearColor[2], item.clearColor[3]);
            glClearDepthf(item.clearDepth);
            glClearStencil(item.clearStencil);
            glClear(item.mask);
            continue;
        }
        if (item.kind == Item::kBlit)
        {
            glBlitFramebuffer(item.blit[0], item.blit[1], item.blit[2], item.blit[3], item.blit[4], item.blit[5], item.blit[6], item.blit[7], item.mask,
                item.filter);
            continue;
        }
        // Has to precede the uniforms, which go to the program in use.
        if (item.program != program)
        {
            program = item.program;
            glUseProgram(program);
        }
        for (size_t u : item.changedUniforms)
            SetUniform(item.uniforms[u]);
        for (size_t t = 0; t + 3 < item.changedTextures.size(); t += 4)
        {
            const GLint* binding = &item.changedTextures[t];
            glActiveTexture(GLenum(GL_TEXTURE0 + binding[0]));
            glBindTexture(GLenum(binding[1]), GLuint(binding[2]));
            // glBindSampler takes the plain unit number, while glActiveTexture takes GL_TEXTURE0
            // plus the unit.
            glBindSampler(GLuint(binding[0]), GLuint(binding[3]));
        }
        for (size_t b = 0; b < item.blockBuffers.size(); ++b)
            glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(item.blockBindings[b]), item.blockBuffers[b]);
        for (size_t c = 0; c + 4 < item.constantAttributes.size(); c += 5)
            glVertexAttrib4fv(GLuint(item.constantAttributes[c]), &item.constantAttributes[c + 1]);
        // glVertexAttribPointer stores the buffer bound at the time of the call, so this comes
        // before the attribute loop.
        glBindBuffer(GL_ARRAY_BUFFER, item.vertexBuffer);
        GLuint enabled = 0;
        for (const Attribute& a : item.attributes)
        {
            // One bit per attribute in use: attributes 0, 1 and 3 give binary 1011.
            enabled |= 1u << a.index;
            glEnableVertexAttribArray(a.index);
            const void* offset = reinterpret_cast<const void*>(uintptr_t(a.offset));
            if (a.integer)
                glVertexAttribIPointer(a.index, a.size, a.type, a.stride, offset);
            else
                glVertexAttribPointer(a.index, a.size, a.type, a.normalized, a.stride, offset);
        }
        // All draws share one vertex array object, so arrays enabled by an earlier draw are
        // switched off here. This is also what makes the shader read the constant attributes set
        // above.
        for (GLuint a = 0; a < 16; ++a)
            if ((enabled & (1u << a)) == 0)
                glDisableVertexAttribArray(a);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, item.indexBuffer);
        glDrawElements(item.mode, GLsizei(item.indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
}

// Deletes the GL objects but keeps the recorded data. Names are reset to 0 and lists emptied, so a
// second call, as when Begin is followed by the destructor, does not delete them twice.
void GLFrameCapture::Release()
{
    for (Item& item : m_Items)
    {
        if (item.vertexBuffer != 0)
            glDeleteBuffers(1, &item.vertexBuffer);
        if (item.indexBuffer != 0)
            glDeleteBuffers(1, &item.indexBuffer);
        if (!item.blockBuffers.empty())
            glDeleteBuffers(GLsizei(item.blockBuffers.size()), item.blockBuffers.data());
        item.vertexBuffer = item.indexBuffer = 0;
        item.blockBuffers.clear();
    }
    if (m_VertexArray != 0)
        glDeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
}

// The GL state cache of the function table: cached binds and enables, the
// reset to defaults, draws, dispatches and clear.
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

namespace
{
// Marks a cache entry whose binding is not known. It equals no name in normal use, so the next
// bind reaches GL, even a bind of 0.
const uint32_t kUnset = 0xFFFFFFFFu;
// A name of another context: GL rejects it, as it must.
const uint32_t kForeignName = 0xFFFFFFFFu;

const GlesCaps& Gles()
{
    return GetGraphicsCaps().gles;
}
}

void GLFunctionTable::UseProgram(uint32_t program, bool tessellation)
{
    // Stored before the early return, because the same program may be used again with a different
    // flag.
    m_Tessellation = tessellation;
    if (m_CacheEnabled && m_Program == program)
        return;
    m_Program = program;
    glUseProgram(program);
}

void GLFunctionTable::BindFramebuffer(int32_t index, const GLContextObject& framebuffer)
{
    // Skipped whatever the cache flag says.
    GLContextObject& cached = m_Framebuffers[index];
    // Name 0 is the default framebuffer whichever context is noted beside it, so two zeros match.
    // Other names match only within one context, since framebuffers aren't shared and the same
    // number may name another object elsewhere.
    if ((framebuffer.name == 0 && cached.name == 0) || (framebuffer.name == cached.name && framebuffer.context == cached.context))
        return;
    const uint32_t target = m_Translation->GetFramebufferTarget(index);
    // GL_FRAMEBUFFER sets the draw and the read binding together, so both entries must follow or a
    // later bind of the other index would be wrongly skipped.
    if (target == GL_FRAMEBUFFER)
    {
        m_Framebuffers[0] = framebuffer;
        m_Framebuffers[1] = framebuffer;
    }
    else
        cached = framebuffer;
    const bool foreign = framebuffer.name != 0 && framebuffer.context != m_CurrentContext;
    glBindFramebuffer(target, foreign ? kForeignName : static_cast<GLuint>(framebuffer.name));
}

// Tags the name with the context noted by Reset, which the bind and the query compare to spot a
// vertex array of another context.
GLContextObject GLFunctionTable::CreateVertexArray()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GLContextObject{ name, m_CurrentContext };
}

void GLFunctionTable::BindVertexArray(const GLContextObject& vertexArray)
{
    if (m_CacheEnabled
        && ((vertexArray.name == 0 && m_VertexArray.name == 0) || (vertexArray.name == m_VertexArray.name && vertexArray.context == m_VertexArray.context)))
        return;
    m_VertexArray = vertexArray;
    // Another vertex array brings its own attribute state, so the switch counts as an attribute
    // write.
    ++m_VertexAttributeWrites;
    const bool foreign = vertexArray.name != 0 && vertexArray.context != m_CurrentContext;
    glBindVertexArray(foreign ? kForeignName : static_cast<GLuint>(vertexArray.name));
}

bool GLFunctionTable::IsVertexArray(const GLContextObject& vertexArray)
{
    const bool foreign = vertexArray.name != 0 && vertexArray.context != m_CurrentContext;
    return glIsVertexArray(foreign ? kForeignName : static_cast<GLuint>(vertexArray.name)) != 0;
}

void GLFunctionTable::SetActiveTexture(int32_t unit)
{
    if (m_CacheEnabled && m_ActiveTextureUnit == unit)
        return;
    m_ActiveTextureUnit = unit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// Works on the active unit; a negative one, meaning not known yet, counts as unit 0. Each unit
// remembers only its last name and target, though GL keeps one binding per target. After 2D
// texture 7 and then cube 9, binding 7 again calls GL once more, which is redundant but correct.
void GLFunctionTable::BindTexture(uint32_t name, uint32_t target)
{
    const int32_t unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    if (m_CacheEnabled && m_BoundTextures[unit] == name && m_BoundTargets[unit] == target)
        return;
    m_BoundTextures[unit] = name;
    m_BoundTargets[unit] = target;
    glBindTexture(target, name);
}

void GLFunctionTable::BindTextureToUnit(int32_t unit, uint32_t name, uint32_t target)
{
    // Tested before the unit is switched, so a hit costs no GL call. The active unit then stays as
    // it was, and callers can't count on it being this one.
    if (m_CacheEnabled && m_BoundTextures[unit] == name && m_BoundTargets[unit] == target)
        return;
    SetActiveTexture(unit);
    m_BoundTextures[unit] = name;
    m_BoundTargets[unit] = target;
    glBindTexture(target, name);
}

void GLFunctionTable::BindSampler(int32_t unit, uint32_t sampler)
{
    if (m_CacheEnabled && m_BoundSamplers[unit] == sampler)
        return;
    m_BoundSamplers[unit] = sampler;
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

// Gives an index into m_Buffers, not a GL target. Where the context doesn't bind buffers to their
// own targets, every index folds into the one upload target.
uint32_t GLFunctionTable::ResolveBufferIndex(int32_t targetIndex) const
{
    const GlesCaps& gles = Gles();
    return gles.bindBuffersToOwnTarget ? static_cast<uint32_t>(targetIndex) : gles.bufferUploadTarget;
}

uint32_t GLFunctionTable::BufferTargetFor(int32_t targetIndex) const
{
    return m_Translation->GetBufferTarget(targetIndex);
}

void GLFunctionTable::BindBuffer(int32_t targetIndex, uint32_t name)
{
    // With redirection, different target indices share one cache entry, so the same buffer bound
    // for a second target is skipped. The GL target must come from the resolved index to stay in
    // step with that entry.
    const uint32_t index = ResolveBufferIndex(targetIndex);
    if (m_CacheEnabled && m_Buffers[index] == name)
        return;
    m_Buffers[index] = name;
    glBindBuffer(BufferTargetFor(static_cast<int32_t>(index)), name);
}

void GLFunctionTable::BindCommandBuffer(int32_t targetIndex, uint32_t name)
{
    // GL reads indirect arguments only from their own target: the upload
    // target redirection never applies here.
    if (m_CacheEnabled && m_Buffers[targetIndex] == name)
        return;
    m_Buffers[targetIndex] = name;
    glBindBuffer(BufferTargetFor(targetIndex), name);
}

// Calls GL without consulting the cache, so the binding is 0 afterwards whatever the entry said.
void GLFunctionTable::UnbindBuffer(int32_t targetIndex)
{
    const uint32_t index = ResolveBufferIndex(targetIndex);
    m_Buffers[index] = 0;
    glBindBuffer(BufferTargetFor(static_cast<int32_t>(index)), 0);
}

// Only a change of binding makes the device upload its per-draw state again;
// the same index buffer drawn again keeps it.
void GLFunctionTable::RebindElementArray(uint32_t name)
{
    // Nothing is compared here and each call marks the state dirty, so the check for a real change
    // is up to the caller.
    stateDirty = true;
    m_Buffers[kGLBufferElementArray] = name;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
}

// Shared by the four indexed targets, each with its own cache array. The slot isn't range-checked,
// so it must lie within the array passed in.
void GLFunctionTable::BindIndexed(uint32_t* cache, uint32_t target, int32_t slot, uint32_t name)
{
    if (m_CacheEnabled && cache[slot] == name)
        return;
    cache[slot] = name;
    glBindBufferBase(target, static_cast<GLuint>(slot), name);
}

void GLFunctionTable::BindUniformBuffer(int32_t slot, uint32_t name) { BindIndexed(m_UniformBuffers, GL_UNIFORM_BUFFER, slot, name); }
void GLFunctionTable::BindTransformFeedbackBuffer(int32_t slot, uint32_t name) { BindIndexed(m_TransformFeedbackBuffers, GL_TRANSFORM_FEEDBACK_BUFFER, slot, name); }
void GLFunctionTable::BindStorageBuffer(int32_t slot, uint32_t name) { BindIndexed(m_StorageBuffers, GL_SHADER_STORAGE_BUFFER, slot, name); }
void GLFunctionTable::BindAtomicCounterBuffer(int32_t slot, uint32_t name) { BindIndexed(m_AtomicCounterBuffers, GL_ATOMIC_COUNTER_BUFFER, slot, name); }

// Takes an index of the translation table, not a GL enum. The index is also the bit in
// m_EnableBits, so it must stay below 32: depth test, index 4, is bit 0x10.
void GLFunctionTable::Enable(int32_t cap)
{
    const uint32_t bit = 1u << cap;
    if (m_CacheEnabled && (m_EnableBits & bit) != 0)
        return;
    m_EnableBits |= bit;
    glEnable(GLTranslationTables::GetEnableCap(cap));
}

void GLFunctionTable::Disable(int32_t cap)
{
    const uint32_t bit = 1u << cap;
    if (m_CacheEnabled && (m_EnableBits & bit) == 0)
        return;
    m_EnableBits &= ~bit;
    glDisable(GLTranslationTables::GetEnableCap(cap));
}

void GLFunctionTable::SetStencil(const StencilState* state, int32_t reference)
{
    // Skipped whatever the cache flag says.
    if (state == m_Stencil && reference == m_StencilReference)
        return;
    m_Stencil = state;
    m_StencilReference = reference;
    // Null only forgets the last state. GL keeps its settings, and the next real state is sent in
    // full.
    if (state == nullptr)
        return;
    // Same index as kStencilTest in Reset.
    const int32_t kStencilTest = 14;
    if (state->enabled)
        Enable(kStencilTest);
    else
        Disable(kStencilTest);
    glStencilFuncSeparate(GL_FRONT, state->frontFunction, reference, state->readMask);
    glStencilOpSeparate(GL_FRONT, state->frontFail, state->frontDepthFail, state->frontPass);
    glStencilFuncSeparate(GL_BACK, state->backFunction, reference, state->readMask);
    glStencilOpSeparate(GL_BACK, state->backFail, state->backDepthFail, state->backPass);
    glStencilMask(state->writeMask);
}

// Mode 0 turns culling off, 1 culls front faces and 2 back faces.
void GLFunctionTable::SetCullMode(int32_t mode)
{
    if (m_CacheEnabled && m_CullMode == mode)
        return;
    m_CullMode = mode;
    const int32_t kCullFace = 1;
    if (mode == 0)
        Disable(kCullFace);
    else if (mode == 1 || mode == 2)
    {
        glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        Enable(kCullFace);
    }
}

void GLFunctionTable::SetWireframe(bool wireframe)
{
    if (!Gles().isDesktop || glPolygonMode == nullptr || (m_CacheEnabled && m_Wireframe == wireframe))
        return;
    m_Wireframe = wireframe;
    // Lines have an offset switch of their own, apart from the one for filled polygons, so it has
    // to follow the polygon mode.
    const int32_t kPolygonOffsetLine = 10;
    if (wireframe)
        Enable(kPolygonOffsetLine);
    else
        Disable(kPolygonOffsetLine);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE_DESKTOP : GL_FILL_DESKTOP);
}

void GLFunctionTable::SetClipDistances(uint32_t mask)
{
    if (!Gles().hasClipDistances || (m_CacheEnabled && m_ClipDistances == mask))
        return;
    // The XOR leaves just the planes that differ. From 0b0011 to 0b0110 it is 0b0101: plane 0 is
    // disabled, plane 2 enabled and plane 1 left alone. The loop ends at bit 3, where neither mask
    // has bits left.
    const uint32_t changed = m_ClipDistances ^ mask;
    for (uint32_t bit = 0; ((m_ClipDistances | mask) >> bit) != 0 && bit < 32; ++bit)
    {
        if (((changed >> bit) & 1u) == 0)
            continue;
        if ((mask >> bit) & 1u)
            glEnable(GL_CLIP_DISTANCE0_DESKTOP + bit);
        else
            glDisable(GL_CLIP_DISTANCE0_DESKTOP + bit);
    }
    m_ClipDistances = mask;
}

void GLFunctionTable::SetPatchVertices(int32_t count)
{
    if (m_CacheEnabled && m_PatchVertices == count)
        return;
    m_PatchVertices = count;
    glPatchParameteri(GL_PATCH_VERTICES, count);
}

// Kind 0 passes values as floats, kind 1 normalizes them and kind 2 keeps them as integers. Other
// kinds and indices out of range are ignored without a message.
void GLFunctionTable::SetVertexAttribute(int32_t index, uint32_t buffer, int32_t kind, int32_t components, int32_t format, int32_t stride, uint64_t offset)
{
    if (kind < 0 || kind > 2 || index < 0 || index >= kGLMaxVertexAttributes)
        return;
    const uint32_t bit = 1u << index;
    // Enabling is tracked apart from the pointer record, because GL keeps an attribute's pointer
    // while its array is off. Switching it back on with the same layout costs only the enable
    // call.
    if (!m_CacheEnabled || (m_EnabledVertexArrays & bit) == 0)
    {
        m_EnabledVertexArrays |= bit;
        ++m_VertexAttributeWrites;
        glEnableVertexAttribArray(static_cast<GLuint>(index));
    }
    // Folds kind, components and format into one value, so the test below covers the whole layout
    // with few comparisons.
    const uint8_t key = GLTranslationTables::GetVertexAttributeKey(kind, components, format);
    VertexAttribute& record = m_VertexAttributes[index];
    if (m_CacheEnabled && record.offset == offset && record.stride == stride && record.buffer == buffer && record.key == key)
        return;
    record = VertexAttribute{ offset, stride, buffer, key };
    ++m_VertexAttributeWrites;
    // Attributes read the array target itself, never the upload target.
    if (!m_CacheEnabled || m_Buffers[kGLBufferArray] != buffer)
    {
        // Must come before the pointer call, which ties the attribute to the buffer bound to
        // GL_ARRAY_BUFFER at that moment.
        m_Buffers[kGLBufferArray] = buffer;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    const GLenum type = m_Translation->GetVertexType(format);
    // With a buffer bound, GL reads this pointer as a byte offset into it.
    const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    // Integer attributes need their own entry point; the other one would convert them to floats.
    if (kind == 2)
        glVertexAttribIPointer(static_cast<GLuint>(index), components, type, stride, pointer);
    else
        glVertexAttribPointer(static_cast<GLuint>(index), components, type, kind == 1 ? GL_TRUE : GL_FALSE, stride, pointer);
}

void GLFunctionTable::DisableVertexAttribute(int32_t index)
{
    const uint32_t bit = 1u << index;
    if (m_CacheEnabled && (m_EnabledVertexArrays & bit) == 0)
        return;
    m_EnabledVertexArrays &= ~bit;
    ++m_VertexAttributeWrites;
    glDisableVertexAttribArray(static_cast<GLuint>(index));
}

// Turns off the attributes below count that aren't in keep. Attribute 0 is left alone even when
// keep lacks it, so a count of 1 or less has nothing to do.
void GLFunctionTable::DisableVertexAttributesExcept(uint32_t keep, int32_t count)
{
    if (count <= 1)
        return;
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask.
    const uint32_t below = count >= 32 ? ~0u : (1u << count) - 1u;
    // For count 4 and keep 0b0010, below is 0b1111 and off becomes 0b1100, so attributes 2 and 3
    // are disabled.
    uint32_t off = below & ~keep & ~1u;
    if (m_CacheEnabled)
        off &= m_EnabledVertexArrays;
    m_EnabledVertexArrays &= ~off;
    if (off != 0)
        ++m_VertexAttributeWrites;
    // Each round takes the lowest set bit and then clears it. The zero test comes first, as
    // __builtin_ctz is undefined for 0.
    for (; off != 0; off &= off - 1u)
        glDisableVertexAttribArray(static_cast<GLuint>(__builtin_ctz(off)));
}

void GLFunctionTable::DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances)
{
    // Quads are split into triangles before they get here; the marker of a
    // topology without a GL mode never reaches GL.
    if (TopologyMode(topology) == kGLInvalidEnum)
        return;
    // Without instancing support, a request for several instances is drawn once.
    if (instances > 1 && GetGraphicsCaps().hasInstancing)
        glDrawArraysInstanced(TopologyMode(topology), first, count, instances);
    else
        glDrawArrays(TopologyMode(topology), first, count);
}

void GLFunctionTable::DrawTransformFeedback(int32_t topology, int32_t count)
{
    // Checked before the begin call, so capture never starts with an invalid mode. The table's
    // mode describes the captured primitives, while DrawArrays asks TopologyMode for the mode to
    // draw with.
    if (GLTranslationTables::GetTopology(topology) == kGLInvalidEnum)
        return;
    glBeginTransformFeedback(GLTranslationTables::GetTopology(topology));
    DrawArrays(topology, 0, count, 1);
    glEndTransformFeedback();
}

void GLFunctionTable::DrawArraysIndirect(int32_t topology, uint32_t buffer, uint64_t byteOffset)
{
    if (TopologyMode(topology) == kGLInvalidEnum)
        return;
    // The buffer must be bound first: only then does GL take the pointer below as a byte offset
    // into it.
    BindCommandBuffer(kGLBufferDrawIndirect, buffer);
    glDrawArraysIndirect(TopologyMode(topology), reinterpret_cast<const void*>(static_cast<uintptr_t>(byteOffset)));
}

void GLFunctionTable::DrawElementsIndirect(int32_t topology, uint32_t buffer, uint64_t byteOffset)
{
    if (TopologyMode(topology) == kGLInvalidEnum)
        return;
    BindCommandBuffer(kGLBufferDrawIndirect, buffer);
    // The index type is fixed, so the bound element array must hold 16-bit indices.
    glDrawElementsIndirect(TopologyMode(topology), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(static_cast<uintptr_t>(byteOffset)));
}

void GLFunctionTable::Dispatch(uint32_t x, uint32_t y, uint32_t z)
{
    glDispatchCompute(x, y, z);
}

void GLFunctionTable::DispatchIndirect(uint32_t buffer, uint64_t byteOffset)
{
    // The dispatch target has its own cache entry, so this leaves the draw-indirect binding alone.
    BindCommandBuffer(kGLBufferDispatchIndirect, buffer);
    glDispatchComputeIndirect(static_cast<GLintptr>(byteOffset));
}

// The mask holds GL's clear bits. GL applies the depth and stencil write masks to a clear and this
// method doesn't touch them, so the caller must have opened them; after Reset, depth writes are
// off.
void GLFunctionTable::Clear(uint32_t mask, const float color[4], bool alphaOnly, int32_t stencil, float depth)
{
    if (mask == 0)
        return;
    if (alphaOnly)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    if (mask & GL_COLOR_BUFFER_BIT)
        glClearColor(color[0], color[1], color[2], color[3]);
    if (mask & GL_DEPTH_BUFFER_BIT)
    {
        // ES offers the float version and older desktop GL only the double one. With neither, the
        // clear uses the depth value GL already holds.
        if (glClearDepthf != nullptr)
            glClearDepthf(depth);
        else if (glClearDepth != nullptr)
            glClearDepth(static_cast<double>(depth));
    }
    if (mask & GL_STENCIL_BUFFER_BIT)
        glClearStencil(stencil);
    glClear(mask);
    // Opens all four channels rather than restoring an earlier mask, so a caller with another
    // color mask must set it again.
    if (alphaOnly)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Puts GL and the cache into one known state, whatever ran on the context before. The context must
// be current on the calling thread, and its handle is noted first because the framebuffer and
// vertex array binds below compare against it.
void GLFunctionTable::Reset(const GLContextDefaults& context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GlesCaps& gles = caps.gles;
    m_CurrentContext = GetCurrentContextHandle();
    m_Thread = GetCurrentThreadID();
    // With the flag off, the cached setters below reach GL even where the cache already agrees.
    // Otherwise Disable(kBlend) would be skipped, as m_EnableBits is 0, and blending left on by
    // other code would stay on.
    m_CacheEnabled = false;
    m_EnableBits = 0;

    // Enable-cap indices of the translation table.
    enum { kBlend = 0, kDepthTest = 4, kDither = 5, kFramebufferSRGB = 6, kMultisample = 8, kPolygonOffsetFill = 9,
        kAlphaToCoverage = 12, kScissorTest = 13, kStencilTest = 14, kSeamlessCube = 15 };
    Disable(kDepthTest);
    Disable(kBlend);
    Disable(kAlphaToCoverage);
    Disable(kStencilTest);
    Disable(kPolygonOffsetFill);
    Disable(kScissorTest);
    if (gles.srgbWriteControl)
        Disable(kFramebufferSRGB);
    Enable(kDither);
    if (gles.isDesktop && caps.hasMsaaRenderTargets)
        Enable(kMultisample);
    if (gles.enableSeamlessCubemaps && gles.isDesktop)
        Enable(kSeamlessCube);

    // The test ends up on but passes everything, and nothing is written to depth until a later
    // state allows it.
    glDepthMask(GL_FALSE);
    Enable(kDepthTest);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : { GL_FRONT, GL_BACK })
    {
        glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    glStencilMask(255);
    // SetStencil ignores the cache flag, so its record has to be emptied here; any non-null state
    // then differs and is sent.
    m_Stencil = nullptr;
    m_StencilReference = -1;

    SetCullMode(2);
    glFrontFace(GL_CW);
    if (gles.isDesktop)
        SetWireframe(false);
    SetClipDistances(0);

    // All entries start as unknown, and only the units really cleared below become 0. Units beyond
    // the context's count, or all of them without sampler objects, stay unknown.
    for (uint32_t& sampler : m_BoundSamplers)
        sampler = kUnset;
    if (gles.hasSamplerObjects && glBindSampler != nullptr)
    {
        const int32_t units = std::min(caps.maxTextureUnits, static_cast<int32_t>(kGLMaxTextureUnits));
        for (int32_t i = 0; i < units; ++i)
        {
            glBindSampler(static_cast<GLuint>(i), 0);
            m_BoundSamplers[i] = 0;
        }
    }

    ResetBindBufferHook();
    // Not every target is cleared below, so unknown is the value that holds for all entries. The
    // first bind to each target then reaches GL.
    for (uint32_t& buffer : m_Buffers)
        buffer = kUnset;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (gles.hasDrawIndirect)
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (gles.hasCopyBuffer)
    {
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    const auto resetIndexed = [this](uint32_t* cache, int32_t count, int32_t limit, GLenum target) {
        // Stays within both the context's binding count and the size of the cache array, whichever
        // is smaller.
        for (int32_t i = 0; i < count && i < limit; ++i)
        {
            cache[i] = kUnset;
            glBindBufferBase(target, static_cast<GLuint>(i), 0);
        }
    };
    if (gles.hasUniformBuffers)
        resetIndexed(m_UniformBuffers, gles.maxUniformBufferBindings, kGLMaxUniformBufferBindings, GL_UNIFORM_BUFFER);
    // No real patch size is -1, so the first SetPatchVertices goes through.
    m_PatchVertices = -1;
    if (gles.hasTransformFeedback)
        resetIndexed(m_TransformFeedbackBuffers, gles.maxTransformFeedbackBuffers, kGLMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER);
    if (caps.hasCompute)
    {
        resetIndexed(m_StorageBuffers, gles.maxStorageBufferBindings, kGLMaxStorageBufferBindings, GL_SHADER_STORAGE_BUFFER);
        resetIndexed(m_AtomicCounterBuffers, gles.maxAtomicCounterBufferBindings, kGLMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER);
        glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_Program = 0;
    glUseProgram(0);
    m_ActiveTextureUnit = -1;
    const int32_t units = std::min(caps.maxTextureUnits, static_cast<int32_t>(kGLMaxTextureUnits));
    // Counts down so that unit 0 is the active one at the end: with 16 units it runs from 15 to 0.
    for (int32_t unit = units - 1; unit >= 0; --unit)
    {
        m_BoundTextures[unit] = 0;
        SetActiveTexture(unit);
        // Only the 2D binding is cleared. Because the target is part of the entry, a bind to
        // another target still differs and reaches GL.
        m_BoundTargets[unit] = GL_TEXTURE_2D;
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Plain ES 2 doesn't know the row length setting and would raise a GL error.
    if (gles.isDesktop || gles.aboveEs2)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are packed without padding. Under GL's default alignment of 4, a row of five 3-byte
    // pixels would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // BindFramebuffer compares even while the cache is off, so a stale entry could make it skip
    // the binds below. An unknown name forces the first one through.
    m_Framebuffers[0] = GLContextObject{ kUnset, kNoGLContext };
    m_Framebuffers[1] = GLContextObject{ kUnset, kNoGLContext };
    BindFramebuffer(0, context.defaultFramebuffer);
    BindFramebuffer(1, GLContextObject{ 0, m_CurrentContext });

    m_ContextVertexArray = context.vertexArray;
    if (gles.useVertexArrayObjects)
    {
        m_VertexArray = GLContextObject{ kUnset, kNoGLContext };
        BindVertexArray(context.vertexArray);
    }

    // Comes after the vertex array bind, since these enables belong to whichever vertex array is
    // bound.
    const int32_t attributes = std::min(gles.maxVertexAttributes, static_cast<int32_t>(kGLMaxVertexAttributes));
    for (int32_t i = 0; i < attributes; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    m_EnabledVertexArrays = 0;
    for (VertexAttribute& attribute : m_VertexAttributes)
        attribute = VertexAttribute();
    ++m_VertexAttributeWrites;

    // Must stay last: from here on the setters trust the entries filled above and skip calls that
    // match them.
    m_CacheEnabled = true;
}

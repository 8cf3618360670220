// Buffer data through the function table's cached binds.
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

// Binds through BindBuffer so that the cached binding follows GL. The buffer calls after it take a
// target and act on whatever is bound there.
void GLFunctionTable::BindForUpdate(uint32_t name, int32_t targetIndex)
{
    BindBuffer(targetIndex, name);
}

// Without the capability flag the buffer stays bound and cached after the update, so code that
// follows must not assume an empty target.
void GLFunctionTable::UnbindAfterUpdate(int32_t targetIndex)
{
    if (GetGraphicsCaps().gles.unbindBuffersAfterUpdate)
        UnbindBuffer(targetIndex);
}

uint32_t GLFunctionTable::CreateBuffer(int32_t targetIndex, size_t size, const void* data, uint32_t usage)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    BindForUpdate(name, targetIndex);
    // The index is resolved before it is turned into a GL target, because the call has to name the
    // target the buffer is bound to. Null data allocates the bytes with undefined contents.
    glBufferData(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))), static_cast<GLsizeiptr>(size), data, usage);
    UnbindAfterUpdate(targetIndex);
    return name;
}

// Replaces the whole store, so the earlier size and contents are gone. BufferSubData keeps the
// store and needs offset plus size to lie inside it.
void GLFunctionTable::BufferData(uint32_t name, int32_t targetIndex, size_t size, const void* data, uint32_t usage)
{
    BindForUpdate(name, targetIndex);
    glBufferData(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))), static_cast<GLsizeiptr>(size), data, usage);
    UnbindAfterUpdate(targetIndex);
}

void GLFunctionTable::BufferSubData(uint32_t name, int32_t targetIndex, size_t offset, size_t size, const void* data)
{
    BindForUpdate(name, targetIndex);
    glBufferSubData(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    UnbindAfterUpdate(targetIndex);
}

void* GLFunctionTable::MapRange(uint32_t name, int32_t targetIndex, size_t offset, size_t length, uint32_t access)
{
    BindForUpdate(name, targetIndex);
    void* pointer = glMapBufferRange(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length), access);
    // A mapping belongs to the buffer object and not to the binding, so the pointer stays valid
    // after the unbind. It is null if GL could not map the range.
    UnbindAfterUpdate(targetIndex);
    return pointer;
}

void GLFunctionTable::Unmap(uint32_t name, int32_t targetIndex)
{
    // Binds again, since MapRange may have unbound the buffer when it finished.
    BindForUpdate(name, targetIndex);
    glUnmapBuffer(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))));
    UnbindAfterUpdate(targetIndex);
}

// The offset counts from the start of the mapped range, not of the buffer: with a mapping at 256,
// flushing from byte 320 takes offset 64. GL accepts this only for a range mapped with the
// explicit flush bit.
void GLFunctionTable::FlushMappedRange(uint32_t name, int32_t targetIndex, size_t offset, size_t length)
{
    BindForUpdate(name, targetIndex);
    glFlushMappedBufferRange(BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(targetIndex))), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length));
    UnbindAfterUpdate(targetIndex);
}

void GLFunctionTable::CopyBuffer(uint32_t source, uint32_t destination, size_t sourceOffset, size_t destinationOffset, size_t size)
{
    BindBuffer(kGLBufferCopyWrite, destination);
    // The read slot is compared and recorded by hand here, and with the cache disabled the bind is
    // issued each time.
    if (!m_CacheEnabled || m_Buffers[kGLBufferCopyRead] != source)
    {
        m_Buffers[kGLBufferCopyRead] = source;
        glBindBuffer(GL_COPY_READ_BUFFER, source);
    }
    glCopyBufferSubData(GL_COPY_READ_BUFFER, BufferTargetFor(static_cast<int32_t>(ResolveBufferIndex(kGLBufferCopyWrite))),
        static_cast<GLintptr>(sourceOffset), static_cast<GLintptr>(destinationOffset), static_cast<GLsizeiptr>(size));
}

void GLFunctionTable::ClearBuffer(uint32_t name, int32_t targetIndex, size_t size)
{
    void* pointer = MapRange(name, targetIndex, 0, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    // The length is rounded down to a multiple of four, so a size of 10 clears 8 bytes. A failed
    // mapping writes nothing.
    if (pointer != nullptr)
        memset(pointer, 0, size & ~size_t(3));
    Unmap(name, targetIndex);
}

// Goes through all slots without stopping at the first match, since one buffer can be bound at
// several indices.
void GLFunctionTable::ClearIndexedBindings(uint32_t* cache, int32_t count, uint32_t target, uint32_t name)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (cache[i] != name)
            continue;
        cache[i] = 0;
        glBindBufferBase(target, static_cast<GLuint>(i), 0);
    }
}

void GLFunctionTable::DeleteBuffer(uint32_t& name)
{
    // Both values mean that there is no buffer. The second is written back at the end, so deleting
    // the same variable twice does nothing.
    if (name == 0 || name == 0xFFFFFFFFu)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GlesCaps& gles = caps.gles;
    // GL may hand out a deleted name again. If the cache still held it, a bind of the new buffer
    // could be skipped as already done.
    const auto unbindPlain = [this, name](int32_t index, GLenum target) {
        if (m_Buffers[index] != name)
            return;
        m_Buffers[index] = 0;
        glBindBuffer(target, 0);
    };
    unbindPlain(kGLBufferArray, GL_ARRAY_BUFFER);
    // Tested before the unbind, which zeroes the slot and would make this comparison fail.
    if (m_Buffers[kGLBufferElementArray] == name)
        stateDirty = true;
    unbindPlain(kGLBufferElementArray, GL_ELEMENT_ARRAY_BUFFER);
    // These targets are touched only where the capability exists, as GL rejects a target it does
    // not know.
    if (gles.hasCopyBuffer)
    {
        unbindPlain(kGLBufferCopyRead, GL_COPY_READ_BUFFER);
        unbindPlain(kGLBufferCopyWrite, GL_COPY_WRITE_BUFFER);
    }
    if (caps.hasCompute)
        unbindPlain(kGLBufferDispatchIndirect, GL_DISPATCH_INDIRECT_BUFFER);
    if (gles.hasDrawIndirect)
        unbindPlain(kGLBufferDrawIndirect, GL_DRAW_INDIRECT_BUFFER);
    // No capability checks are needed here, because GL is called only for a slot that holds this
    // name.
    ClearIndexedBindings(m_UniformBuffers, kGLMaxUniformBufferBindings, GL_UNIFORM_BUFFER, name);
    ClearIndexedBindings(m_TransformFeedbackBuffers, kGLMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER, name);
    ClearIndexedBindings(m_StorageBuffers, kGLMaxStorageBufferBindings, GL_SHADER_STORAGE_BUFFER, name);
    ClearIndexedBindings(m_AtomicCounterBuffers, kGLMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER, name);
    glDeleteBuffers(1, &name);
    name = 0xFFFFFFFFu;
}

/*
 * Keeps, for each event, a list of buffers and a parallel list of masks, and replays the buffers
 * whose mask matches. AddBuffer takes one reference per entry and ClearAll gives it back, which
 * the destructor relies on. Event numbers index the arrays directly, so callers must stay below
 * the count given at construction.
 */
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"

#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"

CommandBufferEventTable::CommandBufferEventTable(int32_t eventCount)
    : m_EventCount(eventCount), m_Buffers(new BufferList[eventCount]), m_Masks(new MaskList[eventCount])
{
}

CommandBufferEventTable::CommandBufferEventTable(CommandBufferEventTable& source)
    : CommandBufferEventTable(source.m_EventCount)
{
    for (int32_t event = 0; event < m_EventCount; ++event)
    {
        // Copies bare pointers without retaining them; the loop below then makes the source give
        // up its claim.
        m_Buffers[event] = source.m_Buffers[event];
        m_Masks[event] = source.m_Masks[event];
        // The reference the source held moves here with the object; the
        // source's list holds its fresh copy's first reference instead.
        for (RenderingCommandBuffer*& held : source.m_Buffers[event])
            if (held != nullptr)
                held = new RenderingCommandBuffer(*held);
    }
}

CommandBufferEventTable::~CommandBufferEventTable()
{
    // Has to come first, since it walks the arrays deleted next.
    ClearAll();
    delete[] m_Buffers;
    delete[] m_Masks;
}

void CommandBufferEventTable::AddBuffer(int32_t event, RenderingCommandBuffer* buffer, uint32_t mask)
{
    // The caller keeps its own reference and may release it afterwards.
    buffer->Retain();
    m_Buffers[event].push_back(buffer);
    // Pushed together with the buffer, because Execute pairs the two lists by index.
    m_Masks[event].push_back(mask);
}

void CommandBufferEventTable::Execute(int32_t event, uint32_t mask, ShaderPassContext& context, RenderNodeQueue* queue)
{
    const BufferList& buffers = m_Buffers[event];
    for (size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i] != nullptr && (m_Masks[event][i] & mask) != 0)
            ExecuteCommandBuffer(*buffers[i], context, queue, false, nullptr);
}

void CommandBufferEventTable::ClearAll()
{
    for (int32_t event = 0; event < m_EventCount; ++event)
    {
        for (RenderingCommandBuffer* buffer : m_Buffers[event])
            if (buffer != nullptr)
                buffer->Release();
        // Emptied after the releases, so a second call finds nothing to release again.
        m_Buffers[event].clear_dealloc();
        m_Masks[event].clear_dealloc();
    }
}

void CommandBufferEventTable::ReleaseTemporaries()
{
    for (int32_t event = 0; event < m_EventCount; ++event)
        for (RenderingCommandBuffer* buffer : m_Buffers[event])
            if (buffer != nullptr)
                buffer->ReleaseTemporaries();
}

size_t CommandBufferEventTable::GetTotalCount() const
{
    size_t total = 0;
    for (int32_t event = 0; event < m_EventCount; ++event)
        total += m_Buffers[event].size();
    return total;
}

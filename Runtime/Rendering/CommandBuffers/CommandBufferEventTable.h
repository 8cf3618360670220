#pragma once
// The command buffers a camera (23 events) or a light (6 events) runs at
// each of its events: per event an ordered list of buffers, one reference
// each, and in parallel the mask each was added with.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class RenderingCommandBuffer;
class RenderNodeQueue;
struct ShaderPassContext;

enum : int32_t
{
    kCameraBufferEventCount = 23,
    kLightBufferEventCount = 6
};

class CommandBufferEventTable
{
public:
    typedef dynamic_array<RenderingCommandBuffer*> BufferList;
    typedef dynamic_array<uint32_t> MaskList;

    explicit CommandBufferEventTable(int32_t eventCount);
    // Duplicating a light's shared data: this table takes the registered
    // buffer objects and masks, and `source` gets a copy of each buffer in
    // its place.
    explicit CommandBufferEventTable(CommandBufferEventTable& source);
    CommandBufferEventTable(const CommandBufferEventTable&) = delete;
    CommandBufferEventTable& operator=(const CommandBufferEventTable&) = delete;
    ~CommandBufferEventTable();

    int32_t GetEventCount() const { return m_EventCount; }
    // Appends the buffer to the event's list, taking a reference.
    void AddBuffer(int32_t event, RenderingCommandBuffer* buffer, uint32_t mask);
    const BufferList& GetBuffers(int32_t event) const { return m_Buffers[event]; }
    const MaskList& GetMasks(int32_t event) const { return m_Masks[event]; }

    // Runs, in list order, the event's buffers whose mask shares a bit with
    // `mask` (camera events pass all bits).
    void Execute(int32_t event, uint32_t mask, ShaderPassContext& context, RenderNodeQueue* queue);
    // Releases every buffer of every event and empties the lists.
    void ClearAll();
    // After the camera finished: every buffer gives back its temporaries and
    // retained material states.
    void ReleaseTemporaries();
    // Buffers over all events.
    size_t GetTotalCount() const;

private:
    int32_t m_EventCount;
    BufferList* m_Buffers;
    MaskList* m_Masks;
};

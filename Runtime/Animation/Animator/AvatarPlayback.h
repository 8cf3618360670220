#pragma once
// An animator's recorder: frames of private copies of its avatar and
// controller memories, each stamped with the time since the first one,
// held unbounded or in a ring, and found again by time for playback. Only
// the data and the buffer logic; when to record and how a frame is played
// is the animator's. Main thread.
#include <cstddef>
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace motus
{
struct AvatarMemory;
struct ControllerMemory;
}

class AvatarPlayback
{
public:
    // The copies are made under label (the animator's).
    explicit AvatarPlayback(MemoryLabel label);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // Starts over with room for capacity frames: -1 none (recording only
    // warns), 0 as many as come, more a ring of exactly that many.
    void SetFrameCapacity(int32_t capacity);
    // A frame of copies of the memories (either may be null), at the
    // current frame's time plus deltaTime; the first frame is at 0.
    void RecordFrame(float deltaTime, motus::AvatarMemory* avatar, motus::ControllerMemory* controller);
    // The last frame not later than time (the first when all are later),
    // made current; its memories are handed out, still owned here, the
    // controller memory's state machines told to rebuild their playables.
    // 0 with nothing handed out when empty.
    float Seek(float time, motus::AvatarMemory*& avatar, motus::ControllerMemory*& controller);
    // -1 when empty.
    float GetCurrentFrameTime() const;
    float GetStopTime() const;
    // The byte size of the current frame's controller memory copy (one
    // block), 0 without one.
    size_t GetCurrentControllerSize() const;
    // Frees every frame's memories and empties the frames (a ring keeps its
    // slots).
    void Clear();

    int32_t GetStart() const { return m_Start; }
    int32_t GetStop() const { return m_Stop; }
    int32_t GetCursor() const { return m_Cursor; }

private:
    struct Frame
    {
        motus::AvatarMemory* avatar = nullptr;
        motus::ControllerMemory* controller = nullptr;
        size_t controllerSize = 0;
        float time = 0.0f;
    };

    int32_t Next(int32_t index) const { return m_Capacity > 0 ? (index + 1) % m_Capacity : index + 1; }
    void FreeFrame(Frame& frame);

    dynamic_array<Frame> m_Frames;
    int32_t m_Capacity = -1;
    int32_t m_Start = -1;
    int32_t m_Stop = -1;
    int32_t m_Cursor = -1;
    motus::memory::MotusAllocator m_Allocator;
};

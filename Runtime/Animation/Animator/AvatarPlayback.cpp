/*
 * Keeps cloned avatar and controller memories in timed frames and finds them again by time.
 * RecordFrame clones its input and moves the cursor on; Seek walks from the start index to the
 * stop index and leaves the cursor on the frame it picks, which the current-frame getters then
 * read. Start, stop and cursor are -1 together while nothing is recorded, so that value is tested
 * before a frame is read.
 */
#include "Runtime/Animation/Animator/AvatarPlayback.h"

#include "Runtime/Animation/Controller/Memory/MemoryClone.h"
#include "Runtime/Core/Logging/LogAssert.h"

AvatarPlayback::AvatarPlayback(MemoryLabel label)
    : m_Frames(label)
    , m_Allocator(label)
{
}

AvatarPlayback::~AvatarPlayback()
{
    // A Frame holds raw pointers and has no destructor, so the copies must be given back here,
    // while m_Allocator still exists.
    Clear();
}

void AvatarPlayback::SetFrameCapacity(int32_t capacity)
{
    Clear();
    m_Frames.clear_dealloc();
    // RecordFrame compares with exactly -1, so lower values are folded into it.
    m_Capacity = capacity < -1 ? -1 : capacity;
    if (m_Capacity > 0)
        m_Frames.resize_initialized(size_t(m_Capacity), Frame());
}

void AvatarPlayback::FreeFrame(Frame& frame)
{
    if (frame.avatar != nullptr)
        m_Allocator.Deallocate(frame.avatar);
    if (frame.controller != nullptr)
        m_Allocator.Deallocate(frame.controller);
    // Resetting the slot keeps a later FreeFrame on it from releasing the same memory twice.
    frame = Frame();
}

void AvatarPlayback::RecordFrame(float deltaTime, motus::AvatarMemory* avatar, motus::ControllerMemory* controller)
{
    if (m_Capacity == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    Frame frame;
    // The time is read before a slot is overwritten: in a ring of one, the current frame is also
    // the one replaced.
    frame.time = m_Start == -1 ? 0.0f : m_Frames[size_t(m_Cursor)].time + deltaTime;
    size_t bytes = 0;
    if (avatar != nullptr)
        frame.avatar = motus::CloneAvatarMemory(*avatar, m_Allocator, bytes);
    if (controller != nullptr)
    {
        bytes = 0;
        frame.controller = motus::CloneControllerMemory(*controller, m_Allocator, bytes);
        frame.controllerSize = frame.controller != nullptr ? bytes : 0;
    }

    const int32_t cursor = Next(m_Cursor);
    // Next(-1) is 0, so the first frame starts at index 0. Later the start moves only when the new
    // frame lands on it: in a full ring of 3 with start 0 and cursor 2, the new cursor is 0 and
    // the start becomes 1.
    if (m_Start == -1 || m_Start == cursor)
        m_Start = Next(m_Start);
    m_Stop = m_Cursor = cursor;
    if (m_Capacity > 0)
    {
        FreeFrame(m_Frames[size_t(cursor)]);
        m_Frames[size_t(cursor)] = frame;
    }
    else
        m_Frames.push_back(frame);
}

float AvatarPlayback::Seek(float time, motus::AvatarMemory*& avatar, motus::ControllerMemory*& controller)
{
    if (m_Start == -1)
        return 0.0f;
    int32_t selected = m_Start;
    for (int32_t index = m_Start;; index = Next(index))
    {
        // Only a strictly later time ends the walk, so among frames of equal time the last one
        // wins.
        if (m_Frames[size_t(index)].time > time)
            break;
        selected = index;
        if (index == m_Stop)
            break;
    }
    m_Cursor = selected;
    Frame& frame = m_Frames[size_t(selected)];
    avatar = frame.avatar;
    controller = frame.controller;
    if (controller != nullptr)
        for (uint32_t i = 0; i < controller->m_StateMachineCount; ++i)
            if (motus::StateMachineMemory* machine = controller->m_StateMachineMemory.Get()[i].Get())
                machine->m_ResetPlayableGraph = true;
    return frame.time;
}

float AvatarPlayback::GetCurrentFrameTime() const
{
    return m_Cursor == -1 ? -1.0f : m_Frames[size_t(m_Cursor)].time;
}

size_t AvatarPlayback::GetCurrentControllerSize() const
{
    return m_Cursor == -1 ? 0 : m_Frames[size_t(m_Cursor)].controllerSize;
}

float AvatarPlayback::GetStopTime() const
{
    return m_Cursor == -1 ? -1.0f : m_Frames[size_t(m_Stop)].time;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        FreeFrame(frame);
    // A ring keeps its empty slots.
    if (m_Capacity <= 0)
        m_Frames.clear();
    m_Start = m_Stop = m_Cursor = -1;
}

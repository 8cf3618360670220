// The worker's side of display lists: each list being played has a level
// with its own read-only stream over the list's bytes; the end command
// returns to the level below, or to the live queue.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

void GfxDeviceWorker::EnterDisplayList(ThreadedDisplayList* list)
{
    if (m_Depth >= m_LevelCount)
    {
        ErrorString("GfxDeviceWorker: display lists nested deeper than its levels are not played");
        list->Release(kMemGfxDevice);
        return;
    }
    m_LevelLists[m_Depth] = list;
    ThreadedStreamBuffer* stream = m_LevelStreams[m_Depth];
    stream->CreateReadOnly(list->GetData(), list->GetSize());
    ++m_Depth;
    SetCurrentStream(stream, true);
}

bool GfxDeviceWorker::RunCallDisplayList()
{
    ThreadedDisplayList* list = static_cast<ThreadedDisplayList*>(m_Reader.ReadPointer());
    if (list == nullptr)
        return true;
    // The values of this call, copied in before the list's bytes play.
    const DisplayListPatchInfo& patches = list->GetPatches();
    for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        const size_t blockSize = patches.GetBlockSize(kind);
        if (blockSize == 0)
            continue;
        if (const uint8_t* block = static_cast<const uint8_t*>(m_Reader.GetReadPointer(blockSize, false)))
            ApplyPatchBlock(patches, kind, block, list->GetData());
    }
    // A call recorded inside a list is played at every play of that list:
    // each play takes its own reference, dropped at the end command.
    if (m_Depth > 0)
        list->Retain();
    EnterDisplayList(list);
    return true;
}

bool GfxDeviceWorker::RunEndOfDisplayList()
{
    if (m_Depth == 0)
    {
        ErrorString("GfxDeviceWorker: the end of a display list outside any list");
        return true;
    }
    --m_Depth;
    ThreadedDisplayList* list = m_LevelLists[m_Depth];
    m_LevelLists[m_Depth] = nullptr;
    SetCurrentStream(m_Depth > 0 ? m_LevelStreams[m_Depth - 1] : m_MainStream, m_Depth > 0);
    PublishReadPosition();
    list->Release(kMemGfxDevice);
    return true;
}

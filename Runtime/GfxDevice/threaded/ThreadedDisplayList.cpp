/*
 * Builds a playable list from recorded command bytes, holds the references to the lists those
 * bytes call until the destructor gives them back, and hands playing over to the current client
 * device.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

ThreadedDisplayList::ThreadedDisplayList(const void* bytes, size_t size, const DisplayListPatchInfo& patches, bool shadersSet,
    const bool* stageFlags, int32_t userStateValue, dynamic_array<ThreadedDisplayList*>& calledLists)
    : m_ShadersSet(shadersSet), m_UserStateValue(userStateValue)
{
    for (ThreadedDisplayList* called : calledLists)
        m_CalledLists.push_back(called);
    // Emptying the caller's array completes the handover. Otherwise the caller would still hold
    // references that the destructor releases.
    calledLists.clear();
    m_Data.resize_uninitialized(size);
    if (m_Data.size() == size && size != 0)
        memcpy(m_Data.data(), bytes, size);
    if (m_Data.size() == size && patches.FitsIn(size))
        m_Patches.CopyFrom(patches);
    else if (!patches.IsEmpty())
        ErrorString("A display list's refreshed values lie outside its bytes; they are not refreshed");
    // The length comes from the member array, so stageFlags must point to at least
    // kShaderStageCount entries.
    memcpy(m_StageFlags, stageFlags, sizeof(m_StageFlags));
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadedDisplayList* called : m_CalledLists)
        called->Release(kMemGfxDevice);
}

void ThreadedDisplayList::Call(const ShaderPropertySheet& sheet)
{
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(&GetGfxDevice());
    if (client == nullptr)
    {
        ErrorString("A display list can only be played through the device client that recorded it");
        return;
    }
    client->CallDisplayList(*this, sheet);
}

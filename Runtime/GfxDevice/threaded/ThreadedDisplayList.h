#pragma once
// A recorded stretch of the command stream, played as often as it is called:
// through the live queue by the render thread when the client is threaded,
// on the calling thread otherwise. Shared by reference count (label
// "GfxDevice"): each call holds a reference until the worker reaches the
// list's end command.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ProgramStages.h"
#include "Runtime/GfxDevice/threaded/DisplayListPatches.h"

class ShaderPropertySheet;

class GfxDisplayList : public ThreadSharedObject
{
public:
    virtual void Call(const ShaderPropertySheet& sheet) = 0;

protected:
    GfxDisplayList() = default;
};

class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the recorded bytes (ending with the end-of-list command) and
    // the places refreshed at every call, and takes over the references to
    // the lists the bytes call.
    ThreadedDisplayList(const void* bytes, size_t size, const DisplayListPatchInfo& patches, bool shadersSet, const bool* stageFlags,
        int32_t userStateValue, dynamic_array<ThreadedDisplayList*>& calledLists);
    ~ThreadedDisplayList() override;

    // Plays the list through the current device, which must be a client.
    void Call(const ShaderPropertySheet& sheet) override;

    uint8_t* GetData() { return m_Data.data(); }
    uint32_t GetSize() const { return (uint32_t)m_Data.size(); }
    const DisplayListPatchInfo& GetPatches() const { return m_Patches; }
    bool HasShadersSet() const { return m_ShadersSet; }
    const bool* GetStageFlags() const { return m_StageFlags; }
    int32_t GetUserStateValue() const { return m_UserStateValue; }

private:
    dynamic_array<uint8_t> m_Data;
    DisplayListPatchInfo m_Patches;
    // Lists called from the recorded bytes, kept alive as long as this one.
    dynamic_array<ThreadedDisplayList*> m_CalledLists;
    bool m_ShadersSet;
    bool m_StageFlags[kShaderStageCount];
    int32_t m_UserStateValue;
};

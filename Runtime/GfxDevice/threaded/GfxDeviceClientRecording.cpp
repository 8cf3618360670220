// The client's display-list recording: a second level whose growable stream
// takes the serialize-kind commands, turned into a ThreadedDisplayList at
// the end and played once at once.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

namespace
{
// Commands whose effect must not be repeated by playing a list again.
bool IsOneTimeCommand(GfxCommand id)
{
    switch (id)
    {
        case kGfxCommandDestroyGpuProgram: case kGfxCommandDestroySubProgram: case kGfxCommandUploadTexture2D: case kGfxCommandUploadTextureSubData2D:
        case kGfxCommandUploadTextureCube: case kGfxCommandUploadTexture3D: case kGfxCommandUploadTexture2DArray: case kGfxCommandUploadTextureCubeArray:
        case kGfxCommandCopyTexture: case kGfxCommandCopyTextureElement: case kGfxCommandCopyTextureRegion: case kGfxCommandCreateSparseTexture:
        case kGfxCommandUploadSparseTextureTile: case kGfxCommandSetComputeBufferData: case kGfxCommandCreateComputeProgram: case kGfxCommandSetTextureName:
        case kGfxCommandSetRenderSurfaceName: case kGfxCommandSetBufferName: case kGfxCommandSetGpuProgramName:
        // The worker frees (or refills) the client's handle: played again it
        // would free it twice or lose the first back-end object.
        case kGfxCommandDestroyComputeProgram: case kGfxCommandCreateComputeConstantBuffers: case kGfxCommandDestroyComputeConstantBuffers:
        // The jobs free their records and the batch item drops its
        // reference: played again they would use freed memory.
        case kGfxCommandScheduleBufferFillJobs: case kGfxCommandScheduleChunkFillJobs: case kGfxCommandAppendDynamicMeshBatch:
        // Each drops one reference: played again it would drop one the
        // caller still holds, or free the object twice.
        case kGfxCommandReleaseThreadShared: case kGfxCommandReleaseThreadSharedTexture: case kGfxCommandReleaseThreadSharedTempJob:
            return true;
        default:
            return false;
    }
}
}

void GfxDeviceClient::WriteCommand(GfxCommand id)
{
    if (IsOneTimeCommand(id))
        m_CurrentLevel->notReusable = true;
    m_Writer.WriteCommand(id);
}

bool GfxDeviceClient::BeginRecording()
{
    if (m_RecordingDepth != 0)
    {
        // A second level would overrun the recording levels; the open
        // recording goes on untouched.
        ErrorString("BeginRecording: a display list is already being recorded");
        return false;
    }
    GfxRecordingLevel& recording = m_Levels[1];
    memcpy(recording.programBound, m_CurrentLevel->programBound, sizeof(recording.programBound));
    recording.shadersSet = false;
    recording.userStateValue = 0;
    recording.notReusable = false;
    recording.patches.Clear();
    m_RecordingDepth = 1;
    m_CurrentLevel = &recording;
    m_Writer = GfxCommandWriter(*recording.stream, true);
    m_Serialize = true;
    return true;
}

void GfxDeviceClient::ResetRecordingLevel()
{
    GfxRecordingLevel& recording = m_Levels[1];
    recording.userStateValue = 0;
    recording.shadersSet = false;
    recording.notReusable = false;
    memset(recording.programBound, 0, sizeof(recording.programBound));
    recording.patches.Clear();
    recording.stream->ResetPositions();
    for (ThreadedDisplayList* called : recording.calledLists)
        called->Release(kMemGfxDevice);
    recording.calledLists.clear();
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** list, const ShaderPropertySheet& sheet)
{
    if (list != nullptr)
        *list = nullptr;
    if (m_RecordingDepth == 0)
    {
        ErrorString("EndRecording: no display list is being recorded");
        return false;
    }
    GfxRecordingLevel& recording = m_Levels[1];
    WriteCommand(kGfxCommandEndOfDisplayList);
    ThreadedDisplayList* recorded = NewWithLabel<ThreadedDisplayList>(kMemGfxDevice, recording.stream->GetReadBuffer(), recording.stream->GetWrittenSize(),
        recording.patches, recording.shadersSet, recording.programBound, recording.userStateValue, recording.calledLists);
    const bool reusable = !recording.notReusable;
    ResetRecordingLevel();
    m_RecordingDepth = 0;
    m_CurrentLevel = &m_Levels[0];
    m_Writer = GfxCommandWriter(*m_Levels[0].stream, false);
    m_Serialize = m_Threaded && m_ApiContextNesting == 0;
    if (recorded == nullptr)
        return false;
    CallDisplayList(*recorded, sheet);
    if (!reusable || list == nullptr)
    {
        recorded->Release(kMemGfxDevice);
        return false;
    }
    *list = recorded;
    return true;
}

void GfxDeviceClient::CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet& sheet)
{
    // The render thread's worker reads only on its own thread: while the
    // main thread holds the API context, a call still goes to the queue.
    if (m_Serialize || HasRenderThread())
    {
        // A live call holds a reference until the worker reaches the list's
        // end; a recorded one until the recording's list goes.
        list.Retain();
        if (m_RecordingDepth != 0)
            m_CurrentLevel->calledLists.push_back(&list);
        WriteCommand(kGfxCommandCallDisplayList);
        m_Writer.WritePointer(&list);
        // Each call's values travel behind it, so a list called again
        // before the worker played it shows each call's values in turn.
        const DisplayListPatchInfo& patches = list.GetPatches();
        for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
        {
            const size_t blockSize = patches.GetBlockSize(kind);
            if (blockSize == 0)
                continue;
            if (uint8_t* block = static_cast<uint8_t*>(m_Writer.GetWritePointer(blockSize, false)))
                WritePatchBlock(patches, kind, block, GetBuiltinParamValues(), sheet);
        }
        m_Writer.Publish();
    }
    else if (m_Worker != nullptr)
    {
        const DisplayListPatchInfo& patches = list.GetPatches();
        for (int32_t kind = 0; kind < kDisplayListPatchKindCount; ++kind)
            for (const DisplayListPatch& patch : patches.patches[kind])
                WritePatchValue(patch, list.GetData() + patch.dataOffset, kind, GetBuiltinParamValues(), sheet);
        m_Worker->RunDisplayListInline(&list);
    }
    if (list.HasShadersSet())
        memcpy(m_CurrentLevel->programBound, list.GetStageFlags(), sizeof(m_CurrentLevel->programBound));
    SetUserStateValue(list.GetUserStateValue());
}

/*
 * Sorts objects as they are read into two queues and finishes them later in time-limited steps.
 * OnObjectRead, called through the progress callbacks, queues textures with a pending upload apart
 * from other textures, animation clips and meshes; other types are not queued.
 * CompleteOnMainThread integrates the uploads first, then the rest, and reports true only when
 * both queues are empty and no procedural material is processing.
 */
#include "Runtime/Player/Loading/LoadOperation.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Objects/Modules/TextureUploads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

namespace
{
bool WithinBudget(uint64_t start, int32_t budgetMs)
{
    // Elapsed time is cut to whole milliseconds: with a budget of 2, 1.9 ms counts as 1 and work
    // goes on. A budget of 0 integrates nothing.
    return static_cast<int64_t>(MachTicksToNanoseconds(GetAbsoluteTicks() - start) / 1000000) < budgetMs;
}

// Publishes and awakes one object between the thread's reads; false when
// the thread is reading now.
bool TryIntegrate(FilePersistentManager& manager, int32_t instanceID)
{
    if (!manager.TryLockIntegration())
        return false;
    manager.IntegrateThreadedObject(instanceID);
    return true;
}
}

LoadOperation::LoadOperation(MemoryLabel label)
    : PreloadManagerOperation(label)
{
}

void LoadOperation::AddObjectReadCallback(LoadProgress& progress)
{
    progress.callbacks.push_back(LoadProgressCallback{ &LoadOperation::OnObjectRead, this });
}

void LoadOperation::OnObjectRead(Object& object, void* operation)
{
    LoadOperation& self = *static_cast<LoadOperation*>(operation);
    const bool isTexture = object.IsDerivedFrom(&TypeRecords::Texture);
    if (isTexture)
    {
        UploadEntry entry{ nullptr, 0, object.GetInstanceID() };
        ITextureUploads* uploads = GetTextureUploads();
        if (uploads != nullptr && uploads->GetPendingUpload(object, entry.upload, entry.fence))
        {
            // Returning here keeps the texture out of the object queue, so it is not integrated
            // twice. One without a pending upload falls through to that queue.
            self.m_UploadQueue.Push(entry);
            return;
        }
    }
    if (isTexture || object.IsDerivedFrom(&TypeRecords::AnimationClip) || object.IsDerivedFrom(&TypeRecords::Mesh))
        self.m_ObjectQueue.Push(object.GetInstanceID());
}

bool LoadOperation::CompleteOnMainThread(int32_t budgetMs)
{
    FilePersistentManager* manager = GetPersistentManager();
    const uint64_t start = GetAbsoluteTicks();
    ITextureUploads* uploads = GetTextureUploads();
    UploadEntry upload;
    while (manager != nullptr && WithinBudget(start, budgetMs) && m_UploadQueue.Peek(upload))
    {
        if (uploads != nullptr && !uploads->IsUploadDone(upload.upload, upload.fence))
            return false;
        if (!TryIntegrate(*manager, upload.instanceID))
            return false;
        // Popped only after integration, so an early return leaves the entry at the head for the
        // next call.
        m_UploadQueue.Pop();
    }
    int32_t instanceID = 0;
    while (manager != nullptr && WithinBudget(start, budgetMs) && m_ObjectQueue.Peek(instanceID))
    {
        if (!TryIntegrate(*manager, instanceID))
            return false;
        m_ObjectQueue.Pop();
    }
    // The loops also end when the budget runs out or there is no manager, so leftover entries must
    // still report unfinished.
    if (!m_UploadQueue.IsEmpty() || !m_ObjectQueue.IsEmpty())
        return false;
    IProceduralMaterials* materials = GetProceduralMaterials();
    return materials == nullptr || !materials->IsProcessing();
}

void LoadOperation::FreeQueueBlocks()
{
    m_UploadQueue.FreeBlocks();
    m_ObjectQueue.FreeBlocks();
}

// A skinned mesh renderer's skinning requests: the record PrepareSkin
// fills (bones, blend weights, source and layout), the output buffer, the
// scheduling of the fill job or the device's skinning, draw-time skinning,
// the particle sampling record and the per-frame update over the registry.
#include <algorithm>
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Rendering/MeshRenderers/BoneMatrixJob.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
// Blend weights at or below this count as off; only the tail is trimmed.
const float kBlendWeightEpsilon = 0.0001f;
// Entry arrays below this many bytes live on the stack.
const size_t kStackEntryBytes = 2000;
const uint32_t kSkinnedChannels = (1u << kVertexChannelVertex) | (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);

// Room for count entries: on the stack while small, else TempAlloc.
class SkinningEntries
{
public:
    // Counts up to 41 stay on the stack: 48 * 41 + 7 is 1975, below 2000, while 42 gives 2023 and
    // allocates. m_Stack has room for 41 only while sizeof(BufferFillJob) is at most 48. The
    // allocation may fail and leave m_Heap null.
    explicit SkinningEntries(size_t count)
        : m_Heap(48 * count + 7 < kStackEntryBytes ? nullptr : static_cast<BufferFillJob*>(MallocWithLabel(sizeof(BufferFillJob) * count, alignof(BufferFillJob), kMemTempAlloc, kAllocateOptionMayFail)))
    {
    }
    ~SkinningEntries()
    {
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    SkinningEntries(const SkinningEntries&) = delete;
    SkinningEntries& operator=(const SkinningEntries&) = delete;

    // After a failed allocation this still returns m_Stack, which was not sized for that count, so
    // callers check IsValid first.
    BufferFillJob* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }
    // Repeats the constructor's size test, because a null m_Heap alone cannot tell stack storage
    // from a failed allocation. Pass the constructor's count and keep both tests equal.
    bool IsValid(size_t count) const { return m_Heap != nullptr || 48 * count + 7 < kStackEntryBytes; }

private:
    BufferFillJob m_Stack[kStackEntryBytes / sizeof(BufferFillJob)];
    BufferFillJob* m_Heap;
};
}

// Builds a request that RunBoneMatrixJob consumes and frees, so it may run only once. It takes its
// own reference on bindPoses, which lets the caller drop its own straight away. skeletonIndices
// and output go in as pointers and must stay valid until the job has run. On a null return no
// reference was taken.
BoneMatrixJobData* CreateBoneMatrixJobData(Object& animator, const int32_t* skeletonIndices, int32_t rootIndex, int32_t boneCount,
    SharedMeshData* bindPoses, bool worldSpace, bool skinning, Matrix4x4f* output)
{
    BoneMatrixJobData* request = static_cast<BoneMatrixJobData*>(MallocWithLabel(sizeof(BoneMatrixJobData), 16, kMemTempJobAlloc, kAllocateOptionMayFail));
    if (request == nullptr)
        return nullptr;
    if ((reinterpret_cast<uintptr_t>(output) & 15u) != 0)
        ErrorString("Skin matrices must be 16-byte aligned");
    if (bindPoses != nullptr)
        bindPoses->Retain();
    *request = BoneMatrixJobData{ &animator, skeletonIndices, rootIndex, boneCount, bindPoses, uint8_t(worldSpace ? 1 : 0), uint8_t(skinning ? 1 : 0), output };
    return request;
}

// Consumes the request, whose pointer is dead afterwards. Without an animation interface no
// matrices are written, but the reference and the memory are still given back.
void RunBoneMatrixJob(BoneMatrixJobData* request)
{
    if (IAnimation* animation = GetIAnimation())
        animation->ComputeBoneMatrices(*request);
    if (request->bindPoses != nullptr)
        request->bindPoses->Release();
    FreeWithLabel(request, kMemTempJobAlloc);
}

void BoneMatrixJob(void* request)
{
    RunBoneMatrixJob(static_cast<BoneMatrixJobData*>(request));
}

// A renderer quality of 0 defers to the current quality level; without settings or a level the
// result is 1.
int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    int32_t bones = m_Quality;
    if (bones == 0)
    {
        const QualitySettings* settings = GetQualitySettingsPtr();
        const QualitySetting* level = settings != nullptr ? settings->GetCurrent() : nullptr;
        bones = level != nullptr ? level->blendWeights : 1;
    }
    return bones;
}

bool SkinnedMeshRenderer::IsGPUSkinningAvailable() const
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return m_SkinPoseBuffer != nullptr && settings != nullptr && settings->gpuSkinning && GetGraphicsCaps().hasGpuSkinning;
}

// Scans from the end for the last weight above the epsilon. Weights { 0.00005, 50 } give 2,
// because the small one sits before a live one; { -5, 0 } give 0, because the comparison is
// signed. Weights beyond the mesh's channel count are ignored.
int32_t SkinnedMeshRenderer::ActiveBlendCount() const
{
    const int32_t available = int32_t(std::min<size_t>(m_BlendShapeWeights.size(), m_BlendShapeChannelCount));
    for (int32_t i = available - 1; i >= 0; --i)
        if (m_BlendShapeWeights[size_t(i)] > kBlendWeightEpsilon)
            return i + 1;
    return 0;
}

// blendCount must be the count the record was created with, and no larger than
// m_BlendShapeWeights. With 0, the record's weights and blendShapes are left untouched.
void SkinnedMeshRenderer::CopyBlendWeights(SkinningJobData& record, int32_t blendCount) const
{
    record.blendCount = blendCount;
    if (blendCount == 0)
        return;
    std::copy(m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + blendCount, record.blendWeights);
    record.blendShapes = &m_CachedMesh->GetBlendShapeData();
}

// The job fills record.skinMatrices later, so nothing may read them before m_SkinningFence
// completes. False means the request could not be allocated: nothing is scheduled and the caller
// still owns the record.
bool SkinnedMeshRenderer::ScheduleBoneMatrixJob(SkinningJobData& record, JobBatch* batch)
{
    SharedMeshData* shared = m_CachedMesh->AcquireSharedMeshData();
    BoneMatrixJobData* request = CreateBoneMatrixJobData(*m_BoundAnimator, m_SkeletonIndices.data(), m_RootSkeletonIndex, record.boneCount, shared, false, true, record.skinMatrices);
    // The request has its own reference by now, or was never made, so this one is dropped either
    // way.
    shared->Release();
    if (request == nullptr)
        return false;
    JobFence* poseFence = GetIAnimation()->GetPoseFence(*m_BoundAnimator);
    const JobFence dependsOn = poseFence != nullptr ? *poseFence : JobFence();
    if (batch != nullptr)
        batch->ScheduleJob(m_SkinningFence, &BoneMatrixJob, request, dependsOn);
    else
        ScheduleJobDepends(m_SkinningFence, &BoneMatrixJob, request, dependsOn);
    // Later users of the pose wait for this job as well.
    if (poseFence != nullptr)
        *poseFence = m_SkinningFence;
    record.boneMatrixFence = m_SkinningFence;
    return true;
}

// Returns a record the caller owns, or null when there is nothing to skin or a step failed. A mesh
// without usable influences still gets a record, with boneCount 0, so that its vertices are copied
// and blend-shaped. With a batch, the bone-matrix job is put there instead of being scheduled
// directly.
SkinningJobData* SkinnedMeshRenderer::PrepareSkin(uint32_t flags, JobBatch* batch)
{
    m_BecameVisible = 0;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetVertexData().GetDataPtr() == nullptr || mesh->GetVertexCount() == 0)
        return nullptr;
    const int32_t bindPoses = int32_t(mesh->GetBindPoseCount());
    const int32_t blendCount = ActiveBlendCount();
    bool skinning = false;
    bool gpu = false;
    const void* influences = nullptr;
    const int32_t bonesPerVertex = GetBonesPerVertex();
    if (bindPoses >= 1)
    {
        // Checked before any matrix is indexed: an influence at or past bindPoses would reach
        // beyond the skin matrices.
        if (!mesh->ValidateBoneIndices(bindPoses))
        {
            ErrorString("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        const bool bonesKnown = !m_Bones.empty() || !m_SkeletonIndices.empty() || BindToAnimator();
        influences = mesh->HasBoneWeights() && bonesKnown ? mesh->GetBoneWeights(bonesPerVertex) : nullptr;
        skinning = influences != nullptr;
        // An active blend shape forces the CPU path, since the device call in ScheduleSkin is
        // given no blend weights.
        gpu = skinning && (flags & kSkinAllowGpu) != 0 && blendCount == 0 && IsGPUSkinningAvailable();
    }
    SkinningJobData* record = CreateSkinningJobData(skinning ? bindPoses : 0, blendCount);
    if (record == nullptr)
        return nullptr;
    record->boneCount = skinning ? bindPoses : 0;
    record->vertexCount = int32_t(mesh->GetVertexCount());
    record->gpuSkinning = gpu ? 1 : 0;
    if (skinning)
    {
        record->bonesPerVertex = bonesPerVertex;
        record->influences = influences;
        const bool prepared = UsesAnimatorPath() ? ScheduleBoneMatrixJob(*record, batch)
                                                 : ComputeSkinMatrices(GetRootTransform()->GetWorldToLocalMatrixNoScale(), record->skinMatrices, bindPoses);
        if (!prepared)
        {
            ReleaseSkinningJobData(record);
            return nullptr;
        }
    }
    else
        record->skinMatrices = nullptr;
    CopyBlendWeights(*record, blendCount);
    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    // Only stream 0 is skinned, and the output keeps its stride: 37 vertices of 24 bytes need an
    // 888-byte buffer.
    record->source = vertices.GetDataPtr() + stream.offset;
    record->sourceStride = stream.stride;
    record->destinationStride = stream.stride;
    if (!EnsureSkinnedVertexBuffer(gpu, uint32_t(stream.stride) * mesh->GetVertexCount()))
    {
        ReleaseSkinningJobData(record);
        return nullptr;
    }
    if (gpu)
    {
        record->gpuInfluences = mesh->GetSkinBuffer(bonesPerVertex);
        return record;
    }
    const ChannelInfo& normal = vertices.GetChannel(kVertexChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kVertexChannelTangent);
    // A normal or tangent in another stream is left out, because its offset would not refer to the
    // stream being read.
    record->hasNormals = normal.IsValid() && normal.stream == 0 ? 1 : 0;
    record->normalOffset = normal.offset;
    record->hasTangents = tangent.IsValid() && tangent.stream == 0 ? 1 : 0;
    record->tangentOffset = tangent.offset;
    return record;
}

// Leaves m_CurrentSkinnedBuffer matching the wanted size and mode. A buffer is reused only while
// this renderer holds the sole reference, so contents still held elsewhere are not overwritten. If
// creating a new one fails, the member stays null.
bool SkinnedMeshRenderer::EnsureSkinnedVertexBuffer(bool gpu, uint32_t bytes)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || bytes == 0)
        return false;
    const GfxRendererID renderer = device->GetRenderer();
    const bool gl = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
    const GfxBufferMode mode = gpu ? kGfxBufferModeGpuWritten : gl && GetGraphicsCaps().hasStreamedBuffers ? kGfxBufferModeStreaming : kGfxBufferModeDynamic;
    const GfxBufferDesc desc = { bytes, kGfxBufferTargetVertex, mode, 0 };
    if (m_CurrentSkinnedBuffer != nullptr && m_CurrentSkinnedBuffer->GetRefCount() == 1 && m_CurrentSkinnedBuffer->GetBuffer() != nullptr
        && IsSameBufferDesc(m_CurrentSkinnedBuffer->GetBuffer()->desc, desc))
        return true;
    // A fill job from an earlier update may still be writing to the old buffer.
    WaitForSkinning();
    if (m_CurrentSkinnedBuffer != nullptr)
        m_CurrentSkinnedBuffer->Release();
    m_CurrentSkinnedBuffer = nullptr;
    GfxBuffer* buffer = device->CreateBuffer(desc, nullptr, 0);
    if (buffer == nullptr)
        return false;
    m_CurrentSkinnedBuffer = NewWithLabel<SharedGfxBuffer>(kMemGeometry, buffer);
    return true;
}

// Takes over a record from a successful PrepareSkin, which also provided the output buffer. On the
// GPU path the record is released before returning, so callers must not touch it again. On the CPU
// path one entry is appended, count grows by one, and the record lives on for the job.
void SkinnedMeshRenderer::ScheduleSkin(SkinningJobData& record, bool last, BufferFillJob* entries, int32_t& count)
{
    // The device reads skinMatrices right below, so the job that fills them must be done;
    // m_FillJobHandle is also about to be overwritten.
    WaitForSkinning();
    GfxDevice& device = GetGfxDevice();
    GfxBuffer* output = m_CurrentSkinnedBuffer->GetBuffer();
    if (record.gpuSkinning != 0)
    {
        device.UpdateSkinPoseBuffer(m_SkinPoseBuffer, record.skinMatrices, record.boneCount);
        const uint32_t channels = m_CachedMesh->GetVertexData().GetChannelMask() & kSkinnedChannels;
        MeshBuffers buffers;
        if (m_CachedMesh->GetMeshBuffers(buffers, channels) && buffers.vertexStreamCount > 0)
        {
            const GpuSkinningInfo info = { buffers.vertexStreams[0], record.vertexCount, record.bonesPerVertex, channels, last };
            device.SkinMeshOnGpu(info, record.gpuInfluences, m_SkinPoseBuffer, output);
            GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
            ++counters.drawCalls;
            counters.vertices += record.vertexCount;
        }
        ReleaseSkinningJobData(&record);
        return;
    }
    // This reference goes with the record, so that the mesh's shared data stays held while the job
    // runs.
    record.sharedMeshData = m_CachedMesh->AcquireSharedMeshData();
    m_FillJobHandle = device.GetGeometryJobTasks().GetHandles().Allocate();
    entries[count++] = BufferFillJob{ m_FillJobHandle, &record, output, 0, uint32_t(output->desc.size), nullptr, 0, 0 };
}

// True means a record was prepared and handed over, not that its job has finished.
bool SkinnedMeshRenderer::SkinNow()
{
    SkinningJobData* record = PrepareSkin(kSkinAllowGpu, nullptr);
    if (record == nullptr)
        return false;
    // The job drops the record, as the per-frame update's do.
    record->releaseAfterRun = 1;
    BufferFillJob entry;
    int32_t count = 0;
    ScheduleSkin(*record, true, &entry, count);
    // The GPU path adds no entry, so there is then no job to schedule.
    if (count != 0)
        GetGfxDevice().ScheduleBufferFillJobs(&SkinningJob, &entry, count);
    return true;
}

// Gives the caller a record to release, with matrices and blend weights but no source or
// destination set. The matrices are computed at once from rootMatrix, never by a job. Unlike in
// PrepareSkin, boneCount equals the bind pose count even when the mesh has no influences.
SkinningJobData* SkinnedMeshRenderer::PrepareSkinForSampling(const Matrix4x4f& rootMatrix)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return nullptr;
    const int32_t bindPoses = int32_t(mesh->GetBindPoseCount());
    const int32_t blendCount = ActiveBlendCount();
    // The influence check PrepareSkin makes: without it the sampler would
    // read skin matrices past the bind poses.
    if (bindPoses >= 1 && !mesh->ValidateBoneIndices(bindPoses))
    {
        ErrorString("Bone influences do not match bones.", GetInstanceID());
        return nullptr;
    }
    const int32_t bonesPerVertex = GetBonesPerVertex();
    const bool bonesKnown = !m_Bones.empty() || !m_SkeletonIndices.empty() || BindToAnimator();
    const void* influences = bindPoses >= 1 && mesh->HasBoneWeights() && bonesKnown ? mesh->GetBoneWeights(bonesPerVertex) : nullptr;
    const bool skinning = influences != nullptr;
    SkinningJobData* record = CreateSkinningJobData(bindPoses, blendCount);
    if (record == nullptr)
        return nullptr;
    record->boneCount = bindPoses;
    record->vertexCount = int32_t(mesh->GetVertexCount());
    if (skinning)
    {
        record->bonesPerVertex = bonesPerVertex;
        record->influences = influences;
        // Matrices that could not be had are not handed to the sampler.
        if (!ComputeSkinMatrices(rootMatrix, record->skinMatrices, bindPoses))
        {
            ReleaseSkinningJobData(record);
            return nullptr;
        }
    }
    CopyBlendWeights(*record, blendCount);
    return record;
}

// Works in two passes: first every renderer is prepared, with the animator jobs gathered in one
// batch, and after the flush each record is scheduled. The flush has to come between them, because
// ScheduleSkin waits for its renderer's bone matrices; preparing all first lets those jobs
// overlap.
void SkinSkinnedMeshes(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
    dynamic_array<SkinningJobData*> records(kMemTempAlloc);
    prepared.reserve(renderers.size());
    records.reserve(renderers.size());
    SkinningJobData* lastGpu = nullptr;
    {
        JobBatch batch(0, JobBatch::kNeverFlush);
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            SkinningJobData* record = renderer->PrepareSkin(kSkinAllowGpu, &batch);
            if (record == nullptr)
                continue;
            record->releaseAfterRun = 1;
            // Renderers without a record enter neither array, so an index names the same renderer
            // in both.
            prepared.push_back(renderer);
            records.push_back(record);
            if (record->gpuSkinning != 0)
                lastGpu = record;
        }
        // The animator bone-matrix jobs start now.
        batch.Flush();
    }
    if (records.empty())
        return;
    SkinningEntries entries(records.size());
    if (!entries.IsValid(records.size()))
    {
        // No job will run to drop the records, so they are released here and these renderers go
        // unskinned this time.
        for (SkinningJobData* record : records)
            ReleaseSkinningJobData(record);
        return;
    }
    int32_t count = 0;
    // Only CPU records add entries, so count may end below records.size(). lastGpu is compared
    // before ScheduleSkin releases that record.
    for (size_t i = 0; i < records.size(); ++i)
        prepared[i]->ScheduleSkin(*records[i], records[i] == lastGpu, entries.Get(), count);
    GetGfxDevice().ScheduleBufferFillJobs(&SkinningJob, entries.Get(), count);
}

// outList receives every collected renderer, including those for which PrepareSkin gave no record.
void UpdateAllSkinnedMeshes(SkinnedMeshRendererManager& manager, dynamic_array<SkinnedMeshRenderer*>* outList)
{
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    manager.CollectRenderersToSkin(renderers);
    SkinSkinnedMeshes(renderers);
    if (outList != nullptr)
        *outList = renderers;
}

void PlayerLoopSkinnedMeshUpdate()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager();
    if (IsRenderingThisFrame() && device != nullptr && device->IsDeviceUsable() && manager != nullptr)
        UpdateAllSkinnedMeshes(*manager, nullptr);
}

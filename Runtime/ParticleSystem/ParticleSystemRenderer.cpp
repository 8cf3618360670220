/*
 * Holds how the sibling particle system is drawn and derives the vertex layout that the geometry
 * work needs. The layout is rebuilt on demand: activeStreamsCustomFlag remembers the custom-stream
 * choice it was last built for, and making it differ from m_UseCustomVertexStreams forces the next
 * UpdateVertexLayout to rebuild. CopyRenderSettings copies that layout, so UpdateVertexLayout has
 * to run before it. Visibility changes are passed on to the sibling system, whose state in turn
 * supplies the bounds. Reading turns the stream mask of older data into the present stream list.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobs.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/Rendering/Lines/LineBounds.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/ParticleSystem/Rendering/TransformedRenderers.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
    // The streams each bit of the old mask stood for, in bit order.
    struct MaskStreams
    {
        // Says how many codes are in use. The unused ones are zero, and 0 is a real stream code,
        // so they cannot be told apart by value.
        uint8_t count;
        uint8_t codes[3];
    };
    // The row number is the bit number in stored masks, so rows must not be moved or removed. Bits
    // from 14 up have no row and are ignored.
    const MaskStreams kMaskStreams[] = { { 1, { 0 } }, { 1, { 1 } }, { 1, { 2 } }, { 1, { 3 } }, { 2, { 4, 5 } }, { 3, { 5, 8, 9 } }, { 2, { 10, 11 } },
        { 2, { 14, 12 } }, { 2, { 16, 15 } }, { 2, { 19, 31 } }, { 2, { 21, 22 } }, { 1, { 34 } }, { 1, { 38 } }, { 2, { 25, 27 } } };
    // What a file without the mask field had.
    constexpr uint32_t kDefaultVertexStreamMask = 27;
}

// Writes the codes of the set bits, lowest bit first, and returns their number without the end
// code. Mask 27 has bits 0, 1, 3 and 4 set and gives 0, 1, 3, 4, 5, so 5 is returned. All 14 bits
// together give 23 codes, which fits the list. Bits 4 and 5 both bring code 5, which is then
// listed twice.
uint32_t StreamsFromVertexStreamMask(uint32_t mask, uint8_t out[kMaxVertexStreams + 1])
{
    uint32_t n = 0;
    for (uint32_t bit = 0; bit < sizeof(kMaskStreams) / sizeof(kMaskStreams[0]); ++bit)
        if ((mask & (1u << bit)) != 0)
            for (uint8_t k = 0; k < kMaskStreams[bit].count; ++k)
                out[n++] = kMaskStreams[bit].codes[k];
    out[n] = StreamEnd;
    return n;
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeParticleSystem, label, mode)
{
    SetDefaults();
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

// Geometry jobs in flight may still be working for this renderer, so they are waited for before
// the base class takes it apart.
void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    GetParticleSystemRegistry().WaitGeometryJobs();
    Renderer::CleanupBeforeDestroy();
}

const TypeRecord* ParticleSystemRenderer::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* ParticleSystemRenderer::GetStaticTypeRecord() { return &TypeRecords::ParticleSystemRenderer; }

void ParticleSystemRenderer::SetDefaults()
{
    m_RenderMode = m_SortMode = 0;
    m_MinParticleSize = 0.0f;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_RenderAlignment = 0;
    m_Pivot = Vector3f();
    m_UseCustomVertexStreams = false;
    // Only these five entries are written; what lies behind the end code is left as it is and must
    // not be read as streams.
    const uint8_t defaults[] = { StreamPosition, StreamNormal, StreamColor, StreamUV, StreamEnd };
    std::copy(defaults, defaults + sizeof(defaults), m_VertexStreams);
    m_Mesh = m_Mesh1 = m_Mesh2 = m_Mesh3 = PPtr<Mesh>();
    // Differs from m_UseCustomVertexStreams, just set to false, so the next UpdateVertexLayout
    // builds the layout instead of returning early.
    activeStreamsCustomFlag = true;
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    SetDefaults();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    m_MinParticleSize = std::max(m_MinParticleSize, 0.0f);
    m_MaxParticleSize = std::max(m_MaxParticleSize, m_MinParticleSize);
    m_NormalDirection = std::clamp(m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Guarantees at least two material slots after loading: one slot becomes two, three stay
    // three.
    if (GetMaterialCount() < 2)
        SetMaterialCount(2);
    RefreshMeshCache();
}

// The sibling system catches up here on the time it spent culled; without a sibling only the base
// class reacts.
void ParticleSystemRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    if (ParticleSystem* system = FindSiblingSystem())
        system->OnBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (ParticleSystem* system = FindSiblingSystem())
        system->OnBecameInvisible();
}

// Returns early when the layout still fits. With custom streams that means an unchanged list;
// without them, any mode but mesh. Mesh mode without custom streams is rebuilt on each call, since
// its layout depends on the first active mesh, whose channels may have changed.
void ParticleSystemRenderer::UpdateVertexLayout()
{
    const uint32_t listed = GetVertexStreamCount();
    if (activeStreamsCustomFlag == m_UseCustomVertexStreams)
    {
        // The comparison takes in the end code, so a list that was only shortened is noticed too:
        // 0, 1, end differs from 0, 1, 3, end at the third entry.
        if (m_UseCustomVertexStreams && std::equal(m_VertexStreams, m_VertexStreams + listed + 1, m_VertexLayout.streams))
            return;
        if (!m_UseCustomVertexStreams && ParticleSystemRenderMode(m_RenderMode) != ParticleSystemRenderMode::Mesh)
            return;
    }
    uint8_t list[kMaxVertexStreams + 1];
    std::copy(m_VertexStreams, m_VertexStreams + listed, list);
    list[listed] = StreamEnd;
    // Mesh mode without custom streams takes the first mesh's channels.
    ParticleMeshChannels channels = {};
    // With no active mesh there are no channels to read, and the builder gets a null pointer
    // instead.
    const bool fromMesh = ParticleSystemRenderMode(m_RenderMode) == ParticleSystemRenderMode::Mesh && m_ActiveMeshCount > 0;
    if (fromMesh)
    {
        const VertexData& data = m_ActiveMeshes[0].mesh->GetVertexData();
        channels.hasNormals = data.HasChannel(kVertexChannelNormal);
        channels.hasTangents = data.HasChannel(kVertexChannelTangent);
        // Ends as the highest texture coordinate channel present plus one, not as a count: a mesh
        // with channels 0 and 2 gives 3.
        for (uint32_t k = 0; k < 4; ++k)
            if (data.HasChannel(kVertexChannelTexCoord0 + int32_t(k)))
                channels.texCoordChannels = k + 1;
    }
    BuildParticleVertexLayout(list, m_UseCustomVertexStreams, fromMesh ? &channels : nullptr, m_VertexLayout);
    activeStreamsCustomFlag = m_UseCustomVertexStreams;
}

// The streams and strides come from the built layout, not from m_VertexStreams, so a list changed
// since the last UpdateVertexLayout does not show up here.
void ParticleSystemRenderer::CopyRenderSettings(ParticleRenderSettings& out) const
{
    out.renderMode = ParticleSystemRenderMode(m_RenderMode);
    out.sortMode = ParticleSortMode(m_SortMode);
    out.minParticleSize = m_MinParticleSize;
    out.maxParticleSize = m_MaxParticleSize;
    out.cameraVelocityScale = m_CameraVelocityScale;
    out.velocityScale = m_VelocityScale;
    out.lengthScale = m_LengthScale;
    out.sortingFudge = m_SortingFudge;
    out.normalDirection = m_NormalDirection;
    out.renderAlignment = ParticleRenderAlignment(m_RenderAlignment);
    out.pivot = m_Pivot;
    out.useCustomVertexStreams = m_UseCustomVertexStreams;
    std::copy(m_VertexLayout.streams, m_VertexLayout.streams + kMaxVertexStreams + 1, out.activeStreams);
    out.vertexStride = m_VertexLayout.stride;
    out.recordStride = m_VertexLayout.recordStride;
    out.texCoordStreams = m_VertexLayout.texCoordStreams;
}

// Without a sibling system or particles a zero box is stored, so stale bounds do not linger.
// Otherwise the flag is true for a system simulated in world space, whose particle positions are
// already world positions.
void ParticleSystemRenderer::UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType)
{
    const ParticleSystem* system = FindSiblingSystem();
    if (system == nullptr || system->GetParticleCount() == 0)
    {
        StoreLineRendererBounds(*this, data, AABB::zero, true, localToWorld, transformType);
        return;
    }
    const PlaybackState& state = system->GetState();
    const AABB box = MinMaxAABB(state.boundsMin, state.boundsMax).ToAABB();
    StoreLineRendererBounds(*this, data, box, system->GetSettings().moveWithTransform == kParticleSimulationWorld, localToWorld, transformType);
}

void ParticleSystemRenderer::UpdateBounds(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    ForEachTransformedRenderer<ParticleSystemRenderer>(transforms, count, [data](ParticleSystemRenderer& renderer, const Matrix4x4f& matrix, int32_t type) {
        renderer.UpdateBoundsWithMatrix(*data, matrix, type);
    });
}

void ParticleSystemRenderer::InitializeClass()
{
    // The job data is created and finished by the line-bounds callbacks, which is why
    // UpdateBoundsWithMatrix stores its boxes through StoreLineRendererBounds. Without a table
    // only this registration is skipped.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeParticleSystem, &UpdateBounds, &CreateLineBoundsJobData, &CreateSingleLineBoundsJobData, &FinishLineBoundsJobData);
    RegisterParticleSystemRendererMessages();
    GetGlobalCallbacks().rendererKindCulling[kRendererTypeParticleSystem].Register(&ScheduleParticleGeometryJobs);
    RegisterRenderNodePrepareCallbacks(kRendererTypeParticleSystem, &PrepareRenderNodesMainThread, &PrepareRenderNodesJob, nullptr, nullptr);
}

// Counts up to the end code and stops at kMaxVertexStreams, so it never runs past the list even if
// no end code is found.
uint32_t ParticleSystemRenderer::GetVertexStreamCount() const
{
    uint32_t n = 0;
    while (n < kMaxVertexStreams && m_VertexStreams[n] != StreamEnd)
        ++n;
    return n;
}

// The order of the calls and the alignment steps are the stored format; a field added or moved
// needs a new version.
template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    const uint16_t renderModeBefore = m_RenderMode;
    Renderer::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_MinParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_RenderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Pivot, "m_Pivot");
    transfer.Transfer(m_UseCustomVertexStreams, "m_UseCustomVertexStreams");
    transfer.Align();
    // The stored array holds just the streams in use, without the end code: the default list is
    // written as four bytes. Reading puts the end code back.
    dynamic_array<uint8_t> streams(kMemTempAlloc);
    streams.resize_uninitialized(GetVertexStreamCount());
    std::copy(m_VertexStreams, m_VertexStreams + streams.size(), streams.begin());
    transfer.Transfer(streams, "m_VertexStreams");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // The fixed list keeps 39 streams; a longer stored list would run
        // past it.
        if (streams.size() > kMaxVertexStreams)
            WarningString(Format("The particle system renderer '%s' stores %u vertex streams; only the first %d are used.", GetName(), unsigned(streams.size()),
                int(kMaxVertexStreams)).c_str(), GetInstanceID());
        const size_t kept = std::min<size_t>(streams.size(), kMaxVertexStreams);
        std::copy(streams.begin(), streams.begin() + kept, m_VertexStreams);
        // The highest index this can reach is kMaxVertexStreams, for which the list has one extra
        // place.
        m_VertexStreams[kept] = StreamEnd;
    }
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Mesh1, "m_Mesh1");
    transfer.Transfer(m_Mesh2, "m_Mesh2");
    transfer.Transfer(m_Mesh3, "m_Mesh3");
    // A new render mode needs a new layout. Without this, a change from mesh to another mode
    // without custom streams would return early in UpdateVertexLayout and keep the mesh's layout.
    if (m_RenderMode != renderModeBefore)
        activeStreamsCustomFlag = !m_UseCustomVertexStreams;
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            // Starts from the default, so data without the field yields the streams of mask 27.
            // The result replaces the list read above.
            int32_t mask = int32_t(kDefaultVertexStreamMask);
            transfer.Transfer(mask, "m_VertexStreamMask");
            StreamsFromVertexStreamMask(uint32_t(mask), m_VertexStreams);
            // The oldest data has its custom streams switched on by a mask that differs from the
            // default: 31 turns them on, 27 leaves the flag as it was read.
            if (transfer.IsVersionSmallerOrEqual(1) && uint32_t(mask) != kDefaultVertexStreamMask)
                m_UseCustomVertexStreams = true;
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void RegisterParticleSystemRendererClass()
{
    SetClassFactory(TypeRecords::ParticleSystemRenderer, &ObjectFactoryOf<ParticleSystemRenderer>, sizeof(ParticleSystemRenderer));
    // InitializeClass is handed over as a class hook, so the bounds, culling and render node
    // callbacks are in place only once that hook has run.
    SetClassHooks(TypeRecords::ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
}

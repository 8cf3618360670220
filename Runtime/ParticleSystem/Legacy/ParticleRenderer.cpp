/*
 * Turns the particles of the emitter on the same game object into one render node, and separately
 * keeps the renderer's bounds around them. AppendRenderNode copies the particles and resolves the
 * camera, size limit and animation into plain settings. The node's draw callback writes four
 * vertices per particle from that copy, so drawing reads nothing from the emitter or the renderer.
 * The cleanup callback frees the copy and so has to come after the node's last draw. The bounds
 * are computed in the callback that InitializeClass registers.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Rendering/Lines/LineBounds.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/ParticleSystem/Rendering/TransformedRenderers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Position, normal, colour and texture coordinates 0.
    constexpr uint32_t kParticleChannelMask = 15;

    // The node's copy: settings and particles, freed by the release callback.
    struct LegacyParticleNode
    {
        LegacyParticleDrawSettings settings;
        LegacyParticle* particles;
        uint32_t count;
    };

    // The lookup goes by the abstract emitter type, so a subclass such as the ellipsoid emitter is
    // found too. Null means no game object or no emitter; both callers treat that like an emitter
    // without particles.
    ParticleEmitter* SiblingEmitter(const ParticleRenderer& renderer)
    {
        GameObject* gameObject = renderer.GetGameObject();
        return gameObject != nullptr ? static_cast<ParticleEmitter*>(gameObject->FindComponentOfType(&TypeRecords::ParticleEmitter)) : nullptr;
    }

    void DrawLegacyParticles(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t)
    {
        LegacyParticleNode* node = static_cast<LegacyParticleNode*>(queue.GetNodes()[nodeIndex].customData);
        if (node == nullptr || node->count == 0)
            return;
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = GetDynamicVBO(device);
        DynamicVBOChunkHandle chunk;
        const uint32_t vertices = node->count * 4;
        // Each particle takes four vertices of a quad, so 100 particles ask for 400. If no chunk
        // can be had, this draw is skipped.
        if (!vbo.GetChunk(sizeof(LegacyParticleVertex), vertices, 0, kPrimitiveQuads, &chunk) || chunk.vertexPointer == nullptr)
            return;
        if (node->settings.mode == kParticleSortedBillboard)
        {
            // Particle positions are in emitter space, so the two matrices are joined for the
            // sort; for world-space particles emitterToWorld is the identity.
            Matrix4x4f particleToView;
            MultiplyMatrices4x4(node->settings.worldToCamera, node->settings.emitterToWorld, particleToView);
            // Reorders the node's copy in place, leaving the emitter's own order alone. It must
            // precede the fill, because the quads are written and drawn in array order.
            SortParticlesByDepth(node->particles, node->count, particleToView);
        }
        FillLegacyParticleQuads(node->settings, node->particles, node->count, static_cast<LegacyParticleVertex*>(chunk.vertexPointer));
        // The fill writes through the chunk's pointer, so it has to be finished before the
        // release, and the draw follows the release.
        vbo.ReleaseChunk(chunk, vertices, 0);
        // The fill already received emitterToWorld; a second transform by the device would move
        // the quads twice.
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        ChannelLayout layout = {};
        // The layout has to match LegacyParticleVertex, so a change to that struct needs the
        // channel mask changed too.
        BuildInterleavedChannelLayout(kParticleChannelMask, kDefaultChannelFormats, layout);
        MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
        VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(channels) : nullptr;
        vbo.DrawChunk(chunk, channels, kParticleChannelMask, declaration, nullptr, 0);
    }

    void ReleaseParticles(RenderNodeQueue& queue, uint32_t nodeIndex)
    {
        LegacyParticleNode* node = static_cast<LegacyParticleNode*>(queue.GetNodes()[nodeIndex].customData);
        if (node == nullptr)
            return;
        FreeWithLabel(node->particles, kMemTempJobAlloc);
        // Only the particle array was freed; the node itself lies in memory taken through the
        // prepare record's cursor. With the count at 0, a later draw returns early instead of
        // reading freed particles.
        node->particles = nullptr;
        node->count = 0;
    }

    // The size limit terms: a share of the screen height, growing with the
    // distance in a perspective view.
    void SetSizeLimit(LegacyParticleDrawSettings& settings, const Camera* camera, float maxParticleSize)
    {
        // A particle's limit is sizeA times its view-space z plus sizeB. Without a camera it is
        // infinite, so nothing is shrunk.
        if (camera == nullptr)
        {
            settings.sizeA = 0.0f;
            settings.sizeB = std::numeric_limits<float>::infinity();
            return;
        }
        if (camera->GetOrthographic())
        {
            settings.sizeA = 0.0f;
            // The view is equally high at every depth: an orthographic size of 5 and a share of
            // 0.25 give a limit of 2.5 units.
            settings.sizeB = 2.0f * camera->GetOrthographicSize() * maxParticleSize;
            return;
        }
        const float projectionScale = camera->GetProjectionMatrix().Get(1, 1);
        // At distance d the view is 2d / projectionScale high, and z is −d in front of the camera,
        // hence the minus sign. With a scale of 2 and a share of 0.25, sizeA is −0.25, so a
        // particle at z = −10 is limited to 2.5 units.
        settings.sizeA = -(2.0f * maxParticleSize) / projectionScale;
        settings.sizeB = 0.0f;
    }
}

template<class TransferFunction>
void UVAnimation::Transfer(TransferFunction& transfer)
{
    // These strings, spaces included, are the names in stored data and must stay as they are for
    // existing data to be read.
    transfer.Transfer(xTile, "x Tile");
    transfer.Transfer(yTile, "y Tile");
    transfer.Transfer(cycles, "cycles");
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeParticle, label, mode)
{
}

ParticleRenderer::~ParticleRenderer() = default;

const TypeRecord* ParticleRenderer::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* ParticleRenderer::GetStaticTypeRecord() { return &TypeRecords::ParticleRenderer; }

void ParticleRenderer::Reset()
{
    Renderer::Reset();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = kParticleBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation{ 1, 1, 1.0f };
}

// SetMaxParticleSize and direct writes to the public fields bypass these limits until this runs.
void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    m_MaxParticleSize = std::max(m_MaxParticleSize, 0.0f);
    if (m_UVAnimation.xTile < 2)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile < 2)
        m_UVAnimation.yTile = 1;
    m_UVAnimation.cycles = std::max(m_UVAnimation.cycles, 0.0f);
}

int32_t ParticleRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    // Tested before the base class takes a node, so an empty emitter uses none up.
    const ParticleEmitter* emitter = SiblingEmitter(*this);
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return -1;
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    if (index == -1)
        return -1;
    LegacyParticleNode* node = static_cast<LegacyParticleNode*>(RenderNodeQueue::AllocateNodeData(*record.cursor, sizeof(LegacyParticleNode)));
    const size_t count = static_cast<size_t>(emitter->GetParticleCount());
    LegacyParticle* copy = static_cast<LegacyParticle*>(MallocWithLabel(count * sizeof(LegacyParticle), alignof(LegacyParticle), kMemTempJobAlloc));
    // Without memory the node draws nothing.
    if (node == nullptr || copy == nullptr)
    {
        FreeWithLabel(copy, kMemTempJobAlloc);
        return index;
    }
    // A byte copy, so LegacyParticle has to stay trivially copyable.
    std::memcpy(copy, emitter->GetParticles().data(), count * sizeof(LegacyParticle));
    const ParticleEmitterInfo& info = emitter->GetInfo();
    LegacyParticleDrawSettings& s = node->settings;
    Transform* transform = GetGameObject()->FindTransform();
    s.emitterToWorld = Matrix4x4f::identity;
    // The scale is fixed at 1, so the game object's own scale does not spread local particles
    // apart.
    if (!info.worldSpace && transform != nullptr)
        s.emitterToWorld.SetTRS(transform->GetPosition(), transform->GetRotation(), Vector3f(1.0f, 1.0f, 1.0f));
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    s.worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
    s.cameraVelocity = Vector3f();
    s.cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    if (camera != nullptr && camera->GetGameObject() != nullptr && camera->GetGameObject()->FindTransform() != nullptr)
    {
        const Transform& cameraTransform = *camera->GetGameObject()->FindTransform();
        Matrix3x3f rotation;
        QuaternionToMatrix(cameraTransform.GetRotation(), rotation);
        s.cameraForward = rotation.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        s.cameraVelocity = camera->GetVelocity();
        // Local particles keep their velocities in emitter space, so the camera's velocity is
        // turned into that space to be comparable.
        if (!info.worldSpace && transform != nullptr)
            s.cameraVelocity = transform->InverseTransformDirection(s.cameraVelocity);
    }
    SetSizeLimit(s, camera, m_MaxParticleSize);
    s.cameraVelocityScale = m_CameraVelocityScale;
    s.velocityScale = m_VelocityScale;
    s.lengthScale = m_LengthScale;
    const int64_t frames = TextureFrameCount(m_UVAnimation.xTile, m_UVAnimation.yTile);
    // Whole frames over one life: 4 × 2 tiles and 1.3 cycles give floor(10.4) = 10. A single tile
    // gives 0, no animation.
    s.totalFrames = frames > 1 ? std::floor(static_cast<float>(frames) * m_UVAnimation.cycles) : 0.0f;
    s.mode = m_StretchParticles;
    s.worldSpace = info.worldSpace;
    s.xTile = m_UVAnimation.xTile;
    s.yTile = m_UVAnimation.yTile;
    node->particles = copy;
    node->count = static_cast<uint32_t>(count);
    RenderNode& target = nodes[index];
    target.customData = node;
    target.drawCallback = &DrawLegacyParticles;
    target.cleanupCallback = &ReleaseParticles;
    return index;
}

void ParticleRenderer::UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType)
{
    const ParticleEmitter* emitter = SiblingEmitter(*this);
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
    {
        // A box is stored even with nothing to draw, so the bounds of earlier particles do not
        // linger.
        StoreLineRendererBounds(*this, data, AABB::zero, true, localToWorld, transformType);
        return;
    }
    const ParticleEmitterInfo& info = emitter->GetInfo();
    MinMaxAABB box(info.boundsMin, info.boundsMax);
    if (m_StretchParticles == kParticleStretchedAcrossView)
    {
        for (const LegacyParticle& p : emitter->GetParticles())
        {
            const float squared = SqrMagnitude(p.velocity);
            // A particle at rest has no direction to stretch along, and the division by its speed
            // below needs a value clear of zero. The cutoff is a speed of about 0.003.
            if (squared <= 1e-5f)
                continue;
            // Adds the tail end. With velocity (0, 4, 0), size 1, length scale 2 and velocity
            // scale 0.5 the factor is 0.5 + 2 / 4 = 1, so the tail lies 4 units behind: 2 from the
            // speed and 2 from the size.
            box.Encapsulate(p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(squared)));
        }
    }
    AABB bounds = box.ToAABB();
    // The box so far holds points, not quads. The largest particle sets the padding, equal on each
    // axis because a quad may be turned.
    const float pad = info.maxParticleSize * kLegacyHalfDiagonal;
    bounds.m_Extent += Vector3f(pad, pad, pad);
    StoreLineRendererBounds(*this, data, bounds, info.worldSpace, localToWorld, transformType);
}

void ParticleRenderer::UpdateBounds(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    ForEachTransformedRenderer<ParticleRenderer>(transforms, count, [data](ParticleRenderer& renderer, const Matrix4x4f& matrix, int32_t type) {
        renderer.UpdateBoundsWithMatrix(*data, matrix, type);
    });
}

void ParticleRenderer::InitializeClass()
{
    // UpdateBoundsWithMatrix stores through StoreLineRendererBounds, so the job data has to be
    // created and finished by the matching line-bounds functions.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeParticle, &UpdateBounds, &CreateLineBoundsJobData, &CreateSingleLineBoundsJobData, &FinishLineBoundsJobData);
}

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            // Version 1 has no rows or cycles, so yTile and cycles keep the values they had before
            // the read. A stored count of 4 becomes 4 tiles across.
            transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
            return;
        }
    }
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

void RegisterParticleRendererClass()
{
    SetClassFactory(TypeRecords::ParticleRenderer, &ObjectFactoryOf<ParticleRenderer>, sizeof(ParticleRenderer));
    SetClassHooks(TypeRecords::ParticleRenderer, &ParticleRenderer::InitializeClass, nullptr, nullptr);
}

#pragma once
// ParticleRenderer (class ID 26, renderer type 4): draws the legacy
// particles of the emitter on its game object as camera-facing, stretched,
// sorted, horizontal or vertical quads, with texture-sheet animation over
// the particle's life and a depth-dependent limit on the on-screen size.
// Each frame's node holds a copy of the particles and every setting the
// draw needs; the quads go straight into the dynamic vertex buffer.
#include <cstdint>
#include "Runtime/Rendering/Renderers/Renderer.h"

struct RendererUpdateJobData;
struct TransformAccess;

// The texture-sheet animation.
struct UVAnimation
{
    int32_t xTile;
    int32_t yTile;
    float cycles;

    static const char* GetTypeString() { return "UVAnimation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ParticleRenderer : public Renderer
{
public:
    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // m_MaxParticleSize at least 0, tiles below 2 become 1, cycles at least 0.
    void CheckConsistency() override;
    void Reset() override;
    // Version 2; version 1 stored m_AnimatedTextureCount, read as x Tile.
    DECLARE_OBJECT_SERIALIZE()

    // No node without a sibling emitter holding particles.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;

    void SetRenderMode(int32_t mode) { m_StretchParticles = mode; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }

    static void InitializeClass();
    // The type-4 transform-change job: world matrix and particle bounds.
    static void UpdateBounds(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

    // Serialized.
    float m_CameraVelocityScale;
    int32_t m_StretchParticles;
    float m_LengthScale;
    float m_VelocityScale;
    float m_MaxParticleSize;
    UVAnimation m_UVAnimation;

private:
    void UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType);
};

void RegisterParticleRendererClass();

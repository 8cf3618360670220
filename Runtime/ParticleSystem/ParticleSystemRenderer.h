#pragma once
// ParticleSystemRenderer (class ID 199, renderer type 7): the settings that
// say how the particle system on the same game object is drawn: the render
// and sort modes, the screen-size limits, the stretch weights, the sorting
// bias, the normal bending, the alignment, the pivot, the vertex stream
// list and the four meshes. The geometry and drawing come with the render
// path; this class holds, checks and stores the settings.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"
#include "Runtime/ParticleSystem/Rendering/ParticleVertexLayout.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

class Camera;
class Mesh;
class MeshVertexFormat;
class PageAllocationCursor;
class ParticleSystem;
struct ParticleCameraView;
struct ParticleGeometryJob;
struct ParticleRenderSettings;
struct RendererUpdateJobData;
struct RenderNodeQueuePrepareContext;
struct TransformAccess;

class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    void Reset() override;
    // Minimum size at least 0, maximum at least the minimum, normal
    // direction within [0, 1].
    void CheckConsistency() override;
    // Version 3; the safe reader turns the stream mask of versions 1 and 2
    // into the stream list.
    DECLARE_OBJECT_SERIALIZE()
    // The base, then a second material slot for the trails, then the mesh
    // cache.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Waits for the frame's geometry jobs, which may write this renderer's
    // job output.
    void CleanupBeforeDestroy() override;
    // The renderer's, then the sibling system's culled pause or catch-up.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    // No node without a sibling system holding particles; the layout is
    // rebuilt only for one that has them.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;
    float GetSortingFudge() const { return m_SortingFudge; }

    ParticleSystem* FindSiblingSystem() const;
    // Rebuilds the layout when the custom flag or the custom list changed
    // since it was applied, or always in mesh mode without custom streams.
    void UpdateVertexLayout();
    const ParticleVertexLayout& GetVertexLayout() const { return m_VertexLayout; }
    // The settings from the render mode to the pivot, and the layout's.
    void CopyRenderSettings(ParticleRenderSettings& out) const;
    // The job record of the system's particles for the camera: the
    // settings, the matrices and limits, the sheet constants.
    void PrepareGeometryJob(const ParticleCameraView& camera, const ParticleSystem& system, ParticleGeometryJob& job) const;
    // The applied layout's vertex format; main thread (the format list
    // grows).
    MeshVertexFormat* ResolveVertexFormat() const;

    // The geometry a frame's jobs write for one camera: the chunk, where
    // this renderer's vertices start in it and how many particles (the
    // billboards' quad indices at the chunk's start serve every renderer of
    // it; mesh batches start at indexOffset), and the trails' own chunk
    // with where they start in it.
    struct PrefilledGeometry
    {
        DynamicVBOChunkHandle chunk;
        const Camera* camera = nullptr;
        uint32_t vertexByteOffset = 0;
        uint32_t particleCount = 0;
        uint32_t indexOffset = 0;
        DynamicVBOChunkHandle trailChunk;
        uint32_t trailByteOffset = 0;
        // The layout's format, resolved on the main thread.
        MeshVertexFormat* format = nullptr;
    };
    // Set by the scheduling, taken by the next render node for that camera.
    PrefilledGeometry prefilled;
    // What the jobs find only as they write (the mesh batches and the trail
    // strips), tagged with the chunks they wrote into; read by the draw once
    // the registry's geometry fences are passed.
    struct GeometryJobOutput
    {
        DynamicVBOChunkHandle chunk;
        ParticleMeshBatch meshBatches[kMaxParticleMeshBatches];
        uint32_t meshBatchCount = 0;
        DynamicVBOChunkHandle trailChunk;
        dynamic_array<DynamicVBOSubRange> trailStrips{ kMemParticles };
    };
    GeometryJobOutput jobOutput;
    // The job record the scheduling made for the prefilled camera, which
    // a node prepared on a job thread copies.
    ParticleGeometryJob preparedJob = {};

    // The usable meshes in slot order: a mesh with exactly one sub-mesh
    // and positions, its triangles as a 16-bit list (strips converted).
    struct ActiveMesh
    {
        Mesh* mesh = nullptr;
        dynamic_array<uint16_t> triangles{ kMemParticles };
    };
    // Re-resolves the four slots, following each mesh as its user.
    void RefreshMeshCache();
    // Refreshes when a slot's reference changed since the last refresh.
    void RefreshMeshCacheIfChanged();
    uint32_t GetActiveMeshCount() const { return m_ActiveMeshCount; }
    const ActiveMesh& GetActiveMesh(uint32_t i) const { return m_ActiveMeshes[i]; }
    // The largest extent length of the active meshes' bounds.
    float GetMeshExtentRadius() const { return m_MeshExtentRadius; }
    // The mesh is being destroyed: every slot holding it is cleared.
    void ForgetMesh(const Mesh* mesh);

    static void InitializeClass();
    // The type-7 node preparations: the main thread's readies the renderer
    // and loads materials; the jobs' take renderers this camera's geometry
    // scheduling readied, and defer the rest and those whose materials are
    // not loaded.
    static void PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context);
    static void PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context);
    // The type-7 transform-change job: world matrix and particle bounds.
    static void UpdateBounds(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

    // The streams before the terminator (at most 39).
    uint32_t GetVertexStreamCount() const;
    // Whether the derived stream list must be rebuilt before its next use.
    bool ActiveStreamsStale() const { return activeStreamsCustomFlag != m_UseCustomVertexStreams; }

    uint16_t m_RenderMode;
    uint16_t m_SortMode;
    float m_MinParticleSize;
    float m_MaxParticleSize;
    float m_CameraVelocityScale;
    float m_VelocityScale;
    float m_LengthScale;
    float m_SortingFudge;
    float m_NormalDirection;
    int32_t m_RenderAlignment;
    Vector3f m_Pivot;
    bool m_UseCustomVertexStreams;
    // Up to 39 stream codes, then StreamEnd.
    uint8_t m_VertexStreams[kMaxVertexStreams + 1];
    PPtr<Mesh> m_Mesh, m_Mesh1, m_Mesh2, m_Mesh3;

    bool activeStreamsCustomFlag = true;

private:
    void SetDefaults();
    // Waits for the sibling system's update and readies the layout and the
    // mesh cache; the system when it has particles to draw, else null.
    ParticleSystem* ReadyForDraw();
    // The node's particle data for the current camera: the job record, the
    // vertex format, the geometry prefilled for this camera, a reference on
    // the particles, the draws.
    void FillRenderNode(RenderNode& node, PageAllocationCursor& cursor, ParticleSystem& system);
    // One visible renderer's node; false leaves it to the main thread.
    bool PrepareNode(RenderNodeQueuePrepareContext& context, const Camera* camera, bool mainThread);
    static void PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread);
    void UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType);

    ParticleVertexLayout m_VertexLayout = {};
    ActiveMesh m_ActiveMeshes[4];
    uint32_t m_ActiveMeshCount = 0;
    int32_t m_ResolvedMeshIDs[4] = {};
    IntrusiveListOwnedNode<Tarvo::Component> m_MeshNodes[4];
    float m_MeshExtentRadius = 0.0f;
};

// The stream list of an old stream bit mask, terminated; returns its length.
uint32_t StreamsFromVertexStreamMask(uint32_t mask, uint8_t out[kMaxVertexStreams + 1]);
void RegisterParticleSystemRendererClass();
// "OnDidModifyMeshDelete" clears the slots of the mesh; "OnDidModifyMesh"
// refreshes the mesh cache.
void RegisterParticleSystemRendererMessages();

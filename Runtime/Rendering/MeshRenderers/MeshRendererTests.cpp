/*
 * Checks how a mesh filter hands its mesh to the renderer on the same object, and what the
 * renderer derives from it: local bounds, static batch ranges, render nodes and world matrices,
 * plus the loading of a renamed mesh field. The fixture builds the meshes and objects and records
 * their instance IDs, so that whatever is still alive when a case ends gets destroyed. The node
 * cases share a pattern: a queue supplies the page allocator, a cursor over it goes into the
 * preparation call, and a successful call leaves a mesh record in customData that the case must
 * release itself.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
// Game objects and meshes of one case, destroyed with it while the case's
// device still exists, so their device buffers are freed.
class MeshRendererTest : public RendererTest
{
protected:
    ~MeshRendererTest() override
    {
        // IDs are kept instead of pointers because a case may already have destroyed an object;
        // the lookup then gives null and the entry is skipped.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        // With the game objects gone first, no filter or renderer on them still refers to a mesh
        // when it is destroyed.
        for (int32_t id : m_Meshes)
            if (Object* mesh = InstanceIDToObject(id))
                DestroySingleObject(mesh);
    }

    // A mesh of three submeshes over a row of six points at height y:
    // submesh i holds points 0, 2i and 2i + 1.
    Mesh& MakeMesh(const char* name, float y = 0.0f)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        // A freshly produced object is given its defaults and awakened before anything is set on
        // it.
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        mesh->SetName(name);
        // Recorded before the geometry is filled in, so the destructor finds the mesh whatever
        // happens afterwards.
        m_Meshes.push_back(mesh->GetInstanceID());
        std::vector<Vector3f> points;
        for (int i = 0; i < 6; ++i)
            points.push_back(Vector3f(float(i), y, 0.0f));
        mesh->SetVertices(points.data(), 6);
        mesh->SetSubMeshCount(3, false);
        for (uint16_t subMesh = 0; subMesh < 3; ++subMesh)
        {
            // The triangles are (0, 0, 1), (0, 2, 3) and (0, 4, 5). All points lie on one line, so
            // they have no area; what matters is that the submeshes reach x = 1, 3 and 5, which
            // tells their bounds apart.
            const uint16_t triangle[3] = { 0, uint16_t(2 * subMesh), uint16_t(2 * subMesh + 1) };
            EXPECT_TRUE(mesh->SetIndices(triangle, 3, subMesh, kPrimitiveTriangles));
        }
        return *mesh;
    }

    GameObject& MakeObject()
    {
        GameObject* gameObject = CreateGameObject("tarvo_meshes", { "Transform", "MeshFilter", "MeshRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // The object must have the component, since the lookup's result is dereferenced directly.
    static MeshFilter& FilterOf(GameObject& gameObject) { return *static_cast<MeshFilter*>(gameObject.FindComponentOfType(MeshFilter::GetStaticTypeRecord())); }
    static MeshRenderer& RendererOf(GameObject& gameObject) { return *static_cast<MeshRenderer*>(gameObject.FindComponentOfType(MeshRenderer::GetStaticTypeRecord())); }
    static const AABB& LocalBounds(const MeshRenderer& renderer) { return renderer.GetTransformInfoRaw().localBounds; }

    // As a member it outlives the destructor's body, which is what lets the meshes be destroyed
    // against it.
    MeshTestDevice device;
    std::vector<int32_t> m_Meshes;
    std::vector<int32_t> m_Objects;
};
}

// Follows one filter and renderer through setting, editing, destroying and replacing the mesh, and
// finally through removal of the filter.
TEST_F(MeshRendererTest, TheFiltersMeshReachesTheRendererAndItsBoundsFollow)
{
    Mesh& mesh = MakeMesh("tarvo_row");
    GameObject& object = MakeObject();
    MeshRenderer& renderer = RendererOf(object);
    FilterOf(object).SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(&mesh, renderer.GetCachedMesh());
    EXPECT_EQ(mesh.GetInstanceID(), renderer.GetSharedMeshID());
    EXPECT_EQ(mesh.GetLocalAABB(), LocalBounds(renderer));
    // The points run from x = 0 to x = 5, so the centre is 2.5.
    EXPECT_EQ(Vector3f(2.5f, 0.0f, 0.0f), LocalBounds(renderer).m_Center);

    // All six vertices collapse onto one point, which becomes the centre. Nothing is called on the
    // renderer or filter here, so the new bounds must have reached the renderer from the mesh.
    std::vector<Vector3f> raised(6, Vector3f(1.0f, 4.0f, 0.0f));
    mesh.SetVertices(raised.data(), 6);
    mesh.RecalculateBounds();
    EXPECT_EQ(Vector3f(1.0f, 4.0f, 0.0f), LocalBounds(renderer).m_Center);

    // A destroyed mesh leaves zero bounds and no node.
    DestroySingleObject(&mesh);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    EXPECT_EQ(AABB::zero, LocalBounds(renderer));
    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    RenderNode node;
    // A result of -1 means that no node was appended; a successful call returns the node's index,
    // 0 or more.
    EXPECT_EQ(-1, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));

    // A renderer added beside a filter takes the filter's mesh; the object
    // model reaches the filter through the mesh module.
    Mesh& other = MakeMesh("tarvo_other");
    // The object has no renderer yet when the filter's mesh is set, so the renderer has to fetch
    // the mesh when it is added.
    GameObject* late = CreateGameObject("tarvo_late", { "Transform", "MeshFilter" });
    m_Objects.push_back(late->GetInstanceID());
    ASSERT_NE(nullptr, GetMeshModule());
    GetMeshModule()->SetSharedMesh(FilterOf(*late), other.GetInstanceID());
    EXPECT_EQ(other.GetInstanceID(), GetMeshModule()->GetMeshInstanceID(FilterOf(*late)));
    // A component that is not a mesh filter yields ID 0.
    EXPECT_EQ(0, GetMeshModule()->GetMeshInstanceID(*late->FindTransform()));
    ASSERT_NE(nullptr, AddComponentByName(*late, "MeshRenderer", nullptr));
    EXPECT_EQ(&other, RendererOf(*late).GetCachedMesh());

    // Removing the filter clears the renderer's mesh.
    FilterOf(object).SetSharedMesh(other.GetInstanceID());
    EXPECT_EQ(&other, renderer.GetCachedMesh());
    DestroyObjectImmediate(&FilterOf(object));
    EXPECT_EQ(0, renderer.GetSharedMeshID());
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
}

// The first GetMesh call replaces the shared mesh with a copy of its own, and later calls return
// that same copy.
TEST_F(MeshRendererTest, TheMeshPropertyInstantiatesOnceAndKeepsStaticBatching)
{
    Mesh& shared = MakeMesh("tarvo_rock");
    GameObject& object = MakeObject();
    MeshFilter& filter = FilterOf(object);
    MeshRenderer& renderer = RendererOf(object);
    filter.SetSharedMesh(shared.GetInstanceID());
    renderer.SetStaticBatchInfo(1, 2);

    Mesh* instance = filter.GetMesh();
    ASSERT_NE(nullptr, instance);
    // The copy was not made by MakeMesh, so it is recorded by hand to be destroyed with the case.
    m_Meshes.push_back(instance->GetInstanceID());
    EXPECT_NE(&shared, instance);
    EXPECT_EQ(std::string("tarvo_rock Instance"), instance->GetName());
    EXPECT_EQ(instance, filter.GetMesh());
    EXPECT_EQ(instance->GetInstanceID(), filter.GetSharedMesh());
    EXPECT_EQ(instance, renderer.GetCachedMesh());
    // The batch range survives the swap to the copy, and the batch's mesh ID moves on to the copy
    // with it.
    EXPECT_EQ(1, renderer.GetPackedData().staticBatchFirstSubMesh);
    EXPECT_EQ(2, renderer.GetPackedData().staticBatchSubMeshCount);
    EXPECT_EQ(instance->GetInstanceID(), renderer.GetStaticBatchMeshInstanceID());

    // A plain change of mesh clears the batch information.
    renderer.SetSharedMesh(shared.GetInstanceID());
    EXPECT_EQ(0, renderer.GetPackedData().staticBatchSubMeshCount);
    EXPECT_EQ(0, renderer.GetStaticBatchMeshInstanceID());
}

TEST_F(MeshRendererTest, StaticBatchBoundsCoverTheBatchedSubMeshes)
{
    struct Case
    {
        const char* name;
        uint16_t first;
        uint16_t count;
        Vector3f min;
        Vector3f max;
    };
    // Submesh 1 holds points 0, 2 and 3, so it ends at x = 3; adding submesh 2 with points 4 and 5
    // extends that to 5. The range starting at 2 with count 9 keeps only submesh 2, whose points
    // 0, 4 and 5 span 0 to 5. A count of 0 means no batching.
    const std::vector<Case> cases = {
        { "not batched: the mesh's bounds", 0, 0, Vector3f(0, 0, 0), Vector3f(5, 0, 0) },
        { "one submesh", 1, 1, Vector3f(0, 0, 0), Vector3f(3, 0, 0) },
        { "several submeshes", 1, 2, Vector3f(0, 0, 0), Vector3f(5, 0, 0) },
        { "a range past the mesh's submeshes is cut", 2, 9, Vector3f(0, 0, 0), Vector3f(5, 0, 0) },
    };
    Mesh& mesh = MakeMesh("tarvo_batched");
    GameObject& object = MakeObject();
    MeshRenderer& renderer = RendererOf(object);
    FilterOf(object).SetSharedMesh(mesh.GetInstanceID());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.SetStaticBatchInfo(c.first, c.count);
        // Recomputed explicitly, so the check does not depend on SetStaticBatchInfo doing it.
        renderer.UpdateLocalBounds();
        EXPECT_EQ(c.min, LocalBounds(renderer).GetMin());
        EXPECT_EQ(c.max, LocalBounds(renderer).GetMax());
    }
}

TEST_F(MeshRendererTest, NodeRecordsReferenceBothMeshes)
{
    Mesh& mesh = MakeMesh("tarvo_main");
    Mesh& extra = MakeMesh("tarvo_extra", 1.0f);
    GameObject& object = MakeObject();
    MeshRenderer& renderer = RendererOf(object);
    // A node is expected even though the renderer has no materials.
    renderer.SetMaterialCount(0);
    FilterOf(object).SetSharedMesh(mesh.GetInstanceID());
    renderer.SetAdditionalVertexStreams(extra.GetInstanceID());
    ASSERT_EQ(&extra, renderer.GetCachedAdditionalMesh());

    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    RenderNode node;
    ASSERT_EQ(0, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
    // Appending a node directly also uploads the mesh, which clears both change flags.
    EXPECT_EQ(0, mesh.GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged));
    ASSERT_NE(nullptr, node.customData);
    RenderNodeMeshData& record = *static_cast<RenderNodeMeshData*>(node.customData);
    EXPECT_EQ(&mesh.GetSharedMeshData(), record.sharedMesh);
    EXPECT_EQ(&extra.GetSharedMeshData(), record.additionalSharedMesh);
    EXPECT_EQ(&extra.GetRenderingData(), record.additionalRendering);
    EXPECT_EQ(renderer.GetInstanceID(), record.rendererInstanceID);
    EXPECT_EQ(int32_t(mesh.GetUniqueID()), node.meshBatchValue);
    ASSERT_NE(nullptr, node.cleanupCallback);
    // The node's record holds one reference beside the mesh's own, making 2; releasing the record
    // brings the count back to 1.
    EXPECT_EQ(2, mesh.GetSharedMeshData().GetRefCount());
    RenderNodeMeshData::Release(record);
    EXPECT_EQ(1, mesh.GetSharedMeshData().GetRefCount());
}

// The job preparation never uploads: a changed mesh's node waits for the
// main thread, which uploads it.
TEST_F(MeshRendererTest, JobPreparationDefersMeshesThatNeedAnUpload)
{
    Mesh& mesh = MakeMesh("tarvo_changed");
    GameObject& object = MakeObject();
    MeshRenderer& renderer = RendererOf(object);
    renderer.SetMaterialCount(0);
    FilterOf(object).SetSharedMesh(mesh.GetInstanceID());

    RenderNodeQueue queue(kMemTempJobAlloc);
    const RendererSceneEntry entry = { &renderer, 0, -1, 0, 0, 0, 0 };
    const AABB bounds = AABB::zero;
    // The visible list has one element, index 0, which selects the only entry of the scene part.
    const int32_t visible = 0;
    RenderNode node;
    RenderNodeQueuePrepareData* data = new RenderNodeQueuePrepareData();
    data->flags = 0;
    RenderNodeQueuePrepareContext context;
    context.nodes = &node;
    context.nodeIndex = 0;
    context.cursor = PageAllocationCursor(queue.GetAllocator());
    context.visibleIndices = &visible;
    context.scenePart = RendererScenePart{ &bounds, &entry, 1 };
    context.prepareData = data;
    // The order matters: the mesh still has pending changes from MakeMesh, and the first pass must
    // see them before the second pass uploads them.
    for (const bool uploaded : { false, true })
    {
        SCOPED_TRACE(uploaded ? "uploaded" : "changed");
        if (uploaded)
            mesh.UploadMeshData();
        // The job advances these, so each pass starts them afresh. The node index needs no reset,
        // as the deferred pass leaves it at 0.
        context.position = 0;
        context.end = 1;
        context.deferred.clear();
        MeshRenderer::PrepareRenderNodesJob(context);
        // The position moves past the entry even when its node is deferred; only the node index
        // shows whether a node was written.
        EXPECT_EQ(1, context.position);
        EXPECT_EQ(uploaded ? 0u : 1u, context.deferred.size());
        EXPECT_EQ(uploaded ? 1 : 0, context.nodeIndex);
    }
    ASSERT_NE(nullptr, node.customData);
    // Released before the same node is filled again below, or the first record's references would
    // be lost.
    RenderNodeMeshData::Release(*static_cast<RenderNodeMeshData*>(node.customData));

    mesh.MarkDynamic();
    context.position = 0;
    // There is storage for a single node, so the index goes back to 0 before another is written.
    context.nodeIndex = 0;
    // The main-thread variant works on the same context, but writes the node itself and leaves
    // neither change flag set.
    MeshRenderer::PrepareRenderNodesMainThread(context);
    EXPECT_EQ(1, context.nodeIndex);
    EXPECT_EQ(0, mesh.GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged));
    RenderNodeMeshData::Release(*static_cast<RenderNodeMeshData*>(node.customData));
    delete data;
}

TEST_F(MeshRendererTest, TheFirstTransformUpdateStartsThePreviousMatrixAtTheNewOne)
{
    GameObject& object = MakeObject();
    MeshRenderer& renderer = RendererOf(object);
    FilterOf(object).SetSharedMesh(MakeMesh("tarvo_moving").GetInstanceID());
    Transform& transform = *object.FindTransform();
    // Frame -1 stands for a renderer that has not moved yet, which is the state under test.
    renderer.SetLastMovedFrame(-1);
    transform.SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    RendererUpdateJobData data = { &data.scratch, 7, AABB::zero };
    const TransformAccess access = transform.GetTransformAccess();
    MeshRenderer::UpdateTransforms(&data, 0, &access, 1);
    EXPECT_EQ(3.0f, renderer.GetTransformInfoRaw().worldMatrix.Get(0, 3));
    EXPECT_EQ(3.0f, renderer.GetTransformInfoRaw().previousWorldMatrix.Get(0, 3));
    EXPECT_EQ(7, renderer.GetLastMovedFrame());
    // The local centre 2.5 moved by 3 gives 5.5.
    EXPECT_EQ(Vector3f(5.5f, 0.0f, 0.0f), renderer.GetTransformInfoRaw().worldBounds.m_Center);

    transform.SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    data.frame = 8;
    MeshRenderer::UpdateTransforms(&data, 0, &access, 1);
    EXPECT_EQ(5.0f, renderer.GetTransformInfoRaw().worldMatrix.Get(0, 3));
    // From the second update on, the previous matrix is the one the last update left: 3, while the
    // current one holds 5.
    EXPECT_EQ(3.0f, renderer.GetTransformInfoRaw().previousWorldMatrix.Get(0, 3));
}

// Writes a filter in the current layout, then renames the field in the type tree alone, so the
// reader meets the same bytes described under the older name.
TEST_F(MeshRendererTest, AnOldLodMeshFieldLoadsIntoTheMesh)
{
    Mesh& mesh = MakeMesh("tarvo_stored");
    GameObject& object = MakeObject();
    MeshFilter& source = FilterOf(object);
    source.SetSharedMesh(mesh.GetInstanceID());
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(source, written, 0);
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    // Guards against a pass in which no field was renamed and the ordinary name was read.
    bool renamed = false;
    for (TypeTreeNode& node : tree.m_Nodes)
        if (std::string(tree.GetString(node.m_FieldNameOffset)) == "m_Mesh")
        {
            node.m_FieldNameOffset = tree.InternString("m_LodMesh");
            renamed = true;
        }
    ASSERT_TRUE(renamed);
    MeshFilter* read = static_cast<MeshFilter*>(Object::Produce(MeshFilter::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    read->Reset();
    SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
    EXPECT_EQ(mesh.GetInstanceID(), read->GetSharedMesh());
    // This filter belongs to no game object and is not in the fixture's lists, so it is destroyed
    // here.
    DestroySingleObject(read);
}

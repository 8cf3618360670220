/*
 * Checks how scene nodes become draw records and how their sort depth is measured. The first test
 * fills a node queue, sets the camera's sort data, builds the opaque and transparent lists and
 * compares them row by row. The second needs no nodes: it sets the sort data anew for each case
 * and evaluates one point. Both use an identity view from the origin, so view depth is minus z.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// A shader object without a runtime shader: its queue is the geometry one.
struct RecordTestShader
{
    RecordTestShader() { shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault)); }
    ~RecordTestShader() { DestroySingleObject(shader); }
    Shader* shader;
};

const int32_t kRecordViewport[4] = { 0, 0, 64, 64 };
}

TEST(RenderLoopRecords, QueuesSubsetsShadowsOnlyAndSortingGroups)
{
    // Declared before the materials and the scene, so it is destroyed after the records that point
    // at it are released.
    RecordTestShader shader;
    RenderLoopTestMaterials materials;
    SharedMaterialData* material = materials.Make(shader.shader);
    RenderLoopTestScene test;
    Matrix4x4f view;
    view.SetIdentity();
    SetupCameraSortData(*test.context, view, Vector3f(0, 0, 0), kRecordViewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));

    // The slots straddle the queue limit: 2500 is still opaque, 2501 is transparent, and -1 falls
    // back to the shader's own queue, 2000.
    const uint32_t boundary = test.AddNode(Vector3f(0, 0, -1), { { material, 2500 }, { material, 2501 }, { material, -1 } });
    const uint32_t batched = test.AddNode(Vector3f(0, 0, -2), { { material, 3000 }, { material, 3000 }, { material, 3000 } });
    // With first sub-mesh 4 and a count of 2, the three slots map to 4, 5 and 5: the third is held
    // at the batch's last sub-mesh.
    test.Node(batched).data.staticBatchFirstSubMesh = 4;
    test.Node(batched).data.staticBatchSubMeshCount = 2;
    const uint32_t shadowsOnly = test.AddNode(Vector3f(0, 0, -3), { { material, 3000 } });
    // The value 3 in this field keeps the node out of both lists, so no row below names it.
    test.Node(shadowsOnly).data.SetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask, 3);
    const uint32_t grouped = test.AddNode(Vector3f(0, 0, -4), { { material, 3000 } });
    // The group index sits above the low 12 bits. Index 0 finds the one record pushed below and
    // takes its depth 9 and key; index 1 is past the end, so that node keeps its own depth 5 and
    // the default key.
    test.Node(grouped).data.sortingGroupSlot = 0u << 12;
    const uint32_t pastGroups = test.AddNode(Vector3f(0, 0, -5), { { material, 3000 } });
    test.Node(pastGroups).data.sortingGroupSlot = 1u << 12;
    test.scene->sortingGroups.push_back(SortingGroupRecord{ AABB(Vector3f(0, 0, -9), Vector3f(1, 1, 1)), 0x12345678u });

    BuildRenderObjectLists(*test.context, ReplacementShaderRecord{ nullptr, 0 });

    struct Row
    {
        uint32_t node;
        uint16_t queue;
        uint16_t subset;
        float viewDepth;
        uint32_t sortingKey;
    };
    // Rows stand in build order, node by node and slot by slot, so 2500 comes before 2000.
    const Row opaque[] = { { boundary, 2500, 0, 1.0f, kDefaultSortingKey }, { boundary, 2000, 2, 1.0f, kDefaultSortingKey } };
    const Row transparent[] = {
        { boundary, 2501, 1, 1.0f, kDefaultSortingKey },
        { batched, 3000, 4, 2.0f, kDefaultSortingKey },
        { batched, 3000, 5, 2.0f, kDefaultSortingKey },
        { batched, 3000, 5, 2.0f, kDefaultSortingKey },
        { grouped, 3000, 0, 9.0f, 0x12345678u },
        { pastGroups, 3000, 0, 5.0f, kDefaultSortingKey },
    };
    const auto check = [](const dynamic_array<RenderObjectData>& records, const Row* rows, size_t count) {
        ASSERT_EQ(count, records.size());
        for (size_t i = 0; i < count; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].node, records[i].nodeIndex);
            EXPECT_EQ(rows[i].queue, records[i].queue);
            EXPECT_EQ(rows[i].subset, records[i].subsetIndex);
            EXPECT_EQ(rows[i].viewDepth, records[i].viewDepth);
            EXPECT_EQ(rows[i].sortingKey, records[i].sortingKey);
            EXPECT_EQ(-1, records[i].subShaderIndex);
        }
    };
    check(test.context->opaqueObjects, opaque, 2);
    check(test.context->transparentObjects, transparent, 6);
    // Record 3 is the batched node's third slot: its sub-mesh was held at 5, but its material
    // index stays 2.
    EXPECT_EQ(2u, test.context->transparentObjects[3].materialIndex);
}

TEST(RenderLoopRecords, ObjectDepthFollowsTheSortMode)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        int32_t mode;
        Vector3f centre;
        float bias;
        float distance;
    };
    // Perspective squares distance plus bias and keeps the sign: 2 + 1 gives -9, while 2 - 3 = -1
    // gives +1. The custom axis is y, so centre y 2 with bias 1 gives -3.
    const Case cases[] = {
        { "perspective without bias: minus the squared distance", false, kTransparencySortDefault, Vector3f(0, 3, -4), 0.0f, -25.0f },
        { "perspective with bias 1 at distance 2", false, kTransparencySortPerspective, Vector3f(0, 0, -2), 1.0f, -9.0f },
        { "perspective with a bias past the distance keeps the sign", false, kTransparencySortPerspective, Vector3f(0, 0, -2), -3.0f, 1.0f },
        { "orthographic: view z minus bias", true, kTransparencySortDefault, Vector3f(7, 0, -2), 0.5f, -2.5f },
        { "an explicit orthographic mode on a perspective camera", false, kTransparencySortOrthographic, Vector3f(7, 0, -2), 0.0f, -2.0f },
        { "custom axis", false, kTransparencySortCustomAxis, Vector3f(1, 2, 3), 1.0f, -3.0f },
    };
    RenderLoopContext* context = RenderLoopContext::Create();
    Matrix4x4f view;
    view.SetIdentity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetupCameraSortData(*context, view, Vector3f(0, 0, 0), kRecordViewport, c.orthographic, c.mode, Vector3f(0, 1, 0));
        const ObjectDepth depth = EvaluateObjectDepth(*context, c.centre, c.bias);
        EXPECT_FLOAT_EQ(c.distance, depth.sortDistance);
        EXPECT_FLOAT_EQ(-c.centre.z, depth.viewDepth);
    }
    // The default mode is resolved when the sort data is set: an orthographic camera stores the
    // orthographic mode.
    SetupCameraSortData(*context, view, Vector3f(0, 0, 0), kRecordViewport, true, kTransparencySortDefault, Vector3f(0, 1, 0));
    EXPECT_EQ(kTransparencySortOrthographic, context->sortMode);
    context->Release();
}

/*
 * Tests the renderer component itself and its dealings with the scene: defaults, sorting keys,
 * serialization, membership, visibility messages, materials and property blocks. The fixture makes
 * renderers that start enabled, active and in the scene, and destroys them afterwards, so tests
 * take back made-up references or flags before they end. The serialization tests write one
 * renderer to bytes and read them into a second, which shows both the layout and what a read
 * leaves alone.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Rendering/Renderers/RendererSceneMembers.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

TEST_F(RendererTest, ANewRendererHasItsDefaults)
{
    TarvoTestRenderer& renderer = AddRenderer();
    const RendererPackedData& data = renderer.GetPackedData();
    // A new renderer has one material slot, and it is empty: instance id 0.
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.GetMaterial(0));
    // The upper half of the key is the layer and the lower half the order, each offset by 0x8000
    // so that signed values compare correctly as unsigned ones. Layer 0 and order 0 give 0x8000
    // twice.
    EXPECT_EQ(0x80008000u, data.sortingKey);
    EXPECT_EQ(0xFFFFF000u, data.sortingGroupSlot);
    EXPECT_EQ(0xFFFF, data.lightmapIndex);
    EXPECT_EQ(0xFFFF, data.dynamicLightmapIndex);
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), data.lightmapScaleOffset);
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), data.dynamicLightmapScaleOffset);
    EXPECT_EQ(-1, data.tetrahedronHint);
    // Type, cast shadows 1, receive shadows, motion vectors 1, both probe
    // usages 1.
    EXPECT_EQ(TarvoTestRenderer::kType | 0x540u | (1u << 14) | (1u << 16), data.GetFlags());
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererTest, SortingKeysAndLayerIDs)
{
    TarvoTestRenderer& renderer = AddRenderer();
    renderer.SetSortingOrder(-32768);
    // The lowest order reaches the bottom of its half: -32768 + 0x8000 = 0. The layer half is
    // untouched.
    EXPECT_EQ(0x80000000u, renderer.GetPackedData().sortingKey);
    renderer.SetSortingOrder(5);
    EXPECT_EQ(0x80008005u, renderer.GetPackedData().sortingKey);
    {
        LogCapture log;
        renderer.SetSortingLayerID(12345);
        log.ExpectMessage("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).", kLogTypeError);
    }
    // A refused id must leave both the key and the layer as they were, here with order 5 still in
    // the lower half.
    EXPECT_EQ(0x80008005u, renderer.GetPackedData().sortingKey);
    EXPECT_EQ(0, renderer.GetSortingLayer());
    LogCapture log;
    renderer.SetSortingLayerID(0);
    EXPECT_EQ(0, renderer.GetSortingLayer());
    EXPECT_EQ(0x80008005u, renderer.GetPackedData().sortingKey);
    EXPECT_EQ(0, renderer.GetStoredSortingLayerID());
}

namespace
{
// A tag manager's streamed form: no tags, 32 empty layers, then the sorting
// layers "Back" (id 7), "Default" and "Front" (id 9).
Bytes TarvoSortingLayerData()
{
    Bytes bytes;
    // Appends the four bytes with the lowest first, whatever the byte order of the machine.
    auto word = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // A string is its length, its characters and zeros up to the next multiple of four: "Default"
    // takes 4 + 7 + 1 bytes and "Back" 4 + 4. Padding by total size works because everything
    // before the string is already a multiple of four long. An empty string is the length word
    // alone.
    auto text = [&](const char* name) {
        const size_t length = strlen(name);
        word(static_cast<uint32_t>(length));
        bytes.insert(bytes.end(), name, name + length);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    };
    word(0);
    word(32);
    for (int i = 0; i < 32; ++i)
        text("");
    word(3);
    text("Back");
    word(7);
    text("Default");
    word(0);
    text("Front");
    word(9);
    return bytes;
}
}

TEST_F(RendererTest, KnownSortingLayersSetTheValueAndKeepTheStoredID)
{
    // The tag manager has to be in its slot and filled before the renderer is asked for a layer,
    // since ids and names are looked up there.
    ScopedGlobalManager<TagManager> tags(kTagManagerSlot, &TypeRecords::TagManager);
    ReadWith<StreamedReader>(TarvoSortingLayerData(), [&](StreamedReader& reader) { tags->SerializeStreamedRead(reader); });
    ASSERT_EQ(3u, tags->GetSortingLayerCount());
    TarvoTestRenderer& renderer = AddRenderer();
    renderer.SetSortingLayerID(9);
    // The layer value is the position counted from "Default", not the id or the plain list index:
    // "Back" is -1, "Default" 0 and "Front" 1.
    EXPECT_EQ(1, renderer.GetSortingLayer());
    EXPECT_EQ(0x80018000u, renderer.GetPackedData().sortingKey);
    // Setting a known layer changes the value only. The id 9 returned below is found from value 1,
    // not from the stored field.
    EXPECT_EQ(0, renderer.GetStoredSortingLayerID());
    EXPECT_EQ(9, renderer.GetSortingLayerID());
    EXPECT_STREQ("Front", renderer.GetSortingLayerName().c_str());
    renderer.SetSortingLayerName("Back");
    EXPECT_EQ(-1, renderer.GetSortingLayer());
    // Layer -1 gives 0x8000 - 1 = 0x7FFF in the upper half, so "Back" sorts before the default
    // layer.
    EXPECT_EQ(0x7FFF8000u, renderer.GetPackedData().sortingKey);
    // An absent name is the default layer.
    renderer.SetSortingLayerName("Nowhere");
    EXPECT_EQ(0, renderer.GetSortingLayer());
}

TEST_F(RendererTest, StreamedFormKeepsBitFieldsAsSingleBytesAndOtherFlagBits)
{
    TarvoTestRenderer& source = AddRenderer("Source");
    RendererPackedData& data = source.GetWritablePackedData();
    // Each flag field gets a value other than its default, so a field that is skipped or swapped
    // shows up in the bytes or after the read.
    data.SetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask, 3);
    source.SetFlagBits(kRendererReceiveShadowsBit, false);
    data.SetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask, 2);
    data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, 2);
    data.SetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, 3);
    // Two different bytes, so the expected 0x34, 0x12 also fixes the byte order.
    data.lightmapIndex = 0x1234;
    source.SetSortingOrder(-7);
    source.SetMaterialCount(2);
    source.SetStaticBatchInfo(1, 2);
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { source.SerializeStreamedWrite(writer); });
    // After the GameObject reference: enabled, the five bit-field bytes in
    // their order, two bytes of padding, then the lightmap index.
    const uint8_t expected[] = { 1, 3, 0, 2, 2, 3, 0, 0, 0x34, 0x12 };
    // The GameObject reference takes a four-byte and an eight-byte part, 12 bytes before the
    // renderer's own fields begin.
    const size_t componentBytes = 4 + 8;
    // Stops the test here if the output is too short, as the comparison below would otherwise read
    // past its end.
    ASSERT_GT(bytes.size(), componentBytes + sizeof(expected));
    EXPECT_TRUE(std::equal(expected, expected + sizeof(expected), bytes.begin() + componentBytes));

    TarvoTestRenderer& target = AddRenderer("Target");
    // Neither bit is in the stream. They share the flag word with fields that are, so they survive
    // only if the read changes nothing but the fields' own bits.
    target.SetFlagBits(kRendererVisibleBit | kRendererSingleProbeBit, true);
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { target.SerializeStreamedRead(reader); });
    {
        const RendererPackedData& read = target.GetPackedData();
        EXPECT_EQ(3u, read.GetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask));
        EXPECT_EQ(0u, read.GetFlags() & kRendererReceiveShadowsBit);
        EXPECT_EQ(2u, read.GetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask));
        EXPECT_EQ(2u, read.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask));
        EXPECT_EQ(3u, read.GetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask));
        EXPECT_EQ(kRendererVisibleBit | kRendererSingleProbeBit, read.GetFlags() & (kRendererVisibleBit | kRendererSingleProbeBit));
        EXPECT_EQ(TarvoTestRenderer::kType, read.GetRendererType());
        EXPECT_EQ(0x1234, read.lightmapIndex);
        EXPECT_EQ(2, target.GetMaterialCount());
        EXPECT_EQ(2, read.staticBatchSubMeshCount);
        EXPECT_EQ(-7, target.GetSortingOrder());
    }
    // The visible bit was set by hand and not by a cull, so it is cleared before the fixture
    // destroys the renderer.
    target.SetFlagBits(kRendererVisibleBit, false);
}

TEST_F(RendererTest, RemappingVisitsEveryReference)
{
    TarvoTestRenderer& source = AddRenderer("Source");
    source.SetMaterialCount(2);
    // The ids need not belong to objects, as remapping works on the numbers alone.
    source.SetMaterial(PPtr<Material>(40), 0);
    source.SetMaterial(PPtr<Material>(50), 1);
    source.SetStaticBatchRoot(PPtr<Transform>(60));
    source.SetProbeAnchor(PPtr<Transform>(70));
    struct ShiftIDs : GenerateIDFunctor
    {
        // Shifts each id by one so that a visited reference can be told from a missed one; 0 stays
        // 0 because an empty reference must remain empty.
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return instanceID != 0 ? instanceID + 1 : 0; }
    } shift;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&shift);
    source.SerializeRemapPPtrs(remapper);
    EXPECT_EQ(41, source.GetMaterial(0));
    EXPECT_EQ(51, source.GetMaterial(1));
    EXPECT_EQ(71, source.GetProbeAnchor().GetInstanceID());
    // The made-up references are dropped before the renderer is destroyed, so nothing later tries
    // to resolve them.
    source.SetStaticBatchRoot(PPtr<Transform>());
    source.SetMaterialCount(0);
    source.SetProbeAnchor(PPtr<Transform>());
}

TEST_F(RendererTest, AOneBitFieldReadsBackWithItsWidth)
{
    TarvoTestRenderer& source = AddRenderer("Source");
    Bytes bytes = WriteWith([&](StreamedWriter& writer) { source.SerializeStreamedWrite(writer); });
    // m_ReceiveShadows holds 3: only bit 8 takes it, bit 9 stays clear.
    bytes[4 + 8 + 2] = 3;
    TarvoTestRenderer& target = AddRenderer("Target");
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { target.SerializeStreamedRead(reader); });
    EXPECT_EQ(kRendererReceiveShadowsBit, target.GetFlags() & (kRendererReceiveShadowsBit | (1u << 9)));
}

TEST_F(RendererTest, TypeTreeNamesTheFieldsInOrderWithTheirTypes)
{
    TarvoTestRenderer& renderer = AddRenderer();
    TypeTree tree;
    GenerateTypeTree(renderer, tree, 0);
    const struct
    {
        const char* name;
        const char* type;
    } fields[] = {
        { "m_GameObject", "PPtr<GameObject>" },
        { "m_Enabled", "bool" },
        { "m_CastShadows", "UInt8" },
        { "m_ReceiveShadows", "UInt8" },
        { "m_MotionVectors", "UInt8" },
        { "m_LightProbeUsage", "UInt8" },
        { "m_ReflectionProbeUsage", "UInt8" },
        { "m_LightmapIndex", "UInt16" },
        { "m_LightmapIndexDynamic", "UInt16" },
        { "m_LightmapTilingOffset", "Vector4f" },
        { "m_LightmapTilingOffsetDynamic", "Vector4f" },
        { "m_Materials", "vector" },
        { "m_StaticBatchInfo", "StaticBatchInfo" },
        { "m_StaticBatchRoot", "PPtr<Transform>" },
        { "m_ProbeAnchor", "PPtr<Transform>" },
        { "m_LightProbeVolumeOverride", "PPtr<GameObject>" },
        { "m_SortingLayerID", "int" },
        { "m_SortingLayer", "SInt16" },
        { "m_SortingOrder", "SInt16" },
    };
    // The walk checks the list from both sides: a missing field ends it early inside the loop, and
    // an extra one leaves the iterator non-null after it.
    TypeTreeIterator child = tree.Root().Children();
    for (const auto& field : fields)
    {
        ASSERT_FALSE(child.IsNull()) << field.name;
        EXPECT_STREQ(field.name, child.Name());
        EXPECT_STREQ(field.type, child.Type()) << field.name;
        child = child.Next();
    }
    EXPECT_TRUE(child.IsNull());
    // Only the bits of interest are compared, so the node may carry other flags as well.
    EXPECT_EQ(0x800001u, tree.Root().FindChild("m_LightmapIndex").GetNode().m_MetaFlag & 0x800001u);
    EXPECT_EQ(0x100u, tree.Root().FindChild("m_ReceiveShadows").GetNode().m_MetaFlag & 0x100u);
}

TEST_F(RendererTest, MembershipFollowsEnabledAndActive)
{
    TarvoTestRenderer& renderer = AddRenderer();
    GameObject& gameObject = *renderer.GetGameObject();
    // The renderer belongs in the scene only in the rows where both are true. The last step
    // changes both at once, enabling while still inactive and then activating, and must still end
    // with a single node.
    const struct
    {
        bool enabled;
        bool active;
    } states[] = { { false, true }, { true, true }, { true, false }, { false, false }, { true, true } };
    for (const auto& state : states)
    {
        SCOPED_TRACE(testing::Message() << state.enabled << state.active);
        renderer.SetEnabled(state.enabled);
        gameObject.SetActive(state.active);
        EXPECT_EQ(state.enabled && state.active, renderer.IsInScene());
        // The handle and the node array are checked separately: a renderer could hold a handle and
        // yet have no node, or have two.
        EXPECT_EQ(state.enabled && state.active ? 1 : 0, NodesOf(renderer));
    }
}

TEST_F(RendererTest, ChangesWhileLockedApplyAfterwards)
{
    RendererScene& scene = GetRendererScene();
    TarvoTestRenderer& toggled = AddRenderer("Toggled");
    TarvoTestRenderer& removedTwice = AddRenderer("RemovedTwice");
    TarvoTestRenderer& added = AddRenderer("Added");
    TarvoTestRenderer& withdrawn = AddRenderer("Withdrawn");
    TarvoTestRenderer& disabledAgain = AddRenderer("DisabledAgain");
    added.SetEnabled(false);
    withdrawn.SetEnabled(false);
    disabledAgain.SetEnabled(false);

    scene.Lock(true);
    // The old node cannot go yet, so this queues its removal and the next line queues a fresh
    // addition. Applied together they must leave one node, not none or two.
    toggled.SetEnabled(false);
    toggled.SetEnabled(true);
    const int32_t handle = removedTwice.GetSceneHandle();
    // Calls the scene directly, so the renderer itself does not learn of the removal. The second
    // request for the same handle must not be queued again, or it could later remove whichever
    // node had moved there.
    scene.RemoveRenderer(handle);
    scene.RemoveRenderer(handle);
    // Toggled's node and removedTwice's, each once.
    EXPECT_EQ(2u, scene.GetPendingRemovalCount());
    added.SetEnabled(true);
    // There is no node, and so no handle, until the queue is applied.
    EXPECT_EQ(-1, added.GetSceneHandle());
    withdrawn.SetEnabled(true);
    // Deactivating the object must withdraw the queued addition just as disabling the renderer
    // does in the next case.
    withdrawn.GetGameObject()->SetActive(false);
    disabledAgain.SetEnabled(true);
    disabledAgain.SetEnabled(false);
    scene.Lock(false);
    scene.ApplyPendingChanges();

    EXPECT_EQ(1, NodesOf(toggled));
    EXPECT_EQ(0, NodesOf(removedTwice));
    EXPECT_EQ(1, NodesOf(added));
    EXPECT_NE(-1, added.GetSceneHandle());
    EXPECT_EQ(0, NodesOf(withdrawn));
    EXPECT_EQ(0, NodesOf(disabledAgain));
    EXPECT_FALSE(disabledAgain.IsInScene());
    // Removals may move other nodes, so every handle is compared with its index. No null check is
    // needed, as this scene has no empty static slots.
    for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
        EXPECT_EQ(i, static_cast<Renderer*>(scene.GetNodes()[i].renderer)->GetSceneHandle());
    // The renderer whose node was dropped behind its back.
    removedTwice.SetSceneHandle(-1);
}

TEST_F(RendererTest, InvalidHandlesAreRefused)
{
    AddRenderer();
    RendererScene& scene = GetRendererScene();
    const int32_t count = scene.GetNodeCount();
    // These are the values just outside each end of the valid range, 0 to count - 1.
    for (int32_t handle : { -1, count })
    {
        LogCapture log;
        EXPECT_EQ(nullptr, scene.RemoveRenderer(handle));
        log.ExpectMessage("Invalid SceneHandle", kLogTypeError);
    }
    EXPECT_EQ(count, scene.GetNodeCount());
}

TEST_F(RendererTest, VisibilityMessagesOncePerChange)
{
    RendererScene& scene = GetRendererScene();
    TarvoTestRenderer& seen = AddRenderer("Seen");
    TarvoTestRenderer& unseen = AddRenderer("Unseen");
    scene.BeginFrame();
    // Culling reports dynamic nodes counted from the end of the static part, while a handle counts
    // from the first node.
    const std::vector<int32_t> visible = { seen.GetSceneHandle() - scene.GetStaticCount() };
    // Two cameras see it in one frame.
    ReportCulled({}, visible);
    ReportCulled({}, visible);
    EXPECT_EQ(1, seen.becameVisibleMessages);
    EXPECT_TRUE(seen.IsVisibleInScene());
    // Still seen next frame: nothing new.
    scene.BeginFrame();
    ReportCulled({}, visible);
    EXPECT_EQ(1, seen.becameVisibleMessages);
    EXPECT_EQ(0, seen.becameInvisibleMessages);
    // A frame nobody sees it: the call comes when that frame is over.
    scene.BeginFrame();
    // The last cull was in the frame before, so at this point the node has only moved from seen
    // this frame to seen last frame. The next BeginFrame finds it seen only last frame and sends
    // the message.
    EXPECT_EQ(0, seen.becameInvisibleMessages);
    scene.BeginFrame();
    EXPECT_EQ(1, seen.becameInvisibleMessages);
    EXPECT_FALSE(seen.IsVisibleInScene());
    scene.BeginFrame();
    // The marks have run out, so later frames do not repeat the message.
    EXPECT_EQ(1, seen.becameInvisibleMessages);

    // Disabling: the visible one hears it once, the invisible one nothing.
    ReportCulled({}, visible);
    seen.SetEnabled(false);
    unseen.SetEnabled(false);
    // One message came from the unseen frame and one from disabling, which sends it at once
    // without waiting for a frame to start.
    EXPECT_EQ(2, seen.becameInvisibleMessages);
    EXPECT_EQ(0, unseen.becameInvisibleMessages);
    EXPECT_EQ(0, unseen.becameVisibleMessages);
}

TEST_F(RendererTest, TwoRenderersOnOneGameObjectShareTheHierarchyInterest)
{
    TarvoTestRenderer& first = AddRenderer();
    GameObject& gameObject = *first.GetGameObject();
    TarvoTestRenderer* second = static_cast<TarvoTestRenderer*>(Object::Produce(TarvoTestRenderer::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    // The game object is already active, so the added component joins the scene straight away and
    // the count becomes 2.
    gameObject.AddComponentInternal(second);
    Transform& transform = *gameObject.FindTransform();
    const int32_t system = RendererSceneMembers::GetHierarchySystem();
    // Reads the interest from the hierarchy itself, so the test does not depend on the member
    // count alone.
    auto interested = [&] { return TransformHierarchyChangeDispatch::HasHierarchyInterest(*transform.GetHierarchyInternal(), transform.GetTransformAccess().index, system); };
    EXPECT_EQ(2, RendererSceneMembers::GetCount(gameObject));
    EXPECT_TRUE(interested());
    first.SetEnabled(false);
    // One member is left, and withdrawing the interest now would cut it off from transform
    // changes.
    EXPECT_TRUE(interested());
    second->SetEnabled(false);
    EXPECT_FALSE(interested());
    EXPECT_EQ(0, RendererSceneMembers::GetCount(gameObject));
}

TEST_F(RendererTest, MaterialSlotsGrowAndShrink)
{
    TarvoTestRenderer& renderer = AddRenderer();
    // Slot 3 of a renderer with one slot: the list grows to 3 + 1 = 4, and the slots in between
    // stay empty.
    Material* instance = renderer.GetMaterialInstance(3);
    ASSERT_NE(nullptr, instance);
    ASSERT_EQ(4, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.GetMaterial(1));
    EXPECT_EQ(0, renderer.GetMaterial(2));
    EXPECT_EQ(instance->GetInstanceID(), renderer.GetMaterial(3));
    // Asking again gives the same instance.
    EXPECT_EQ(instance, renderer.GetMaterialInstance(3));
    renderer.SetStaticBatchInfo(1, 3);
    renderer.SetMaterialCount(2);
    // The batch covered three submeshes, but two materials can draw only two, so its count follows
    // the shrink.
    EXPECT_EQ(2, renderer.GetPackedData().staticBatchSubMeshCount);
    // Material index 5 is beyond the batch and is held to its last submesh: first 1 plus 2 - 1
    // gives 2.
    EXPECT_EQ(1 + 1, renderer.GetSubsetIndex(5));
    // The shrink removed the slot but not the material object, so the test destroys the instance
    // itself.
    DestroyObjectImmediate(instance);
}

TEST_F(RendererTest, APropertyBlockHeldElsewhereIsCopiedBeforeWriting)
{
    TarvoTestRenderer& renderer = AddRenderer();
    ShaderPropertySheet* first = renderer.GetWritablePropertyBlock();
    ASSERT_NE(nullptr, first);
    // With the renderer as sole holder the block is written in place and no copy is made.
    EXPECT_EQ(first, renderer.GetWritablePropertyBlock());
    // A render node takes a reference.
    first->Retain();
    ShaderPropertySheet* second = renderer.GetWritablePropertyBlock();
    // With two references the block counts as shared, so the renderer gets a copy and gives up its
    // hold on the original. The first block goes from 2 references to 1, the one taken above, and
    // its contents stay as the other holder saw them.
    EXPECT_NE(first, second);
    EXPECT_EQ(1, first->GetRefCount());
    EXPECT_EQ(1, second->GetRefCount());
    // Drops the reference the test took, the last one to the first block.
    first->Release(first->GetMemoryLabel());
    renderer.ClearPropertyBlock();
    EXPECT_EQ(nullptr, renderer.GetPackedData().customProperties);
}

TEST_F(RendererTest, DrawTransformOfStaticBatches)
{
    TarvoTestRenderer& renderer = AddRenderer();
    EXPECT_EQ(renderer.GetGameObject()->FindTransform(), renderer.GetDrawTransform());
    // A submesh count above zero is what makes the renderer part of a static batch; from then on
    // it draws with the shared identity transform instead of its own.
    renderer.SetStaticBatchInfo(0, 1);
    Transform* identity = Renderer::GetInternalIdentityTransform();
    ASSERT_NE(nullptr, identity);
    EXPECT_STREQ("InternalIdentityTransform", identity->GetGameObject()->GetName());
    EXPECT_EQ(125u, identity->GetGameObject()->GetHideFlags());
    EXPECT_EQ(identity, renderer.GetDrawTransform());
}

// The draw, blit, copy and shadow-sampling records: the nodes they take, the
// passes they select and the textures they reach.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTargets.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Records commands as raw words into a buffer, replays them with ExecuteCommandBuffer, and checks
// what reached the node queue, the recording device and the log. The fixture owns the buffer, the
// recorder writing into it and a queue that already holds two nodes, so the nodes a replay takes
// start at index 2. Renderer draws are reported through a plain function pointer into a file-level
// list, which the fixture empties before each test. Tests record first and then execute; those
// that check messages open a LogCapture in between.
struct NodeDraw
{
    uint32_t nodeIndex;
    // In the DrawRenderer test this is the pass index plus one, which is how the expected list
    // tells the passes apart.
    uint32_t channels;
    int32_t subMesh;
    bool operator==(const NodeDraw& other) const
    {
        return nodeIndex == other.nodeIndex && channels == other.channels && subMesh == other.subMesh;
    }
};

// File-level because the renderer's callback takes no user pointer; entries stand in the order the
// passes were drawn.
std::vector<NodeDraw> s_NodeDraws;
void RecordNodeDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    s_NodeDraws.push_back(NodeDraw{ nodeIndex, channels, subMesh });
}

// A plugin event that destroys the mesh whose ID it is given.
void DestroyMeshOfEvent(int32_t meshID)
{
    // Works from the ID rather than a pointer, so a mesh that is already gone is simply not found
    // and nothing is destroyed twice.
    if (Object* mesh = InstanceIDToObject(meshID))
        DestroyObjectImmediate(mesh);
}

// A log handler that destroys this mesh on the first message it sees.
int32_t s_MeshToDestroyOnLog = 0;
// Registered with the global callbacks, so a test that uses it has to unregister it before it
// ends; otherwise it would run for the messages of later tests.
void DestroyMeshOnLog(const char*, const char*, LogType, bool)
{
    DestroyMeshOfEvent(s_MeshToDestroyOnLog);
    // Cleared so that later messages of the same replay destroy nothing.
    s_MeshToDestroyOnLog = 0;
}

// Adds to BlitTest the buffer, the node queue and helpers that write one record each. Renderers
// and meshes made here are remembered by instance ID, so a test may destroy one itself and the
// destructor then skips it.
class CommandBufferDrawTest : public BlitTest
{
protected:
    CommandBufferDrawTest()
    {
        // Messages logged once are remembered across tests. Without this, a message an earlier
        // test already caused would be suppressed and the counts below would come out too low.
        ClearLogMessageOnceSet();
        s_NodeDraws.clear();
        buffer.SetName("tarvo_draws");
        // Two nodes of the render before the buffer's.
        queue.GetNodeArrayInternal().resize_initialized(2, RenderNode{});
    }
    ~CommandBufferDrawTest() override
    {
        // The nodes hold pointers to renderers and mesh data, so the queue is emptied before the
        // objects behind them are destroyed.
        queue.Cleanup();
        buffer.ReleaseTemporaries();
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        // The renderer scene is global; applying what the destruction left pending keeps it out of
        // the next test.
        GetRendererScene().ApplyPendingChanges();
    }

    // The false argument makes the replay undo the state it set. The shadow-sampling test calls
    // ExecuteCommandBuffer itself with true where it has to see that state.
    void Execute() { ExecuteCommandBuffer(buffer, *ShaderPassContext::GetGlobal(), &queue, false, nullptr); }

    TarvoTestRenderer& AddRenderer()
    {
        GameObject* gameObject = CreateGameObject("Drawn", { "Transform", "TarvoTestRenderer" });
        // Only the game object is remembered, since destroying it takes the renderer component
        // with it.
        m_Objects.push_back(gameObject->GetInstanceID());
        TarvoTestRenderer& renderer = *static_cast<TarvoTestRenderer*>(gameObject->FindComponentOfType(TarvoTestRenderer::GetStaticTypeRecord()));
        renderer.nodeDrawCallback = &RecordNodeDraw;
        return renderer;
    }
    // Builds a mesh without loading one: it is produced, reset to its defaults and then awakened.
    // It stays without geometry, which is enough because the tests compare the address of its
    // shared data and not its contents.
    Mesh& AddMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Objects.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    // Kind 1 at the identity matrix, sub-mesh 0, without a sheet.
    void RecordDrawMesh(int32_t mesh, int32_t material, int16_t pass)
    {
        // The record is 84 bytes long: mesh at 68, material at 72, sub-mesh and pass as 16-bit
        // values at 76 and 78, and a last word at 80 that ends it.
        recorder.Begin(kCommandDrawMesh, 84);
        recorder.Put(68, mesh).Put(72, material).Put<int16_t>(76, 0).Put<int16_t>(78, pass).Put(80, -1);
    }
    // The shared mesh each node of the buffer draws, null for a node left
    // empty.
    std::vector<const SharedMeshData*> DrawnMeshes() const
    {
        std::vector<const SharedMeshData*> drawn;
        // Starts after the two nodes the constructor put in the queue.
        for (int32_t node = 2; node < queue.GetNodeCount(); ++node)
        {
            // The cast holds only for nodes of mesh draws, so this helper suits tests that record
            // no other kind of draw. Only the address is collected, so an entry can still be
            // compared after its mesh was destroyed.
            const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(queue.GetNodes()[node].customData);
            drawn.push_back(record != nullptr ? record->sharedMesh : nullptr);
        }
        return drawn;
    }
    // The kind word and the two IDs fill bytes 0 to 11, so the 16-bit sub-mesh lands at 12 and the
    // pass at 14. Pass -1 selects every pass of the material.
    void RecordDrawRenderer(int32_t renderer, int32_t material, int16_t subMesh, int16_t pass)
    {
        recorder.Words(kCommandDrawRenderer, 16, { renderer, material }).Put<int16_t>(12, subMesh).Put<int16_t>(14, pass);
    }
    // Kind 15 with the two targets (id, built-in type, name) and a material.
    void RecordBlit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t material)
    {
        // Seven words follow the kind word and fill bytes 4 to 31, so the 16-bit -1 goes to offset
        // 32 of the 36-byte record.
        recorder.Words(kCommandBlit, 36, { source.textureID, source.builtinType, source.nameID, destination.textureID, destination.builtinType,
                                           destination.nameID, material })
            .Put<int16_t>(32, -1);
    }

    // Declared before the recorder, which is bound to it on construction and writes into it for
    // the whole test.
    RenderingCommandBuffer buffer{ kMemRenderer };
    CommandBufferTestRecorder recorder{ buffer };
    RenderNodeQueue queue{ kMemRenderer };

private:
    // IDs rather than pointers, because tests destroy some of these objects before the fixture
    // does.
    std::vector<int32_t> m_Objects;
};
}

TEST_F(CommandBufferDrawTest, DrawRendererTakesItsNodeAndClampsTheSubMeshToTheBatch)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/ThreePasses", 3), "Tarvo three passes");
    TarvoTestRenderer& gone = AddRenderer();
    // Read while the renderer still exists; after the next line the reference may no longer be
    // used, but the ID can still be recorded.
    const int32_t goneID = gone.GetInstanceID();
    DestroyObjectImmediate(gone.GetGameObject());
    TarvoTestRenderer& batched = AddRenderer();
    // The batch covers three sub-meshes starting at 1, that is 1, 2 and 3.
    batched.SetStaticBatchInfo(1, 3);
    TarvoTestRenderer& alone = AddRenderer();

    // The destroyed renderer's node (2) stays empty; the next records take
    // nodes 3 and 4: the batched renderer's sub-mesh 7 becomes its last
    // (1 + 2), the unbatched one's stays for the mesh draw to clamp.
    RecordDrawRenderer(goneID, material->GetInstanceID(), 7, -1);
    RecordDrawRenderer(batched.GetInstanceID(), material->GetInstanceID(), 7, -1);
    RecordDrawRenderer(alone.GetInstanceID(), material->GetInstanceID(), 7, 1);
    Execute();

    // Pass -1 gives node 3 one draw for each of the three passes, all at the clamped sub-mesh 3.
    // Pass 1 gives node 4 a single draw, with sub-mesh 7 passed on unchanged.
    const std::vector<NodeDraw> expected = { { 3, 1, 3 }, { 3, 2, 3 }, { 3, 3, 3 }, { 4, 2, 7 } };
    EXPECT_EQ(expected, s_NodeDraws);
    // Two earlier nodes plus one for each of the three records, including the one whose renderer
    // is gone.
    ASSERT_EQ(5, queue.GetNodeCount());
    EXPECT_EQ(nullptr, queue.GetNodes()[2].renderer);
    EXPECT_EQ(nullptr, queue.GetNodes()[2].drawCallback);
    EXPECT_EQ(&batched, queue.GetNodes()[3].renderer);
    EXPECT_EQ(&alone, queue.GetNodes()[4].renderer);
    // Each record's material state stays with the buffer until clean-up.
    EXPECT_EQ(2u, buffer.GetRetainedMaterialStateCount());
}

TEST_F(CommandBufferDrawTest, APassOutsideTheMaterialLogsOncePerRecordKindAndDrawsNothing)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/TwoPasses", 2), "Tarvo two passes");
    TarvoTestRenderer& renderer = AddRenderer();
    Mesh& mesh = AddMesh();
    // Each kind is recorded twice, so six bad records have to end in three messages.
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        RecordDrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, 5);
        RecordDrawMesh(mesh.GetInstanceID(), material->GetInstanceID(), 5);
        recorder.Begin(kCommandDrawProcedural, 92);
        // Pass 2 is the first index beyond a two-pass material, so this record tests the boundary
        // itself, while the other two use 5.
        recorder.Put(68, material->GetInstanceID()).Put(72, 2).Put(80, 3).Put(84, 1).Put(88, -1);
    }
    LogCapture log;
    Execute();
    for (const char* kind : { "DrawRenderer", "DrawMesh", "DrawProcedural" })
    {
        const int32_t pass = std::string(kind) == "DrawProcedural" ? 2 : 5;
        log.ExpectMessage("RenderingCommandBuffer: invalid pass index " + std::to_string(pass) + " in " + kind, kLogTypeError);
    }
    EXPECT_EQ(3u, log.GetMessages().size());
    // Neither route to a draw was taken: the renderer's callback did not run, and the device saw
    // no procedural draw.
    EXPECT_TRUE(s_NodeDraws.empty());
    EXPECT_TRUE(device.targetDraws.empty());
}

TEST_F(CommandBufferDrawTest, AProceduralRecordWithATopologyOutsideTheSixLogsItOnceAndDrawsNothing)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/ThreePasses", 3), "Tarvo three passes");
    // The repeated kind shows that the message comes once; the indirect kind shows that it is
    // counted separately, since its name is part of the text.
    for (int32_t kind : { kCommandDrawProcedural, kCommandDrawProcedural, kCommandDrawProceduralIndirect })
    {
        recorder.Begin(kind, 92);
        // The topology is the 9 at offset 76. The material exists and pass -1 is valid, so neither
        // of them explains the missing draws.
        recorder.Put(68, material->GetInstanceID()).Put(72, -1).Put(76, 9).Put(80, 6).Put(84, 1).Put(88, -1);
    }
    LogCapture log;
    Execute();
    log.ExpectMessage("RenderingCommandBuffer: invalid topology 9 in DrawProcedural", kLogTypeError);
    log.ExpectMessage("RenderingCommandBuffer: invalid topology 9 in DrawProceduralIndirect", kLogTypeError);
    EXPECT_EQ(2u, log.GetMessages().size());
    EXPECT_TRUE(device.targetDraws.empty());
}

TEST_F(CommandBufferDrawTest, ProceduralDrawsRunOncePerSelectedPass)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/ThreePasses", 3), "Tarvo three passes");
    // Pass -1 gives three draws and pass 1 gives one, which makes the four expected below.
    for (int32_t pass : { -1, 1 })
    {
        recorder.Begin(kCommandDrawProcedural, 92);
        recorder.Put(68, material->GetInstanceID()).Put(72, pass).Put(76, int32_t(kPrimitiveTriangles)).Put(80, 6).Put(84, 1).Put(88, -1);
    }
    Execute();
    EXPECT_EQ(4u, device.targetDraws.size());
    for (const BlitRecordingDevice::TargetDraw& draw : device.targetDraws)
        EXPECT_EQ(6, draw.vertexCount);
}

TEST_F(CommandBufferDrawTest, InstancedDrawsNeedAMaterialWithInstancing)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/OnePass", 1), "Tarvo plain");
    Mesh& mesh = AddMesh();
    ShaderPropertySheet* instances = new ShaderPropertySheet(kMemShader);
    // The new sheet starts with the reference held here. The buffer has to take its own before
    // that one is released, or the sheet would be freed while the buffer lists it.
    buffer.AddSharedObject(instances);
    instances->Release(kMemShader);
    // In each record the -1 at offset 14 replaces the second half of the word starting at 12,
    // leaving sub-mesh 0 in its first half and the pass in the second.
    for (int repeat = 0; repeat < 2; ++repeat)
        recorder.Words(kCommandDrawMeshInstanced, 20, { mesh.GetInstanceID(), material->GetInstanceID(), 0, 0 }).Put<int16_t>(14, -1);
    LogCapture log;
    Execute();
    log.ExpectMessage("CommandBuffer: material 'Tarvo plain' cannot be used with DrawMeshInstanced because it doesn't enable instancing.",
                      kLogTypeError);
    // Two records, one message: the repeat is suppressed.
    EXPECT_EQ(1u, log.GetMessages().size());
    // Both nodes taken, both left empty.
    ASSERT_EQ(4, queue.GetNodeCount());
    EXPECT_EQ(nullptr, queue.GetNodes()[2].customData);
    EXPECT_EQ(nullptr, queue.GetNodes()[3].customData);
    // The material is refused before any state of it is retained.
    EXPECT_EQ(0u, buffer.GetRetainedMaterialStateCount());
}

TEST_F(CommandBufferDrawTest, AReplayStoppedByABadRecordStillLeavesEveryCountedNodeCleared)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/OnePass", 1), "Tarvo plain");
    Mesh& mesh = AddMesh();
    size_t lastOffset = 0;
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        // Taken before each record is written, so after the loop it holds the start of the second
        // draw, the offset the error message names.
        lastOffset = buffer.GetStream().size();
        RecordDrawMesh(mesh.GetInstanceID(), material->GetInstanceID(), -1);
    }
    // The second draw cut short: the replay stops before it.
    buffer.GetStream().resize_initialized(buffer.GetStream().size() - 4, 0);
    // Lets the malformed-command message through even if the same text was logged before.
    ClearLogMessageOnceSet();
    LogCapture log;
    Execute();
    // The cut removed the word at offset 80 of the second record, leaving 80 of its 84 bytes. The
    // message gives the offset where that record starts, not where the stream ends.
    EXPECT_TRUE(log.ExpectMessage("RenderingCommandBuffer: malformed command " + std::to_string(kCommandDrawMesh) + " at offset " +
                                      std::to_string(lastOffset) + " in " + buffer.GetName().c_str(),
                                  kLogTypeError));
    // The two nodes before the replay, the drawn one, and the cut draw's
    // node left cleared.
    ASSERT_EQ(4, queue.GetNodeCount());
    // The complete first draw is set up as usual; the bad record after it does not take it back.
    EXPECT_EQ(&DrawMeshNode, queue.GetNodes()[2].drawCallback);
    EXPECT_EQ(nullptr, queue.GetNodes()[3].drawCallback);
    EXPECT_EQ(nullptr, queue.GetNodes()[3].customData);
}

TEST_F(CommandBufferDrawTest, EachDrawMeshDrawsTheMeshItNamesEvenWhenItsNeighbourNamedAnother)
{
    Material* onePass = MakeMaterial(LoadShader("Tarvo/OnePass", 1), "Tarvo plain");
    Material* twoPasses = MakeMaterial(LoadShader("Tarvo/TwoPasses", 2), "Tarvo two passes");
    const int32_t one = onePass->GetInstanceID();
    const int32_t two = twoPasses->GetInstanceID();
    Mesh& first = AddMesh();
    Mesh& second = AddMesh();
    Mesh& gone = AddMesh();
    const int32_t firstID = first.GetInstanceID();
    const int32_t secondID = second.GetInstanceID();
    // Read before the replay, which destroys this mesh halfway through.
    const int32_t goneID = gone.GetInstanceID();
    struct Draw
    {
        int32_t meshID;
        int32_t materialID;
        int16_t pass;
        const Mesh* drawn; // null: the node is left empty
        bool destroyAfter; // a plugin event then destroys the mesh
    };
    // Repeats of one pair, a changed mesh, a changed material (pass 1 exists
    // only in the two-pass material, so only the one-pass record logs), a
    // missing material, and a mesh destroyed between two records naming it.
    const Draw draws[] = {
        { firstID, one, -1, &first, false },  { firstID, one, -1, &first, false },   { secondID, one, -1, &second, false },
        { firstID, one, -1, &first, false },  { firstID, two, 1, &first, false },    { firstID, one, 1, &first, false },
        { firstID, 0, -1, nullptr, false },   { firstID, two, -1, &first, false },   { goneID, one, -1, &gone, true },
        { goneID, one, -1, nullptr, false },  { secondID, one, -1, &second, false },
    };
    std::vector<const SharedMeshData*> expected;
    for (const Draw& draw : draws)
    {
        RecordDrawMesh(draw.meshID, draw.materialID, draw.pass);
        // The address is taken while recording because one of the meshes no longer exists when the
        // results are compared.
        expected.push_back(draw.drawn != nullptr ? &draw.drawn->GetSharedMeshData() : nullptr);
        if (draw.destroyAfter)
        {
            // The payload holds a 64-bit function pointer, so it is aligned, and BeginAligned
            // returns where it starts. The pointer goes there and the mesh ID eight bytes later.
            // The call happens during the replay, so the draw recorded before it still finds the
            // mesh and the one after it does not.
            const size_t values = recorder.BeginAligned(kCommandRunPluginCallback, 16);
            recorder.Put(values, reinterpret_cast<uint64_t>(&DestroyMeshOfEvent)).Put<int32_t>(values + 8, draw.meshID);
        }
    }
    LogCapture log;
    Execute();
    // Comes from the row with the one-pass material and pass 1. That row still expects its mesh,
    // because the node is set up before the pass is checked.
    EXPECT_TRUE(log.ExpectMessage("RenderingCommandBuffer: invalid pass index 1 in DrawMesh", kLogTypeError));
    // Eleven draws compared with nodes 2 to 12. Reusing the previous record's mesh would show at a
    // row whose neighbour names another one; the draw after the destruction, node 11, has to be
    // null.
    EXPECT_EQ(expected, DrawnMeshes());
}

TEST_F(CommandBufferDrawTest, AMeshDestroyedByALogHandlerDuringADrawIsGoneForTheNextRecordNamingIt)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/OnePass", 1), "Tarvo plain");
    Mesh& mesh = AddMesh();
    // Kept only to compare addresses; the mesh is gone by the time it is used.
    const SharedMeshData* shared = &mesh.GetSharedMeshData();
    // The first record's bad pass logs after its node was set up; the
    // handler then destroys the mesh both records name.
    RecordDrawMesh(mesh.GetInstanceID(), material->GetInstanceID(), 3);
    // Names the same mesh with a valid pass, so only the destruction can leave its node empty.
    RecordDrawMesh(mesh.GetInstanceID(), material->GetInstanceID(), -1);
    LogCapture log;
    // Set just before the replay, so that no message from the set-up uses it up.
    s_MeshToDestroyOnLog = mesh.GetInstanceID();
    GetGlobalCallbacks().logMessage.Register(&DestroyMeshOnLog);
    Execute();
    GetGlobalCallbacks().logMessage.Unregister(&DestroyMeshOnLog);
    EXPECT_TRUE(log.ExpectMessage("RenderingCommandBuffer: invalid pass index 3 in DrawMesh", kLogTypeError));
    // The first node keeps the address it was given before the message; the second record looks
    // the mesh up again and finds none.
    const std::vector<const SharedMeshData*> expected = { shared, nullptr };
    EXPECT_EQ(expected, DrawnMeshes());
}

TEST_F(CommandBufferDrawTest, BlitFindsItsSourceAndDestinationAndBindsTheMainTextureOnlyForAGivenSource)
{
    Material* material = MakeMaterial(LoadShader("Tarvo/OnePass", 1), "Tarvo copy");
    RenderTexture* source = MakeTexture();
    RenderTexture* destination = MakeTexture();
    RenderTexture* active = MakeTexture();
    // No temporary is created under this name, so a target referring to it resolves to nothing.
    const int32_t missingTemp = Varnith::MakeFastPropertyName("_TarvoMissing");
    struct Case
    {
        const char* name;
        RenderTargetRef source;
        RenderTargetRef destination;
        size_t quads;
        // 0 where the blit is expected to bind no main texture.
        int32_t mainTex; // of the quad drawn
    };
    // A target is given as texture ID, built-in type and name, with -1 for no name. The set { 0,
    // 1, -1 } is the active target.
    const Case cases[] = {
        { "by id", { source->GetInstanceID(), 0, -1 }, { destination->GetInstanceID(), 0, -1 }, 1, int32_t(source->GetTextureID()) },
        // The active target resolves after the flags: the material's own
        // _MainTex stays.
        { "active source", { 0, 1, -1 }, { destination->GetInstanceID(), 0, -1 }, 1, 0 },
        { "missing source still blits", { 0, 0, missingTemp }, { destination->GetInstanceID(), 0, -1 }, 1, 0 },
        { "missing destination skips", { source->GetInstanceID(), 0, -1 }, { 0, 0, missingTemp }, 0, 0 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Stream and recorded quads are emptied so that each case replays one blit and quads[0]
        // belongs to it.
        buffer.GetStream().clear();
        device.quads.clear();
        // Gives the active-source case a target to resolve to, and the check at the end of the
        // loop a known value to find restored.
        RenderTexture::SetActive(active, 0, -1, 0, 0);
        RecordBlit(test.source, test.destination, material->GetInstanceID());
        // Errors are allowed because two cases name missing targets; what counts here is the quad,
        // not the log.
        LogCapture log(LogCapture::kAllowErrors);
        Execute();
        // Has to stop the test on a mismatch, since quads[0] is read next.
        ASSERT_EQ(test.quads, device.quads.size());
        if (test.quads != 0)
        {
            EXPECT_EQ(destination->GetColorSurface(), device.quads[0].target);
            EXPECT_EQ(test.mainTex, device.quads[0].mainTex);
        }
        // The targets the blit bound are undone.
        EXPECT_EQ(active, RenderTexture::GetActive(0));
    }
}

TEST_F(CommandBufferDrawTest, ShadowSamplingLastsForTheBufferOnShadowMapsOnly)
{
    // Shadow maps may then keep a bilinear filter.
    caps->hasHalfFloatFiltering = true;
    RenderTexture* shadowMap = MakeTexture(64, 64, RenderTexture::kFormatShadowMap);
    RenderTexture* colour = MakeTexture();
    // Both start at filter mode 1, so a change to 0 is visible, and so is its undoing.
    shadowMap->SetFilterMode(1);
    colour->SetFilterMode(1);
    // The kind word, the three words of the target and the mode, here 1, make up the 20 bytes.
    for (RenderTexture* texture : { shadowMap, colour })
        recorder.Words(kCommandSetShadowSamplingMode, 20, { texture->GetInstanceID(), 0, -1, 1 });
    // Read before the first replay, as the value that both replays have to leave alone.
    const int32_t colourMode = colour->GetShadowSamplingMode();

    // Kept, the state shows what the record did; restored, it is undone.
    ExecuteCommandBuffer(buffer, *ShaderPassContext::GetGlobal(), &queue, true, nullptr);
    EXPECT_EQ(1, shadowMap->GetShadowSamplingMode());
    // Setting the sampling mode also took the filter from 1 to 0, so an undo has two values to
    // restore.
    EXPECT_EQ(0, shadowMap->GetFilterMode());
    // The first replay kept its state, so both values are put back by hand before the second one,
    // which has to undo its own changes.
    shadowMap->SetShadowSamplingMode(0);
    shadowMap->SetFilterMode(1);
    Execute();

    EXPECT_EQ(0, shadowMap->GetShadowSamplingMode());
    EXPECT_EQ(1, shadowMap->GetFilterMode());
    EXPECT_EQ(colourMode, colour->GetShadowSamplingMode());
    EXPECT_EQ(1, colour->GetFilterMode());
}

TEST_F(CommandBufferDrawTest, CopyTextureSkipsWhenEitherSideIsMissing)
{
    RenderTexture* source = MakeTexture();
    RenderTexture* destination = MakeTexture();
    const int32_t missingTemp = Varnith::MakeFastPropertyName("_TarvoMissing");
    // The source's three words start at offset 4 and the destination's at 40; the 72-byte record
    // ends with a 1 at 68.
    auto recordCopy = [&](const RenderTargetRef& from, const RenderTargetRef& to) {
        recorder.Words(kCommandCopyTexture, 72, { from.textureID, from.builtinType, from.nameID }).Put(40, to.textureID).Put(44, to.builtinType)
            .Put(48, to.nameID).Put(68, 1);
    };
    recordCopy({ source->GetInstanceID(), 0, -1 }, { destination->GetInstanceID(), 0, -1 });
    // One record lacks the source and the next the destination, each with the other side valid.
    recordCopy({ 0, 0, missingTemp }, { destination->GetInstanceID(), 0, -1 });
    recordCopy({ source->GetInstanceID(), 0, -1 }, { 0, 0, missingTemp });
    LogCapture log(LogCapture::kAllowErrors);
    Execute();
    // Only the first of the three records copies. The device sees texture IDs, not the instance
    // IDs that were recorded.
    const std::vector<std::pair<TextureID, TextureID>> expected = { { source->GetTextureID(), destination->GetTextureID() } };
    EXPECT_EQ(expected, device.textureCopies);
}

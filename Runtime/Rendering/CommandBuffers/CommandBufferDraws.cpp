// The draw records: renderers, meshes (alone and instanced) and procedural
// geometry, each drawn pass by pass with the record's material.
#include "Runtime/Rendering/CommandBuffers/CommandBufferRun.h"

#include <cmath>
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/Rendering/RenderLoops/ProceduralDraws.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedMeshDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererSceneMembers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// The transform type of a DrawMesh matrix: 0 for axes of unit length, 1 for
// a uniform scale, 2 otherwise.
int32_t TransformTypeOfMatrix(const Matrix4x4f& matrix)
{
    // Squared lengths of the three axes; the translation, in elements 12 to 14, plays no part.
    // Comparing squares with 1 spares the common unit-length case its square roots.
    const float* m = matrix.m_Data;
    const float squared[3] = { m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6], m[8] * m[8] + m[9] * m[9] + m[10] * m[10] };
    const float epsilon = 0.00001f;
    // Every draw record asks: one test of the three, no loop.
    if (std::fabs(squared[0] - 1.0f) <= epsilon && std::fabs(squared[1] - 1.0f) <= epsilon && std::fabs(squared[2] - 1.0f) <= epsilon)
        return 0;
    // Scales of 2, 2, 2 give squares of 4 and a ratio of 1, so type 1; scales of 1, 1, 2 give a
    // ratio of 2, so type 2.
    const float shortest = std::sqrt(std::fmin(squared[0], std::fmin(squared[1], squared[2])));
    const float longest = std::sqrt(std::fmax(squared[0], std::fmax(squared[1], squared[2])));
    // An axis of zero length is type 2, and testing for it first avoids a division by zero.
    return shortest != 0.0f && longest / shortest < 1.00001f ? 1 : 2;
}

// The next node of the execution, or null without a queue.
RenderNode* TakeRenderNode(CommandBufferRun& run, uint32_t& nodeIndex)
{
    // nodesTaken is read but not advanced, so two calls with no advance between them give the same
    // node. The queue must already hold a node at this index.
    nodeIndex = uint32_t(run.firstNode) + run.nodesTaken;
    return run.queue != nullptr ? &run.queue->GetNodes()[nodeIndex] : nullptr;
}

// The cleanup callback of nodes set up by SetUpMeshNode: gives back what Fill took for the node's
// mesh record. A node without a record is left alone.
void ReleaseCommandBufferMeshNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    if (node.customData != nullptr)
        RenderNodeMeshData::Release(*static_cast<RenderNodeMeshData*>(node.customData));
}

// The node becomes one drawing the mesh through its own record; false when
// the page allocator refused the record.
bool SetUpMeshNode(CommandBufferRun& run, RenderNode& node, Mesh& mesh)
{
    // The record comes from the execution's page cursor. A refusal returns before the node is
    // changed, so no callback is left pointing at missing data.
    RenderNodeMeshData* record = static_cast<RenderNodeMeshData*>(RenderNodeQueue::AllocateNodeData(run.cursor, sizeof(RenderNodeMeshData)));
    if (record == nullptr)
        return false;
    // The mesh is prepared before Fill takes its data into the record.
    PrepareMeshForDraw(mesh);
    RenderNodeMeshData::Fill(*record, mesh, nullptr, 0);
    node.customData = record;
    node.drawCallback = &DrawMeshNode;
    node.cleanupCallback = &ReleaseCommandBufferMeshNode;
    // The node carries no materials or properties of its own: the command record supplies both
    // while its passes are drawn. Clearing the fields also removes whatever the node held before.
    node.materialCount = 0;
    node.materials = nullptr;
    node.data.customProperties = nullptr;
    return true;
}

// A negative index means the record has no property sheet and gives null. Other indexes are used
// as they are, so they must lie within the buffer's shared objects.
ShaderPropertySheet* SheetOfRecord(const CommandBufferRun& run, int32_t index)
{
    return index >= 0 ? run.buffer.GetSharedObjects()[size_t(index)] : nullptr;
}

// What each applied pass of a record gets: its channels and the variants
// it chose.
struct AppliedCommandPass
{
    // Below zero when the pass could not be applied; ForEachCommandPass then skips the draw.
    int32_t channels;
    // Null for a stage without a program, since the struct is zeroed before each pass.
    Varnith::SubProgram* subPrograms[kShaderStageCount];
};

// Material pass selection: the material's keywords (and `extraKeyword`
// when not -1) OR-ed into the context for the record, then pass `pass` (-1:
// every pass in order) of the shader's active subshader applied with the
// material's retained state and `draw` called after each applied pass. A
// pass outside the subshader logs once and draws nothing.
template<class Draw>
void ForEachCommandPass(CommandBufferRun& run, Material& material, int32_t pass, const char* recordName, int32_t extraKeyword, Draw&& draw)
{
    SharedMaterialData* data = material.AcquireSharedData();
    if (data == nullptr)
        return;
    // The buffer takes over the reference acquired above, so there is no Release here, unlike in
    // DrawMeshInstancedRecord, which lets go of its own.
    run.buffer.AdoptMaterialState(data);
    Shader* shader = material.GetShader();
    const Varnith::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    const int32_t passCount = subShader != nullptr ? int32_t(subShader->passes.size()) : 0;
    // Without a shader or active subshader passCount is 0: an explicit pass is then reported as
    // invalid, and -1 loops zero times. Either way the null subshader is not dereferenced below.
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        LogMessageOnce(Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, recordName), kLogModeError, 0);
        return;
    }
    // Saved after the early returns and restored after the loop, so this record's keywords don't
    // leak into the next one.
    const ShaderKeywordSet savedKeywords = run.context.keywords;
    run.context.keywords.Union(data->m_Keywords);
    if (extraKeyword >= 0)
        run.context.keywords.Enable(extraKeyword);
    // The range is half open: with three passes, -1 gives 0 to 3 and runs all of them, while pass
    // 2 gives 2 to 3 and runs just that one.
    const int32_t first = pass == -1 ? 0 : pass;
    const int32_t end = pass == -1 ? passCount : pass + 1;
    for (int32_t index = first; index < end; ++index)
    {
        AppliedCommandPass applied{};
        // Fills in the chosen programs and returns the vertex channels. A negative result skips
        // this pass alone; the following ones still run.
        applied.channels = ApplyNodeMaterialPass(run.context, *data, shader, *subShader->passes[size_t(index)], applied.subPrograms);
        if (applied.channels >= 0)
            draw(applied, *data);
    }
    run.context.keywords = savedKeywords;
}

// Draws a renderer from the scene with the record's material instead of its own: the renderer
// fills the node, and each pass then calls the node's draw callback.
void DrawRendererRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    uint32_t nodeIndex;
    RenderNode* node = TakeRenderNode(run, nodeIndex);
    Renderer* renderer = PPtr<Renderer>(read.Int(4));
    Material* material = PPtr<Material>(read.Int(8));
    if (node == nullptr || renderer == nullptr || material == nullptr)
        return;
    // Brings the renderer's scene data up to date before the node is built from it, as a buffer
    // may run after the renderer has changed.
    RendererSceneMembers::UpdateNow(*renderer);
    const RenderNodePrepareRecord record{ renderer, 0.0f, nodeIndex, &run.cursor };
    // The renderer may have filled part of the node before giving up. Resetting it leaves no
    // callback or data behind for later users of the queue.
    if (renderer->AppendRenderNode(run.queue->GetNodes(), record) == -1)
    {
        *node = RenderNode{};
        return;
    }
    const int32_t count = node->data.staticBatchSubMeshCount;
    const int32_t requested = read.Short(12);
    // A statically batched renderer owns a run of sub-meshes in the combined mesh, so the request
    // is moved into that run and held to its last one. With a first sub-mesh of 4 and a count of
    // 2, a request for 3 gives 4 + min(3, 1) = 5. A count of 0 means no batch, and the request is
    // used unchanged.
    const int32_t subMesh = count == 0 ? requested : node->data.staticBatchFirstSubMesh + std::min(requested, count - 1);
    ForEachCommandPass(run, *material, read.Short(14), "DrawRenderer", -1, [&](const AppliedCommandPass& applied, const SharedMaterialData&) {
        if (node->drawCallback == nullptr)
            return;
        // The matrix is set for each pass, after the pass was applied and right before the draw.
        SetupObjectMatrix(run.device, node->transform.worldMatrix, node->transform.transformType);
        node->drawCallback(*run.queue, nodeIndex, uint32_t(applied.channels), subMesh);
    });
}

// The record's mesh and material. Fast path: the pointers the last DrawMesh
// record resolved, when it named the same IDs and no object has been
// destroyed since. Otherwise the general path resolves both IDs and keeps
// the result for the next record.
void ResolveMeshObjects(CommandBufferRun& run, int32_t meshID, int32_t materialID, Mesh*& mesh, Material*& material)
{
    CommandMeshObjects& last = run.lastMeshObjects;
    const uint64_t destructions = ObjectDestructionCount();
    // A null mesh marks an empty cache. The count covers the destruction of any object, not just
    // these two, so an unrelated one also forces a new lookup; that is the price of keeping plain
    // pointers.
    if (last.mesh != nullptr && last.meshID == meshID && last.materialID == materialID && last.destructions == destructions)
    {
        mesh = last.mesh;
        material = last.material;
        return;
    }
    mesh = PPtr<Mesh>(meshID);
    material = PPtr<Material>(materialID);
    // The count read before resolving: a destruction while resolving
    // (loading a file object runs its own code) fails the next comparison.
    last = mesh != nullptr && material != nullptr ? CommandMeshObjects{ meshID, materialID, mesh, material, destructions } : CommandMeshObjects{};
}

void DrawMeshRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    uint32_t nodeIndex;
    RenderNode* node = TakeRenderNode(run, nodeIndex);
    Mesh* mesh;
    Material* material;
    ResolveMeshObjects(run, read.Int(68), read.Int(72), mesh, material);
    // SetUpMeshNode stands last, so it runs only once the node, mesh and material are known to
    // exist.
    if (node == nullptr || mesh == nullptr || material == nullptr || !SetUpMeshNode(run, *node, *mesh))
        return;
    // The matrix fills 64 bytes from offset 4, which puts the mesh's ID at 68 and the material's
    // at 72. It is the same for every pass and so is set once.
    const Matrix4x4f matrix = read.Matrix(4);
    SetupObjectMatrix(run.device, matrix, TransformTypeOfMatrix(matrix));
    const ShaderPropertySheet* sheet = SheetOfRecord(run, read.Int(80));
    const int32_t subMesh = read.Short(76);
    ForEachCommandPass(run, *material, read.Short(78), "DrawMesh", -1, [&](const AppliedCommandPass& applied, const SharedMaterialData&) {
        // Applied after each pass, because applying the pass sets the material's own values and
        // the sheet's must come on top.
        if (sheet != nullptr)
            run.device.ApplyPropertySheetShared(*sheet);
        DrawMeshNode(*run.queue, nodeIndex, uint32_t(applied.channels), subMesh);
    });
}

// Needs neither a mesh nor a render node, so it takes none from the queue and also works without
// one.
void DrawProceduralRecord(CommandBufferRun& run, const CommandRecordReader& read, bool indirect)
{
    Material* material = PPtr<Material>(read.Int(68));
    if (material == nullptr)
        return;
    const int32_t topology = read.Int(76);
    const char* recordName = indirect ? "DrawProceduralIndirect" : "DrawProcedural";
    // Tested before the casts to GfxPrimitiveType below, so a bad number in the record never
    // reaches the device.
    if (!IsValidPrimitiveType(topology))
    {
        LogMessageOnce(Format("RenderingCommandBuffer: invalid topology %i in %s", topology, recordName), kLogModeError, 0);
        return;
    }
    SetupObjectMatrix(run.device, read.Matrix(4), 1);
    const ShaderPropertySheet* sheet = SheetOfRecord(run, read.Int(88));
    ForEachCommandPass(run, *material, read.Int(72), recordName, -1,
        [&](const AppliedCommandPass&, const SharedMaterialData&) {
            if (sheet != nullptr)
                run.device.ApplyPropertySheetShared(*sheet);
            // The fields at 80 and 84 depend on the kind: an indirect record keeps the handle of
            // its argument buffer at 80, a direct one plain numbers in both.
            if (indirect)
                DrawProceduralGeometryIndirect(run.device, GfxPrimitiveType(topology), ComputeBufferID(read.Int(80)), uint32_t(read.Int(84)));
            else
                DrawProceduralGeometry(run.device, GfxPrimitiveType(topology), read.Int(80), read.Int(84));
        });
}

// The mesh's buffers for the pass's channels and the sub-mesh's range
// (clamped to the last); false without either.
bool GetInstancedMeshDraw(Mesh& mesh, int32_t subMesh, uint32_t channels, bool tessellation, MeshBuffers& buffers, InstancedMeshDraw& draw)
{
    // A mesh without sub-meshes leaves here, before count - 1 below could wrap around.
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0 || !mesh.GetMeshBuffers(buffers, channels))
        return false;
    // With three sub-meshes, a request for 5 gives 2, and a negative one gives 0.
    const uint32_t index = subMesh < 0 ? 0u : std::min(uint32_t(subMesh), count - 1);
    draw = InstancedMeshDraw{ buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount,
                              mesh.GetSubMeshDrawRange(index, tessellation), buffers.vertexDeclaration, channels };
    return true;
}

// Serves both instanced kinds. They share the mesh, material, sub-mesh and pass fields up to
// offset 16 and differ after that, in the keyword they enable and in where the instance data comes
// from.
void DrawMeshInstancedRecord(CommandBufferRun& run, const CommandRecordReader& read, bool indirect)
{
    uint32_t nodeIndex;
    RenderNode* node = TakeRenderNode(run, nodeIndex);
    Mesh* mesh = PPtr<Mesh>(read.Int(4));
    Material* material = PPtr<Material>(read.Int(8));
    if (node == nullptr || mesh == nullptr || material == nullptr)
        return;
    if (!indirect)
    {
        // A short-lived reference, used just to read the instancing flag and released at once;
        // ForEachCommandPass acquires its own. A material without shared data counts as not
        // instancing.
        SharedMaterialData* data = material->AcquireSharedData();
        const bool instancing = data != nullptr && data->IsInstancingEnabled();
        if (data != nullptr)
            data->Release(kMemMaterial);
        if (!instancing)
        {
            LogMessageOnce(Format("CommandBuffer: material '%s' cannot be used with DrawMeshInstanced because it doesn't enable instancing.",
                                  material->GetName()),
                           kLogModeError, material->GetInstanceID());
            return;
        }
    }
    // Set up after the instancing check, so a refused record leaves its node untouched.
    if (!SetUpMeshNode(run, *node, *mesh))
        return;
    // An indirect record has its argument buffer's fields at 16 and 20, which moves the sheet's
    // index from 16 to 24.
    const ShaderPropertySheet* sheet = SheetOfRecord(run, read.Int(indirect ? 24 : 16));
    const int32_t subMesh = read.Short(12);
    const bool tessellation = IsTessellationBound(run.device);
    // Indirect draws enable the procedural instancing keyword and direct ones the ordinary one, so
    // each selects shader variants made for its way of getting instance data.
    ForEachCommandPass(run, *material, read.Short(14), indirect ? "DrawMeshInstancedIndirect" : "DrawMeshInstanced",
        indirect ? kKeywordProceduralInstancingOn : kKeywordInstancingOn, [&](const AppliedCommandPass& applied, const SharedMaterialData& data) {
            MeshBuffers buffers;
            InstancedMeshDraw draw;
            // Fetched for each pass, because the vertex channels can differ from one pass to the
            // next.
            if (!GetInstancedMeshDraw(*mesh, subMesh, uint32_t(applied.channels), tessellation, buffers, draw))
                return;
            // The device takes the counts from the argument buffer, so no instancing layout is
            // built, and the sheet is applied as plain properties.
            if (indirect)
            {
                if (sheet != nullptr)
                    run.device.ApplyPropertySheetShared(*sheet);
                run.device.DrawIndexedStreamsIndirect(draw.indexBuffer, draw.streams, draw.streamCount, GfxPrimitiveType(draw.range.topology),
                                                      ComputeBufferID(read.Int(16)), uint32_t(read.Int(20)), draw.declaration, draw.channelMask);
                return;
            }
            // The layout is built from the programs this pass chose; a stage without one passes
            // null.
            const GpuProgramParameters* programs[kShaderStageCount];
            for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
                programs[stage] = applied.subPrograms[stage] != nullptr ? &applied.subPrograms[stage]->GetParameters() : nullptr;
            InstancingLayout layout;
            layout.Build(programs);
            // The material's own properties stand in where the sheet has no values for an
            // instanced property.
            layout.defaultValues = &data.m_Properties;
            // At 0 the chosen programs have no room for instances, and the pass draws nothing.
            if (layout.maxInstances > 0)
                DrawMeshInstancedFromSheet(run.device, layout, *sheet, draw);
        });
}
}

// Entry point for the draw records. The direct and indirect forms of procedural and instanced
// draws share a function and differ by a flag; a kind not listed here is ignored.
void RunCommandBufferDraw(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind)
{
    switch (kind)
    {
        case kCommandDrawRenderer:
            DrawRendererRecord(run, read);
            break;
        case kCommandDrawMesh:
            DrawMeshRecord(run, read);
            break;
        case kCommandDrawProcedural:
        case kCommandDrawProceduralIndirect:
            DrawProceduralRecord(run, read, kind == kCommandDrawProceduralIndirect);
            break;
        case kCommandDrawMeshInstanced:
        case kCommandDrawMeshInstancedIndirect:
            DrawMeshInstancedRecord(run, read, kind == kCommandDrawMeshInstancedIndirect);
            break;
        default:
            break;
    }
}

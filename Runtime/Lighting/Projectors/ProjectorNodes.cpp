/*
 * Turns a projector into one extra render node that draws the geometry it covers a second time.
 * AppendProjectorNode builds the matrices, collects the prepared nodes inside the frustum and
 * stores both in the queue's node data, together with a reference to the material's shared data.
 * DrawProjectorNode later reads that data back through customData, and ReleaseProjectorNode gives
 * the reference up. Covered nodes are kept as indices, so the queue's nodes must keep their places
 * from the append until the draw.
 */
#include "Runtime/Lighting/Projectors/ProjectorNodes.h"

#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Projectors/Projector.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
    // "tarvo_Projector", "tarvo_ProjectorDistance", "tarvo_ProjectorClip".
    struct ProjectorMatrixSlots
    {
        ProjectorMatrixSlots()
        {
            FindBuiltinMatrixParam("tarvo_Projector", &slots[0]);
            FindBuiltinMatrixParam("tarvo_ProjectorDistance", &slots[1]);
            FindBuiltinMatrixParam("tarvo_ProjectorClip", &slots[2]);
        }
        // These defaults are in place before the constructor body runs the lookups; the draw skips
        // a slot that is negative.
        int32_t slots[3] = { -1, -1, -1 };
    };

    const ProjectorMatrixSlots& GetProjectorMatrixSlots()
    {
        // The names are looked up once, on the first call, and the result is shared by later
        // draws.
        static const ProjectorMatrixSlots s_Slots;
        return s_Slots;
    }

    Matrix4x4f Scale(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(x, y, z));
        return m;
    }

    Matrix4x4f Translate(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, y, z));
        return m;
    }

    // Products apply right to left to points.
    Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        Matrix4x4f out;
        MultiplyMatrices4x4(a, b, out);
        return out;
    }

    // Takes z into x; the other rows as the identity.
    Matrix4x4f DepthIntoX()
    {
        // The first row becomes 0, 0, 1, 0, so (2, 3, 7) turns into (7, 3, 7) and the depth can be
        // read from x.
        Matrix4x4f m = Matrix4x4f::identity;
        m.Get(0, 0) = 0;
        m.Get(0, 2) = 1;
        return m;
    }

    // A missing material, shader or runtime shader counts as not ignoring projectors, so such a
    // slot is still drawn.
    bool ShaderIgnoresProjectors(const SharedMaterialData* material)
    {
        const Shader* shader = material != nullptr ? material->m_Shader : nullptr;
        const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        return runtime != nullptr && runtime->ignoreProjector;
    }

    // Each covered node's geometry again, with the projector's matrices
    // times its world matrix and every pass of the projector material.
    void DrawProjectorNode(const RenderNodeQueue& queue, uint32_t nodeIndex, ShaderPassContext& context)
    {
        const RenderNode* nodes = queue.GetNodes();
        const ProjectorNodeData& data = *static_cast<const ProjectorNodeData*>(nodes[nodeIndex].customData);
        const Shader* shader = data.materialData->m_Shader;
        const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // This return comes before any device state is touched, so there is nothing to restore.
        if (runtime == nullptr || runtime->subShaders.size() <= static_cast<size_t>(data.subShaderIndex))
            return;
        const Varnith::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(data.subShaderIndex)];
        GfxDevice& device = GetGfxDevice();
        // SetupObjectMatrix changes the device's matrices for each covered node, so the values
        // from before the loop are kept and put back at the end.
        const Matrix4x4f savedView = device.GetViewMatrix();
        const Matrix4x4f savedWorld = device.GetWorldMatrix();
        const ProjectorMatrixSlots& slots = GetProjectorMatrixSlots();
        // The order must match the slots' order: projector, distance, clip.
        const Matrix4x4f* perProjector[3] = { &data.projector, &data.distance, &data.clip };
        BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
        for (int32_t n = 0; n < data.nodeCount; ++n)
        {
            const uint32_t coveredIndex = static_cast<uint32_t>(data.nodes[n]);
            const RenderNode& covered = nodes[coveredIndex];
            // The products include the covered node's world matrix, so they are written anew for
            // each node, before its passes are set.
            for (int32_t k = 0; k < 3; ++k)
                if (slots.slots[k] >= 0)
                    builtins.GetWritableMatrix(slots.slots[k]) = *perProjector[k] * covered.transform.worldMatrix;
            SetupObjectMatrix(device, covered.transform.worldMatrix, covered.transform.transformType);
            // A node without a draw callback has no geometry that could be repeated here.
            if (covered.drawCallback == nullptr)
                continue;
            const int32_t first = covered.data.staticBatchFirstSubMesh;
            const int32_t subMeshCount = covered.data.staticBatchSubMeshCount;
            // The pass count was taken when the node was appended, while the subshader is looked
            // up now, so the loop respects both limits.
            for (int32_t p = 0; p < data.passCount && static_cast<size_t>(p) < subShader.passes.size(); ++p)
            {
                const int32_t channels = Material::SetPassWithSharedData(*data.materialData, context, shader, *subShader.passes[static_cast<size_t>(p)]);
                // A negative result means the pass could not be set for drawing, and its
                // sub-meshes are skipped.
                if (channels < 0)
                    continue;
                for (int32_t slot = 0; slot < covered.materialCount; ++slot)
                {
                    if (ShaderIgnoresProjectors(covered.materials[slot].sharedMaterialData))
                        continue;
                    // Slots past the end of a batched run repeat its last sub-mesh: with first 10
                    // and count 3, slots 0 to 4 draw 10, 11, 12, 12, 12. A count of 0 sets no
                    // limit, and the slot is simply added to first.
                    const int32_t subMesh = first + (slot < subMeshCount || subMeshCount == 0 ? slot : subMeshCount - 1);
                    covered.drawCallback(queue, coveredIndex, static_cast<uint32_t>(channels), subMesh);
                }
            }
        }
        device.SetViewMatrix(savedView);
        device.SetWorldMatrix(savedWorld);
    }

    // Only the material reference is given back; the index array and the node data came from the
    // page cursor and are not freed here.
    void ReleaseProjectorNode(RenderNodeQueue& queue, uint32_t nodeIndex)
    {
        ProjectorNodeData& data = *static_cast<ProjectorNodeData*>(queue.GetNodes()[nodeIndex].customData);
        if (data.materialData != nullptr)
            data.materialData->Release(kMemMaterial);
        // Clearing the pointer keeps a second cleanup from releasing the same reference twice.
        data.materialData = nullptr;
    }

    // Three indices take 12 bytes, and (12 + 7) & ~7 makes that 16.
    uint32_t RoundUpTo8(uint32_t bytes) { return (bytes + 7u) & ~7u; }
}

// Leaves materialData, nodeCount and nodes alone; AppendProjectorNode fills them once coverage is
// known.
void ComputeProjectorMatrices(const Projector& projector, Material& material, ProjectorNodeData& out)
{
    Matrix4x4f projection;
    if (projector.orthographic)
    {
        // The size is half the height: 0.3 with an aspect ratio of 2 spans -0.6 to 0.6 across and
        // -0.3 to 0.3 up.
        const float size = projector.orthographicSize, width = size * projector.aspectRatio;
        projection.SetOrtho(-width, width, -size, size, projector.nearClip, projector.farClip);
    }
    else
        projection.SetPerspective(projector.fieldOfView, projector.aspectRatio, projector.nearClip, projector.farClip);
    const Transform* transform = projector.gameObject != nullptr ? projector.gameObject->FindTransform() : nullptr;
    const Matrix4x4f worldToProjector = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    // The z flip turns the projector's forward +z into the -z the projection looks along. Halving
    // x and y and then adding 0.5 moves the range -1 to 1 onto 0 to 1: with an orthographic size
    // of 0.3, x = -0.3 becomes -0.15, then -0.5, then 0. The shift is scaled by w, so it also
    // holds after a perspective divide.
    out.projector = Translate(0.5f, 0.5f, 0) * projection * Scale(1, 1, -1) * Scale(0.5f, 0.5f, 1) * worldToProjector;
    // With a far plane at 20, a point 5 units ahead gets 0.25.
    out.distance = DepthIntoX() * Scale(1 / projector.farClip, 1 / projector.farClip, 1 / projector.farClip) * worldToProjector;
    const float range = 1 / (projector.farClip - projector.nearClip);
    // The near distance is subtracted before scaling: for 0.5 to 20, a depth of 10.25 gives 9.75 /
    // 19.5 = 0.5.
    out.clip = DepthIntoX() * Scale(range, range, range) * Translate(-projector.nearClip, -projector.nearClip, -projector.nearClip) * worldToProjector;
    // Lacks the halving and the shift of the texture matrix, because the plane extraction needs
    // plain clip space.
    out.viewProjection = projection * Scale(1, 1, -1) * worldToProjector;
    out.material = &material;
    out.subShaderIndex = 0;
    const Shader* shader = material.GetShader();
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Without a shader or subshader the count is 0, and the node's draw loop runs no pass.
    out.passCount = runtime != nullptr && !runtime->subShaders.empty() ? static_cast<int32_t>(runtime->subShaders[0]->passes.size()) : 0;
}

int32_t AppendProjectorNode(int32_t key, uint32_t nodeIndex, const Projector& projector, RenderNodeQueue& queue, PageAllocationCursor& cursor)
{
    Material* material = projector.material;
    if (material == nullptr || projector.gameObject == nullptr)
        return 0;
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    // The camera is the render manager's current one, so it must be set before this call. A
    // projector on layer 5 needs bit 32 in its culling mask.
    if (camera == nullptr || (camera->GetCullingMask() & (1u << (projector.gameObject->GetLayer() & 31u))) == 0)
        return 0;
    ProjectorNodeData matrices = {};
    ComputeProjectorMatrices(projector, *material, matrices);
    Plane planes[kProjectionPlaneCount];
    ExtractProjectionPlanes(matrices.viewProjection, planes);

    // The slot at nodeIndex must already exist, since this function writes into the array but does
    // not grow it.
    RenderNode* nodes = queue.GetNodes();
    dynamic_array<int32_t> covered(kMemTempJobAlloc);
    const uint32_t ignored = static_cast<uint32_t>(projector.ignoreLayers);
    // Stopping at the prepared count keeps projector nodes, which come after it, from being
    // covered by another projector.
    for (int32_t i = 0; i < queue.GetPreparedCount(); ++i)
    {
        const RenderNode& node = nodes[i];
        if ((ignored >> (static_cast<uint32_t>(node.layer) & 31u)) & 1u)
            continue;
        if (IntersectAABBFrustumFull(node.transform.worldBounds, planes))
            covered.push_back(i);
    }
    if (covered.empty())
        return 0;

    int32_t* indices = static_cast<int32_t*>(RenderNodeQueue::AllocateNodeData(cursor, RoundUpTo8(static_cast<uint32_t>(covered.size() * sizeof(int32_t)))));
    ProjectorNodeData* data = static_cast<ProjectorNodeData*>(RenderNodeQueue::AllocateNodeData(cursor, sizeof(ProjectorNodeData)));
    // The reference is taken only after both allocations succeeded, so the return below has none
    // to give back.
    SharedMaterialData* materialData = indices != nullptr && data != nullptr ? material->AcquireSharedData() : nullptr;
    if (materialData == nullptr)
        return 0;
    std::memcpy(indices, covered.data(), covered.size() * sizeof(int32_t));
    *data = matrices;
    // These fields are set after the struct copy, which would otherwise overwrite them with the
    // zeros of the local.
    data->materialData = materialData;
    data->nodeCount = static_cast<int32_t>(covered.size());
    data->nodes = indices;

    RenderNode& node = nodes[nodeIndex];
    // Resetting first leaves no callback or data from an earlier use of the slot.
    node = RenderNode{};
    node.nodeKind = kRenderNodeQueueCallback;
    // For this node the field carries the queue key, not a game object's layer.
    node.layer = key;
    node.queueCallback = &DrawProjectorNode;
    node.cleanupCallback = &ReleaseProjectorNode;
    node.customData = data;
    return 1;
}

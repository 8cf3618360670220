// The particle system renderer's mesh slots: which meshes mesh mode can
// draw, their triangle lists, the renderer's place among each mesh's users
// and the messages a mesh sends them.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
    // A batch of 16-bit indices must hold at least one copy of the mesh.
    constexpr uint32_t kMaxParticleMeshVertices = 65534;

    // The sub-mesh's triangles as a list: a strip's degenerate triangles
    // dropped and every other one turned back to the strip's winding.
    void TriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out)
    {
        // The index copy lives in temp memory for this call, while the finished triangles go to
        // the caller's array, which is emptied first so a refresh never appends to old triangles.
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        mesh.GetIndices(indices, 0);
        out.clear();
        if (mesh.GetSubMesh(0).topology != kPrimitiveTriangleStrip)
        {
            for (uint32_t index : indices)
                out.push_back(uint16_t(index));
            return;
        }
        // Written as i + 2 < size so that a strip of fewer than three indices yields nothing; size
        // - 2 would wrap round for an unsigned size.
        for (size_t i = 0; i + 2 < indices.size(); ++i)
        {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a == b || b == c || a == c)
                continue;
            // The winding follows the position i in the strip, not the number of triangles kept,
            // so dropped degenerate ones still count. The strip 0, 1, 2, 3 becomes (0, 1, 2) at i
            // = 0 and (2, 1, 3) at i = 1.
            const uint32_t triangle[3] = { (i & 1) != 0 ? b : a, (i & 1) != 0 ? a : b, c };
            for (uint32_t index : triangle)
                out.push_back(uint16_t(index));
        }
    }

    bool Drawable(const Mesh& mesh)
    {
        // The sub-mesh count is tested first, because the topology test below reads sub-mesh 0.
        if (mesh.GetSubMeshCount() != 1 || !mesh.GetVertexData().HasChannel(kVertexChannelVertex) || mesh.GetVertexCount() > kMaxParticleMeshVertices)
            return false;
        const int32_t topology = mesh.GetSubMesh(0).topology;
        return topology == kPrimitiveTriangles || topology == kPrimitiveTriangleStrip;
    }

    void ParticleRendererMeshDeleted(Object* receiver, int32_t, const MessageData& data)
    {
        static_cast<ParticleSystemRenderer*>(receiver)->ForgetMesh(static_cast<const Mesh*>(data.value.pointerValue));
    }

    // An edited mesh keeps its instance ID, so RefreshMeshCacheIfChanged would not notice it; this
    // message forces the full rebuild.
    void ParticleRendererMeshChanged(Object* receiver, int32_t, const MessageData&)
    {
        static_cast<ParticleSystemRenderer*>(receiver)->RefreshMeshCache();
    }
}

void ParticleSystemRenderer::RefreshMeshCache()
{
    PPtr<Mesh>* slots[4] = { &m_Mesh, &m_Mesh1, &m_Mesh2, &m_Mesh3 };
    // Drawable meshes are packed from the front: with slot 0 empty and slots 1 and 3 drawable,
    // they land in entries 0 and 1 and the count is 2.
    m_ActiveMeshCount = 0;
    m_MeshExtentRadius = 0.0f;
    for (int slot = 0; slot < 4; ++slot)
    {
        m_MeshNodes[slot].SetOwner(this);
        // The node leaves its former mesh's user list before it can join another, and an emptied
        // slot ends up in none.
        m_MeshNodes[slot].RemoveFromList();
        // Recorded even for an empty or undrawable slot, so the per-frame ID check does not
        // rebuild, and warn, again while the slot is unchanged.
        m_ResolvedMeshIDs[slot] = slots[slot]->GetInstanceID();
        Mesh* mesh = *slots[slot];
        if (mesh == nullptr)
            continue;
        // Joined before the Drawable test, so a rejected mesh still reports its edits and gets
        // another try once it changes.
        mesh->AddObjectUser(m_MeshNodes[slot]);
        if (!Drawable(*mesh))
        {
            WarningString(Format("The particle system renderer '%s' cannot draw the mesh '%s': particles need one sub-mesh of triangles, vertex positions and at "
                                 "most %u vertices.",
                              GetName(), mesh->GetName(), unsigned(kMaxParticleMeshVertices))
                              .c_str(),
                GetInstanceID());
            continue;
        }
        ActiveMesh& active = m_ActiveMeshes[m_ActiveMeshCount++];
        active.mesh = mesh;
        TriangleList(*mesh, active.triangles);
        // The extent's length, so a half-size of (1, 2, 2) counts as 3. The largest over the
        // drawable meshes wins.
        m_MeshExtentRadius = std::max(m_MeshExtentRadius, Magnitude(mesh->GetLocalAABB().m_Extent));
    }
    // Leaves the flag unequal to m_UseCustomVertexStreams whatever that setting is, so a
    // comparison of the two sees a change.
    activeStreamsCustomFlag = !m_UseCustomVertexStreams;
}

void ParticleSystemRenderer::RefreshMeshCacheIfChanged()
{
    // Compares instance IDs without resolving the meshes, and one differing slot rebuilds all
    // four.
    const PPtr<Mesh>* slots[4] = { &m_Mesh, &m_Mesh1, &m_Mesh2, &m_Mesh3 };
    for (int slot = 0; slot < 4; ++slot)
        if (slots[slot]->GetInstanceID() != m_ResolvedMeshIDs[slot])
            return RefreshMeshCache();
}

void ParticleSystemRenderer::ForgetMesh(const Mesh* mesh)
{
    // Matching slots are cleared before the refresh, which would otherwise resolve the mesh again
    // and rejoin its users. The same mesh may fill several slots; a null mesh clears none but
    // still refreshes.
    PPtr<Mesh>* slots[4] = { &m_Mesh, &m_Mesh1, &m_Mesh2, &m_Mesh3 };
    for (int slot = 0; slot < 4; ++slot)
        if (mesh != nullptr && slots[slot]->GetInstanceID() == mesh->GetInstanceID())
            *slots[slot] = PPtr<Mesh>();
    RefreshMeshCache();
}

void RegisterParticleSystemRendererMessages()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(TypeRecords::ParticleSystemRenderer, EngineMessages::OnDidModifyMeshDelete, &ParticleRendererMeshDeleted, nullptr);
    handler.RegisterMessageCallback(TypeRecords::ParticleSystemRenderer, EngineMessages::OnDidModifyMesh, &ParticleRendererMeshChanged, nullptr);
}

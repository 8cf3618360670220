/*
 * Collects the vertices and triangles of a UI mesh in parallel lists, where entry i of each vertex
 * list belongs to vertex i. Ctor takes the lists from shared pools, the Add methods fill them,
 * FillMesh writes them to a mesh, and Dispose hands them back and leaves null references, so the
 * helper needs Ctor again before further use. The stream methods pass the lists to CanvasRenderer
 * without uv2 and uv3; where vertices come in that way, PadExtraCoordinates brings those two back
 * to the common length.
 */
#include "Scripts/UI/Core/VertexHelper.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Events/SharedListPool.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        using Channel = TE::Mesh::InternalShaderChannel;

        // Adds behind what the list already holds; an empty array leaves it unchanged.
        template<class T>
        void AppendArray(const Ref<List<T>>& list, const Ref<Array<T>>& values)
        {
            for (int32_t i = 0; i < values->GetLength(); ++i)
                list->Add((*values)[i]);
        }

        // Takes the field by reference so that it can null it. A second Dispose then finds null
        // and stops, and the same list does not enter the pool twice, where two later users could
        // be given it at once.
        template<class T>
        void Return(Ref<List<T>>& list)
        {
            if (list.IsNull())
                return;
            SharedListPool<T>::Release(list);
            list = nullptr;
        }
    }

    void VertexHelper::Ctor()
    {
        // The lists are not cleared here, so this counts on the pools to hand out empty ones.
        m_Positions = SharedListPool<TE::Vector3>::Get();
        m_Colors = SharedListPool<TE::Color32>::Get();
        m_Uv0S = SharedListPool<TE::Vector2>::Get();
        m_Uv1S = SharedListPool<TE::Vector2>::Get();
        m_Uv2S = SharedListPool<TE::Vector2>::Get();
        m_Uv3S = SharedListPool<TE::Vector2>::Get();
        m_Normals = SharedListPool<TE::Vector3>::Get();
        m_Tangents = SharedListPool<TE::Vector4>::Get();
        m_Indices = SharedListPool<int32_t>::Get();
    }

    void VertexHelper::Ctor(const Ref<TE::Mesh>& m)
    {
        // Must come first: the appends below need the lists in place.
        Ctor();
        AppendArray(m_Positions, m->get_vertices());
        AppendArray(m_Colors, m->GetAllocArrayFromChannel<TE::Color32>(Channel::Color, TE::Mesh::InternalVertexChannelType::Color, 4));
        AppendArray(m_Uv0S, m->GetAllocArrayFromChannel<TE::Vector2>(Channel::TexCoord0));
        AppendArray(m_Uv1S, m->GetAllocArrayFromChannel<TE::Vector2>(Channel::TexCoord1));
        AppendArray(m_Uv2S, m->GetAllocArrayFromChannel<TE::Vector2>(Channel::TexCoord2));
        AppendArray(m_Uv3S, m->GetAllocArrayFromChannel<TE::Vector2>(Channel::TexCoord3));
        AppendArray(m_Normals, m->get_normals());
        AppendArray(m_Tangents, m->GetAllocArrayFromChannel<TE::Vector4>(Channel::Tangent));
        AppendArray(m_Indices, m->GetIndices(0));
    }

    void VertexHelper::Clear()
    {
        // Empties the lists but keeps them, so the helper can be filled again at once, unlike
        // after Dispose.
        m_Positions->Clear();
        m_Colors->Clear();
        m_Uv0S->Clear();
        m_Uv1S->Clear();
        m_Uv2S->Clear();
        m_Uv3S->Clear();
        m_Normals->Clear();
        m_Tangents->Clear();
        m_Indices->Clear();
    }

    void VertexHelper::Dispose()
    {
        Return(m_Positions);
        Return(m_Colors);
        Return(m_Uv0S);
        Return(m_Uv1S);
        Return(m_Uv2S);
        Return(m_Uv3S);
        Return(m_Normals);
        Return(m_Tangents);
        Return(m_Indices);
    }

    void VertexHelper::PopulateUIVertex(TE::UIVertex& vertex, int32_t i)
    {
        // Needs i below the vertex count and all eight lists that long; if uv2 or uv3 had fallen
        // behind the positions, there would be no entry i to read.
        vertex.position = m_Positions->get_Item(i);
        vertex.color = m_Colors->get_Item(i);
        vertex.uv0 = m_Uv0S->get_Item(i);
        vertex.uv1 = m_Uv1S->get_Item(i);
        vertex.uv2 = m_Uv2S->get_Item(i);
        vertex.uv3 = m_Uv3S->get_Item(i);
        vertex.normal = m_Normals->get_Item(i);
        vertex.tangent = m_Tangents->get_Item(i);
    }

    // Overwrites a vertex that already exists and does not append. Unlike AddVert with a UIVertex,
    // it stores uv2 and uv3 as well.
    void VertexHelper::SetUIVertex(TE::UIVertex vertex, int32_t i)
    {
        m_Positions->set_Item(i, vertex.position);
        m_Colors->set_Item(i, vertex.color);
        m_Uv0S->set_Item(i, vertex.uv0);
        m_Uv1S->set_Item(i, vertex.uv1);
        m_Uv2S->set_Item(i, vertex.uv2);
        m_Uv3S->set_Item(i, vertex.uv3);
        m_Normals->set_Item(i, vertex.normal);
        m_Tangents->set_Item(i, vertex.tangent);
    }

    void VertexHelper::FillMesh(const Ref<TE::Mesh>& mesh)
    {
        // Comes before the count check, so a refused mesh ends up empty and does not keep its old
        // content. 64999 vertices pass, 65000 raise the exception.
        mesh->Clear();
        if (m_Positions->get_Count() >= kMaxVertexCount)
            Raise(New<ArgumentException>(String::NewFromUTF8(UITexts::kTooManyVertices)));
        mesh->SetChannelFromList(Channel::Vertex, m_Positions);
        mesh->SetChannelFromList(Channel::Color, TE::Mesh::InternalVertexChannelType::Color, 4, m_Colors);
        mesh->SetTexCoordsFromList(0, 2, m_Uv0S);
        mesh->SetTexCoordsFromList(1, 2, m_Uv1S);
        mesh->SetTexCoordsFromList(2, 2, m_Uv2S);
        mesh->SetTexCoordsFromList(3, 2, m_Uv3S);
        mesh->SetChannelFromList(Channel::Normal, m_Normals);
        mesh->SetChannelFromList(Channel::Tangent, m_Tangents);
        mesh->SetTrianglesImpl(0, TE::Mesh::ExtractArrayFromList(m_Indices), m_Indices->get_Count(), false);
        // Comes last, since the bounds depend on the positions set above.
        mesh->RecalculateBounds();
    }

    void VertexHelper::AddVert(TE::Vector3 position, TE::Color32 color, TE::Vector2 uv0, TE::Vector2 uv1, TE::Vector3 normal, TE::Vector4 tangent)
    {
        m_Positions->Add(position);
        m_Colors->Add(color);
        m_Uv0S->Add(uv0);
        m_Uv1S->Add(uv1);
        // Zeros keep these two lists growing in step with the others, though the caller gives no
        // values for them.
        m_Uv2S->Add(TE::Vector2(0, 0));
        m_Uv3S->Add(TE::Vector2(0, 0));
        m_Normals->Add(normal);
        m_Tangents->Add(tangent);
    }

    void VertexHelper::AddVert(TE::Vector3 position, TE::Color32 color, TE::Vector2 uv0)
    {
        AddVert(position, color, uv0, TE::Vector2(0, 0), s_DefaultNormal, s_DefaultTangent);
    }

    void VertexHelper::AddVert(TE::UIVertex v) { AddVert(v.position, v.color, v.uv0, v.uv1, v.normal, v.tangent); }

    // The indices count from 0 over the whole helper, not from the start of the current shape, and
    // are stored as given.
    void VertexHelper::AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2)
    {
        m_Indices->Add(idx0);
        m_Indices->Add(idx1);
        m_Indices->Add(idx2);
    }

    void VertexHelper::AddUIVertexQuad(const Ref<Array<TE::UIVertex>>& verts)
    {
        // Read before the vertices go in, so it is the index of the first new one. With 8 vertices
        // present, the triangles are (8, 9, 10) and (10, 11, 8), which share the edge from 8 to
        // 10. The array must hold at least four vertices; further ones are ignored.
        const int32_t start = get_currentVertCount();
        for (int32_t k = 0; k < 4; ++k)
            AddVert((*verts)[k]);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }

    void VertexHelper::PadExtraCoordinates()
    {
        // The positions set the length. With 6 positions and 4 entries, two zeros are added; with
        // 4 positions and 6 entries, the last two are removed. Entries within the length keep
        // their values.
        const int32_t count = m_Positions->get_Count();
        for (const Ref<List<TE::Vector2>>& extra : { m_Uv2S, m_Uv3S })
        {
            if (extra->get_Count() > count)
                extra->RemoveRange(count, extra->get_Count() - count);
            while (extra->get_Count() < count)
                extra->Add(TE::Vector2(0, 0));
        }
    }

    // Either argument may be null and is then skipped, so vertices and indices can also be
    // supplied in separate calls.
    void VertexHelper::AddUIVertexStream(const Ref<List<TE::UIVertex>>& verts, const Ref<List<int32_t>>& indices)
    {
        if (!verts.IsNull())
        {
            TE::CanvasRenderer::SplitUIVertexStreamsNoIndices(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents);
            PadExtraCoordinates();
        }
        // Added without an offset, so the values must already fit the vertex lists as they stand
        // after the split.
        if (!indices.IsNull())
            m_Indices->AddRange(indices);
    }

    void VertexHelper::AddUIVertexTriangleStream(const Ref<List<TE::UIVertex>>& verts)
    {
        if (verts.IsNull())
            return;
        // Fills the index list along with the vertex lists, so the caller supplies no indices.
        TE::CanvasRenderer::SplitUIVertexStreams(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
        PadExtraCoordinates();
    }

    void VertexHelper::GetUIVertexStream(const Ref<List<TE::UIVertex>>& stream)
    {
        if (stream.IsNull())
            return;
        // uv2 and uv3 are not handed over, so values set there do not reach the stream by this
        // way.
        TE::CanvasRenderer::CreateUIVertexStream(stream, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
    }
}

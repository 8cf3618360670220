/*
 * Rewrites a graphic's vertices after they are populated and asks for a new population when an
 * effect's settings change. Setters go through DirtyGraphic, and the rebuilt mesh comes back
 * through ModifyMesh. Shadow and Outline expand the helper's content into a pooled triangle list,
 * grow it, and load it back in place of the old content, while PositionAsUV1 edits the vertices
 * where they are.
 */
#include "Scripts/UI/Core/MeshEffects.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Core/VertexHelper.h"
#include "Scripts/UI/Events/SharedListPool.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    Ref<Graphic> BaseMeshEffect::get_graphic()
    {
        if (m_Graphic == nullptr)
            m_Graphic = GetComponent<Graphic>();
        return m_Graphic;
    }

    void BaseMeshEffect::DirtyGraphic()
    {
        if (Ref<Graphic> graphic = get_graphic(); graphic != nullptr)
            graphic->SetVerticesDirty();
    }

    // Loads the mesh into a helper, lets the subclass's overload edit it, and writes the result to
    // the same mesh. If the effect throws, FillMesh is skipped.
    void BaseMeshEffect::ModifyMesh(const Ref<TE::Mesh>& mesh)
    {
        Ref<VertexHelper> vh = New<VertexHelper>(mesh);
        try
        {
            ModifyMesh(vh);
            vh->FillMesh(mesh);
        }
        catch (...)
        {
            vh->Dispose();
            throw;
        }
        vh->Dispose();
    }

    void Shadow::set_effectColor(TE::Color value)
    {
        m_EffectColor = value;
        DirtyGraphic();
    }

    void Shadow::set_effectDistance(TE::Vector2 value)
    {
        // Clamped before the comparison, so setting 700 while the distance is already 600 dirties
        // nothing.
        value.x = TE::Mathf::Clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
        value.y = TE::Mathf::Clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
        if (m_EffectDistance == value)
            return;
        m_EffectDistance = value;
        DirtyGraphic();
    }

    void Shadow::set_useGraphicAlpha(bool value)
    {
        m_UseGraphicAlpha = value;
        DirtyGraphic();
    }

    // With six entries and the range 0 to 6, the list grows to 12: 0 to 5 become the shadow and 6
    // to 11 hold the originals. Later triangles draw on top, so the originals cover their shadow.
    void Shadow::ApplyShadowZeroAlloc(const Ref<List<TE::UIVertex>>& verts, TE::Color32 color, int32_t start, int32_t end, float x, float y)
    {
        const int32_t needed = verts->get_Count() + end - start;
        if (verts->get_Capacity() < needed)
            verts->set_Capacity(needed);
        for (int32_t i = start; i < end; ++i)
        {
            TE::UIVertex vertex = verts->get_Item(i);
            // The copy is appended before the offset and colour are applied, which keeps the
            // original intact.
            verts->Add(vertex);
            vertex.position.x += x;
            vertex.position.y += y;
            TE::Color32 shadowColor = color;
            // Scales the effect's alpha by the vertex's own: 128 and 128 give 16384 / 255, cut to
            // 64.
            if (m_UseGraphicAlpha)
                shadowColor.a = uint8_t(int32_t(color.a) * int32_t(vertex.color.a) / 255);
            vertex.color = shadowColor;
            verts->set_Item(i, vertex);
        }
    }

    void Shadow::ModifyMesh(const Ref<VertexHelper>& vh)
    {
        if (!IsActive())
            return;
        Ref<List<TE::UIVertex>> output = SharedListPool<TE::UIVertex>::Get();
        vh->GetUIVertexStream(output);
        ApplyShadow(output, TE::Color32::op_Implicit(m_EffectColor), 0, output->get_Count(), m_EffectDistance.x, m_EffectDistance.y);
        // The list already contains the original vertices, so the helper is emptied first to avoid
        // having them twice.
        vh->Clear();
        vh->AddUIVertexTriangleStream(output);
        SharedListPool<TE::UIVertex>::Release(output);
    }

    void Outline::ModifyMesh(const Ref<VertexHelper>& vh)
    {
        if (!IsActive())
            return;
        Ref<List<TE::UIVertex>> verts = SharedListPool<TE::UIVertex>::Get();
        vh->GetUIVertexStream(verts);
        const int32_t n = verts->get_Count();
        if (verts->get_Capacity() < 5 * n)
            verts->set_Capacity(5 * n);
        const TE::Color32 color = TE::Color32::op_Implicit(m_EffectColor);
        const float x = m_EffectDistance.x, y = m_EffectDistance.y;
        // Each pass shadows the copies the previous pass appended. With n = 6 the ranges start at
        // 0, 6, 12 and 18, and the untouched originals end up at 24 to 29, hence the capacity of 5
        // * n.
        ApplyShadowZeroAlloc(verts, color, 0, n, x, y);
        ApplyShadowZeroAlloc(verts, color, n, 2 * n, x, -y);
        ApplyShadowZeroAlloc(verts, color, 2 * n, 3 * n, -x, y);
        ApplyShadowZeroAlloc(verts, color, 3 * n, 4 * n, -x, -y);
        vh->Clear();
        vh->AddUIVertexTriangleStream(verts);
        SharedListPool<TE::UIVertex>::Release(verts);
    }

    void PositionAsUV1::ModifyMesh(const Ref<VertexHelper>& vh)
    {
        TE::UIVertex vertex{};
        for (int32_t i = 0; i < vh->get_currentVertCount(); ++i)
        {
            vh->PopulateUIVertex(vertex, i);
            vertex.uv1 = TE::Vector2(vertex.position.x, vertex.position.y);
            vh->SetUIVertex(vertex, i);
        }
    }
}

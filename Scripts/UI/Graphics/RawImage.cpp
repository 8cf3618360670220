/*
 * Draws one texture, or a part of it, as a single quad over the graphic's rect. The setters store
 * a change and mark the graphic dirty; the later rebuild calls OnPopulateMesh, which asks
 * get_mainTexture what to draw. SetNativeSize uses the same lookup, so a fallback texture also
 * decides the size. The uv rectangle is shared by both: it selects the part shown and scales the
 * native size.
 */
#include "Scripts/UI/Graphics/RawImage.h"

#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void RawImage::Ctor()
    {
        ClippableGraphic::Ctor();
        m_UseLegacyMeshGeneration = false;
    }

    void RawImage::set_texture(const Ref<TE::Texture>& value)
    {
        if (m_Texture == value)
            return;
        m_Texture = value;
        // The vertices depend on the texture too, because their coordinates are scaled by its
        // texel size.
        SetVerticesDirty();
        SetMaterialDirty();
    }

    void RawImage::set_uvRect(TE::Rect value)
    {
        if (value.get_x() == m_UVRect.get_x() && value.get_y() == m_UVRect.get_y() && value.get_width() == m_UVRect.get_width() &&
            value.get_height() == m_UVRect.get_height())
            return;
        m_UVRect = value;
        SetVerticesDirty();
    }

    Ref<TE::Texture> RawImage::get_mainTexture()
    {
        if (m_Texture != nullptr)
            return m_Texture;
        Ref<TE::Material> material = get_material();
        if (material != nullptr && material->get_mainTexture() != nullptr)
            return material->get_mainTexture();
        return Graphic::get_mainTexture();
    }

    // The size is that of the visible part: a 256 by 128 texture with a uv rectangle 0.5 wide and
    // 0.5 high gives 128 by 64.
    void RawImage::SetNativeSize()
    {
        Ref<TE::Texture> texture = get_mainTexture();
        if (texture == nullptr)
            return;
        const int32_t w = TE::Mathf::RoundToInt(float(texture->get_width()) * m_UVRect.get_width());
        const int32_t h = TE::Mathf::RoundToInt(float(texture->get_height()) * m_UVRect.get_height());
        Ref<TE::RectTransform> rect = get_rectTransform();
        // With both anchors together the size delta is the size itself; apart, their distance
        // would be added to it.
        rect->set_anchorMax(rect->get_anchorMin());
        rect->set_sizeDelta(TE::Vector2(float(w), float(h)));
    }

    void RawImage::OnPopulateMesh(const Ref<VertexHelper>& vh)
    {
        Ref<TE::Texture> texture = get_mainTexture();
        // Cleared before the null check, so a missing texture leaves an empty mesh and not the
        // previous quad.
        vh->Clear();
        if (texture == nullptr)
            return;
        const TE::Rect r = GetPixelAdjustedRect();
        const float left = r.get_x(), bottom = r.get_y(), right = r.get_x() + r.get_width(), top = r.get_y() + r.get_height();
        const TE::Vector2 texel = texture->get_texelSize();
        // With a texel size of 1 / width the factor is 1 and the uv rectangle is used unchanged.
        const float scaleX = float(texture->get_width()) * texel.x, scaleY = float(texture->get_height()) * texel.y;
        const TE::Color32 c = TE::Color32::op_Implicit(get_color());
        const float u0 = m_UVRect.get_x() * scaleX, u1 = (m_UVRect.get_x() + m_UVRect.get_width()) * scaleX;
        const float v0 = m_UVRect.get_y() * scaleY, v1 = (m_UVRect.get_y() + m_UVRect.get_height()) * scaleY;
        vh->AddVert(TE::Vector3(left, bottom, 0), c, TE::Vector2(u0, v0));
        vh->AddVert(TE::Vector3(left, top, 0), c, TE::Vector2(u0, v1));
        vh->AddVert(TE::Vector3(right, top, 0), c, TE::Vector2(u1, v1));
        vh->AddVert(TE::Vector3(right, bottom, 0), c, TE::Vector2(u1, v0));
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }
}

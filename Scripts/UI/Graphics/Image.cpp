/*
 * Holds the behaviour of the sprite image apart from its mesh builders. Property setters store a
 * value and mark the graphic dirty only if it changed; the later rebuild calls OnPopulateMesh and
 * UpdateMaterial, which read the stored state again. Drawing, sizing and hit testing all go
 * through get_activeSprite, so an override sprite affects them alike. The raycast test works
 * backwards from a screen point to a texel of that sprite.
 */
#include "Scripts/UI/Graphics/Image.h"

#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/SpriteDataUtility.h"
#include "Scripts/Engine/TarvoException.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Events/PropertySetter.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void Image::Ctor()
    {
        ClippableGraphic::Ctor();
        m_UseLegacyMeshGeneration = false;
        // The four arrays are created together by the first image, so testing one is enough. They
        // are static and shared by all images, with one slot for each corner of a quad.
        if (s_VertexScratch.Get().IsNull())
        {
            s_VertexScratch = Array<TE::Vector2>::New(4);
            s_UvScratch = Array<TE::Vector2>::New(4);
            s_FillPositions = Array<TE::Vector3>::New(4);
            s_FillUvs = Array<TE::Vector3>::New(4);
        }
    }

    void Image::set_sprite(const Ref<TE::Sprite>& value)
    {
        // A new sprite can change the mesh, the texture, the material and the preferred size, so
        // everything is marked and not just the vertices.
        if (PropertySetter::SetClass(m_Sprite, value))
            SetAllDirty();
    }

    // Setting null removes the override, and get_activeSprite falls back to m_Sprite.
    void Image::set_overrideSprite(const Ref<TE::Sprite>& value)
    {
        if (PropertySetter::SetClass(m_OverrideSprite, value))
            SetAllDirty();
    }

    void Image::set_type(ImageType value)
    {
        if (PropertySetter::SetStruct(m_Type, value))
            SetVerticesDirty();
    }

    void Image::set_preserveAspect(bool value)
    {
        if (PropertySetter::SetStruct(m_PreserveAspect, value))
            SetVerticesDirty();
    }

    void Image::set_fillCenter(bool value)
    {
        if (PropertySetter::SetStruct(m_FillCenter, value))
            SetVerticesDirty();
    }

    void Image::set_fillMethod(FillMethod value)
    {
        // Setting the method it already has returns early and so keeps the current origin.
        if (!PropertySetter::SetStruct(m_FillMethod, value))
            return;
        SetVerticesDirty();
        // Origins don't carry over between methods: 3 is valid for Radial360 but outside the 0 to
        // 1 of Horizontal.
        m_FillOrigin = 0;
    }

    void Image::set_fillAmount(float value)
    {
        // Clamping comes before the comparison, so setting 1.7 on a full image compares 1 with 1
        // and marks nothing.
        if (PropertySetter::SetStruct(m_FillAmount, TE::Mathf::Clamp01(value)))
            SetVerticesDirty();
    }

    void Image::set_fillClockwise(bool value)
    {
        if (PropertySetter::SetStruct(m_FillClockwise, value))
            SetVerticesDirty();
    }

    void Image::set_fillOrigin(int32_t value)
    {
        if (PropertySetter::SetStruct(m_FillOrigin, value))
            SetVerticesDirty();
    }

    Ref<TE::Material> Image::get_etc1DefaultMaterial()
    {
        // Fetched on first use and then shared by all images.
        if (s_Etc1DefaultMaterial.Get() == nullptr)
            s_Etc1DefaultMaterial = TE::Canvas::GetETC1SupportedCanvasMaterial();
        return s_Etc1DefaultMaterial.Get();
    }

    bool Image::get_hasBorder()
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        // True as soon as one of the four border sizes is not zero.
        return sprite != nullptr && sprite->get_border().get_sqrMagnitude() > 0;
    }

    float Image::get_pixelsPerUnit()
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        const float spritePixels = sprite != nullptr ? sprite->get_pixelsPerUnit() : 100;
        Ref<TE::Canvas> canvas = get_canvas();
        const float referencePixels = canvas != nullptr ? canvas->get_referencePixelsPerUnit() : 100;
        // A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64
        // sprite pixels cover 32 rect units. Either side counts as 100 when its object is absent.
        return spritePixels / referencePixels;
    }

    Ref<TE::Texture> Image::get_mainTexture()
    {
        if (Ref<TE::Sprite> sprite = get_activeSprite(); sprite != nullptr)
            return sprite->get_texture();
        Ref<TE::Material> material = get_material();
        if (material != nullptr && material->get_mainTexture() != nullptr)
            return material->get_mainTexture();
        return Graphic::get_mainTexture();
    }

    Ref<TE::Material> Image::get_material()
    {
        // A material set by the user wins, even for a sprite with a split alpha texture.
        if (m_Material != nullptr)
            return m_Material;
        if (Ref<TE::Sprite> sprite = get_activeSprite(); sprite != nullptr && sprite->get_associatedAlphaSplitTexture() != nullptr)
            return get_etc1DefaultMaterial();
        return get_defaultMaterial();
    }

    void Image::UpdateMaterial()
    {
        Graphic::UpdateMaterial();
        Ref<TE::Sprite> sprite = get_activeSprite();
        if (sprite == nullptr)
        {
            // Without a sprite, an alpha texture from an earlier one must not stay on the
            // renderer.
            get_canvasRenderer()->SetAlphaTexture(nullptr);
            return;
        }
        if (Ref<TE::Texture2D> alpha = sprite->get_associatedAlphaSplitTexture(); alpha != nullptr)
            get_canvasRenderer()->SetAlphaTexture(alpha);
    }

    void Image::OnPopulateMesh(const Ref<VertexHelper>& vh)
    {
        if (get_activeSprite() == nullptr)
        {
            // With no sprite there are no borders or texture coordinates to build from, so the
            // base class draws its own mesh.
            Graphic::OnPopulateMesh(vh);
            return;
        }
        switch (m_Type)
        {
            case ImageType::Simple: BuildSimpleMesh(vh, m_PreserveAspect); break;
            case ImageType::Sliced: BuildSlicedMesh(vh); break;
            case ImageType::Tiled: BuildTiledMesh(vh); break;
            case ImageType::Filled: BuildFilledMesh(vh, m_PreserveAspect); break;
            // Any other stored type leaves the helper as it is.
            default: break;
        }
    }

    void Image::SetNativeSize()
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        if (sprite == nullptr)
            return;
        const float ppu = get_pixelsPerUnit();
        const TE::Rect r = sprite->get_rect();
        Ref<TE::RectTransform> rect = get_rectTransform();
        // Bringing the anchors together makes sizeDelta the size itself; with stretched anchors it
        // would be added to the span between them. A 200 by 100 sprite at 2 pixels per unit
        // becomes 100 by 50.
        rect->set_anchorMax(rect->get_anchorMin());
        rect->set_sizeDelta(TE::Vector2(r.get_width() / ppu, r.get_height() / ppu));
        SetAllDirty();
    }

    void Image::OnAfterDeserialize()
    {
        const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
        // A stored origin of 3 goes back to 0 for Vertical but stays for Radial90.
        if (m_FillOrigin < 0 || (linear && m_FillOrigin > 1) || (!linear && m_FillOrigin > 3))
            m_FillOrigin = 0;
        m_FillAmount = TE::Mathf::Clamp01(m_FillAmount);
    }

    float Image::PreferredSize(int32_t axis)
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        if (sprite == nullptr)
            return 0;
        // Sliced and tiled images can stretch or repeat their middle, so they ask for the sprite's
        // minimum size and not its full rect.
        if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
            return TE::Sprites::DataUtility::GetMinSize(sprite).get_Item(axis) / get_pixelsPerUnit();
        return sprite->get_rect().get_size().get_Item(axis) / get_pixelsPerUnit();
    }

    bool Image::IsRaycastLocationValid(TE::Vector2 screenPoint, const Ref<TE::Camera>& eventCamera)
    {
        const float threshold = m_AlphaHitTestMinimumThreshold;
        // The default threshold of 0 leaves here, before the texture is touched. Above 1 no alpha
        // could pass, so the hit is refused.
        if (threshold <= 0)
            return true;
        if (threshold > 1)
            return false;
        Ref<TE::Sprite> sprite = get_activeSprite();
        if (sprite == nullptr)
            return true;
        TE::Vector2 local;
        Ref<TE::RectTransform> rect = get_rectTransform();
        if (!TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera, local))
            return false;
        const TE::Rect r = GetPixelAdjustedRect();
        // The local point is measured from the pivot; this moves its origin to the lower left
        // corner. With a pivot of 0.5 and a width of 100, -50 becomes 0.
        local.x += rect->get_pivot().x * r.get_width();
        local.y += rect->get_pivot().y * r.get_height();
        local = MapToSpriteCoordinate(local, r);
        try
        {
            const TE::Rect t = sprite->get_textureRect();
            Ref<TE::Texture2D> texture = sprite->get_texture();
            // For a texture rect starting at 32 and 64 wide in a 128 wide texture, a local x of 16
            // is a quarter of the way, so texel 48 and u = 0.375.
            const float u = TE::Mathf::Lerp(t.get_x(), t.get_x() + t.get_width(), local.x / t.get_width()) / float(texture->get_width());
            const float v = TE::Mathf::Lerp(t.get_y(), t.get_y() + t.get_height(), local.y / t.get_height()) / float(texture->get_height());
            return texture->GetPixelBilinear(u, v).a >= threshold;
        }
        catch (TE::TarvoException* exception)
        {
            // Reading a texel throws when the texture can't be read. The error is logged and the
            // point counts as a hit, so the image still takes input.
            const std::string text = std::string(UITexts::kAlphaTestUnreadablePrefix) + exception->GetMessage()->ToUTF8().c_str() +
                UITexts::kAlphaTestUnreadableSuffix;
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(text.c_str()), RefTo(this));
            return true;
        }
    }

    // The caller has already made sure there is an active sprite; it is used here without a check.
    TE::Vector2 Image::MapToSpriteCoordinate(TE::Vector2 local, TE::Rect rect)
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        const TE::Vector2 spriteSize = sprite->get_rect().get_size();
        if (m_Type == ImageType::Simple || m_Type == ImageType::Filled)
            return TE::Vector2(local.x * spriteSize.x / rect.get_width(), local.y * spriteSize.y / rect.get_height());
        const TE::Vector4 border = sprite->get_border();
        const TE::Vector4 adjusted = AdjustBorders(border / get_pixelsPerUnit(), rect);
        const TE::Vector2 rectSize = rect.get_size();
        // Axis 0 pairs the left and right borders (items 0 and 2), axis 1 the bottom and top (1
        // and 3). Take a 200 unit rect, a 64 pixel sprite and borders of 10: in a tiled image 100
        // gives Repeat(90, 44) + 10 = 12.
        for (int32_t i = 0; i < 2; ++i)
        {
            float value = local.get_Item(i);
            if (value <= adjusted.get_Item(i))
                continue;
            // Keeps the distance to the far edge: with those numbers 195 becomes 59, 5 short of
            // the end in both.
            if (rectSize.get_Item(i) - value <= adjusted.get_Item(i + 2))
                value -= rectSize.get_Item(i) - spriteSize.get_Item(i);
            else if (m_Type == ImageType::Sliced)
            {
                // In the stretched middle, 100 is halfway from 10 to 190, so it maps to 32,
                // halfway from 10 to 54.
                const float f = TE::Mathf::InverseLerp(adjusted.get_Item(i), rectSize.get_Item(i) - adjusted.get_Item(i + 2), value);
                value = TE::Mathf::Lerp(border.get_Item(i), spriteSize.get_Item(i) - border.get_Item(i + 2), f);
            }
            else
                value = TE::Mathf::Repeat(value - adjusted.get_Item(i), spriteSize.get_Item(i) - border.get_Item(i) - border.get_Item(i + 2)) +
                    border.get_Item(i);
            local.set_Item(i, value);
        }
        return local;
    }
}

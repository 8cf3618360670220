/*
 * Turns a string and its font settings into textured quads and answers the layout's size queries.
 * Setters store a change and mark the graphic dirty; the rebuild then calls OnPopulateMesh, which
 * builds the generation settings, runs the drawing generator and scales its pixels to rect units.
 * The preferred sizes pass through the same settings but use a second generator. While enabled,
 * the text is registered with the font tracker, and a rebuilt glyph texture comes back through
 * FontTextureChanged, which discards the cached vertices because their coordinates point into the
 * old texture.
 */
#include "Scripts/UI/Graphics/Text.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Graphics/FontRebuildTracker.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void Text::Ctor()
    {
        ClippableGraphic::Ctor();
        m_FontData = New<TextFontSettings>();
        m_Text = String::NewFromUTF8("");
        // One quad's worth of scratch vertices, reused for each quad so that filling the mesh
        // allocates no array per glyph.
        m_TempVerts = Array<TE::UIVertex>::New(4);
        m_UseLegacyMeshGeneration = false;
    }

    // The field is a reference into the shared settings record and is compared before it is
    // written. Nothing is clamped here: the ranges are applied when the record is loaded.
    template<class T>
    void Text::SetSetting(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }

    void Text::set_font(const Ref<TE::Font>& value)
    {
        if (m_FontData->m_Font == value)
            return;
        // The tracker files texts under their font and is handed only the text, so the old entry
        // has to go while the text still holds the old font. Tracking again after the assignment
        // files it under the new one.
        FontRebuildTracker::UntrackText(RefTo(this));
        m_FontData->m_Font = value;
        FontRebuildTracker::TrackText(RefTo(this));
        // The material is dirtied as well, since the texture drawn with comes from the font.
        SetAllDirty();
    }

    void Text::set_text(const Ref<String>& value)
    {
        if (Strings::IsNullOrEmpty(value))
        {
            if (Strings::IsNullOrEmpty(m_Text))
                return;
            m_Text = String::NewFromUTF8("");
            SetVerticesDirty();
            return;
        }
        // Compares the characters, not the references, so an equal string in another object causes
        // no rebuild.
        if (!m_Text.IsNull() && m_Text->ContentEquals(*value))
            return;
        m_Text = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }

    void Text::set_richText(bool value) { SetSetting(m_FontData->m_RichText, value); }
    void Text::set_bestFit(bool value) { SetSetting(m_FontData->m_BestFit, value); }
    void Text::set_minSize(int32_t value) { SetSetting(m_FontData->m_MinSize, value); }
    void Text::set_maxSize(int32_t value) { SetSetting(m_FontData->m_MaxSize, value); }
    void Text::set_alignment(int32_t value) { SetSetting(m_FontData->m_Alignment, value); }
    void Text::set_fontSize(int32_t value) { SetSetting(m_FontData->m_FontSize, value); }
    void Text::set_horizontalOverflow(int32_t value) { SetSetting(m_FontData->m_HorizontalOverflow, value); }
    void Text::set_verticalOverflow(int32_t value) { SetSetting(m_FontData->m_VerticalOverflow, value); }
    void Text::set_lineSpacing(float value) { SetSetting(m_FontData->m_LineSpacing, value); }
    void Text::set_fontStyle(int32_t value) { SetSetting(m_FontData->m_FontStyle, value); }

    // Does not use SetSetting because this setting leaves the layout alone and dirties only the
    // vertices.
    void Text::set_alignByGeometry(bool value)
    {
        if (m_FontData->m_AlignByGeometry == value)
            return;
        m_FontData->m_AlignByGeometry = value;
        SetVerticesDirty();
    }

    // Made on first use and then kept. The text's length at that moment is passed to the new
    // generator; a longer text set later keeps the same one.
    Ref<TE::TextGenerator> Text::get_cachedTextGenerator()
    {
        if (m_TextCache.IsNull())
            m_TextCache = !Strings::IsNullOrEmpty(m_Text) ? New<TE::TextGenerator>(m_Text->GetLength()) : New<TE::TextGenerator>();
        return m_TextCache;
    }

    // Kept apart from the drawing generator, so that measuring with other extents does not replace
    // the vertices cached for drawing.
    Ref<TE::TextGenerator> Text::get_cachedTextGeneratorForLayout()
    {
        if (m_TextCacheForLayout.IsNull())
            m_TextCacheForLayout = New<TE::TextGenerator>();
        return m_TextCacheForLayout;
    }

    // The font's texture comes before the text's own material because the generated coordinates
    // point into the glyph texture.
    Ref<TE::Texture> Text::get_mainTexture()
    {
        Ref<TE::Font> font = get_font();
        if (font != nullptr && font->get_material() != nullptr && font->get_material()->get_mainTexture() != nullptr)
            return font->get_material()->get_mainTexture();
        if (m_Material != nullptr)
            return m_Material->get_mainTexture();
        return Graphic::get_mainTexture();
    }

    // A dynamic font can rasterise glyphs at the size shown, so the canvas scale is the factor. A
    // fixed font has glyphs of one size and is scaled instead: glyphs made at 32 and shown at 16
    // give 2 pixels per unit, which halves the quads. Without a font the canvas scale is used too.
    float Text::get_pixelsPerUnit()
    {
        Ref<TE::Canvas> canvas = get_canvas();
        if (canvas == nullptr)
            return 1;
        Ref<TE::Font> font = get_font();
        if (font == nullptr || font->get_dynamic())
            return canvas->get_scaleFactor();
        // Keeps both the quotient below and its later use as a divisor away from zero.
        if (m_FontData->m_FontSize < 1 || font->get_fontSize() < 1)
            return 1;
        return float(font->get_fontSize()) / float(m_FontData->m_FontSize);
    }

    TE::TextGenerationSettings Text::GetGenerationSettings(TE::Vector2 extents)
    {
        TE::TextGenerationSettings settings;
        settings.extents = extents;
        Ref<TE::Font> font = get_font();
        // A fixed font ignores the requested size here; its scaling is carried by the scale factor
        // alone.
        if (font != nullptr && font->get_dynamic())
        {
            settings.fontSize = m_FontData->m_FontSize;
            settings.bestFitMinSize = m_FontData->m_MinSize;
            settings.bestFitMaxSize = m_FontData->m_MaxSize;
        }
        settings.anchor = m_FontData->m_Alignment;
        settings.alignByGeometry = m_FontData->m_AlignByGeometry;
        settings.scaleFactor = get_pixelsPerUnit();
        settings.color = get_color();
        settings.font = font;
        settings.pivot = get_rectTransform()->get_pivot();
        settings.richText = m_FontData->m_RichText;
        settings.lineSpacing = m_FontData->m_LineSpacing;
        settings.fontStyle = m_FontData->m_FontStyle;
        settings.bestFit = m_FontData->m_BestFit;
        settings.updateBounds = false;
        settings.horizontalOverflow = m_FontData->m_HorizontalOverflow;
        settings.verticalOverflow = m_FontData->m_VerticalOverflow;
        settings.generateOutOfBounds = false;
        return settings;
    }

    // The remainder by 3 picks the column and the quotient the row, each worth half a unit. Anchor
    // 5 is column 2, row 1, and gives (1, 0.5).
    TE::Vector2 Text::GetTextAnchorPivot(int32_t anchor)
    {
        if (anchor < 0 || anchor > 8)
            return TE::Vector2(0, 0);
        // Rows from the top, columns from the left.
        return TE::Vector2(float(anchor % 3) * 0.5f, 1.0f - float(anchor / 3) * 0.5f);
    }

    void Text::FontTextureChanged()
    {
        // The flag is set while this text fills its own mesh. Generating can add glyphs and
        // rebuild the font's texture, which would otherwise call back into the fill that is still
        // running.
        if (IsDestroyed() || m_DisableFontTextureRebuiltCallback)
            return;
        // Done before the activity check, so an inactive text does not keep coordinates into the
        // replaced texture.
        get_cachedTextGenerator()->Invalidate();
        if (!IsActive())
            return;
        if (CanvasRebuildRegistry::IsRebuildingGraphics() || CanvasRebuildRegistry::IsRebuildingLayout())
            UpdateGeometry();
        else
            SetAllDirty();
    }

    // Goes through the setter so that the tracker learns of the font.
    void Text::AssignDefaultFont() { set_font(TE::Resources::GetBuiltinResource<TE::Font>(String::NewFromUTF8(UITexts::kDefaultFontResource))); }

    void Text::UpdateGeometry()
    {
        if (get_font() != nullptr)
            Graphic::UpdateGeometry();
    }

    void Text::OnPopulateMesh(const Ref<VertexHelper>& vh)
    {
        if (get_font() == nullptr)
            return;
        // Every path from here must reach the reset at the end, or this text would ignore later
        // texture rebuilds. An early return therefore belongs above this line.
        m_DisableFontTextureRebuiltCallback = true;
        const TE::TextGenerationSettings settings = GetGenerationSettings(get_rectTransform()->get_rect().get_size());
        Ref<TE::TextGenerator> generator = get_cachedTextGenerator();
        generator->PopulateWithErrors(m_Text, settings, get_gameObject());
        Ref<List<TE::UIVertex>> verts = generator->get_verts();
        const float unitsPerPixel = 1 / get_pixelsPerUnit();
        // The generator's last four vertices are not drawn.
        const int32_t vertCount = verts->get_Count() - 4;
        vh->Clear();
        // With four vertices or fewer nothing is left to draw, and the helper stays cleared.
        if (vertCount > 0)
        {
            const TE::Vector3 first = verts->get_Item(0).position;
            TE::Vector2 roundingOffset = TE::Vector2(first.x, first.y) * unitsPerPixel;
            // The distance from the first vertex to its place on the pixel grid. If 10.3 is
            // adjusted to 10, the offset is -0.3, and the whole block moves by it, so the spacing
            // between glyphs is unchanged.
            roundingOffset = PixelAdjustPoint(roundingOffset) - roundingOffset;
            const bool shifted = roundingOffset != TE::Vector2(0, 0);
            Array<TE::UIVertex>& quad = *m_TempVerts;
            for (int32_t i = 0; i < vertCount; ++i)
            {
                // Position within the current quad: vertex 5 is slot 1 of the second quad. A quad
                // is added once slot 3 is filled, so an incomplete one at the end is not drawn.
                const int32_t slot = i & 3;
                quad[slot] = verts->get_Item(i);
                quad[slot].position = quad[slot].position * unitsPerPixel;
                if (shifted)
                {
                    quad[slot].position.x += roundingOffset.x;
                    quad[slot].position.y += roundingOffset.y;
                }
                if (slot == 3)
                    vh->AddUIVertexQuad(m_TempVerts);
            }
        }
        m_DisableFontTextureRebuiltCallback = false;
    }

    // Zero extents measure the text without a width to fit into. The generator answers in pixels,
    // so 90 at 2 pixels per unit is a width of 45.
    float Text::get_preferredWidth()
    {
        const TE::TextGenerationSettings settings = GetGenerationSettings(TE::Vector2(0, 0));
        return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
    }

    // The height depends on where lines wrap, so the rect's current width is passed. The width
    // must therefore be settled before this is asked.
    float Text::get_preferredHeight()
    {
        const TE::TextGenerationSettings settings = GetGenerationSettings(TE::Vector2(GetPixelAdjustedRect().get_size().x, 0));
        return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
    }

    void Text::OnEnable()
    {
        ClippableGraphic::OnEnable();
        // A disabled text is not tracked and can have missed a rebuild of the glyph texture, so
        // its cached vertices cannot be relied on.
        get_cachedTextGenerator()->Invalidate();
        FontRebuildTracker::TrackText(RefTo(this));
    }

    void Text::OnDisable()
    {
        FontRebuildTracker::UntrackText(RefTo(this));
        ClippableGraphic::OnDisable();
    }
}

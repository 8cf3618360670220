#pragma once
// "TarvoUI.Text": a string drawn with a font. The engine's text generator
// lays it out in pixels; the quads are copied into the vertex helper in rect
// units, the whole block shifted by one offset onto the pixel grid. A second
// generator answers the layout's size queries.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Text/TextGenerator.h"
#include "Scripts/UI/Graphics/TextFontSettings.h"
#include "Scripts/UI/Layout/LayoutContracts.h"
#include "Scripts/UI/Masking/ClippableGraphic.h"

namespace TarvoUI
{
    class Text : public ClippableGraphic, public ILayoutSource
    {
        TARVO_CLASS_NAMED(Text, ClippableGraphic, "Text", UITexts::kUINamespace, UITexts::kUIImage, ILayoutSource)
    public:
        void Ctor();

        Ref<TarvoEngine::Font> get_font() { return m_FontData->m_Font; }
        void set_font(const Ref<TarvoEngine::Font>& value);
        virtual Ref<String> get_text() { return m_Text; }
        // Null and empty store the empty text and dirty the vertices only.
        virtual void set_text(const Ref<String>& value);
        bool get_richText() { return m_FontData->m_RichText; }
        void set_richText(bool value);
        bool get_bestFit() { return m_FontData->m_BestFit; }
        void set_bestFit(bool value);
        int32_t get_minSize() { return m_FontData->m_MinSize; }
        void set_minSize(int32_t value);
        int32_t get_maxSize() { return m_FontData->m_MaxSize; }
        void set_maxSize(int32_t value);
        int32_t get_alignment() { return m_FontData->m_Alignment; }
        void set_alignment(int32_t value);
        bool get_alignByGeometry() { return m_FontData->m_AlignByGeometry; }
        void set_alignByGeometry(bool value);
        int32_t get_fontSize() { return m_FontData->m_FontSize; }
        void set_fontSize(int32_t value);
        int32_t get_horizontalOverflow() { return m_FontData->m_HorizontalOverflow; }
        void set_horizontalOverflow(int32_t value);
        int32_t get_verticalOverflow() { return m_FontData->m_VerticalOverflow; }
        void set_verticalOverflow(int32_t value);
        float get_lineSpacing() { return m_FontData->m_LineSpacing; }
        void set_lineSpacing(float value);
        int32_t get_fontStyle() { return m_FontData->m_FontStyle; }
        void set_fontStyle(int32_t value);

        Ref<TarvoEngine::TextGenerator> get_cachedTextGenerator();
        Ref<TarvoEngine::TextGenerator> get_cachedTextGeneratorForLayout();
        // Generator pixels per rect unit.
        float get_pixelsPerUnit();
        TarvoEngine::TextGenerationSettings GetGenerationSettings(TarvoEngine::Vector2 extents);
        // Anchors 0..8, upper left to lower right; any other (0, 0).
        static TarvoEngine::Vector2 GetTextAnchorPivot(int32_t anchor);
        // The font's glyph texture was rebuilt: refill now inside the
        // rebuild passes, else queue a full rebuild.
        void FontTextureChanged();
        // The engine's built-in font.
        void AssignDefaultFont();

        Ref<TarvoEngine::Texture> get_mainTexture() override;
        void UpdateGeometry() override;
        void OnPopulateMesh(const Ref<VertexHelper>& vh) override;
        using Graphic::OnPopulateMesh;

        void CalculateHorizontalSizes() override {}
        void CalculateVerticalSizes() override {}
        float get_minWidth() override { return 0; }
        float get_preferredWidth() override;
        float get_flexibleWidth() override { return -1; }
        float get_minHeight() override { return 0; }
        float get_preferredHeight() override;
        float get_flexibleHeight() override { return -1; }
        int32_t get_layoutPriority() override { return 0; }

        void OnEnable() override;
        void OnDisable() override;

        Ref<TextFontSettings> m_FontData;
        Ref<String> m_Text;
        Ref<TarvoEngine::TextGenerator> m_TextCache;
        Ref<TarvoEngine::TextGenerator> m_TextCacheForLayout;
        bool m_DisableFontTextureRebuiltCallback = false;
        Ref<Array<TarvoEngine::UIVertex>> m_TempVerts;

    private:
        // Stores a changed setting and dirties the vertices and the layout.
        template<class T>
        void SetSetting(T& field, T value);
    };
}

#pragma once
// One layout pass: a UTF-16 text in a font turned into four vertices per
// character (written straight into the caller's array), up to eight
// 16-bit triangle lists, a cursor per character and a record per line.
// Layout coordinates: x right, y down, the pen starts at (0, 0) and each
// finished line moves the pen down by its advance. Lines are aligned about
// x 0. Lives on the caller's stack for one pass.
#include <cfloat>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/TextRendering/RichText/RichText.h"
#include "Runtime/UI/UIVertex.h"

namespace TextRendering
{
    class Font;

    // Submesh (material) lists of one text.
    const int32_t kMaxTextMaterials = 8;
    // The largest n with 4n + 4 vertices addressable by 16-bit indices.
    const int32_t kMaxLayoutCharacters = 16382;

    enum TextLayoutFlags : uint32_t
    {
        kLayoutPixelRounding = 1,
        kLayoutGenerateOutOfBounds = 2,
        kLayoutAlignByGeometry = 4
    };

    struct TextLayoutSettings
    {
        const uint16_t* text = nullptr;   // owned by the caller for the pass
        int32_t length = 0;
        Font* font = nullptr;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        int32_t fontSize = 0;              // 0 = the font's own
        float wrapWidth = 0.0f;            // <= 0: no wrapping
        float maxHeight = FLT_MAX;
        bool richText = false;
        int32_t fontStyle = 0;
        float scaleFactor = 1.0f;
        float lineSpacing = 1.0f;
        float pixelScale = 1.0f;
        float sizeRatio = 1.0f;
        int32_t alignment = 0;             // 0 left, 1 center, 2 right
        int32_t tabSize = 4;               // in spaces
        uint32_t flags = 0;                // TextLayoutFlags
    };

    // 16 bytes: what scripts read of a line.
    struct UILineInfo
    {
        int32_t startCharIdx = 0;
        int32_t height = 0;
        float topY = 0.0f;
        float leading = 0.0f;
    };
    static_assert(sizeof(UILineInfo) == 16, "UILineInfo is 16 bytes");

    class TextLayout
    {
    public:
        TextLayout(const TextLayoutSettings& settings, dynamic_array<UI::UIVertex>& vertices);
        TextLayout(const TextLayout&) = delete;
        TextLayout& operator=(const TextLayout&) = delete;

        // Parses the markup, asks the font for the glyphs and sizes the
        // per-character arrays.
        bool Prepare();
        // The fits flag; false also when a line was dropped. Error bits of
        // the glyph queries (1 size, 2 style ignored) are OR-ed into errors.
        bool Run(int32_t& errors);
        Rectf GetExtents() const;

        // Vertices written (the array may be larger).
        int32_t GetVertexCount() const { return m_Write; }
        int32_t GetSubMeshCount() const { return m_SubMeshCount; }
        const dynamic_array<uint16_t>& GetIndices(int32_t subMesh) const { return m_Indices[subMesh]; }
        dynamic_array<uint16_t>& GetIndices(int32_t subMesh) { return m_Indices[subMesh]; }
        const dynamic_array<Vector2f>& GetCursorPositions() const { return m_Cursors; }
        const dynamic_array<float>& GetAdvances() const { return m_Advances; }
        const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
        int32_t GetCharacterLimit() const { return m_Limit; }

    private:
        float Round(float value) const;
        // A font metric scaled to size.
        float Scaled(float value, float size) const;
        int32_t CurrentSize() const { return m_Formats.back().size; }

        bool ApplyFormatChanges();
        void InsertInvisible();
        bool InsertQuad(const FormatChange& change);
        bool InsertGlyph(uint16_t c, int32_t& errors);
        void InsertSpace();
        bool InsertTab();
        bool InsertNewline();
        // The break before word start, or before the current character
        // when one word fills the line.
        bool WrapLine();
        // Characters first … end − 1; dy is the line's advance.
        bool FinishLine(int32_t first, int32_t end, float& dy);
        void AlignLine(int32_t first, int32_t edge, int32_t last);
        void MoveCharacters(int32_t first, int32_t last, float dx, float dy);
        // Common to glyphs and quads: word start and the wrap test, then
        // the pen moves by the advance.
        bool AdvanceVisible(float advance);
        UI::UIVertex* CurrentQuad() { return m_Vertices.data() + m_Write; }
        void EmitQuadAtPen();
        void AppendTriangles(int32_t material);

        TextLayoutSettings m_Settings;
        Font* m_Font;
        float m_Ascent = 0.0f;
        float m_Descent = 0.0f;
        float m_FontLineSpacing = 0.0f;
        int32_t m_FontPixelSize = 0;
        int32_t m_BasePixelSize = 0;

        dynamic_array<FormatChange> m_Changes;
        size_t m_NextChange = 0;
        dynamic_array<TextFormat> m_Formats;
        dynamic_array<uint16_t> m_Indices[kMaxTextMaterials];
        int32_t m_SubMeshCount = 1;
        dynamic_array<UI::UIVertex>& m_Vertices;
        int32_t m_Write = 0;

        float m_PenX = 0.0f;
        float m_PenY = 0.0f;
        int32_t m_Index = 0;
        int32_t m_Previous = -1;
        int32_t m_Limit = 0;
        float m_TabWidth = 0.0f;
        float m_SpaceAdvance = 0.0f;

        int32_t m_LineStart = 0;
        int32_t m_WordStart = 0;
        int32_t m_LineEnd = 0;
        float m_LineWidth = 0.0f;
        float m_WordWidth = 0.0f;
        float m_WordStartX = 0.0f;
        int32_t m_Whitespace = 0;
        float m_Widest = 0.0f;
        float m_MinY = FLT_MAX;
        float m_MaxY = 0.0f;
        float m_PreviousDescent = 0.0f;
        bool m_Fits = true;

        dynamic_array<Vector2f> m_Cursors;
        dynamic_array<float> m_Advances;
        dynamic_array<float> m_Sizes;
        dynamic_array<UILineInfo> m_Lines;
    };
}

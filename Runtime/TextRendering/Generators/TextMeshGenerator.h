#pragma once
// The cached layout of one text with one set of settings, as a Mesh in
// layout coordinates (x right, y down; lines aligned about x 0) with its
// text rectangle and cursors. A process-wide list holds the live ones:
// identical requests share one, and one not asked for in the last five
// frames is destroyed. Callers use a generator only within the frame they
// got it in. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/UTF16String.h"

class Mesh;
class MeshVertexFormat;
namespace UI { struct UIVertex; }

namespace TextRendering
{
    class Font;
    class FontImpl;
    class TextLayout;

    // The anchor that matches a generator of any anchor.
    const int32_t kAnyTextAnchor = 9;
    // The alignment taken from the anchor's column.
    const int32_t kAlignmentFromAnchor = 3;

    struct TextMeshRequest
    {
        const uint16_t* text = nullptr;
        int32_t length = 0;
        int32_t anchor = 0;
        int32_t alignment = 0;
        bool richText = true;
        bool pixelCorrect = false;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        int32_t fontSize = 0;
        float wrapWidth = 0.0f;
        float tabSize = 4.0f;
        float lineSpacing = 1.0f;
        float pixelScale = 1.0f;
        int32_t fontStyle = 0;
    };

    // A request over the units of text (which must outlive its use).
    TextMeshRequest MakeTextMeshRequest(const UTF16String& text, int32_t anchor, int32_t alignment, bool richText, bool pixelCorrect, ColorRGBA32 color,
        int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelScale, int32_t fontStyle);

    class TextMeshGenerator
    {
    public:
        // The matching generator or a new one; marks it used this frame.
        // A null font means the built-in default font.
        static TextMeshGenerator* Get(const TextMeshRequest& request, FontImpl* font);
        static void CollectUnused();
        static void ClearAll();
        static size_t GetCachedCount();
        // Position, colour and first texture coordinate: the format the
        // generators' meshes are drawn with. Made by the class setup.
        static MeshVertexFormat* GetVertexFormat();
        static void InitializeVertexFormat();

        // Where the layout origin goes inside rect by the anchor (whole
        // units when pixel correct); (0, 0) for an anchor outside 0–8.
        Vector2f GetTextOffset(const Rectf& rect) const;
        Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
        int32_t GetCursorIndex(const Rectf& rect, const Vector2f& point) const;

        Mesh* GetMesh() const { return m_Mesh; }
        const Rectf& GetTextRect() const { return m_TextRect; }
        int32_t GetFontInstanceID() const { return m_Font; }
        int32_t GetAnchor() const { return m_Anchor; }
        int32_t GetAlignment() const { return m_Alignment; }
        bool IsPixelCorrect() const { return m_PixelCorrect; }
        int32_t GetFontSize() const { return m_FontSize; }
        int32_t GetFontStyle() const { return m_FontStyle; }
        const dynamic_array<Vector2f>& GetCursorPositions() const { return m_Cursors; }
        int32_t GetLastUsedFrame() const { return m_LastUsed; }

        // Made by Get only.
        TextMeshGenerator(const TextMeshRequest& request, int32_t font);
        ~TextMeshGenerator();
        TextMeshGenerator(const TextMeshGenerator&) = delete;
        TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    private:
        bool Matches(const TextMeshRequest& request, int32_t font) const;
        void Generate();
        void BuildMesh(const TextLayout& layout, const UI::UIVertex* vertices);

        Mesh* m_Mesh = nullptr;
        int32_t m_Font;
        Rectf m_TextRect;
        int32_t m_Anchor;
        bool m_PixelCorrect;
        float m_WrapWidth;
        int32_t m_Alignment;
        float m_LineSpacing;
        float m_TabSize;
        bool m_RichText;
        int32_t m_FontSize;
        float m_PixelScale;
        int32_t m_FontStyle;
        ColorRGBA32 m_Color;
        UTF16String m_Text;
        // The line height at generation, for cursor queries after the font
        // is gone.
        float m_LineHeight = 0.0f;
        dynamic_array<Vector2f> m_Cursors;
        int32_t m_LastUsed = 0;
    };

    // The built-in "Arial.ttf", looked up once and kept while it lives.
    Font* GetDefaultTextFont();
}

#include "Runtime/TextRendering/Layout/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    namespace
    {
        const uint16_t kSpace = 32;

        int32_t ClampedSize(int32_t size) { return std::min(size, kMaxFontSize); }
    }

    TextLayout::TextLayout(const TextLayoutSettings& settings, dynamic_array<UI::UIVertex>& vertices)
        : m_Settings(settings)
        , m_Font(settings.font)
        , m_Changes(kMemTempAlloc)
        , m_Formats(kMemTempAlloc)
        , m_Vertices(vertices)
        , m_Cursors(kMemTempAlloc)
        , m_Advances(kMemTempAlloc)
        , m_Sizes(kMemTempAlloc)
        , m_Lines(kMemTempAlloc)
    {
        // Rounding divides by the pixel scale and glyph requests take it.
        if (!(m_Settings.pixelScale > 0.0f && m_Settings.pixelScale <= 4096.0f))
            m_Settings.pixelScale = 1.0f;
        if (!(m_Settings.sizeRatio >= 0.0f && m_Settings.sizeRatio <= float(kMaxFontSize)))
            m_Settings.sizeRatio = 1.0f;
        for (dynamic_array<uint16_t>& list : m_Indices)
            list = dynamic_array<uint16_t>(kMemTempAlloc);
        if (m_Font != nullptr)
        {
            const FontImpl& impl = m_Font->GetImpl();
            m_Ascent = impl.m_Ascent;
            m_Descent = impl.m_Descent;
            m_FontLineSpacing = m_Font->m_LineSpacing;
            m_FontPixelSize = m_Font->m_FontSize;
        }
        const int32_t size = settings.fontSize != 0 ? settings.fontSize : m_FontPixelSize;
        m_BasePixelSize = std::clamp(int32_t(std::floor(float(size) * m_Settings.sizeRatio + 0.5f)), 0, kMaxFontSize);
        TextFormat bottom;
        bottom.style = settings.fontStyle;
        bottom.color = settings.color;
        bottom.size = m_BasePixelSize;
        bottom.material = 0;
        m_Formats.push_back(bottom);
    }

    float TextLayout::Round(float value) const
    {
        if ((m_Settings.flags & kLayoutPixelRounding) == 0)
            return value;
        return std::floor(value * m_Settings.pixelScale + 0.5f) / m_Settings.pixelScale;
    }

    float TextLayout::Scaled(float value, float size) const
    {
        const float clamped = std::min(size, float(kMaxFontSize));
        if (clamped == 0.0f || m_FontPixelSize == 0)
            return value;
        return value * clamped / float(m_FontPixelSize);
    }

    bool TextLayout::Prepare()
    {
        const uint16_t* text = m_Settings.text;
        const int32_t length = std::max(m_Settings.length, 0);
        if (m_Settings.richText)
            ParseRichText(text, length, m_Changes);

        m_SubMeshCount = 1;
        for (FormatChange& change : m_Changes)
        {
            if ((change.flags & kFormatSize) != 0)
            {
                const float scaled = change.size == 0 ? float(m_BasePixelSize) * m_Settings.scaleFactor
                    : float(change.size) * m_Settings.scaleFactor * m_Settings.sizeRatio;
                // Negative and non-finite products (bad scale factors) count as 0.
                change.size = scaled > 0.0f ? (scaled < float(kMaxFontSize) ? int32_t(scaled) : kMaxFontSize) : 0;
            }
            if ((change.flags & (kFormatMaterial | kFormatImage)) != 0)
            {
                if (uint32_t(change.material) >= uint32_t(kMaxTextMaterials))
                {
                    char message[64];
                    snprintf(message, sizeof(message), "Only %d materials are allowed per TextMesh.", kMaxTextMaterials);
                    WarningString(message);
                    change.material = 0;
                }
                m_SubMeshCount = std::max(m_SubMeshCount, change.material + 1);
            }
        }

        const int32_t baseSize = ClampedSize(m_BasePixelSize);
        if (m_Font != nullptr)
        {
            FontImpl& impl = m_Font->GetImpl();
            DisallowImmediateDestroyScope noDestroy;
            impl.RequestCharacters(&kSpace, 1, baseSize, m_Settings.fontStyle, nullptr, m_Settings.pixelScale);
            impl.RequestCharacters(text, length, baseSize, m_Settings.fontStyle, &m_Changes, m_Settings.pixelScale);
            m_SpaceAdvance = impl.GetCharacterAdvance(kSpace, baseSize, m_Settings.fontStyle, nullptr, m_Settings.pixelScale);
        }
        if (m_SpaceAdvance == 0.0f)
            m_SpaceAdvance = 4.0f;
        m_TabWidth = float(int32_t(float(m_Settings.tabSize) * m_SpaceAdvance));

        m_MinY = FLT_MAX;
        m_MaxY = 0.0f;
        m_PenX = m_PenY = 0.0f;

        // The text itself decides the cut, whatever room the caller gave,
        // so a huge text is refused the same way into a bounded array.
        const size_t room = m_Vertices.size() >= 4 ? (m_Vertices.size() - 4) / 4 : 0;
        m_Limit = int32_t(std::min(size_t(length), room));
        if (4 * int64_t(length) + 4 > 65535)
        {
            ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
            m_Limit = std::min(m_Limit, kMaxLayoutCharacters);
        }
        if (m_Vertices.size() < size_t(4 * m_Limit + 4))
            m_Vertices.resize_uninitialized(size_t(4 * m_Limit + 4));

        m_Cursors.resize_initialized(size_t(m_Limit + 1), Vector2f(0.0f, 0.0f), true);
        m_Advances.resize_initialized(size_t(m_Limit + 1), 0.0f, true);
        m_Sizes.resize_initialized(size_t(m_Limit + 1), 0.0f, true);
        // Most texts draw in their first material: room for every glyph.
        m_Indices[0].reserve(6 * size_t(m_Limit));
        m_Write = 0;
        m_Fits = true;
        return true;
    }

    bool TextLayout::Run(int32_t& errors)
    {
        if (m_Font == nullptr || m_Vertices.size() < size_t(4 * m_Limit + 4))
            return false;
        for (m_Index = 0; m_Index <= m_Limit; ++m_Index)
        {
            if (!ApplyFormatChanges())
                return false;
            const uint16_t c = m_Index < m_Limit ? m_Settings.text[m_Index] : uint16_t(10);
            m_Cursors[m_Index] = Vector2f(m_PenX, m_PenY - Round(Scaled(m_Ascent, float(CurrentSize()))));
            bool ok = true;
            switch (c)
            {
                case 9: ok = InsertTab(); break;
                case 32: InsertSpace(); break;
                case 10: ok = InsertNewline(); break;
                default: ok = InsertGlyph(c, errors); break;
            }
            if (!ok)
                return false;
        }
        return m_Fits;
    }

    bool TextLayout::ApplyFormatChanges()
    {
        while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= m_Index)
        {
            const FormatChange& change = m_Changes[m_NextChange++];
            ApplyFormatChange(m_Formats, change);
            const int64_t tagStart = m_Index;
            if ((change.flags & (kFormatPop | kFormatImage)) == kFormatImage && m_Index < m_Limit)
            {
                if (!InsertQuad(change))
                    return false;
                ++m_Index;
            }
            while (m_Index < tagStart + change.length && m_Index < m_Limit)
            {
                InsertInvisible();
                ++m_Index;
            }
        }
        m_Sizes[m_Index] = float(CurrentSize());
        return true;
    }

    void TextLayout::EmitQuadAtPen()
    {
        UI::UIVertex* quad = CurrentQuad();
        for (int32_t i = 0; i < 4; ++i)
            quad[i].position = Vector3f(m_PenX, m_PenY, 0.0f);
        m_Write += 4;
    }

    void TextLayout::AppendTriangles(int32_t material)
    {
        const uint16_t base = uint16_t(4 * m_Index);
        dynamic_array<uint16_t>& list = m_Indices[material];
        const uint16_t triangles[6] = { uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3), base };
        for (uint16_t index : triangles)
            list.push_back(index);
    }

    void TextLayout::InsertInvisible()
    {
        EmitQuadAtPen();
        m_Cursors[m_Index] = Vector2f(m_PenX, m_PenY);
        m_Advances[m_Index] = 0.0f;
        m_Sizes[m_Index] = 0.0f;
    }

    bool TextLayout::InsertQuad(const FormatChange& change)
    {
        float q = Round(float(CurrentSize()));
        if (q == 0.0f)
            q = m_FontPixelSize != 0 ? Round(float(m_FontPixelSize)) : Round(m_Ascent);
        const float w = change.quadHeight != 0.0f ? Round(q * change.quadWidth / change.quadHeight) : 0.0f;
        const TextFormat& format = m_Formats.back();
        UI::UIVertex* quad = CurrentQuad();
        const float x = m_PenX;
        const float y = m_PenY;
        quad[0].position = Vector3f(x, y - q, 0.0f);
        quad[1].position = Vector3f(x + w, y - q, 0.0f);
        quad[2].position = Vector3f(x + w, y, 0.0f);
        quad[3].position = Vector3f(x, y, 0.0f);
        quad[0].uv0 = Vector2f(change.quadX, change.quadY + change.quadHeight);
        quad[1].uv0 = Vector2f(change.quadX + change.quadWidth, change.quadY + change.quadHeight);
        quad[2].uv0 = Vector2f(change.quadX + change.quadWidth, change.quadY);
        quad[3].uv0 = Vector2f(change.quadX, change.quadY);
        for (int32_t i = 0; i < 4; ++i)
            quad[i].color = format.color;
        m_Write += 4;
        AppendTriangles(format.material);
        m_Cursors[m_Index] = Vector2f(x, y);
        m_Advances[m_Index] = w;
        m_Sizes[m_Index] = q;
        if (!AdvanceVisible(w))
            return false;
        m_Previous = 0;
        return true;
    }

    bool TextLayout::AdvanceVisible(float advance)
    {
        if (m_Whitespace > 0)
        {
            m_Whitespace = 0;
            m_WordStart = m_Index;
            m_WordStartX = m_PenX;
        }
        if (m_Settings.wrapWidth > 0.0f && m_PenX + advance > m_Settings.wrapWidth && !WrapLine())
            return false;
        m_WordWidth += advance;
        m_PenX += advance;
        m_LineWidth += advance;
        return true;
    }

    bool TextLayout::InsertGlyph(uint16_t c, int32_t& errors)
    {
        const TextFormat& format = m_Formats.back();
        const int32_t size = ClampedSize(format.size);
        const FontImpl& impl = m_Font->GetImpl();
        Rectf vert;
        Rectf uv;
        bool flipped = false;
        int32_t flags = 0;
        impl.GetCharacterRenderInfo(c, size, format.style, vert, uv, flipped, &flags, m_Settings.pixelScale);
        errors |= flags;
        const float advance = Round(impl.GetCharacterAdvance(c, size, format.style, nullptr, m_Settings.pixelScale));
        m_Advances[m_Index] = advance;
        if (vert.width == 0.0f)
        {
            vert.width = advance;
            vert.height = 0.0f;
        }
        float left = Round(vert.x);
        float right = Round(vert.x + vert.width);
        float top = Round(-vert.y);
        float bottom = Round(-(vert.y + vert.height));

        if (!impl.m_KerningValues.empty() && m_Previous != -1)
        {
            KerningPair key;
            key.first = uint16_t(m_Previous);
            key.second = c;
            const auto found = impl.m_KerningValues.find(key);
            if (found != impl.m_KerningValues.end())
            {
                const bool scale = m_BasePixelSize != 0 && size != 0 && m_FontPixelSize != 0;
                const float kerning = Round(found->second * (scale ? float(size) / float(m_FontPixelSize) : 1.0f));
                m_PenX += kerning;
                m_LineWidth += kerning;
                m_WordWidth += kerning;
            }
        }

        // Glyphs packed without padding bleed half a texel outwards so
        // their edges are not cut by filtering.
        if (impl.m_CharacterPadding == 0)
        {
            const Texture* texture = static_cast<Texture*>(PPtr<Texture>(m_Font->GetTexture()));
            if (texture != nullptr && texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
            {
                const float half = 0.5f / m_Settings.pixelScale;
                left -= half;
                top -= half;
                right += half;
                bottom += half;
                const float sx = std::copysign(1.0f / float(texture->GetDataWidth()), uv.width);
                const float sy = std::copysign(1.0f / float(texture->GetDataHeight()), uv.height);
                uv.x -= sx / 2.0f;
                uv.width += sx;
                uv.y -= sy / 2.0f;
                uv.height += sy;
            }
        }

        UI::UIVertex* quad = CurrentQuad();
        quad[0].position = Vector3f(m_PenX + left, m_PenY + top, 0.0f);
        quad[1].position = Vector3f(m_PenX + right, m_PenY + top, 0.0f);
        quad[2].position = Vector3f(m_PenX + right, m_PenY + bottom, 0.0f);
        quad[3].position = Vector3f(m_PenX + left, m_PenY + bottom, 0.0f);
        quad[0].uv0 = Vector2f(uv.x, uv.y + uv.height);
        quad[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
        quad[2].uv0 = Vector2f(uv.x + uv.width, uv.y);
        quad[3].uv0 = Vector2f(uv.x, uv.y);
        if (flipped)
            std::swap(quad[0].uv0, quad[2].uv0);
        for (int32_t i = 0; i < 4; ++i)
            quad[i].color = format.color;
        m_Write += 4;
        AppendTriangles(format.material);

        if (!AdvanceVisible(advance))
            return false;
        m_Previous = c;
        return true;
    }

    void TextLayout::InsertSpace()
    {
        const TextFormat& format = m_Formats.back();
        const float advance = Round(m_Font->GetImpl().GetCharacterAdvance(kSpace, ClampedSize(format.size), format.style, nullptr, m_Settings.pixelScale));
        UI::UIVertex* quad = CurrentQuad();
        quad[0].position = quad[3].position = Vector3f(m_PenX, m_PenY, 0.0f);
        quad[1].position = quad[2].position = Vector3f(m_PenX + advance, m_PenY, 0.0f);
        m_Write += 4;
        m_Advances[m_Index] = advance;
        if (m_Whitespace == 0)
            m_LineEnd = m_Index - 1;
        ++m_Whitespace;
        m_LineWidth += advance;
        m_WordWidth = 0.0f;
        m_PenX += advance;
    }

    bool TextLayout::InsertTab()
    {
        if (m_Whitespace == 0)
            m_LineEnd = m_Index;
        ++m_Whitespace;
        // A tab size of 0 leaves no stops: the tab then advances by a space.
        const float stop = m_TabWidth > 0.0f ? m_TabWidth * (std::floor(m_PenX / m_TabWidth) + 1.0f) : m_PenX + m_SpaceAdvance;
        const float x = Round(stop);
        m_Advances[m_Index] = x - m_PenX;
        m_PenX = m_LineWidth = x;
        EmitQuadAtPen();
        m_WordWidth = 0.0f;
        if (m_Settings.wrapWidth > 0.0f && m_Settings.wrapWidth < stop)
            return WrapLine();
        return true;
    }

    bool TextLayout::InsertNewline()
    {
        EmitQuadAtPen();
        m_Advances[m_Index] = 0.0f;
        AlignLine(m_LineStart, m_Index - 1, m_Index);
        m_Widest = std::max(m_Widest, m_LineWidth);
        float dy = 0.0f;
        if (!FinishLine(m_LineStart, m_Index + 1, dy))
            return false;
        m_PenX = 0.0f;
        m_LineWidth = 0.0f;
        m_Whitespace = 0;
        m_LineEnd = m_WordStart = m_LineStart = m_Index + 1;
        return true;
    }
}

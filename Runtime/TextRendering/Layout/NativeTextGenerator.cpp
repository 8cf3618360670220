#include "Runtime/TextRendering/Layout/NativeTextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include "Runtime/TextRendering/ColorBytes.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    namespace
    {
        const UI::UIVertex kDefaultTextVertex = {
            Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, -1.0f), ColorRGBA32(255, 255, 255, 255),
            Vector2f(), Vector2f(), Vector2f(), Vector2f(), Vector4f(1.0f, 0.0f, 0.0f, -1.0f)
        };

        // Sizes are whole pixels in [0, 500]; a negative or non-finite one
        // (a script's bad setting) counts as 0, the font's own size.
        int32_t FlooredSize(float value)
        {
            return value > 0.0f ? int32_t(std::min(std::floor(value), float(kMaxFontSize))) : 0;
        }
    }

    NativeTextGenerator::NativeTextGenerator()
        : vertices(kMemDynamicArray)
        , characters(kMemDynamicArray)
        , lines(kMemDynamicArray)
    {
    }

    Vector2f ComputeTextAnchorOffset(const Rectf& rect, int32_t anchor, float width, float height, const Vector2f& pivot)
    {
        const bool known = anchor >= 0 && anchor <= 8;
        const int32_t column = known ? anchor % 3 : -1;
        const int32_t row = known ? anchor / 3 : -1;
        const float f = column == 1 ? 0.5f : column == 2 ? 1.0f : 0.0f;
        float r = 0.0f;
        if (row == 0)
            r = -rect.y;
        else if (row == 1)
            r = (height - rect.height) / 2.0f - rect.y;
        else if (row == 2)
            r = height - (rect.y + rect.height);
        const float x = f * width - pivot.x * width;
        const float y = r - (1.0f - pivot.y) * height;
        return Vector2f(std::floor(x + 0.5f), std::floor(y + 0.5f));
    }

    bool NativeTextGenerator::Populate(const uint16_t* text, int32_t length, const TextPopulateSettings& settings, int32_t& error)
    {
        error = 0;
        valid = false;
        Font* font = settings.font;
        if (font == nullptr)
        {
            error = kTextErrorNoFont;
            return false;
        }
        length = std::max(length, 0);
        const bool unlimitedWidth = settings.horizontalOverflow == 1;
        const bool unlimitedHeight = settings.verticalOverflow == 1;
        const float widthLimit = unlimitedWidth ? FLT_MAX : settings.extents.x * settings.scaleFactor + 0.0001f;
        const float heightLimit = unlimitedHeight ? FLT_MAX : settings.extents.y * settings.scaleFactor + 0.0001f;
        const bool bestFit = settings.bestFit && !(unlimitedWidth && unlimitedHeight);

        int32_t size = settings.fontSize;
        if (size == 0)
            size = font->GetImpl().IsDynamic() ? font->m_FontSize : 0;
        int32_t start = FlooredSize(float(size) * settings.scaleFactor);
        int32_t lo = FlooredSize(float(settings.minSize) * settings.scaleFactor);
        int32_t hi = FlooredSize(float(std::max(settings.minSize, settings.maxSize)) * settings.scaleFactor);
        if (bestFit)
            start = start < lo ? lo : std::min(start, hi);

        const int32_t anchorColumn = settings.anchor >= 0 && settings.anchor <= 8 ? settings.anchor % 3 : 0;
        TextLayoutSettings layoutSettings;
        layoutSettings.text = text;
        layoutSettings.length = length;
        layoutSettings.font = font;
        layoutSettings.color = ClampedColorBytes(settings.color);
        layoutSettings.fontSize = start;
        layoutSettings.wrapWidth = widthLimit;
        layoutSettings.maxHeight = heightLimit;
        layoutSettings.richText = settings.richText;
        layoutSettings.fontStyle = settings.fontStyle;
        layoutSettings.scaleFactor = settings.scaleFactor;
        layoutSettings.lineSpacing = settings.lineSpacing;
        layoutSettings.pixelScale = 1.0f;
        layoutSettings.alignment = anchorColumn;
        layoutSettings.tabSize = 4;
        layoutSettings.flags = kLayoutPixelRounding | (settings.generateOutOfBounds ? kLayoutGenerateOutOfBounds : 0u)
            | (settings.alignByGeometry ? kLayoutAlignByGeometry : 0u);
        // No pass lays out more than the cut, so a huge text costs no more
        // room than the longest it can show; the cut still reports.
        const size_t vertexCount = 4 * size_t(std::min(length, kMaxLayoutCharacters)) + 4;

        int32_t trial = start;
        for (;;)
        {
            vertices.resize_initialized(vertexCount, kDefaultTextVertex);
            layoutSettings.sizeRatio = start != 0 ? float(trial) / float(start) : 1.0f;
            TextLayout layout(layoutSettings, vertices);
            layout.Prepare();
            int32_t passErrors = 0;
            const bool fits = layout.Run(passErrors);
            if (bestFit && lo < hi)
            {
                if (fits)
                    lo = trial;
                else
                    hi = trial - 1;
                trial = (lo + hi + 1) / 2;
                continue;
            }
            error = passErrors;

            const Rectf rect = layout.GetExtents();
            extentsWidth = settings.updateBounds && unlimitedWidth ? rect.width : settings.extents.x * settings.scaleFactor + 0.0001f;
            extentsHeight = settings.updateBounds && unlimitedHeight ? rect.height : settings.extents.y * settings.scaleFactor + 0.0001f;
            const Vector2f offset = ComputeTextAnchorOffset(rect, settings.anchor, extentsWidth, extentsHeight, settings.pivot);

            const int32_t written = layout.GetVertexCount();
            vertices.resize_uninitialized(size_t(written));
            for (UI::UIVertex& vertex : vertices)
            {
                vertex.position.x += offset.x;
                vertex.position.y = -(vertex.position.y + offset.y);
            }
            const dynamic_array<Vector2f>& cursors = layout.GetCursorPositions();
            const dynamic_array<float>& advances = layout.GetAdvances();
            characters.resize_uninitialized(cursors.size());
            for (size_t i = 0; i < cursors.size(); ++i)
            {
                characters[i].cursorPos = Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y));
                characters[i].charWidth = advances[i];
            }
            const dynamic_array<UILineInfo>& laidLines = layout.GetLines();
            lines.resize_uninitialized(laidLines.size());
            for (size_t i = 0; i < laidLines.size(); ++i)
            {
                lines[i] = laidLines[i];
                lines[i].topY = -(laidLines[i].topY + offset.y);
            }
            valid = true;
            return true;
        }
    }
}

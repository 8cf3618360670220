// The overlay's live graph: one batch of quads in pixel coordinates, counted
// in graph pixels of `pixelSize` screen pixels, the plot's rows 0-99 above
// the legend's rows -8 to -1.
#include <algorithm>
#include <cmath>
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlayBitmaps.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        const Color kPanelColour(0.0f, 0.0f, 0.0f, 0.25f);
        const Color kGridColour(1.0f, 1.0f, 1.0f, 0.25f);
        const Color kLabelBoxColour(0.0f, 0.0f, 0.0f, 0.5f);
        const Color kMarkColour(1.0f, 0.0f, 0.0f, 1.0f);
        const Color kTextColour(1.0f, 1.0f, 1.0f, 1.0f);
        constexpr int32_t kTextureArgb32 = 5;
    }

    // Takes the first step above the peak, so the list has to stay ascending. 0.012 s gives 1/60,
    // exactly 1/60 s moves on to 1/30, and from 0.2 s up the peak itself is the top.
    float StatsOverlay::ChooseTopTime(float largest)
    {
        for (float top : { 1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f, 0.1f, 0.2f })
            if (top > largest)
                return top;
        return largest;
    }

    void StatsOverlay::BuildGraphResources()
    {
        legendWidth = std::max(StatsBitmaps::kLegendColumns, sampleCount);
        textCanvas = Array<int32_t>::New(kGraphHeight * legendWidth);
        ResetStats();
        legendTexture = New<Texture2D>(legendWidth, 7, kTextureArgb32, false);
        legendTexture->set_filterMode(FilterMode::Point);
        const float px = static_cast<float>(pixelSize);
        legendRect = Rect(0.0f, 0.0f, legendWidth * px, 7.0f * px);
        for (int32_t row : { 23, 48, 93 })
            StampGlyph(14, row);
        // The unit is stamped once here, but the digits test the flag at each draw, so it has to
        // be set before Start for both to show.
        if (showFpsCounter)
            StampGlyph(14, 0);
        for (int32_t i = 0; i < legendWidth; ++i)
            for (int32_t j = 0; j < 7; ++j)
            {
                // The bounds are tested first because the bitmap has only 95 columns and 5 rows;
                // cells outside it become transparent.
                const bool lit = i < StatsBitmaps::kLegendColumns && j < 5 && StatsBitmaps::LegendCell(i, j);
                legendTexture->SetPixel(i, j, Color(1.0f, 1.0f, 1.0f, lit ? 1.0f : 0.0f));
            }
        legendTexture->Apply();
    }

    // Writes 4 rows of 11 cells, zeros included. The canvas is one flat array, so a glyph reaching
    // past legendWidth would run on into the next row.
    void StatsOverlay::StampGlyph(int32_t x, int32_t row)
    {
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 11; ++c)
                (*textCanvas)[(row + r) * legendWidth + x + c] = StatsBitmaps::RateUnitCell(c, r) ? 1 : 0;
    }

    // Needs an open quad batch and the origin set by DrawLiveGraph. Corners count in graph pixels,
    // y upwards from the plot's base, so the legend has negative rows.
    void StatsOverlay::DrawQuad(float x0, float y0, float x1, float y1)
    {
        const float px = static_cast<float>(pixelSize);
        const float left = originX + x0 * px, right = originX + x1 * px, bottom = originY + y0 * px, top = originY + y1 * px;
        GL::Vertex3(left, bottom, 0.0f);
        GL::Vertex3(left, top, 0.0f);
        GL::Vertex3(right, top, 0.0f);
        GL::Vertex3(right, bottom, 0.0f);
    }

    void StatsOverlay::DrawGraphPixel(int32_t x, int32_t row) { DrawQuad(static_cast<float>(x), static_cast<float>(row), x + 1.0f, row + 1.0f); }

    void StatsOverlay::DrawDigit(int32_t x, int32_t row, int32_t digit, bool skipZero)
    {
        if (skipZero && digit == 0)
            return;
        // A digit takes 3 columns and a blank one, so 7 starts at column 28 of the bitmap; the
        // digit has to be 0 to 9.
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 3; ++c)
                if (StatsBitmaps::DigitCell(4 * digit + c, r))
                    DrawGraphPixel(x + c, row + r);
    }

    // Fills the row below the given one, so callers pass kRow + 1 to put the point on the digits'
    // bottom row.
    void StatsOverlay::DrawPoint(int32_t x, int32_t row) { DrawQuad(static_cast<float>(x), row - 1.0f, x + 1.0f, static_cast<float>(row)); }

    // A zero in the hundreds stays blank whatever the flag says; the flag only blanks a tens zero
    // after it. 5 reads as 5 with the flag and as 05 without, while 105 keeps all three digits.
    void StatsOverlay::DrawThreeDigits(int32_t value, int32_t row, bool skipLeadingZeros)
    {
        const int32_t hundreds = value / 100 % 10, tens = value / 10 % 10;
        DrawDigit(1, row, hundreds, true);
        DrawDigit(5, row, tens, skipLeadingZeros && hundreds == 0);
        DrawDigit(9, row, value % 10, false);
    }

    // The form follows the size so that the number fits left of the unit at column 111: 0.5 reads
    // .50, 12.34 reads 12.3 and 250.7 is cut to 250.
    void StatsOverlay::DrawMemory(float megabytes)
    {
        memoryMB = megabytes;
        constexpr int32_t kRow = -7;
        if (memoryMB < 1.0f)
        {
            const int32_t hundredths = static_cast<int32_t>(std::nearbyint(memoryMB * 100.0f));
            DrawPoint(100, kRow + 1);
            DrawDigit(102, kRow, hundredths / 10 % 10, false);
            DrawDigit(106, kRow, hundredths % 10, false);
        }
        else if (memoryMB < 100.0f)
        {
            const int32_t tenths = static_cast<int32_t>(std::nearbyint(memoryMB * 10.0f));
            const int32_t whole = tenths / 10;
            if (whole >= 10)
                DrawDigit(96, kRow, whole / 10 % 10, false);
            DrawDigit(100, kRow, whole % 10, false);
            DrawPoint(104, kRow + 1);
            DrawDigit(106, kRow, tenths % 10, false);
        }
        else
        {
            // Three places: a thousand megabytes or more read 999.
            const int32_t whole = std::min(static_cast<int32_t>(memoryMB), 999);
            DrawDigit(96, kRow, whole / 100, false);
            DrawDigit(100, kRow, whole / 10 % 10, false);
            DrawDigit(104, kRow, whole % 10, false);
        }
    }

    void StatsOverlay::DrawLiveGraph()
    {
        const float px = static_cast<float>(pixelSize);
        originX = anchor.x * (screenWidth - sampleCount * px);
        // The plot's base, measured from the bottom of the screen. At height 1080 with 2-pixel
        // cells anchor.y 0 gives 880 and 1 gives 14, just enough for 7 legend rows.
        originY = (screenHeight - kGraphHeight * px) - anchor.y * (screenHeight - kBlockHeight * px);
        GL::Color(kPanelColour);
        DrawQuad(0.0f, -8.0f, static_cast<float>(legendWidth), 100.0f);
        float largest = 0.0f;
        for (int32_t i = 0; i < sampleCount; ++i)
        {
            largest = std::max(largest, Sample(0, i));
            for (int32_t k = 0; k < 3; ++k)
                columnValues[k] = Sample(k, i) * pixelsPerSecond;
            // Turns the ring so that the oldest frame stands at the left. With writeIndex 10 of
            // 120, column 11 goes to 0, column 9 to 118, and column 10, still being filled, to
            // 119.
            int32_t p = i - writeIndex - 1;
            if (p < 0)
                p += sampleCount;
            const float left = originX + p * px, right = left + px;
            for (int32_t w = 0; w < 3; ++w)
            {
                // A band reaches from the next row's value up to its own: heights 60, 25 and 10
                // draw 25-60, 10-25 and 0-10.
                const float bottom = originY + (w < 2 ? columnValues[w + 1] : 0.0f) * px, top = originY + columnValues[w] * px;
                GL::Color(bandShades[w]);
                GL::Vertex3(left, bottom, 0.0f);
                GL::Vertex3(right, bottom, 0.0f);
                GL::Color(bandColors[w]);
                GL::Vertex3(right, top, 0.0f);
                GL::Vertex3(left, top, 0.0f);
            }
            if ((*gcMarks)[i] == 1)
            {
                GL::Color(kMarkColour);
                DrawQuad(static_cast<float>(p), -2.0f, p + 1.0f, 0.0f);
            }
        }
        // The scale is settled after the bars, which therefore use the one from the previous draw;
        // a new peak takes effect one draw later. A target of 20 makes the top 0.05 s and the
        // scale 2000 rows a second, so a 25 ms frame is 50 rows high and one over 50 ms rises past
        // the plot.
        plotTopTime = useTargetFrameRate ? 1.0f / static_cast<float>(targetFrameRate) : ChooseTopTime(largest);
        pixelsPerSecond = 100.0f / plotTopTime;
        GL::Color(kGridColour);
        for (int32_t row : StatsBitmaps::kLineRows)
            DrawQuad(28.0f, static_cast<float>(row), static_cast<float>(legendWidth), row + 1.0f);
        GL::Color(kLabelBoxColour);
        for (int32_t row : StatsBitmaps::kLabelBoxRows)
            DrawQuad(0.0f, static_cast<float>(row), 27.0f, row + 9.0f);
        for (int32_t k = 0; k < 3; ++k)
        {
            // The shades lie one cell right and down and come first, so the colours cover all but
            // a rim of them.
            GL::Color(bandShades[k]);
            DrawQuad(StatsBitmaps::kSwatchColumns[k] + 1.0f, -8.0f, StatsBitmaps::kSwatchColumns[k] + 5.0f, -4.0f);
        }
        for (int32_t k = 0; k < 3; ++k)
        {
            GL::Color(bandColors[k]);
            DrawQuad(static_cast<float>(StatsBitmaps::kSwatchColumns[k]), -7.0f, StatsBitmaps::kSwatchColumns[k] + 4.0f, -3.0f);
        }
        GL::Color(kTextColour);
        for (int32_t c = 0; c < legendWidth; ++c)
            for (int32_t r = 0; r < kGraphHeight; ++r)
                if ((*textCanvas)[r * legendWidth + c] == 1)
                    DrawGraphPixel(c, r);
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 9; ++c)
                if (StatsBitmaps::MemoryUnitCell(c, r))
                    DrawGraphPixel(111 + c, r - 7);
        // ChooseTopTime gives at least 1/120 s, so only a negative targetFrameRate ends the
        // drawing here.
        if (plotTopTime <= 0.0f)
            return;
        const int32_t rate = static_cast<int32_t>(std::nearbyint(1.0f / plotTopTime));
        if (showFpsCounter)
            DrawThreeDigits(fps, 0, false);
        // Half the height is half the time and so twice the rate: a top of 1/30 s is labelled 30,
        // 60 and 90 downwards.
        DrawThreeDigits(rate, 93, true);
        DrawThreeDigits(2 * rate, 48, true);
        DrawThreeDigits(3 * rate, 23, true);
        DrawMemory(static_cast<float>(Profiling::Profiler::GetTotalAllocatedMemory()) / 1000000.0f);
    }

    void StatsOverlay::OnPostRender()
    {
        if (Object::op_Implicit(lineMaterial) && samples)
        {
            GL::PushMatrix();
            lineMaterial->SetPass(0);
            GL::LoadPixelMatrix();
            // Both drawing methods only send colours and vertices, four to a quad, and must leave
            // the batch open for the End below.
            GL::Begin(GL::QUADS);
            if (page == Page::Live)
                DrawLiveGraph();
            else
                DrawSummaryGeometry();
            GL::End();
            GL::PopMatrix();
        }
        // Stamped after the drawing, so row 1 includes the overlay's own cost.
        Stamp(1);
        // A provisional value: the coroutine in Start overwrites it at the end of the frame.
        lastInterval = now - updateStart;
    }
}

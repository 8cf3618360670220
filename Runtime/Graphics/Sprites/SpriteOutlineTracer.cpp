// Tracing: the grown alpha mask, its pixel-corner masks, Moore tracing of
// each outline and hole, their removal from the working mask, and the
// polygon kept of each traced path.
#include "Runtime/Graphics/Sprites/SpriteOutlineTracer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Sprites/SpriteOutlineGeometry.h"

namespace
{
// Short-lived: the masks live for one tracing.
typedef dynamic_array<uint8_t> SpriteMaskBytes;

// The direction order of tracing and corner detection: (dx, dy) by index.
const int32_t kTraceDirectionX[8] = { -1, -1, 0, 1, 1, 1, 0, -1 };
const int32_t kTraceDirectionY[8] = { 0, -1, -1, -1, 0, 1, 1, 1 };

// The index of the neighbour at (dx, dy), each in -1..1.
int32_t TraceNeighbourIndex(int32_t dx, int32_t dy)
{
    static const int8_t kIndex[3][3] = { { 1, 2, 3 }, { 0, -1, 4 }, { 7, 6, 5 } };
    return kIndex[dy + 1][dx + 1];
}

// The direction code of the step from a to b (runs of codes find corners;
// neighbouring codes are neighbouring directions).
int32_t OutlineStepCode(const SpriteOutlinePoint& a, const SpriteOutlinePoint& b)
{
    static const int8_t kCodes[9] = { 0, 1, 2, 7, -1, 3, 6, 5, 4 };
    const int32_t ySign = a.y > b.y ? 1 : (a.y < b.y ? -1 : 0);
    return kCodes[(a.x > b.x ? 7 : (a.x < b.x ? 1 : 4)) - ySign];
}

// Every pixel within city-block distance extrude of a set pixel is set:
// extrude rounds of growing by the four neighbours (a diamond of radius e is
// e plus-shaped steps). A round ORs each row with its two shifts and the rows
// below and above it, which vectorises; the usual extrudes of one or two
// pixels cost one or two passes over the mask.
void GrowSpriteMask(SpriteMaskBytes& mask, int32_t w, int32_t h, uint32_t extrude)
{
    if (extrude == 0)
        return;
    SpriteMaskBytes grown(kMemTempAlloc);
    grown.resize_uninitialized(mask.size(), true);
    uint8_t* from = mask.data();
    uint8_t* to = grown.data();
    for (uint32_t round = 0; round < extrude; ++round)
    {
        for (int32_t y = 0; y < h; ++y)
        {
            const uint8_t* __restrict row = from + size_t(y) * w;
            const uint8_t* __restrict below = y > 0 ? row - w : row;
            const uint8_t* __restrict above = y + 1 < h ? row + w : row;
            uint8_t* __restrict out = to + size_t(y) * w;
            if (w == 1)
            {
                out[0] = uint8_t(row[0] | below[0] | above[0]);
                continue;
            }
            out[0] = uint8_t(row[0] | row[1] | below[0] | above[0]);
            for (int32_t x = 1; x + 1 < w; ++x)
                out[x] = uint8_t(row[x] | row[x - 1] | row[x + 1] | below[x] | above[x]);
            out[w - 1] = uint8_t(row[w - 1] | row[w - 2] | below[w - 1] | above[w - 1]);
        }
        std::swap(from, to);
    }
    if (from != mask.data())
        std::memcpy(mask.data(), from, mask.size());
}

// Corner (x, y) of (w + 1) x (h + 1) is set when a pixel touching it is:
// corner row y ORs pixel rows y - 1 and y, each with itself shifted by one.
// A border corner row has one pixel row, taken as both (ORing a row with
// itself changes nothing), so every row is one loop that vectorises and
// writes each corner once.
void BuildSpriteCornerMask(const SpriteMaskBytes& mask, int32_t w, int32_t h, SpriteMaskBytes& corners)
{
    const int32_t cw = w + 1;
    corners.resize_uninitialized(size_t(cw) * (h + 1), true);
    for (int32_t y = 0; y <= h; ++y)
    {
        const uint8_t* __restrict below = mask.data() + size_t(std::max(y - 1, 0)) * w;
        const uint8_t* __restrict above = mask.data() + size_t(std::min(y, h - 1)) * w;
        uint8_t* __restrict out = corners.data() + size_t(y) * cw;
        out[0] = uint8_t(below[0] | above[0]);
        for (int32_t x = 1; x < w; ++x)
            out[x] = uint8_t(below[x] | below[x - 1] | above[x] | above[x - 1]);
        out[w] = uint8_t(below[w - 1] | above[w - 1]);
    }
}

// Moore tracing over the working corners from start; returns the signed
// area (positive counter-clockwise).
float TraceSpriteCornerPath(const SpriteMaskBytes& working, int32_t cw, int32_t ch, int32_t startX, int32_t startY, SpriteOutlinePoints& points)
{
    points.clear();
    float area = 0.0f;
    int32_t previousX = startX - 1, previousY = startY;
    int32_t x = startX, y = startY;
    // A closed trace visits a corner at most once per neighbour.
    const size_t limit = working.size() * 8;
    // The step from a corner's index to each neighbour's, by direction.
    ptrdiff_t offsets[8];
    for (int32_t direction = 0; direction < 8; ++direction)
        offsets[direction] = ptrdiff_t(kTraceDirectionY[direction]) * cw + kTraceDirectionX[direction];
    for (;;)
    {
        points.push_back(SpriteOutlinePoint{ float(x), float(y), 0, 0, 0, 0, 0, 0 });
        const int32_t back = TraceNeighbourIndex(previousX - x, previousY - y);
        int32_t nextX = 0, nextY = 0;
        bool found = false;
        if (x > 0 && y > 0 && x + 1 < cw && y + 1 < ch)
        {
            // Every neighbour of a corner off the border is in the mask: the
            // walk's usual case tests no bounds.
            const uint8_t* corner = working.data() + size_t(y) * cw + x;
            int32_t direction = 0;
            for (int32_t step = 1; step <= 8 && !found; ++step)
            {
                direction = (back + step) & 7;
                found = corner[offsets[direction]] != 0;
            }
            nextX = x + kTraceDirectionX[direction];
            nextY = y + kTraceDirectionY[direction];
        }
        else
        {
            for (int32_t step = 1; step <= 8 && !found; ++step)
            {
                const int32_t direction = (back + step) & 7;
                nextX = x + kTraceDirectionX[direction];
                nextY = y + kTraceDirectionY[direction];
                found = nextX >= 0 && nextY >= 0 && nextX < cw && nextY < ch && working[size_t(nextY) * cw + nextX] != 0;
            }
        }
        if (!found)
            break;
        area += float(x * nextY - y * nextX) * 0.5f;
        if ((nextX == startX && nextY == startY) || points.size() >= limit)
            break;
        previousX = x;
        previousY = y;
        x = nextX;
        y = nextY;
    }
    return area;
}

void ToggleSpriteCornerSpan(SpriteMaskBytes& working, int32_t cw, int32_t y, int32_t fromX, int32_t toX)
{
    uint8_t* row = &working[size_t(y) * cw];
    for (int32_t x = std::max(fromX, 0); x < toX && x < cw; ++x)
        row[x] ^= 1;
}

// Toggles the traced path's interior row by row against the column of its
// first point, then clears its points: what is left are the corners of the
// paths not traced yet (holes inside it turn set).
void RemoveSpriteCornerPath(SpriteMaskBytes& working, int32_t cw, const SpriteOutlinePoints& points)
{
    const size_t count = points.size();
    const int32_t x0 = int32_t(points[0].x);
    int32_t previousHeight = int32_t(points[count - 1].y);
    size_t i = 0;
    while (i < count)
    {
        const int32_t y = int32_t(points[i].y);
        int32_t x = int32_t(points[i].x);
        size_t j = i + 1;
        for (; j < count && int32_t(points[j].y) == y; ++j)
        {
            const int32_t px = int32_t(points[j].x);
            if ((px > x && previousHeight < y) || (px < x && previousHeight > y))
                x = px;
        }
        const int32_t from = std::min(x, x0), to = std::max(x, x0);
        ToggleSpriteCornerSpan(working, cw, y, from, to);
        if (j < count && previousHeight != y && int32_t(points[j].y) == previousHeight)
            ToggleSpriteCornerSpan(working, cw, y, from, to);
        previousHeight = y;
        i = j;
    }
    for (const SpriteOutlinePoint& point : points)
        working[size_t(point.y) * cw + size_t(point.x)] = 0;
}

// The traced points kept between corners: a point stays where the chord
// from corner a to corner b passes it by more than half a pixel.
void SubdivideSpriteOutlineChord(const SpriteOutlinePoints& points, size_t a, size_t b, SpriteOutlinePoints& out)
{
    const size_t count = points.size();
    const float ax = points[a].x, ay = points[a].y;
    const float dx = points[b].x - ax, dy = points[b].y - ay;
    size_t best = count;
    float bestValue = 0.0f;
    for (size_t i = a + 1 == count ? 0 : a + 1; i != b; i = i + 1 == count ? 0 : i + 1)
    {
        const float value = std::fabs((points[i].x - ax) * dy - (points[i].y - ay) * dx);
        if (value > bestValue)
        {
            bestValue = value;
            best = i;
        }
    }
    if (best != count && bestValue > std::max(std::fabs(dx), std::fabs(dy)) * 0.5f)
    {
        SubdivideSpriteOutlineChord(points, a, best, out);
        SubdivideSpriteOutlineChord(points, best, b, out);
        return;
    }
    out.push_back(points[b]);
}

// Steps in one direction, or in it and one neighbouring direction, form a
// run; where a run ends the point is a corner.
void FindSpriteOutlineCorners(const SpriteOutlinePoints& points, std::vector<size_t, stl_allocator<size_t, kMemSprites> >& corners)
{
    const size_t count = points.size();
    int32_t runDirection = -1;
    uint32_t seen = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t code = OutlineStepCode(points[i], points[i + 1 == count ? 0 : i + 1]);
        if (code < 0)
            continue;
        if (runDirection < 0)
        {
            runDirection = code;
            seen = 1u << code;
            continue;
        }
        seen |= 1u << code;
        const bool neighbouring = code == runDirection || code == ((runDirection + 1) & 7) || code == ((runDirection + 7) & 7);
        // At most two codes seen: clearing the lowest set bit twice leaves
        // nothing (a bit trick, as the target has no population count
        // instruction and the library call cost a tenth of the walk).
        const uint32_t rest = seen & (seen - 1);
        if (neighbouring && (rest & (rest - 1)) == 0)
            continue;
        corners.push_back(i);
        runDirection = code;
        seen = 1u << code;
    }
}
}

void ExtractSpriteOutlinePolygon(SpriteOutlinePath& path)
{
    SpriteOutlinePoints& points = path.points;
    if (points.size() >= 3)
    {
        std::vector<size_t, stl_allocator<size_t, kMemSprites> > corners;
        FindSpriteOutlineCorners(points, corners);
        // A loop with fewer than two corners keeps every point.
        if (corners.size() >= 2)
        {
            SpriteOutlinePoints kept;
            for (size_t c = 0; c < corners.size(); ++c)
                SubdivideSpriteOutlineChord(points, corners[c], corners[(c + 1) % corners.size()], kept);
            points.swap(kept);
        }
    }
    for (size_t i = 0; i < points.size(); ++i)
        UpdateSpriteOutlineVertexNormal(points, i);
    for (SpriteOutlinePoint& point : points)
    {
        point.x += point.nx;
        point.y += point.ny;
    }
    UpdateSpriteOutlineBounds(path);
}

SpriteOutlineTracer::SpriteOutlineTracer(const ColorRGBA32* pixels, int32_t width, int32_t height, uint32_t extrude)
    : m_TotalArea(0.0f)
{
    if (width <= 0 || height <= 0)
        return;
    SpriteMaskBytes mask(kMemTempAlloc);
    mask.resize_uninitialized(size_t(width) * height, true);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = pixels[i].a > 0 ? 1 : 0;
    GrowSpriteMask(mask, width, height, extrude);

    SpriteMaskBytes reference(kMemTempAlloc);
    BuildSpriteCornerMask(mask, width, height, reference);
    SpriteMaskBytes working(kMemTempAlloc);
    working = reference;
    const int32_t cw = width + 1, ch = height + 1;
    const float holeLimit = float(width) * float(height) * 0.25f;
    SpriteOutlinePath path;
    path.width = width;
    path.height = height;
    // Removing a path never sets a corner before its start.
    size_t scan = 0;
    for (;;)
    {
        // Corners are 0 or 1.
        const void* next = scan < working.size() ? std::memchr(working.data() + scan, 1, working.size() - scan) : nullptr;
        if (next == nullptr)
            break;
        scan = size_t(static_cast<const uint8_t*>(next) - working.data());
        path.sign = reference[scan] != 0 ? '+' : '-';
        const float area = TraceSpriteCornerPath(working, cw, ch, int32_t(scan % cw), int32_t(scan / cw), path.points);
        RemoveSpriteCornerPath(working, cw, path.points);
        const float absolute = std::fabs(area);
        if (absolute < 4.0f || (path.sign == '-' && absolute < holeLimit))
            continue;
        if ((path.sign == '+') != (area > 0.0f))
            std::reverse(path.points.begin(), path.points.end());
        path.area = absolute;
        m_TotalArea += path.sign == '+' ? absolute : -absolute;
        ExtractSpriteOutlinePolygon(path);
        m_Paths.push_back(path);
    }

    // The detail follows the area per point: larger shapes keep more.
    int32_t weight = 0;
    for (const SpriteOutlinePath& kept : m_Paths)
        weight += kept.sign == '-' ? 2 : int32_t(kept.points.size()) - 2;
    const float ratio = weight > 0 ? 0.00040690103f * m_TotalArea / float(weight) : 1.0f;
    const float keepFraction = std::clamp(ratio, 0.0f, 1.0f);
    for (SpriteOutlinePath& kept : m_Paths)
    {
        SimplifySpriteOutlinePath(kept, keepFraction);
        for (SpriteOutlinePoint& point : kept.points)
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
}

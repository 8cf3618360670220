// Tracing: the grown alpha mask, its pixel-corner masks, Moore tracing of
// each outline and hole, their removal from the working mask, and the
// polygon kept of each traced path.
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineGeometry.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineMasks.h"

namespace
{
// The direction order of tracing and corner detection: (dx, dy) by index.
constexpr int32_t kTraceDirectionX[8] = { -1, -1, 0, 1, 1, 1, 0, -1 };
constexpr int32_t kTraceDirectionY[8] = { 0, -1, -1, -1, 0, 1, 1, 1 };

// The direction code of the step from a to b (runs of codes find corners;
// neighbouring codes are neighbouring directions).
int32_t OutlineStepCode(const SpriteOutlinePoint& a, const SpriteOutlinePoint& b)
{
    static const int8_t kCodes[9] = { 0, 1, 2, 7, -1, 3, 6, 5, 4 };
    const int32_t ySign = a.y > b.y ? 1 : (a.y < b.y ? -1 : 0);
    return kCodes[(a.x > b.x ? 7 : (a.x < b.x ? 1 : 4)) - ySign];
}

// A corner's neighbourhood as nine bits: bit (dy + 1) x 3 + (dx + 1) is the
// corner at (dx, dy).
constexpr int32_t TraceNeighbourhoodBit(int32_t direction)
{
    return (kTraceDirectionY[direction] + 1) * 3 + kTraceDirectionX[direction] + 1;
}

// The Moore scan as a table: for the direction back to the previous point
// and a neighbourhood, the first set neighbour's direction scanning from
// the one after back (back itself last), or -1 when none is set.
struct TraceScanTable
{
    int8_t next[8][512];
    constexpr TraceScanTable()
        : next()
    {
        for (int32_t back = 0; back < 8; ++back)
            for (int32_t around = 0; around < 512; ++around)
            {
                next[back][around] = -1;
                for (int32_t step = 1; step <= 8; ++step)
                {
                    const int32_t direction = (back + step) & 7;
                    if ((around >> TraceNeighbourhoodBit(direction)) & 1)
                    {
                        next[back][around] = int8_t(direction);
                        break;
                    }
                }
            }
    }
};

// The working mask's shape, read once a trace: the walk's own stores (its
// point and step lists) could otherwise be taken to change it, and every
// step would load it again.
struct TraceMaskShape
{
    explicit TraceMaskShape(const SpriteBitRows& working)
        : words(working.Row(0)), stride(working.Stride()), width(working.Width()), height(working.Height())
    {
    }
    bool Test(int32_t x, int32_t y) const { return ((words[size_t(y) * stride + (size_t(x) >> 6)] >> (x & 63)) & 1u) != 0; }
    const uint64_t* words;
    size_t stride;
    int32_t width, height;
};

// The neighbourhood of corner (x, y). Every neighbour of a corner off the
// border is in the mask: the walk's usual case reads bits x - 1 .. x + 1 of
// the three rows at one word index and shift (rows are a stride apart), the
// next word only when the three bits straddle two, and tests no bounds; a
// border corner tests each neighbour's place.
uint32_t TraceNeighbourhood(const TraceMaskShape& shape, int32_t x, int32_t y)
{
    const int32_t cw = shape.width, ch = shape.height;
    if (uint32_t(x - 1) < uint32_t(cw - 2) && uint32_t(y - 1) < uint32_t(ch - 2))
    {
        const size_t stride = shape.stride;
        const int32_t first = x - 1;
        const int32_t shift = first & 63;
        const uint64_t* below = shape.words + size_t(y - 1) * stride + (size_t(first) >> 6);
        uint64_t b0 = below[0] >> shift, b1 = below[stride] >> shift, b2 = below[2 * stride] >> shift;
        if (shift > 61)
        {
            b0 |= below[1] << (64 - shift);
            b1 |= below[stride + 1] << (64 - shift);
            b2 |= below[2 * stride + 1] << (64 - shift);
        }
        return uint32_t((b0 & 7u) | (b1 & 7u) << 3 | (b2 & 7u) << 6);
    }
    uint32_t around = 0;
    for (int32_t direction = 0; direction < 8; ++direction)
    {
        const int32_t nx = x + kTraceDirectionX[direction], ny = y + kTraceDirectionY[direction];
        if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && shape.Test(nx, ny))
            around |= 1u << TraceNeighbourhoodBit(direction);
    }
    return around;
}

// The step code (as OutlineStepCode gives it) of a step in a trace
// direction: both run round in the same order, code 0 being direction 3.
constexpr int8_t TraceStepCode(int32_t direction)
{
    return int8_t((direction + 5) & 7);
}

// Each direction's move, the step code it gives and the direction back, in
// one entry: the walk reads one table a step.
struct TraceMove
{
    int32_t dx, dy;
    int8_t code, back;
};

struct TraceMoves
{
    constexpr TraceMoves()
        : move()
    {
        for (int32_t direction = 0; direction < 8; ++direction)
            move[direction] = TraceMove{ kTraceDirectionX[direction], kTraceDirectionY[direction], TraceStepCode(direction), int8_t((direction + 4) & 7) };
    }
    TraceMove move[8];
};

// Moore tracing over the working corners from start, with the code of each
// step between its points; returns the signed area (positive
// counter-clockwise). Kept out of line: inlined into the tracer's loop over
// paths, more of the walk's values were kept on the stack and reloaded at
// every step.
__attribute__((noinline)) float TraceSpriteCornerPath(const SpriteBitRows& working, int32_t startX, int32_t startY, SpriteOutlinePoints& points, SpriteOutlineSteps& steps)
{
    static constexpr TraceScanTable s_Scan{};
    static constexpr TraceMoves s_Moves{};
    points.clear();
    steps.clear();
    float area = 0.0f;
    // The previous point starts at (x - 1, y): direction 0 back.
    int32_t back = 0;
    int32_t x = startX, y = startY;
    // A closed trace visits a corner at most once per neighbour.
    const size_t limit = size_t(working.Width()) * size_t(working.Height()) * 8;
    const TraceMaskShape shape(working);
    for (;;)
    {
        points.push_back(SpriteOutlinePoint{ float(x), float(y), 0, 0, 0, 0, 0, 0 });
        const int32_t direction = s_Scan.next[back][TraceNeighbourhood(shape, x, y)];
        if (direction < 0)
            break;
        const TraceMove move = s_Moves.move[direction];
        const int32_t nextX = x + move.dx, nextY = y + move.dy;
        area += float(x * nextY - y * nextX) * 0.5f;
        if ((nextX == startX && nextY == startY) || points.size() >= limit)
            break;
        steps.push_back(move.code);
        back = move.back;
        x = nextX;
        y = nextY;
    }
    return area;
}

// Toggles the traced path's interior row by row against the column of its
// first point, then clears its points: what is left are the corners of the
// paths not traced yet (holes inside it turn set).
void RemoveSpriteCornerPath(SpriteBitRows& working, const SpriteOutlinePoints& points)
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
        working.ToggleSpan(y, from, to);
        if (j < count && previousHeight != y && int32_t(points[j].y) == previousHeight)
            working.ToggleSpan(y, from, to);
        previousHeight = y;
        i = j;
    }
    for (const SpriteOutlinePoint& point : points)
        working.Clear(int32_t(point.x), int32_t(point.y));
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
    // The points strictly between a and b, in order around the closed path:
    // one run, or two when the chord passes the list's end.
    auto scan = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
        {
            const float value = std::fabs((points[i].x - ax) * dy - (points[i].y - ay) * dx);
            if (value > bestValue)
            {
                bestValue = value;
                best = i;
            }
        }
    };
    if (a < b)
        scan(a + 1, b);
    else
    {
        scan(a + 1, count);
        scan(0, b);
    }
    if (best != count && bestValue > std::max(std::fabs(dx), std::fabs(dy)) * 0.5f)
    {
        SubdivideSpriteOutlineChord(points, a, best, out);
        SubdivideSpriteOutlineChord(points, best, b, out);
        return;
    }
    out.push_back(points[b]);
}

// The corner runs as a state machine: a run is its direction r and the
// codes it has seen, which are r alone, r and r - 1, or r and r + 1 (a third
// code, or one not beside r, ends it). State r x 3 + seen, and one state
// before the first step; an entry is the next state, with kRunEnds set
// where the step ends the run (its point is a corner and the step starts
// the next run).
struct CornerRunTable
{
    static constexpr uint8_t kRunEnds = 0x80;
    static constexpr uint32_t kNoRun = 24;
    uint8_t next[kNoRun + 1][8];
    constexpr CornerRunTable()
        : next()
    {
        for (uint32_t code = 0; code < 8; ++code)
        {
            next[kNoRun][code] = uint8_t(code * 3);
            for (uint32_t run = 0; run < 8; ++run)
                for (uint32_t seen = 0; seen < 3; ++seen)
                {
                    // seen: 0 the run's code alone, 1 with the one below, 2
                    // with the one above.
                    const uint32_t offset = (code - run) & 7;
                    uint32_t after = 3;
                    if (offset == 0)
                        after = seen;
                    else if (offset == 7 && seen != 2)
                        after = 1;
                    else if (offset == 1 && seen != 1)
                        after = 2;
                    next[run * 3 + seen][code] = after < 3 ? uint8_t(run * 3 + after) : uint8_t(kRunEnds | code * 3);
                }
        }
    }
};

// Steps in one direction, or in it and one neighbouring direction, form a
// run; where a run ends the point is a corner. The trace's own codes give
// every step but the closing one, which is found from its two points.
void FindSpriteOutlineCorners(const SpriteOutlinePoints& points, const SpriteOutlineSteps& steps, std::vector<size_t, stl_allocator<size_t, kMemSprites> >& corners)
{
    static constexpr CornerRunTable s_Runs{};
    const size_t count = points.size();
    uint32_t state = CornerRunTable::kNoRun;
    auto step = [&](size_t i, int32_t code) {
        if (code < 0)
            return;
        const uint8_t entry = s_Runs.next[state][code];
        if ((entry & CornerRunTable::kRunEnds) != 0)
            corners.push_back(i);
        state = entry & ~CornerRunTable::kRunEnds;
    };
    for (size_t i = 0; i + 1 < count; ++i)
        step(i, steps[i]);
    if (count > 0)
        step(count - 1, OutlineStepCode(points[count - 1], points[0]));
}
}

void ExtractSpriteOutlinePolygon(SpriteOutlinePath& path, const SpriteOutlineSteps& steps)
{
    SpriteOutlinePoints& points = path.points;
    if (points.size() >= 3)
    {
        // At most one corner and one kept point a traced point: reserved
        // once, neither list grows (and copies itself) step by step.
        std::vector<size_t, stl_allocator<size_t, kMemSprites> > corners;
        corners.reserve(points.size());
        FindSpriteOutlineCorners(points, steps, corners);
        // A loop with fewer than two corners keeps every point.
        if (corners.size() >= 2)
        {
            SpriteOutlinePoints kept;
            kept.reserve(points.size());
            for (size_t c = 0; c < corners.size(); ++c)
                SubdivideSpriteOutlineChord(points, corners[c], corners[(c + 1) % corners.size()], kept);
            points.swap(kept);
        }
    }
    UpdateSpriteOutlineNormals(points);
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
    // Without the memory for the masks nothing is traced.
    SpriteBitRows mask, reference, working;
    if (!BuildSpritePixelMask(pixels, width, height, mask) || !GrowSpritePixelMask(mask, extrude) || !BuildSpriteCornerMasks(mask, reference, working))
        return;
    const float holeLimit = float(width) * float(height) * 0.25f;
    SpriteOutlinePath path;
    SpriteOutlineSteps steps;
    path.width = width;
    path.height = height;
    // Room for a path twice around the rectangle's border, so most outlines
    // are traced without the lists growing (and copying themselves) step by
    // step. A hint, not a limit: a longer walk still grows them.
    const size_t expected = 4 * (size_t(width) + size_t(height));
    steps.reserve(expected);
    // Removing a path never sets a corner before its start.
    int32_t scanX = 0, scanY = 0;
    while (working.FindSet(scanX, scanY))
    {
        path.sign = reference.Test(scanX, scanY) ? '+' : '-';
        // A kept polygon takes the point list's place (and its smaller
        // room), so the room is asked for before each trace; once it is
        // there this does nothing.
        path.points.reserve(expected);
        const float area = TraceSpriteCornerPath(working, scanX, scanY, path.points, steps);
        RemoveSpriteCornerPath(working, path.points);
        const float absolute = std::fabs(area);
        if (absolute < 4.0f || (path.sign == '-' && absolute < holeLimit))
            continue;
        if ((path.sign == '+') != (area > 0.0f))
        {
            // Walked backwards, each step turns round and the steps' order
            // reverses with the points'.
            std::reverse(path.points.begin(), path.points.end());
            std::reverse(steps.begin(), steps.end());
            for (int8_t& step : steps)
                step = int8_t((step + 4) & 7);
        }
        path.area = absolute;
        m_TotalArea += path.sign == '+' ? absolute : -absolute;
        ExtractSpriteOutlinePolygon(path, steps);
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

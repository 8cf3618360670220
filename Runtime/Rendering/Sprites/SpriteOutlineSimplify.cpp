// Simplification of a traced outline: vertices go one at a time, cheapest
// added area first, each removal moving the outline outwards so it keeps
// covering what it covered; then an outline is clipped to its bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineGeometry.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineRemovalQueue.h"

namespace
{
struct OutlineVec
{
    float x, y;
};

OutlineVec OutlineSub(const SpriteOutlinePoint& a, const SpriteOutlinePoint& b)
{
    return OutlineVec{ a.x - b.x, a.y - b.y };
}

float OutlineCross(const OutlineVec& a, const OutlineVec& b)
{
    return a.x * b.y - a.y * b.x;
}

// a and b within ten units in the last place of each other.
bool OutlineAlmostEqual(float a, float b)
{
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats ordered below the positive ones, as integers.
    if (ia < 0)
        ia = int32_t(0x80000000u - uint32_t(ia));
    if (ib < 0)
        ib = int32_t(0x80000000u - uint32_t(ib));
    return std::llabs(int64_t(ia) - int64_t(ib)) <= 10;
}

OutlineVec OutlineEdgeNormal(const OutlineVec& edge)
{
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    if (length <= 1e-5f)
        return OutlineVec{ 0.0f, 0.0f };
    return OutlineVec{ -edge.y / length, edge.x / length };
}

// The normalised sum of the normals of the vertex's two edges, first the
// one from its previous vertex.
void CombineOutlineEdgeNormals(SpriteOutlinePoint& v, const OutlineVec& first, const OutlineVec& second)
{
    const OutlineVec sum{ first.x + second.x, first.y + second.y };
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    v.nx = length <= 1e-5f ? 0.0f : sum.x / length;
    v.ny = length <= 1e-5f ? 0.0f : sum.y / length;
}

// Neighbours around a closed path of count points, for i below count.
size_t OutlinePrevious(size_t i, size_t count)
{
    return i == 0 ? count - 1 : i - 1;
}

size_t OutlineNext(size_t i, size_t count)
{
    return i + 1 == count ? 0 : i + 1;
}

// The path's vertices as a ring over their traced places: a removal unlinks
// its vertex, so places never move (the queue's ties and the edge grid keep
// them) and no removal shifts the rest of the path down.
struct OutlineRing
{
    explicit OutlineRing(size_t count)
        : alive(count)
    {
        previous.resize(count);
        next.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            previous[i] = int32_t(OutlinePrevious(i, count));
            next[i] = int32_t(OutlineNext(i, count));
        }
    }
    size_t Previous(size_t i) const { return size_t(previous[i]); }
    size_t Next(size_t i) const { return size_t(next[i]); }
    void Unlink(size_t i)
    {
        next[Previous(i)] = next[i];
        previous[Next(i)] = previous[i];
        next[i] = previous[i] = -1;
        --alive;
    }
    // Drops the unlinked points, the others keeping their order.
    void Compact(SpriteOutlinePoints& points) const
    {
        size_t kept = 0;
        for (size_t i = 0; i < points.size(); ++i)
            if (next[i] >= 0)
                points[kept++] = points[i];
        points.resize(kept);
    }

    std::vector<int32_t, stl_allocator<int32_t, kMemSprites> > previous, next;
    size_t alive;
};

// The normal of the edge from each vertex to its next, kept until an end of
// the edge moves or the vertex gets another next. The two to four vertices a
// removal marks share all but their outer edges, so each edge's normal (a
// square root and two divisions) is worked out once instead of once for
// each of its vertices.
class OutlineEdgeNormals
{
public:
    explicit OutlineEdgeNormals(size_t count)
    {
        m_Normals.resize(count);
        m_Known.assign(count, 0);
    }
    const OutlineVec& Of(const SpriteOutlinePoints& points, const OutlineRing& ring, size_t i)
    {
        if (m_Known[i] == 0)
        {
            m_Normals[i] = OutlineEdgeNormal(OutlineSub(points[i], points[ring.Next(i)]));
            m_Known[i] = 1;
        }
        return m_Normals[i];
    }
    void Forget(size_t i) { m_Known[i] = 0; }

private:
    std::vector<OutlineVec, stl_allocator<OutlineVec, kMemSprites> > m_Normals;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemSprites> > m_Known;
};

// Segment p-q crosses segment e-f: no shared end point, not parallel, both
// parameters in [0, 1].
bool OutlineSegmentsCross(const OutlineVec& p, const OutlineVec& q, const OutlineVec& e, const OutlineVec& f)
{
    // Segments whose boxes are apart cannot meet.
    if (std::max(p.x, q.x) < std::min(e.x, f.x) || std::max(e.x, f.x) < std::min(p.x, q.x) || std::max(p.y, q.y) < std::min(e.y, f.y)
        || std::max(e.y, f.y) < std::min(p.y, q.y))
        return false;
    auto same = [](const OutlineVec& a, const OutlineVec& b) { return a.x == b.x && a.y == b.y; };
    if (same(p, e) || same(p, f) || same(q, e) || same(q, f))
        return false;
    const OutlineVec r{ q.x - p.x, q.y - p.y };
    const OutlineVec s{ f.x - e.x, f.y - e.y };
    const float denominator = OutlineCross(r, s);
    if (std::fabs(denominator) < 1e-5f)
        return false;
    const OutlineVec ep{ e.x - p.x, e.y - p.y };
    const float t = OutlineCross(ep, s) / denominator;
    const float u = OutlineCross(ep, r) / denominator;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// The path's edges (each by the place of its first vertex) filed under the
// cells of a uniform grid that their boxes overlap. A removal's crossing
// test reads the edges filed where its new edges' box lies instead of every
// edge of the path: over the hundreds of removals of a large outline the
// full scan made simplification quadratic. The cells only choose which edges
// are tested; every edge whose box meets the new edges' box is filed in a
// cell of the query (cells follow the coordinates in order, and values
// outside the grid fall in its border cells), so the answer is the scan's.
class OutlineEdgeGrid
{
public:
    OutlineEdgeGrid(const SpriteOutlinePoints& points, const OutlineRing& ring)
        : m_Points(points), m_Ring(ring)
    {
        const size_t count = points.size();
        // A side of 0.7 x the square root of the edge count: the edges lie
        // along the outline, so each cell it passes holds a few, and a moved
        // edge mostly keeps its cells. On a traced 256 x 256 outline this
        // costs 3% fewer instructions than a side of the square root (fewer
        // refiles and cells a query) and the same as half of it.
        m_Side = std::clamp(int32_t(std::sqrt(float(count)) * 0.7f), 1, 64);
        float xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
        for (const SpriteOutlinePoint& point : points)
        {
            xmin = std::min(xmin, point.x);
            xmax = std::max(xmax, point.x);
            ymin = std::min(ymin, point.y);
            ymax = std::max(ymax, point.y);
        }
        m_OriginX = xmin;
        m_OriginY = ymin;
        m_ScaleX = xmax > xmin ? float(m_Side) / (xmax - xmin) : 0.0f;
        m_ScaleY = ymax > ymin ? float(m_Side) / (ymax - ymin) : 0.0f;
        m_Heads.assign(size_t(m_Side) * size_t(m_Side), -1);
        m_EdgeEntries.assign(count, -1);
        m_Spans.resize(count);
        m_Boxes.resize(count);
        m_Seen.assign(count, 0);
        m_Entries.reserve(count * 2);
        for (size_t i = 0; i < count; ++i)
            Insert(i);
    }

    // Files the edge from vertex i to its next under the cells of its box.
    void Insert(size_t i)
    {
        Insert(i, BoxSpan(KeepBox(i)));
    }

    // Refiles the edge from vertex i after it or its end moved. A removal
    // moves its neighbours by a fraction of a pixel, so their edges mostly
    // still span the cells they are filed under: those stay filed as they
    // are (only the order within a cell's list, which no answer depends on,
    // differs from taking them out and filing them again).
    void Update(size_t i)
    {
        const CellRange span = BoxSpan(KeepBox(i));
        if (m_EdgeEntries[i] >= 0 && span == m_Spans[i])
            return;
        Remove(i);
        Insert(i, span);
    }

    // Takes the edge from vertex i out of the cells it was filed under.
    void Remove(size_t i)
    {
        int32_t entry = m_EdgeEntries[i];
        while (entry >= 0)
        {
            Entry& filed = m_Entries[size_t(entry)];
            if (filed.previousInCell >= 0)
                m_Entries[size_t(filed.previousInCell)].nextInCell = filed.nextInCell;
            else
                m_Heads[size_t(filed.cell)] = filed.nextInCell;
            if (filed.nextInCell >= 0)
                m_Entries[size_t(filed.nextInCell)].previousInCell = filed.previousInCell;
            const int32_t following = filed.nextOfEdge;
            filed.nextInCell = m_Free;
            m_Free = entry;
            entry = following;
        }
        m_EdgeEntries[i] = -1;
    }

    // Whether one of the new edges crosses an edge of the polygon that stays.
    // `changed` are the vertices the removal takes out or moves, in order
    // along the ring: the edges touching them (the edges from them and the
    // one into the first) are replaced by the new ones.
    bool NewEdgesCross(const OutlineVec* chain, size_t chainCount, const size_t* changed, size_t changedCount)
    {
        OutlineVec low = chain[0], high = chain[0];
        for (size_t k = 1; k < chainCount; ++k)
        {
            low = OutlineVec{ std::min(low.x, chain[k].x), std::min(low.y, chain[k].y) };
            high = OutlineVec{ std::max(high.x, chain[k].x), std::max(high.y, chain[k].y) };
        }
        if (++m_Stamp == 0)
        {
            std::fill(m_Seen.begin(), m_Seen.end(), 0u);
            m_Stamp = 1;
        }
        // The replaced edges count as seen, so the walk skips them with the
        // edges already tested.
        m_Seen[m_Ring.Previous(changed[0])] = m_Stamp;
        for (size_t c = 0; c < changedCount; ++c)
            m_Seen[changed[c]] = m_Stamp;
        int32_t x0, x1, y0, y1;
        CellSpan(low.x, high.x, m_OriginX, m_ScaleX, x0, x1);
        CellSpan(low.y, high.y, m_OriginY, m_ScaleY, y0, y1);
        for (int32_t cy = y0; cy <= y1; ++cy)
            for (int32_t cx = x0; cx <= x1; ++cx)
                for (int32_t entry = m_Heads[size_t(cy * m_Side + cx)]; entry >= 0; entry = m_Entries[size_t(entry)].nextInCell)
                {
                    const size_t i = size_t(m_Entries[size_t(entry)].edge);
                    // An edge spanning several cells is tested once.
                    if (m_Seen[i] == m_Stamp)
                        continue;
                    m_Seen[i] = m_Stamp;
                    // An edge outside the new chain's box crosses none of its
                    // edges: its kept box decides before its points are read.
                    const EdgeBox& box = m_Boxes[i];
                    if (box.xmax < low.x || box.xmin > high.x || box.ymax < low.y || box.ymin > high.y)
                        continue;
                    const size_t j = m_Ring.Next(i);
                    const OutlineVec e{ m_Points[i].x, m_Points[i].y }, f{ m_Points[j].x, m_Points[j].y };
                    for (size_t k = 0; k + 1 < chainCount; ++k)
                        if (OutlineSegmentsCross(chain[k], chain[k + 1], e, f))
                            return true;
                }
        return false;
    }

private:
    // The cells an edge's box spans, first and last on each axis.
    struct CellRange
    {
        int32_t x0, x1, y0, y1;
        bool operator==(const CellRange& other) const { return x0 == other.x0 && x1 == other.x1 && y0 == other.y0 && y1 == other.y1; }
    };

    // An edge's box, as the crossing walk's first test reads it.
    struct EdgeBox
    {
        float xmin, xmax, ymin, ymax;
    };

    const EdgeBox& KeepBox(size_t i)
    {
        const SpriteOutlinePoint& e = m_Points[i];
        const SpriteOutlinePoint& f = m_Points[m_Ring.Next(i)];
        m_Boxes[i] = EdgeBox{ std::min(e.x, f.x), std::max(e.x, f.x), std::min(e.y, f.y), std::max(e.y, f.y) };
        return m_Boxes[i];
    }

    // The cells an edge's box spans. A cell follows its coordinate in order,
    // so the box's ends give the cells of the edge's ends in order; an edge
    // with an end that is not a number may be filed under fewer cells than
    // its ends would, which changes no answer, as the exact test never finds
    // such an edge crossing.
    CellRange BoxSpan(const EdgeBox& box) const
    {
        CellRange span;
        CellSpan(box.xmin, box.xmax, m_OriginX, m_ScaleX, span.x0, span.x1);
        CellSpan(box.ymin, box.ymax, m_OriginY, m_ScaleY, span.y0, span.y1);
        return span;
    }

    void Insert(size_t i, const CellRange& span)
    {
        m_Spans[i] = span;
        for (int32_t cy = span.y0; cy <= span.y1; ++cy)
            for (int32_t cx = span.x0; cx <= span.x1; ++cx)
            {
                const int32_t cell = cy * m_Side + cx;
                int32_t entry;
                if (m_Free >= 0)
                {
                    entry = m_Free;
                    m_Free = m_Entries[size_t(entry)].nextInCell;
                }
                else
                {
                    entry = int32_t(m_Entries.size());
                    m_Entries.push_back(Entry{});
                }
                Entry& filed = m_Entries[size_t(entry)];
                filed = Entry{ int32_t(i), cell, -1, m_Heads[size_t(cell)], m_EdgeEntries[i] };
                if (filed.nextInCell >= 0)
                    m_Entries[size_t(filed.nextInCell)].previousInCell = entry;
                m_Heads[size_t(cell)] = entry;
                m_EdgeEntries[i] = entry;
            }
    }

    struct Entry
    {
        int32_t edge, cell;
        int32_t previousInCell, nextInCell;
        // The edge's next cell entry.
        int32_t nextOfEdge;
    };

    // The cells from low to high (low <= high, a box's ends) on one axis:
    // the scale is not negative, so the cells come in the same order. A
    // coordinate that is not a number spans them all, so no edge the box
    // test could keep is left out.
    void CellSpan(float low, float high, float origin, float scale, int32_t& first, int32_t& last) const
    {
        const float cl = (low - origin) * scale, ch = (high - origin) * scale;
        if (std::isnan(cl) || std::isnan(ch))
        {
            first = 0;
            last = m_Side - 1;
            return;
        }
        first = ClampCell(cl);
        last = ClampCell(ch);
    }
    // Clamped as floats and truncated once: the same cell as testing each
    // end (c is a number here), without the branches.
    int32_t ClampCell(float c) const { return int32_t(std::min(std::max(c, 0.0f), float(m_Side - 1))); }

    const SpriteOutlinePoints& m_Points;
    const OutlineRing& m_Ring;
    int32_t m_Side = 1;
    float m_OriginX = 0.0f, m_OriginY = 0.0f, m_ScaleX = 0.0f, m_ScaleY = 0.0f;
    std::vector<int32_t, stl_allocator<int32_t, kMemSprites> > m_Heads, m_EdgeEntries;
    std::vector<Entry, stl_allocator<Entry, kMemSprites> > m_Entries;
    // Per edge, the cells it is filed under.
    std::vector<CellRange, stl_allocator<CellRange, kMemSprites> > m_Spans;
    // Per edge, its box, kept whenever it is filed or refiled.
    std::vector<EdgeBox, stl_allocator<EdgeBox, kMemSprites> > m_Boxes;
    std::vector<uint32_t, stl_allocator<uint32_t, kMemSprites> > m_Seen;
    int32_t m_Free = -1;
    uint32_t m_Stamp = 0;
};

// The closing edge is added last, as it comes round, so no step tests for
// the wrap.
template<size_t N>
float OutlinePolygonArea(const OutlineVec (&polygon)[N])
{
    static_assert(N >= 3, "a polygon has three corners or more");
    float twice = 0.0f;
    for (size_t i = 0; i + 1 < N; ++i)
        twice += OutlineCross(polygon[i], polygon[i + 1]);
    twice += OutlineCross(polygon[N - 1], polygon[0]);
    return std::fabs(twice) * 0.5f;
}

// The turn sign of the vertex and the cost of removing it (-1: it cannot go).
void RecomputeOutlineVertexCost(SpriteOutlinePoints& points, const OutlineRing& ring, size_t i)
{
    const size_t pi = ring.Previous(i), ni = ring.Next(i);
    SpriteOutlinePoint& v = points[i];
    const SpriteOutlinePoint& p = points[pi];
    const SpriteOutlinePoint& n = points[ni];
    const OutlineVec chord = OutlineSub(n, p), toVertex = OutlineSub(v, p);
    const float cross = OutlineCross(chord, toVertex);
    const bool straightens = cross > 0.0f || (cross == 0.0f && (n.y > p.y || (n.y == p.y && n.x < p.x)));
    v.turnSign = straightens ? 1.0f : -1.0f;
    v.parameter = 0.0f;
    if (straightens)
    {
        v.cost = cross >= 0.0f || OutlineAlmostEqual(cross, 0.0f) ? std::max(cross, 0.0f) : -1.0f;
        return;
    }
    v.cost = -1.0f;
    const OutlineVec a{ p.nx, p.ny }, b{ n.nx, n.ny };
    const float dot = a.x * b.x + a.y * b.y;
    if (dot < 0.0f || OutlineAlmostEqual(dot, 0.0f) || OutlineAlmostEqual(dot, 1.0f))
        return;
    // The line through p + t a and n + t b passes through v.
    const OutlineVec e{ b.x - a.x, b.y - a.y };
    const float qa = -OutlineCross(e, a);
    const float qb = OutlineCross(e, toVertex) - OutlineCross(chord, a);
    const float qc = OutlineCross(chord, toVertex);
    float t;
    if (std::fabs(qa) < 1e-5f)
    {
        if (qb == 0.0f)
            return;
        t = -qc / qb;
    }
    else
    {
        const float discriminant = qb * qb - 4.0f * qa * qc;
        if (discriminant < 0.0f)
            return;
        const float root = std::sqrt(discriminant);
        const float r1 = (-qb - root) / (2.0f * qa), r2 = (-qb + root) / (2.0f * qa);
        const float low = std::min(r1, r2), high = std::max(r1, r2);
        t = low > 0.0f && high > 0.0f ? low : high;
    }
    if (!(t > 0.0f))
        return;
    const SpriteOutlinePoint& pp = points[ring.Previous(pi)];
    const SpriteOutlinePoint& nn = points[ring.Next(ni)];
    const OutlineVec between[7] = { { pp.x, pp.y }, { p.x, p.y }, { v.x, v.y }, { n.x, n.y }, { nn.x, nn.y },
        { n.x + t * b.x, n.y + t * b.y }, { p.x + t * a.x, p.y + t * a.y } };
    v.cost = OutlinePolygonArea(between);
    v.parameter = t;
}

// Removes the cheapest vertex whose removal crosses no edge; false when
// none can go.
bool RemoveCheapestOutlineVertex(SpriteOutlinePath& path, OutlineRing& ring, OutlineEdgeGrid& grid, SpriteOutlineRemovalQueue& queue, OutlineEdgeNormals& normals)
{
    SpriteOutlinePoints& points = path.points;
    const size_t count = ring.alive;
    for (size_t attempt = 0; attempt < count; ++attempt)
    {
        const size_t best = queue.Cheapest();
        if (best == SpriteOutlineRemovalQueue::kNone)
            return false;
        const size_t pi = ring.Previous(best), ni = ring.Next(best);
        const size_t ppi = ring.Previous(pi), nni = ring.Next(ni);
        SpriteOutlinePoint& v = points[best];
        const bool movesNeighbours = v.turnSign < 0.0f;
        const float t = v.parameter;
        const OutlineVec movedP{ points[pi].x + t * points[pi].nx, points[pi].y + t * points[pi].ny };
        const OutlineVec movedN{ points[ni].x + t * points[ni].nx, points[ni].y + t * points[ni].ny };
        bool crosses;
        if (movesNeighbours)
        {
            const OutlineVec chain[4] = { { points[ppi].x, points[ppi].y }, movedP, movedN, { points[nni].x, points[nni].y } };
            const size_t changed[3] = { pi, best, ni };
            crosses = grid.NewEdgesCross(chain, 4, changed, 3);
        }
        else
        {
            const OutlineVec chain[2] = { { points[pi].x, points[pi].y }, { points[ni].x, points[ni].y } };
            crosses = grid.NewEdgesCross(chain, 2, &best, 1);
        }
        if (crosses)
        {
            queue.Leave(best);
            v.cost = -1.0f;
            continue;
        }
        if (movesNeighbours)
        {
            points[pi].x = movedP.x;
            points[pi].y = movedP.y;
            points[ni].x = movedN.x;
            points[ni].y = movedN.y;
        }
        // The neighbours' queue entries keep their old keys until both are
        // requeued with their new costs before the next pick (they are
        // marked below), so the queue is not touched for them here.
        points[pi].accumulatedCost += v.cost;
        points[ni].accumulatedCost += v.cost;
        queue.Leave(best);
        grid.Remove(best);
        ring.Unlink(best);
        grid.Update(pi);
        normals.Forget(pi);
        if (movesNeighbours)
        {
            // The edges into p and out of n moved with them.
            grid.Update(ppi);
            grid.Update(ni);
            normals.Forget(ppi);
            normals.Forget(ni);
        }
        const size_t marked[4] = { pi, ni, ppi, nni };
        const size_t markedCount = movesNeighbours ? 4 : 2;
        for (size_t m = 0; m < markedCount; ++m)
            path.recompute.push_back(int32_t(marked[m]));
        return true;
    }
    return false;
}

// Keeps the part of the polygon on the inner side of one bound, built in
// `clipped` (whose memory the caller keeps for the next bound) and swapped
// into the points.
void ClipOutlineToBound(SpriteOutlinePoints& points, SpriteOutlinePoints& clipped, int32_t axis, float bound, bool keepAbove)
{
    if (points.empty())
        return;
    auto coordinate = [axis](const SpriteOutlinePoint& point) { return axis == 0 ? point.x : point.y; };
    auto inside = [&](const SpriteOutlinePoint& point) { return keepAbove ? coordinate(point) >= bound : coordinate(point) <= bound; };
    clipped.clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const SpriteOutlinePoint& from = points[OutlinePrevious(i, points.size())];
        const SpriteOutlinePoint& to = points[i];
        if (inside(to) != inside(from))
        {
            const float s = (bound - coordinate(from)) / (coordinate(to) - coordinate(from));
            SpriteOutlinePoint crossing = {};
            crossing.x = axis == 0 ? bound : from.x + (to.x - from.x) * s;
            crossing.y = axis == 1 ? bound : from.y + (to.y - from.y) * s;
            clipped.push_back(crossing);
        }
        if (inside(to))
            clipped.push_back(to);
    }
    points.swap(clipped);
}
}

void UpdateSpriteOutlineNormals(SpriteOutlinePoints& points)
{
    const size_t count = points.size();
    if (count == 0)
        return;
    // Each edge's normal once: the first vertex's first edge is the last edge.
    const OutlineVec last = OutlineEdgeNormal(OutlineSub(points[count - 1], points[0]));
    OutlineVec first = last;
    for (size_t i = 0; i < count; ++i)
    {
        const OutlineVec second = i + 1 == count ? last : OutlineEdgeNormal(OutlineSub(points[i], points[i + 1]));
        CombineOutlineEdgeNormals(points[i], first, second);
        first = second;
    }
}

void UpdateSpriteOutlineBounds(SpriteOutlinePath& path)
{
    if (path.points.empty())
    {
        path.xmin = path.ymin = path.xmax = path.ymax = 0.0f;
        return;
    }
    float xmin = path.points[0].x, xmax = xmin, ymin = path.points[0].y, ymax = ymin;
    for (const SpriteOutlinePoint& point : path.points)
    {
        xmin = std::min(xmin, point.x);
        xmax = std::max(xmax, point.x);
        ymin = std::min(ymin, point.y);
        ymax = std::max(ymax, point.y);
    }
    const float w = float(path.width), h = float(path.height);
    path.xmin = std::clamp(xmin, 0.0f, w);
    path.xmax = std::clamp(xmax, 0.0f, w);
    path.ymin = std::clamp(ymin, 0.0f, h);
    path.ymax = std::clamp(ymax, 0.0f, h);
}

void SimplifySpriteOutlinePath(SpriteOutlinePath& path, float keepFraction)
{
    SpriteOutlinePoints& points = path.points;
    if (points.size() > 4)
    {
        const size_t target = std::max<size_t>(5, size_t(keepFraction * float(points.size())));
        path.recompute.clear();
        for (size_t i = 0; i < points.size(); ++i)
        {
            path.recompute.push_back(int32_t(i));
            // Nothing is queued before its first cost.
            points[i].cost = -1.0f;
        }
        OutlineRing ring(points.size());
        SpriteOutlineRemovalQueue queue(points.size());
        OutlineEdgeGrid grid(points, ring);
        OutlineEdgeNormals normals(points.size());
        for (;;)
        {
            const size_t before = ring.alive;
            // Normals first: a vertex's cost reads its neighbours' normals.
            for (int32_t i : path.recompute)
                CombineOutlineEdgeNormals(points[size_t(i)], normals.Of(points, ring, ring.Previous(size_t(i))), normals.Of(points, ring, size_t(i)));
            for (int32_t i : path.recompute)
            {
                RecomputeOutlineVertexCost(points, ring, size_t(i));
                queue.Requeue(points[size_t(i)], size_t(i));
            }
            path.recompute.clear();
            if (!RemoveCheapestOutlineVertex(path, ring, grid, queue, normals) || before <= target)
                break;
        }
        path.recompute.clear();
        ring.Compact(points);
    }
    if (path.sign == '+')
    {
        // A bound keeps at most every point and adds one where an edge
        // crosses it: two buffers of twice the points serve the four
        // bounds, instead of a list growing from empty for each.
        SpriteOutlinePoints clipped;
        clipped.reserve(points.size() * 2);
        points.reserve(points.size() * 2);
        ClipOutlineToBound(points, clipped, 0, path.xmin, true);
        ClipOutlineToBound(points, clipped, 0, path.xmax, false);
        ClipOutlineToBound(points, clipped, 1, path.ymin, true);
        ClipOutlineToBound(points, clipped, 1, path.ymax, false);
    }
}

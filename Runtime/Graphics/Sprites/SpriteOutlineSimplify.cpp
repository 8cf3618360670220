// Simplification of a traced outline: vertices go one at a time, cheapest
// added area first, each removal moving the outline outwards so it keeps
// covering what it covered; then an outline is clipped to its bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Graphics/Sprites/SpriteOutlineGeometry.h"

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

// Neighbours around the closed path, for i below count. A comparison, not a
// remainder: the crossing test steps through every edge for every removal,
// and an integer division each step cost more than the box test beside it.
size_t OutlinePrevious(size_t i, size_t count)
{
    return i == 0 ? count - 1 : i - 1;
}

size_t OutlineNext(size_t i, size_t count)
{
    return i + 1 == count ? 0 : i + 1;
}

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

// Whether one of the new edges crosses an edge of the polygon that stays
// (edges touching a vertex in `changed` are replaced by the new ones).
bool OutlineNewEdgesCross(const SpriteOutlinePoints& points, const OutlineVec* chain, size_t chainCount, const size_t* changed, size_t changedCount)
{
    OutlineVec low = chain[0], high = chain[0];
    for (size_t k = 1; k < chainCount; ++k)
    {
        low = OutlineVec{ std::min(low.x, chain[k].x), std::min(low.y, chain[k].y) };
        high = OutlineVec{ std::max(high.x, chain[k].x), std::max(high.y, chain[k].y) };
    }
    auto isChanged = [&](size_t i) {
        for (size_t c = 0; c < changedCount; ++c)
            if (changed[c] == i)
                return true;
        return false;
    };
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i)
    {
        const size_t j = OutlineNext(i, count);
        const OutlineVec e{ points[i].x, points[i].y }, f{ points[j].x, points[j].y };
        // An edge outside the new chain's box crosses none of its edges.
        if (std::max(e.x, f.x) < low.x || std::min(e.x, f.x) > high.x || std::max(e.y, f.y) < low.y || std::min(e.y, f.y) > high.y)
            continue;
        if (isChanged(i) || isChanged(j))
            continue;
        for (size_t k = 0; k + 1 < chainCount; ++k)
            if (OutlineSegmentsCross(chain[k], chain[k + 1], e, f))
                return true;
    }
    return false;
}

float OutlinePolygonArea(const OutlineVec* polygon, size_t count)
{
    float twice = 0.0f;
    for (size_t i = 0; i < count; ++i)
        twice += OutlineCross(polygon[i], polygon[OutlineNext(i, count)]);
    return std::fabs(twice) * 0.5f;
}

// The removable vertices ordered by cost + accumulated cost, ties by place
// along the path (ids keep the path's order through deletions, so the
// first cheapest vertex comes first, as a scan from the start finds it).
// A binary heap whose entries go stale instead of being removed: every
// vertex leaves before its cost changes, which bumps its version, so only
// its latest entry counts and the heap needs no search or node allocation.
class OutlineRemovalQueue
{
public:
    explicit OutlineRemovalQueue(size_t count)
    {
        m_Ids.reserve(count);
        for (size_t i = 0; i < count; ++i)
            m_Ids.push_back(int32_t(i));
        m_Versions.assign(count, 0);
        m_Heap.reserve(count * 2);
    }
    void Leave(const SpriteOutlinePoint& point, size_t position)
    {
        if (point.cost >= 0.0f)
            ++m_Versions[size_t(m_Ids[position])];
    }
    void Enter(const SpriteOutlinePoint& point, size_t position)
    {
        if (point.cost < 0.0f)
            return;
        const int32_t id = m_Ids[position];
        m_Heap.push_back(Entry{ point.cost + point.accumulatedCost, id, m_Versions[size_t(id)] });
        std::push_heap(m_Heap.begin(), m_Heap.end(), Later);
    }
    // The cheapest vertex's place, or count when none can go.
    size_t Cheapest(size_t count)
    {
        while (!m_Heap.empty() && m_Heap.front().version != m_Versions[size_t(m_Heap.front().id)])
        {
            std::pop_heap(m_Heap.begin(), m_Heap.end(), Later);
            m_Heap.pop_back();
        }
        if (m_Heap.empty())
            return count;
        return size_t(std::lower_bound(m_Ids.begin(), m_Ids.end(), m_Heap.front().id) - m_Ids.begin());
    }
    void Erase(size_t position) { m_Ids.erase(m_Ids.begin() + ptrdiff_t(position)); }

private:
    struct Entry
    {
        float key;
        int32_t id;
        uint32_t version;
    };
    // The heap keeps the least (key, id) on top.
    static bool Later(const Entry& a, const Entry& b) { return a.key > b.key || (!(b.key > a.key) && a.id > b.id); }

    std::vector<Entry, stl_allocator<Entry, kMemSprites> > m_Heap;
    std::vector<int32_t, stl_allocator<int32_t, kMemSprites> > m_Ids;
    std::vector<uint32_t, stl_allocator<uint32_t, kMemSprites> > m_Versions;
};

// The turn sign of the vertex and the cost of removing it (-1: it cannot go).
void RecomputeOutlineVertexCost(SpriteOutlinePoints& points, size_t i)
{
    const size_t count = points.size();
    const size_t pi = OutlinePrevious(i, count), ni = OutlineNext(i, count);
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
    const SpriteOutlinePoint& pp = points[OutlinePrevious(pi, count)];
    const SpriteOutlinePoint& nn = points[OutlineNext(ni, count)];
    const OutlineVec between[7] = { { pp.x, pp.y }, { p.x, p.y }, { v.x, v.y }, { n.x, n.y }, { nn.x, nn.y },
        { n.x + t * b.x, n.y + t * b.y }, { p.x + t * a.x, p.y + t * a.y } };
    v.cost = OutlinePolygonArea(between, 7);
    v.parameter = t;
}

// Removes the cheapest vertex whose removal crosses no edge; false when
// none can go.
bool RemoveCheapestOutlineVertex(SpriteOutlinePath& path, OutlineRemovalQueue& queue)
{
    SpriteOutlinePoints& points = path.points;
    const size_t count = points.size();
    for (size_t attempt = 0; attempt < count; ++attempt)
    {
        const size_t best = queue.Cheapest(count);
        if (best == count)
            return false;
        const size_t pi = OutlinePrevious(best, count), ni = OutlineNext(best, count);
        const size_t ppi = OutlinePrevious(pi, count), nni = OutlineNext(ni, count);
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
            crosses = OutlineNewEdgesCross(points, chain, 4, changed, 3);
        }
        else
        {
            const OutlineVec chain[2] = { { points[pi].x, points[pi].y }, { points[ni].x, points[ni].y } };
            crosses = OutlineNewEdgesCross(points, chain, 2, &best, 1);
        }
        if (crosses)
        {
            queue.Leave(v, best);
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
        for (size_t neighbour : { pi, ni })
        {
            queue.Leave(points[neighbour], neighbour);
            points[neighbour].accumulatedCost += v.cost;
            queue.Enter(points[neighbour], neighbour);
        }
        size_t marked[4] = { pi, ni, ppi, nni };
        const size_t markedCount = movesNeighbours ? 4 : 2;
        queue.Leave(v, best);
        queue.Erase(best);
        points.erase(points.begin() + ptrdiff_t(best));
        for (size_t m = 0; m < markedCount; ++m)
            path.recompute.push_back(int32_t(marked[m] > best ? marked[m] - 1 : marked[m]));
        return true;
    }
    return false;
}

// Keeps the part of the polygon on the inner side of one bound.
void ClipOutlineToBound(SpriteOutlinePoints& points, int32_t axis, float bound, bool keepAbove)
{
    if (points.empty())
        return;
    auto coordinate = [axis](const SpriteOutlinePoint& point) { return axis == 0 ? point.x : point.y; };
    auto inside = [&](const SpriteOutlinePoint& point) { return keepAbove ? coordinate(point) >= bound : coordinate(point) <= bound; };
    SpriteOutlinePoints clipped;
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

void UpdateSpriteOutlineVertexNormal(SpriteOutlinePoints& points, size_t index)
{
    const size_t count = points.size();
    SpriteOutlinePoint& v = points[index];
    const OutlineVec first = OutlineEdgeNormal(OutlineSub(points[OutlinePrevious(index, count)], v));
    const OutlineVec second = OutlineEdgeNormal(OutlineSub(v, points[OutlineNext(index, count)]));
    const OutlineVec sum{ first.x + second.x, first.y + second.y };
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    v.nx = length <= 1e-5f ? 0.0f : sum.x / length;
    v.ny = length <= 1e-5f ? 0.0f : sum.y / length;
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
        OutlineRemovalQueue queue(points.size());
        for (;;)
        {
            const size_t before = points.size();
            // Normals first: a vertex's cost reads its neighbours' normals.
            for (int32_t i : path.recompute)
                UpdateSpriteOutlineVertexNormal(points, size_t(i));
            for (int32_t i : path.recompute)
            {
                queue.Leave(points[size_t(i)], size_t(i));
                RecomputeOutlineVertexCost(points, size_t(i));
                queue.Enter(points[size_t(i)], size_t(i));
            }
            path.recompute.clear();
            if (!RemoveCheapestOutlineVertex(path, queue) || before <= target)
                break;
        }
        path.recompute.clear();
    }
    if (path.sign == '+')
    {
        ClipOutlineToBound(points, 0, path.xmin, true);
        ClipOutlineToBound(points, 0, path.xmax, false);
        ClipOutlineToBound(points, 1, path.ymin, true);
        ClipOutlineToBound(points, 1, path.ymax, false);
    }
}

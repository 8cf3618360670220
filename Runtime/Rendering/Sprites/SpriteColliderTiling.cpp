/*
 * Works out where a collider box, given relative to the plain sprite's pivot, ends up when the
 * sprite is drawn sliced or tiled at a new size. ScheduleSpriteColliderTiling copies the input
 * into a job; the job finds the cell of the 3 x 3 slice grid for the box's low and high corner,
 * maps each corner into the tiles of its cell and pairs the results into boxes. The output is a
 * flat list with four points per box, left empty when nothing can be placed. The job writes to the
 * caller's list directly, so the list has to outlive the job and must not be touched until the
 * fence has completed.
 */
#include "Runtime/Rendering/Sprites/SpriteColliderTiling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"

namespace
{
// An absolute tolerance in sprite units; it does not grow with the sprite's size.
const float kColliderTilingEpsilon = 1e-6f;

typedef dynamic_array<Vector2f> ColliderTilePoints;

// The job function deletes this record, while out stays the caller's.
struct SpriteColliderTilingJob
{
    SpriteTilingInfo tiling;
    Vector2f boxMin;
    Vector2f boxMax;
    SpriteTilingOutline* out;
    float mergeDistance;
};

bool TilingNear(float a, float b)
{
    return std::fabs(a - b) <= kColliderTilingEpsilon;
}

// Outer cells are open towards the sprite's outside: a point beyond an open
// side keeps its distance from the edge instead of being scaled.
struct CellSides
{
    bool left, bottom, right, top;
};

// Cells are numbered row by row from the bottom left, so index 5 is row 1, column 2 and is open
// only to the right.
CellSides OpenSidesOfCell(int32_t index)
{
    const int32_t row = index / 3;
    const int32_t column = index % 3;
    return CellSides{ column == 0, row == 0, column == 2, row == 2 };
}

// The plain sprite's edges relative to the pivot: outer (e, E; h, T) and
// inner (c, f; d, g).
struct SpriteColliderEdges
{
    float e, E, h, T, c, f, d, g;

    // The low corner of a cell in the plain sprite: index 0 gives (e, h), index 8 gives (f, g).
    // Corner positions are measured from here before they are mapped.
    Vector2f ReferenceCorner(int32_t index) const
    {
        const float xs[3] = { e, c, f };
        const float ys[3] = { h, d, g };
        return Vector2f(xs[index % 3], ys[index / 3]);
    }
};

// With width 4, pivot 0.5 and side borders of 1, the outer edges are -2 and 2 and the inner ones
// -1 and 1.
SpriteColliderEdges ComputeColliderEdges(const SpriteTilingInfo& tiling)
{
    const Vector2f& p = tiling.pivot;
    const Vector2f& z = tiling.oldSize;
    SpriteColliderEdges edges;
    edges.e = -p.x * z.x;
    edges.E = z.x - p.x * z.x;
    edges.h = -p.y * z.y;
    edges.T = z.y - p.y * z.y;
    edges.c = tiling.border.x + edges.e;
    edges.f = z.x - tiling.border.z + edges.e;
    edges.d = tiling.border.y + edges.h;
    edges.g = z.y - tiling.border.w + edges.h;
    return edges;
}

// How far into the centre span value lies from its low (or high) edge, as
// a fraction; 0 outside the span or when the span is empty.
float FractionFromLow(float value, float low, float high)
{
    // The first test also keeps the division away from a span of nearly zero. A value exactly on
    // the low edge gives 0 too, so 0 stands for "at the edge or outside". In a span from 0 to 4,
    // the value 1 gives 0.25.
    if (TilingNear(low, high) || value < low || value > high)
        return 0.0f;
    return (value - low) / (high - low);
}

// Picks the cell of the plain sprite that holds the corner; a row or column whose border is empty
// is passed over. With edges -2, -1, 1, 2 on both axes, (-1.5, 0) falls in row 1, column 0, index
// 3, and (1, 1) in index 8, since a corner on an inner edge belongs to the higher cell. Corners
// outside the sprite count towards the outermost cells.
int32_t ClassifyColliderCorner(const SpriteColliderEdges& s, const Vector2f& corner)
{
    int32_t row = 1;
    if (corner.y >= s.g && !TilingNear(s.g, s.T))
        row = 2;
    else if ((corner.y < s.d || TilingNear(s.d, s.T)) && s.d > s.h && !TilingNear(s.d, s.h))
        row = 0;
    int32_t column = 0;
    if (corner.x >= s.f && !TilingNear(s.f, s.E))
        column = 2;
    else if ((corner.x >= s.c && !TilingNear(s.c, s.E)) || s.c <= s.e)
        column = 1;
    return row * 3 + column;
}

const SpriteSliceCell* FindSliceCell(const SpriteSliceCell* cells, uint32_t count, int32_t index)
{
    // A cell carries its own index, which need not match its place in the array.
    for (uint32_t i = 0; i < count; ++i)
        if (cells[i].index == index)
            return &cells[i];
    return nullptr;
}

bool IsCornerCell(int32_t index)
{
    return index % 3 != 1 && index / 3 != 1;
}

// The cell that stands in for a squeezed-away edge or centre cell: the
// first that exists of two neighbours.
const SpriteSliceCell* SqueezedCellStandIn(const SpriteSliceCell* cells, uint32_t count, int32_t index)
{
    static const int32_t kStandIns[9][2] = { { -1, -1 }, { 0, 2 }, { -1, -1 }, { 0, 6 }, { 1, 7 }, { 2, 8 }, { -1, -1 }, { 6, 8 }, { -1, -1 } };
    for (int32_t candidate : kStandIns[index])
        if (const SpriteSliceCell* cell = candidate >= 0 ? FindSliceCell(cells, count, candidate) : nullptr)
            return cell;
    return nullptr;
}

// Tile counts (fractional in continuous tiling) and tile size of a cell.
struct CellTiling
{
    Vector2f counts;
    Vector2f tileSize;
};

// Tile size times count gives the cell's size in each mode. For a cell 5 wide with a source 2
// wide, slicing gives one tile of 5, adaptive tiling with a count of 2 gives tiles of 2.5, and
// continuous tiling gives 2.5 tiles of 2.
CellTiling TilingOfCell(const SpriteSliceCell& cell, const SpriteTilingInfo& tiling)
{
    if (tiling.drawMode != kSpriteDrawModeTiled)
        return CellTiling{ Vector2f(1.0f, 1.0f), cell.size };
    if (tiling.adaptiveTiling)
    {
        const Vector2f counts = CountSpriteTiles(cell, true, tiling.adaptiveTilingThreshold);
        return CellTiling{ counts, Vector2f(cell.size.x / counts.x, cell.size.y / counts.y) };
    }
    // An empty source side counts as one tile, which avoids dividing by zero.
    const Vector2f counts(cell.sourceSize.x > 0.0f ? cell.size.x / cell.sourceSize.x : 1.0f, cell.sourceSize.y > 0.0f ? cell.size.y / cell.sourceSize.y : 1.0f);
    return CellTiling{ counts, cell.sourceSize };
}

// Tiles a mesh could draw at most: a layout the renderer cannot draw tiled
// (sizes from data) would otherwise make the job loop for ever.
bool CellTilingFits(const CellTiling& tiles)
{
    // Four vertices per tile. The arithmetic is in double so that huge counts neither overflow nor
    // get cast to an integer before they are refused; NaN fails the >= 1 tests.
    const double limit = double(kMaxSpriteTilingVertices / 4);
    const double columns = std::ceil(double(tiles.counts.x));
    const double rows = std::ceil(double(tiles.counts.y));
    return columns >= 1.0 && rows >= 1.0 && columns <= limit && rows <= limit && columns * rows <= limit;
}

// One axis of a point inside a full tile: scaled about the slice's centre,
// or, beyond an open side, kept at its distance from the edge.
float MapIntoFullTile(float v, float source, float tile, bool openLow, bool openHigh)
{
    // The result is relative to the tile's centre. With source 2 and tile 3, v = 0.5 gives (0.5 -
    // 1) * 3 / 2 = -0.75, still a quarter of the way in.
    const float half = source * 0.5f;
    if (source <= 0.0f)
        return 0.0f;
    if ((v > source && openHigh) || (v < 0.0f && openLow))
    {
        // With source 2, tile 3 and v = 2.5, this gives 1.5 + 1.5 - 1 = 2, which is 0.5 beyond the
        // tile's edge at 1.5, just as v was 0.5 beyond the source's.
        const float sign = v <= 0.0f ? -1.0f : 1.0f;
        return sign * (half * tile / source + std::fabs(v - half) - half);
    }
    return (v - half) * tile / source;
}

// Drops a point that lies within mergeDistance of one already in the list, the limit included, so
// the first one placed stays. A distance of 0 drops exact duplicates only. The list covers a
// single tile, so points of different tiles are not merged.
void PlaceTilePoint(ColliderTilePoints& points, const Vector2f& point, float mergeDistance)
{
    const float limit = mergeDistance * mergeDistance;
    for (const Vector2f& placed : points)
    {
        const Vector2f delta = placed - point;
        if (delta.x * delta.x + delta.y * delta.y <= limit)
            return;
    }
    points.push_back(point);
}

// The points of a partial tile (continuous tiling), placed without scaling.
void MapIntoPartialTile(ColliderTilePoints& points, const Vector2f& v, const Vector2f& tilePosition, const Vector2f& drawn,
    const SpriteSliceCell& cell, const CellSides& open, float mergeDistance)
{
    // drawn is the visible part of the tile. A point inside it keeps its place, apart from being
    // pulled up to 0 on sides that are not open.
    if (v.x <= drawn.x && v.y <= drawn.y)
        PlaceTilePoint(points, tilePosition + Vector2f(open.left ? v.x : std::max(v.x, 0.0f), open.bottom ? v.y : std::max(v.y, 0.0f)), mergeDistance);
    else if (open.right || open.top)
    {
        // Negative where the cell is drawn smaller than its source. With source 2, cell 1.5 and
        // v.x = 2.5, the point moves to 2, keeping its 0.5 beyond the edge.
        const Vector2f squeeze(cell.size.x < cell.sourceSize.x ? cell.size.x - cell.sourceSize.x : 0.0f,
            cell.size.y < cell.sourceSize.y ? cell.size.y - cell.sourceSize.y : 0.0f);
        const Vector2f moved(v.x > cell.sourceSize.x ? v.x + squeeze.x : std::min(v.x, drawn.x), v.y > cell.sourceSize.y ? v.y + squeeze.y : std::min(v.y, drawn.y));
        PlaceTilePoint(points, tilePosition + moved, mergeDistance);
    }
    // A second candidate, clamped on the closed sides only; it is dropped when it falls on the
    // first one, so a partial tile yields one or two points.
    Vector2f clamped = v;
    if (!open.left)
        clamped.x = std::max(clamped.x, 0.0f);
    if (!open.right)
        clamped.x = std::min(clamped.x, drawn.x);
    if (!open.bottom)
        clamped.y = std::max(clamped.y, 0.0f);
    if (!open.top)
        clamped.y = std::min(clamped.y, drawn.y);
    PlaceTilePoint(points, tilePosition + clamped, mergeDistance);
    const Vector2f reference = tilePosition + v;
    // Nearest to the unscaled position first. The order matters because the caller may keep just
    // the front or the back of the gathered points.
    std::sort(points.begin(), points.end(), [&reference](const Vector2f& a, const Vector2f& b) {
        const Vector2f da = a - reference;
        const Vector2f db = b - reference;
        return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
    });
}

// The corner v (relative to the cell's reference corner) mapped into every
// tile of the cell, the tiles' points appended to mapped in tile order.
void MapCornerIntoCell(ColliderTilePoints& mapped, const Vector2f& v, const SpriteSliceCell& cell, const CellTiling& tiles, float mergeDistance)
{
    const CellSides open = OpenSidesOfCell(cell.index);
    // Rounded up so that the partial last tile gets its turn: a count of 2.5 gives three columns
    // whose fx is 1, 1 and 0.5. The casts rely on CellTilingFits having accepted the counts.
    const int32_t rows = static_cast<int32_t>(std::ceil(tiles.counts.y));
    const int32_t columns = static_cast<int32_t>(std::ceil(tiles.counts.x));
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t q = 0; q < columns; ++q)
        {
            const Vector2f tilePosition = cell.position + Vector2f(tiles.tileSize.x * float(q), tiles.tileSize.y * float(r));
            const float fx = std::min(1.0f, tiles.counts.x - float(q));
            const float fy = std::min(1.0f, tiles.counts.y - float(r));
            ColliderTilePoints points(kMemTempJobAlloc);
            if (fx >= 1.0f && fy >= 1.0f)
            {
                // Inside this branch the name hides the output parameter; the loop further down
                // appends to the parameter. Half a tile is added below because the mapped point is
                // relative to the tile's centre.
                const Vector2f mapped(MapIntoFullTile(v.x, cell.sourceSize.x, tiles.tileSize.x, open.left, open.right),
                    MapIntoFullTile(v.y, cell.sourceSize.y, tiles.tileSize.y, open.bottom, open.top));
                PlaceTilePoint(points, tilePosition + tiles.tileSize * 0.5f + mapped, mergeDistance);
            }
            else
                MapIntoPartialTile(points, v, tilePosition, Vector2f(tiles.tileSize.x * fx, tiles.tileSize.y * fy), cell, open, mergeDistance);
            for (const Vector2f& point : points)
                mapped.push_back(point);
        }
}

// A corner clamped into the centre row or column its cell lies in.
Vector2f ClampIntoCentreSpans(Vector2f corner, int32_t index, const SpriteColliderEdges& s)
{
    // Keeps a corner from being mapped outside the span that the tiles repeat. With a centre row
    // from -1 to 1, y = -1.8 becomes -1. Outer rows and columns are left alone, so distances
    // beyond the sprite survive there.
    if (index / 3 == 1)
        corner.y = std::min(std::max(corner.y, s.d), s.g);
    if (index % 3 == 1)
        corner.x = std::min(std::max(corner.x, s.c), s.f);
    return corner;
}

// Clockwise from the low corner with y pointing up. Boxes follow one another without a separator,
// so readers have to step by four points.
void AppendColliderBox(SpriteTilingOutline& out, float x0, float y0, float x1, float y1)
{
    out.push_back(Vector2f(x0, y0));
    out.push_back(Vector2f(x0, y1));
    out.push_back(Vector2f(x1, y1));
    out.push_back(Vector2f(x1, y0));
}

// Element 0 is the box's minimum corner, element 1 its maximum. The cell pointer refers to the
// local cell array of the run and is valid only during it.
struct ColliderCorner
{
    const SpriteSliceCell* cell;
    CellTiling tiles;
    ColliderTilePoints gathered;
};

void RunSpriteColliderTiling(const SpriteColliderTilingJob& job)
{
    SpriteTilingOutline& out = *job.out;
    // Cleared first, so that each early return below leaves an empty result instead of old boxes.
    out.clear();
    const SpriteTilingInfo& tiling = job.tiling;
    const SpriteColliderEdges s = ComputeColliderEdges(tiling);
    SpriteSliceCell cells[kMaxSpriteSliceCells];
    // The resized sprite's low corner relative to the pivot: a new width of 10 with pivot 0.5
    // starts at -5.
    const Vector2f origin(-tiling.newSize.x * tiling.pivot.x, -tiling.newSize.y * tiling.pivot.y);
    const uint32_t cellCount = CalculateSpriteSlices(tiling.border, origin, tiling.newSize, tiling.oldSize, cells);

    // B and D tell how far the box's low sides lie inside the centre span, A and C the same for
    // the high sides, measured from the high edge by negating everything. With a span from -1 to
    // 1, a box from -0.5 to 0.5 gives 0.25 for both B and A. Zero means that the box leaves no gap
    // on that side of a tile.
    const float B = FractionFromLow(job.boxMin.x, s.c, s.f);
    const float A = FractionFromLow(-job.boxMax.x, -s.f, -s.c);
    const float D = FractionFromLow(job.boxMin.y, s.d, s.g);
    const float C = FractionFromLow(-job.boxMax.y, -s.g, -s.d);

    const Vector2f boxCorners[2] = { job.boxMin, job.boxMax };
    int32_t indices[2];
    ColliderCorner corners[2];
    for (int32_t k = 0; k < 2; ++k)
    {
        indices[k] = ClassifyColliderCorner(s, boxCorners[k]);
        corners[k].cell = FindSliceCell(cells, cellCount, indices[k]);
    }
    if (corners[0].cell == nullptr && corners[1].cell == nullptr)
        return;
    for (int32_t k = 0; k < 2; ++k)
        if (corners[k].cell == nullptr && !IsCornerCell(indices[k]))
            corners[k].cell = SqueezedCellStandIn(cells, cellCount, indices[k]);
    for (int32_t k = 0; k < 2; ++k)
        if (corners[k].cell == nullptr && IsCornerCell(indices[k]))
            corners[k].cell = corners[1 - k].cell;
    if (corners[0].cell == nullptr || corners[1].cell == nullptr)
        return;

    const int32_t row0 = corners[0].cell->index / 3, row1 = corners[1].cell->index / 3;
    const int32_t column0 = corners[0].cell->index % 3, column1 = corners[1].cell->index % 3;
    // A box wholly below or above the centre row has no part in it; clamping would flatten it to
    // zero height, so nothing is produced. The column test does the same sideways.
    if (row0 == 1 && row1 == 1 && ((job.boxMin.y < s.d && job.boxMax.y < s.d) || (job.boxMin.y > s.g && job.boxMax.y > s.g)))
        return;
    if (column0 == 1 && column1 == 1 && ((job.boxMin.x < s.c && job.boxMax.x < s.c) || (job.boxMin.x > s.f && job.boxMax.x > s.f)))
        return;

    const bool sliced = tiling.drawMode != kSpriteDrawModeTiled;
    for (int32_t k = 0; k < 2; ++k)
    {
        // One corner's tiles at a time, also when both share the cell.
        ColliderTilePoints mapped(kMemTempJobAlloc);
        ColliderCorner& corner = corners[k];
        corner.tiles = TilingOfCell(*corner.cell, tiling);
        // Has to come before the mapping, whose loops run over these counts. Boxes are appended
        // only after both corners have passed.
        if (!CellTilingFits(corner.tiles))
        {
            out.clear();
            return;
        }
        const Vector2f clamped = ClampIntoCentreSpans(boxCorners[k], corner.cell->index, s);
        const Vector2f v = clamped - s.ReferenceCorner(corner.cell->index);
        MapCornerIntoCell(mapped, v, *corner.cell, corner.tiles, job.mergeDistance);
        // When the low sides sit at or outside the span's edges, the first tile's point is enough,
        // and for the high corner the last tile's. Otherwise one is needed per tile.
        const bool onePoint = sliced || (k == 0 ? (D == 0.0f && B == 0.0f) : (C == 0.0f && A == 0.0f));
        if (onePoint && !mapped.empty())
            corner.gathered.push_back(k == 0 ? mapped.front() : mapped.back());
        else if (!onePoint)
            corner.gathered = mapped;
    }
    const ColliderTilePoints& low = corners[0].gathered;
    const ColliderTilePoints& high = corners[1].gathered;
    if (low.empty() || high.empty())
        return;
    // With no gap on any side the box runs unbroken through all tiles, so a single box from the
    // low to the high point covers them.
    if (sliced || (B == 0.0f && D == 0.0f && A == 0.0f && C == 0.0f))
    {
        AppendColliderBox(out, low[0].x, low[0].y, high[0].x, high[0].y);
        return;
    }
    const int32_t cx0 = static_cast<int32_t>(std::ceil(corners[0].tiles.counts.x)), cy0 = static_cast<int32_t>(std::ceil(corners[0].tiles.counts.y));
    const int32_t cx1 = static_cast<int32_t>(std::ceil(corners[1].tiles.counts.x)), cy1 = static_cast<int32_t>(std::ceil(corners[1].tiles.counts.y));
    const Vector2f t0 = corners[0].tiles.tileSize, t1 = corners[1].tiles.tileSize;
    const Vector2f p0 = corners[0].cell->position, p1 = corners[1].cell->position;
    // The two corners may lie in cells with different tile counts, so the loops cover the larger
    // grid and each index is held at the last tile of its own. A 1 x 1 low cell with a 3 x 1 high
    // cell runs m from 0 to 2 with ca staying 0.
    for (int32_t n = 0; n < std::max(cy0, cy1); ++n)
        for (int32_t m = 0; m < std::max(cx0, cx1); ++m)
        {
            const int32_t ra = std::min(n, cy0 - 1), ca = std::min(m, cx0 - 1);
            const int32_t rb = std::min(n, cy1 - 1), cb = std::min(m, cx1 - 1);
            // Row by row, the order in which MapCornerIntoCell appends. A corner that kept one
            // point only answers for index 0.
            const size_t lowIndex = size_t(ra * cx0 + ca);
            const size_t highIndex = size_t(rb * cx1 + cb);
            // A tile that placed no point falls back to the tile's own edges.
            float x0 = lowIndex < low.size() ? low[lowIndex].x : p0.x + float(m) * t0.x;
            float y0 = lowIndex < low.size() ? low[lowIndex].y : p0.y + float(n) * t0.y;
            // Past the low cell's own columns, the box starts at the edge of the high cell's tile.
            if (m >= cx0)
                x0 = p1.x + float(m) * t1.x;
            if (n >= cy0)
                y0 = p1.y + float(n) * t1.y;
            float x1 = highIndex < high.size() ? high[highIndex].x : p0.x + float(m + 1) * t0.x;
            float y1 = highIndex < high.size() ? high[highIndex].y : p0.y + float(n + 1) * t0.y;
            // With no gap on the high side, every column before the last closes at its tile's
            // right edge, so it meets the next box. C does the same for rows.
            if (A == 0.0f && m < cx0 - 1)
                x1 = p0.x + float(m + 1) * t0.x;
            if (C == 0.0f && n < cy0 - 1)
                y1 = p0.y + float(n + 1) * t0.y;
            AppendColliderBox(out, x0, y0, x1, y1);
        }
}

void SpriteColliderTilingJobFunc(void* userData)
{
    SpriteColliderTilingJob* job = static_cast<SpriteColliderTilingJob*>(userData);
    RunSpriteColliderTiling(*job);
    // The record is freed here and not by the scheduling side; the results are already in the
    // caller's list.
    DeleteWithLabel(job, kMemTempJobAlloc);
}
}

void ScheduleSpriteColliderTiling(JobFence& fence, const SpriteTilingInfo& tiling, const Vector2f& boxMin, const Vector2f& boxMax,
    SpriteTilingOutline& out, float mergeDistance)
{
    SpriteColliderTilingJob* job = NewWithLabel<SpriteColliderTilingJob>(kMemTempJobAlloc);
    // Without memory no job is scheduled and the fence is not touched here; the list is emptied so
    // that it holds no boxes of an earlier run.
    if (job == nullptr)
    {
        out.clear();
        return;
    }
    job->tiling = tiling;
    job->boxMin = boxMin;
    job->boxMax = boxMax;
    // Only the address is kept, unlike the other inputs, which are copied and may change once this
    // call returns.
    job->out = &out;
    job->mergeDistance = mergeDistance;
    // The job may have run and been deleted by the time this returns, so the record must not be
    // used afterwards.
    ScheduleJob(fence, &SpriteColliderTilingJobFunc, job);
}

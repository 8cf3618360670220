/*
 * Builds the mesh of a sliced or tiled sprite in two stages. The calling thread cuts the drawn
 * rectangle into at most nine cells, counts their quads, sizes the mesh and copies the cells into
 * a record; a job then writes the vertices and indices. Counting and filling must agree on the
 * tiles of a cell, because the mesh is sized before the job runs. The caller hands over one mesh
 * reference, which the job releases after filling or the failure paths release at once. A layout
 * that is empty or too big for one mesh becomes a single stretched quad.
 */
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include <climits>
#include <cmath>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"

namespace
{
// What the tiling job reads; it owns one reference on the mesh and frees
// the record when done.
struct SpriteTilingJobData
{
    // umin, vmin, umax, vmax of the whole sprite.
    Vector4f uvRect;
    // Read only for adaptive tiling, where CountSpriteTiles uses it to choose between rounding
    // down and up.
    float threshold;
    Vector2f spriteSize;
    SharedMeshData* mesh;
    int32_t drawMode;
    uint32_t cellCount;
    bool adaptive;
    // Held by value, since the array they come from lives on the stack of GenerateSlicedSpriteMesh
    // and may be gone when the job runs.
    SpriteSliceCell cells[kMaxSpriteSliceCells];
};

// A column or row of the layout: its size in the sprite and drawn.
struct SpriteSliceSpan
{
    // Either value may be zero or negative when the borders use up the size; such a span yields no
    // cells.
    float source;
    float rendered;
};

// The negated comparison sends NaN to 0 as well. Large values are capped before the cast, since
// converting a double beyond the int range is undefined: 3e9 becomes INT_MAX.
int32_t ClampSpriteCountToInt(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= double(INT_MAX) ? INT_MAX : int32_t(value);
}

// Tiles of a cell and their size: one of the cell's size when sliced; in
// tiled mode whole stretched tiles (adaptive) or source-sized tiles with a
// fractional count (continuous).
void GetSpriteCellTiling(const SpriteTilingJobData& data, const SpriteSliceCell& cell, Vector2f& tiles, Vector2f& tileSize)
{
    if (data.drawMode != kSpriteDrawModeTiled)
    {
        tiles = Vector2f(1.0f, 1.0f);
        tileSize = cell.size;
        return;
    }
    if (data.adaptive)
    {
        // The count is at least 1 per axis, so the division below cannot be by zero. The tiles are
        // stretched or shrunk to fill the cell exactly.
        tiles = CountSpriteTiles(cell, true, data.threshold);
        tileSize = Vector2f(cell.size.x / tiles.x, cell.size.y / tiles.y);
        return;
    }
    // A cell 0.8 wide over a source of 0.32 gets 2.5 tiles: two whole ones and a half.
    tiles = Vector2f(cell.size.x / cell.sourceSize.x, cell.size.y / cell.sourceSize.y);
    tileSize = cell.sourceSize;
}

// The fraction of the last tile along an axis: whole tiles in adaptive mode.
float SpriteTileFraction(float tiles, float at, bool adaptive)
{
    // With 2.5 tiles, positions 0 and 1 give 1 and position 2 gives 0.5.
    return tiles - at < 1.0f && !adaptive ? tiles - at : 1.0f;
}

void FillSpriteTiling(void* userData)
{
    SpriteTilingJobData& data = *static_cast<SpriteTilingJobData*>(userData);
    SharedMeshData& mesh = *data.mesh;
    const uint32_t vertexCount = mesh.m_VertexData.GetVertexCount();
    const uint32_t indexCount = mesh.GetIndexCount();
    StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    StrideIterator<Vector2f> uv = mesh.m_VertexData.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
    uint16_t* indices = mesh.GetIndices();
    const Vector2f uvMin(data.uvRect.x, data.uvRect.y), uvSpan(data.uvRect.z - data.uvRect.x, data.uvRect.w - data.uvRect.y);
    uint32_t quad = 0, written = 0;
    for (uint32_t i = 0; i < data.cellCount; ++i)
    {
        const SpriteSliceCell& cell = data.cells[i];
        Vector2f tiles, tileSize;
        GetSpriteCellTiling(data, cell, tiles, tileSize);
        // The room a cell takes is counted in whole tiles: a fractional
        // count would let a partial tile write past the mesh.
        const double wholeTiles = std::ceil(double(tiles.x)) * std::ceil(double(tiles.y));
        // Computed in double, so a huge tile count cannot wrap round before it is compared. On a
        // miss the loop ends with the earlier cells kept, and the clean-up at the end still runs.
        if (double(quad) * 4.0 + wholeTiles * 4.0 > double(vertexCount) || double(written) + wholeTiles * 6.0 > double(indexCount))
        {
            ErrorString(FormatString("Only allocated %d,%d but needs %d, %d for Sprite tiling generation", int32_t(vertexCount), int32_t(indexCount),
                            ClampSpriteCountToInt(double(quad) * 4.0 + wholeTiles * 4.0), ClampSpriteCountToInt(double(written) + wholeTiles * 6.0))
                            .c_str());
            break;
        }
        // Corners of the cell's source area in the texture, found as fractions of the sprite and
        // scaled into its coordinate rectangle. For a 0.64 wide sprite with borders of 0.16, the
        // middle column runs from 0.25 to 0.75 of the span.
        const Vector2f a(uvMin.x + uvSpan.x * cell.sourceOrigin.x / data.spriteSize.x, uvMin.y + uvSpan.y * cell.sourceOrigin.y / data.spriteSize.y);
        const Vector2f b(uvMin.x + uvSpan.x * (cell.sourceOrigin.x + cell.sourceSize.x) / data.spriteSize.x,
            uvMin.y + uvSpan.y * (cell.sourceOrigin.y + cell.sourceSize.y) / data.spriteSize.y);
        for (float row = 0.0f; row < tiles.y; row += 1.0f)
        {
            const float fy = SpriteTileFraction(tiles.y, row, data.adaptive);
            for (float column = 0.0f; column < tiles.x; column += 1.0f)
            {
                const float fx = SpriteTileFraction(tiles.x, column, data.adaptive);
                const float x0 = cell.position.x + tileSize.x * column, x1 = cell.position.x + tileSize.x * (column + fx);
                const float y0 = cell.position.y + tileSize.y * row, y1 = cell.position.y + tileSize.y * (row + fy);
                // A tile that is cut short shows the same fraction of its source, so the picture
                // is cropped and not squeezed.
                const float u1 = a.x + (b.x - a.x) * fx, v1 = a.y + (b.y - a.y) * fy;
                const Vector3f corners[4] = { Vector3f(x0, y0, 0.0f), Vector3f(x1, y0, 0.0f), Vector3f(x1, y1, 0.0f), Vector3f(x0, y1, 0.0f) };
                const Vector2f uvs[4] = { Vector2f(a.x, a.y), Vector2f(u1, a.y), Vector2f(u1, v1), Vector2f(a.x, v1) };
                for (int32_t k = 0; k < 4; ++k, ++position, ++uv)
                {
                    *position = corners[k];
                    *uv = uvs[k];
                }
                const uint16_t q = uint16_t(quad * 4);
                // The corners go round from the low one along x first, so triangles 0-2-1 and
                // 0-3-2 share a diagonal and both run clockwise with x to the right and y up.
                const uint16_t quadIndices[6] = { q, uint16_t(q + 2), uint16_t(q + 1), q, uint16_t(q + 3), uint16_t(q + 2) };
                for (uint16_t index : quadIndices)
                    indices[written++] = index;
                ++quad;
            }
        }
    }
    // The mesh pointer is read from the record, so the release has to come before the record is
    // deleted.
    data.mesh->Release();
    DeleteWithLabel(&data, kMemTempJobAlloc);
}

// The single stretched quad over the drawn rectangle.
void WriteSpriteFallbackQuad(SharedMeshData& mesh, const Vector2f& origin, const Vector2f& size, const Vector4f& uvRect)
{
    ResizeSpriteMesh(mesh, 4, 6);
    StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    StrideIterator<Vector2f> uv = mesh.m_VertexData.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
    // These corners go up the y axis first, unlike the job's, which is why the index table
    // differs; the triangles still run clockwise.
    const Vector3f corners[4] = { Vector3f(origin.x, origin.y, 0.0f), Vector3f(origin.x, origin.y + size.y, 0.0f),
        Vector3f(origin.x + size.x, origin.y + size.y, 0.0f), Vector3f(origin.x + size.x, origin.y, 0.0f) };
    const Vector2f uvs[4] = { Vector2f(uvRect.x, uvRect.y), Vector2f(uvRect.x, uvRect.w), Vector2f(uvRect.z, uvRect.w), Vector2f(uvRect.z, uvRect.y) };
    for (int32_t k = 0; k < 4; ++k, ++position, ++uv)
    {
        *position = corners[k];
        *uv = uvs[k];
    }
    static const uint16_t kFallbackIndices[6] = { 0, 1, 3, 1, 2, 3 };
    uint16_t* indices = mesh.GetIndices();
    for (int32_t k = 0; k < 6; ++k)
        indices[k] = kFallbackIndices[k];
    mesh.m_SubMeshes.clear();
    AppendSpriteSubMesh(mesh, 6, 4);
}

// The texture coordinates of the sprite rectangle's two corners, as the
// sprite's own mesh gets them; (0, 0, 1, 1) without a texture.
Vector4f GetSpriteUVRect(const Sprite& sprite)
{
    SpriteUVMapping mapping;
    const Rectf& rect = sprite.GetRect();
    const Vector2f& pivot = sprite.GetPivot();
    const float p = sprite.GetPixelsToUnits();
    if (!mapping.Init(sprite.GetRenderData(), pivot, rect))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    // Map takes positions relative to the pivot in local units. A 64 pixel width with the pivot at
    // 0.25 and 100 pixels per unit gives -0.16 for the low corner and 0.48 for the high one.
    const Vector2f low = mapping.Map(-pivot.x * rect.width / p, -pivot.y * rect.height / p);
    const Vector2f high = mapping.Map((rect.width - pivot.x * rect.width) / p, (rect.height - pivot.y * rect.height) / p);
    return Vector4f(low.x, low.y, high.x, high.y);
}
}

// Cuts the drawn rectangle into a 3 x 3 grid, row by row from the low corner, and returns how many
// cells were written. A 0.64 square sprite with borders of 0.16 drawn at 2 x 1 gets columns of
// 0.16, 1.68 and 0.16 and rows of 0.16, 0.68 and 0.16. Borders keep their size and the middle
// takes the rest.
uint32_t CalculateSpriteSlices(const Vector4f& border, const Vector2f& origin, const Vector2f& size, const Vector2f& spriteSize,
    SpriteSliceCell (&cells)[kMaxSpriteSliceCells])
{
    const Vector2f sums(border.x + border.z, border.y + border.w);
    const Vector2f drawn(std::fabs(size.x), std::fabs(size.y));
    // Borders that do not fit are shrunk in proportion. If they add up to 0.32 and only 0.16 is
    // drawn, the scale is 0.5, each border is drawn 0.08 wide, and the middle comes out at -0.16
    // and is dropped.
    const Vector2f scale(sums.x > drawn.x ? drawn.x / sums.x : 1.0f, sums.y > drawn.y ? drawn.y / sums.y : 1.0f);
    const SpriteSliceSpan columns[3] = { { border.x, border.x * scale.x }, { spriteSize.x - sums.x, drawn.x - sums.x }, { border.z, border.z * scale.x } };
    const SpriteSliceSpan rows[3] = { { border.y, border.y * scale.y }, { spriteSize.y - sums.y, drawn.y - sums.y }, { border.w, border.w * scale.y } };
    // Cells are laid out with the absolute size, then shifted for a negative one. With a width of
    // -2 and the pivot at 0.25 the origin is 0.5, and the shift makes the cells span -1.5 to 0.5.
    const Vector2f mirror(size.x < 0.0f ? size.x : 0.0f, size.y < 0.0f ? size.y : 0.0f);
    uint32_t count = 0;
    Vector2f source, rendered;
    for (int32_t row = 0; row < 3; ++row)
    {
        const SpriteSliceSpan& height = rows[row];
        if (height.source > 0.0f && height.rendered > 0.0f)
        {
            source.x = rendered.x = 0.0f;
            for (int32_t column = 0; column < 3; ++column)
            {
                const SpriteSliceSpan& width = columns[column];
                if (width.source > 0.0f && width.rendered > 0.0f)
                    cells[count++] = SpriteSliceCell{ row * 3 + column, source, Vector2f(width.source, height.source),
                        origin + rendered + mirror, Vector2f(width.rendered, height.rendered) };
                // The source position moves on even past a column that is not drawn. Otherwise the
                // far border would take its picture from the middle of the sprite.
                source.x += width.source > 0.0f ? width.source : 0.0f;
                rendered.x += width.rendered > 0.0f ? width.rendered : 0.0f;
            }
        }
        source.y += height.source > 0.0f ? height.source : 0.0f;
        rendered.y += height.rendered > 0.0f ? height.rendered : 0.0f;
    }
    return count;
}

// A layout without cells has zero vertices and fails too, which sends it to the fallback quad.
bool SpriteTilingGeometry::FitsOneMesh() const
{
    // Written so that NaN fails too.
    return vertices >= 1.0 && vertices <= double(kMaxSpriteTilingVertices) && indices >= 1.0 && indices <= double(kMaxSpriteTilingIndices);
}

int32_t SpriteTilingGeometry::VertexCountClamped() const
{
    return ClampSpriteCountToInt(vertices);
}

int32_t SpriteTilingGeometry::IndexCountClamped() const
{
    return ClampSpriteCountToInt(indices);
}

// Both modes return whole numbers. The continuous count is rounded up so that the mesh has room
// for a cut tile: 2.5 becomes 3. CalculateSpriteSlices emits only cells with a positive source
// size, so the division is defined for them.
Vector2f CountSpriteTiles(const SpriteSliceCell& cell, bool adaptive, float threshold)
{
    Vector2f tiles;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const float n = cell.size[axis] / cell.sourceSize[axis];
        if (!adaptive)
            tiles[axis] = std::ceil(n);
        else
        {
            const float whole = std::floor(n);
            const float count = n - whole > cell.sourceSize[axis] * threshold ? whole + 1.0f : whole;
            tiles[axis] = count > 1.0f ? count : 1.0f;
        }
    }
    return tiles;
}

// Totals stay in double so that oversized layouts can be recognised and reported instead of
// overflowing. Nine sliced cells need 36 vertices and 54 indices. A continuous tiled middle cell
// of 1.68 x 0.68 over a 0.32 square source needs 6 x 3 = 18 quads, so 72 vertices and 108 indices.
SpriteTilingGeometry CountSpriteTilingGeometry(float threshold, int32_t drawMode, bool adaptive, const SpriteSliceCell* cells, uint32_t cellCount)
{
    SpriteTilingGeometry geometry = { 0.0, 0.0 };
    for (uint32_t i = 0; i < cellCount; ++i)
    {
        double quads = 1.0;
        if (drawMode == kSpriteDrawModeTiled)
        {
            const Vector2f tiles = CountSpriteTiles(cells[i], adaptive, threshold);
            quads = double(tiles.x) * double(tiles.y);
        }
        geometry.vertices = std::trunc(geometry.vertices + quads * 4.0);
        geometry.indices = std::trunc(geometry.indices + quads * 6.0);
    }
    return geometry;
}

// Returns true only when a job was scheduled, and the mesh is not complete until that fence is
// finished. On false there is nothing to wait for. In both cases the caller's mesh reference is
// used up.
bool GenerateSlicedSpriteMesh(JobFence& fence, SharedMeshData* mesh, const Vector2f& size, int32_t drawMode, bool adaptive, const Sprite& sprite,
    float threshold)
{
    const float p = sprite.GetPixelsToUnits();
    const Rectf& rect = sprite.GetRect();
    const Vector2f spriteSize(rect.width / p, rect.height / p);
    const Vector4f& pixelBorder = sprite.GetBorder();
    const Vector4f border(pixelBorder.x / p, pixelBorder.y / p, pixelBorder.z / p, pixelBorder.w / p);
    const Vector2f& pivot = sprite.GetPivot();
    // Places the pivot at the local origin: a pivot of 0.25 on a width of 2 starts the rectangle
    // at -0.5.
    const Vector2f origin(-pivot.x * size.x, -pivot.y * size.y);
    SpriteSliceCell cells[kMaxSpriteSliceCells];
    const uint32_t cellCount = CalculateSpriteSlices(border, origin, size, spriteSize, cells);
    const SpriteTilingGeometry geometry = CountSpriteTilingGeometry(threshold, drawMode, adaptive, cells, cellCount);
    const Vector4f uvRect = GetSpriteUVRect(sprite);
    if (!geometry.FitsOneMesh())
    {
        // An empty layout, for instance at size zero, is no error and gets its quad without a
        // message.
        if (geometry.vertices != 0.0 && geometry.indices != 0.0)
            ErrorString(FormatString("Cannot generate 9 slice most likely because the size is too big. Requires %d vertices and %d indices",
                geometry.VertexCountClamped(), geometry.IndexCountClamped())
                            .c_str());
        WriteSpriteFallbackQuad(*mesh, origin, size, uvRect);
        mesh->Release();
        return false;
    }
    const uint32_t vertexCount = uint32_t(geometry.vertices), indexCount = uint32_t(geometry.indices);
    // The vertex and index storage must exist before the job is scheduled, since the job only
    // writes into it and checks its room against these counts.
    ResizeSpriteMesh(*mesh, vertexCount, indexCount);
    mesh->m_SubMeshes.clear();
    AppendSpriteSubMesh(*mesh, indexCount, vertexCount);
    SpriteTilingJobData* data = NewWithLabel<SpriteTilingJobData>(kMemTempJobAlloc);
    if (data == nullptr)
    {
        // Out of memory: the zeroed mesh draws nothing.
        mesh->Release();
        return false;
    }
    *data = SpriteTilingJobData{ uvRect, threshold, spriteSize, mesh, drawMode, cellCount, adaptive, {} };
    for (uint32_t i = 0; i < cellCount; ++i)
        data->cells[i] = cells[i];
    // From here the job owns the record and the mesh reference, so this thread must not touch the
    // record again.
    ScheduleJob(fence, &FillSpriteTiling, data);
    return true;
}

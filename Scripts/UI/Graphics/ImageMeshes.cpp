// The image's mesh builders: the drawing rect, the border fit, the quad
// emitters, the radial cut, and the simple, sliced, tiled and filled meshes.
// All of them write into the shared vertex helper and the four static
// scratch arrays, so a rebuild allocates nothing.
#include <cmath>
#include <cstdint>
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/SpriteDataUtility.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // A UI mesh holds at most this many vertices, four per tile.
        constexpr int64_t kMaxVertices = 65000;
        // 65000 / 4, kept as a double because the tile budget is divided and put under a square
        // root.
        constexpr double kMaxTiles = 16250.0;
        // The most tiles one axis can take with the other at none: its two
        // border strips and the four corners fill the budget.
        constexpr int64_t kMaxTilesOneAxis = 8123;
        // Beyond any count the budget allows: keeps a huge ratio a number.
        constexpr double kCountCeiling = 1099511627776.0;

        // A count of tiles of the given size over the length; none for a
        // size that is 0 or not a finite number.
        int64_t TileCount(float length, float tile)
        {
            // Written as a negated comparison so that a NaN size, which fails every comparison,
            // also counts as no tiles.
            if (!(tile > 0) || !std::isfinite(tile))
                return 0;
            // A partial tile at the end counts as one: 250 over 100 is 2.5 and gives 3. The
            // builder then trims that last tile to the edge.
            const double n = std::ceil(double(length) / double(tile));
            if (!(n > 0))
                return 0;
            // The cap is applied before the cast, since converting a double outside the range of
            // int64_t is undefined.
            return n >= kCountCeiling ? int64_t(kCountCeiling) : int64_t(n);
        }

        // Drops the fraction and keeps the result within 0 and most. NaN gives 0 for the same
        // reason as in TileCount.
        int64_t ClampCount(double n, int64_t most) { return !(n > 0) ? 0 : (n >= double(most) ? most : int64_t(n)); }

        TE::Color32 VertexColour(TE::Color c) { return TE::Color32::op_Implicit(c); }

        // Corners 0, 1 of the quarter at (fx0, fy0) .. (fx1, fy1) of the
        // drawing rect v, with the texture box uv alike.
        void PlaceQuarter(const Ref<Array<TE::Vector3>>& xy, const Ref<Array<TE::Vector3>>& uvs, TE::Vector4 v, TE::Vector4 uv, float fx0, float fx1,
            float fy0, float fy1)
        {
            // Corners run clockwise from the lower left: 0 lower left, 1 upper left, 2 upper
            // right, 3 lower right. CutRadial finds neighbours and the opposite corner by index,
            // so it depends on this order.
            const float x0 = TE::Mathf::Lerp(v.x, v.z, fx0), x1 = TE::Mathf::Lerp(v.x, v.z, fx1);
            const float y0 = TE::Mathf::Lerp(v.y, v.w, fy0), y1 = TE::Mathf::Lerp(v.y, v.w, fy1);
            (*xy)[0] = TE::Vector3(x0, y0, 0);
            (*xy)[1] = TE::Vector3(x0, y1, 0);
            (*xy)[2] = TE::Vector3(x1, y1, 0);
            (*xy)[3] = TE::Vector3(x1, y0, 0);
            // The same fractions are used in the texture box, so a part of the rect shows the
            // matching part of the sprite.
            const float u0 = TE::Mathf::Lerp(uv.x, uv.z, fx0), u1 = TE::Mathf::Lerp(uv.x, uv.z, fx1);
            const float v0 = TE::Mathf::Lerp(uv.y, uv.w, fy0), v1 = TE::Mathf::Lerp(uv.y, uv.w, fy1);
            (*uvs)[0] = TE::Vector3(u0, v0, 0);
            (*uvs)[1] = TE::Vector3(u0, v1, 0);
            (*uvs)[2] = TE::Vector3(u1, v1, 0);
            (*uvs)[3] = TE::Vector3(u1, v0, 0);
        }
    }

    void Image::AddQuad(const Ref<VertexHelper>& vh, TE::Vector2 posMin, TE::Vector2 posMax, TE::Color32 color, TE::Vector2 uvMin, TE::Vector2 uvMax)
    {
        // The index of the first new vertex has to be read before the vertices are added. Quads
        // are appended, and the triangles point at their own four vertices through this offset.
        const int32_t s = vh->get_currentVertCount();
        vh->AddVert(TE::Vector3(posMin.x, posMin.y, 0), color, TE::Vector2(uvMin.x, uvMin.y));
        vh->AddVert(TE::Vector3(posMin.x, posMax.y, 0), color, TE::Vector2(uvMin.x, uvMax.y));
        vh->AddVert(TE::Vector3(posMax.x, posMax.y, 0), color, TE::Vector2(uvMax.x, uvMax.y));
        vh->AddVert(TE::Vector3(posMax.x, posMin.y, 0), color, TE::Vector2(uvMax.x, uvMin.y));
        vh->AddTriangle(s, s + 1, s + 2);
        vh->AddTriangle(s + 2, s + 3, s);
    }

    // Takes four free corners instead of two opposite ones, because a radial cut leaves shapes
    // that are not rectangles. The corners must go round the quad in order, as the two triangles
    // share the edge from 0 to 2.
    void Image::AddQuad(const Ref<VertexHelper>& vh, const Ref<Array<TE::Vector3>>& quadPositions, TE::Color32 color, const Ref<Array<TE::Vector3>>& quadUVs)
    {
        const int32_t s = vh->get_currentVertCount();
        for (int32_t i = 0; i < 4; ++i)
        {
            const TE::Vector3 uv = (*quadUVs)[i];
            vh->AddVert((*quadPositions)[i], color, TE::Vector2(uv.x, uv.y));
        }
        vh->AddTriangle(s, s + 1, s + 2);
        vh->AddTriangle(s + 2, s + 3, s);
    }

    // Returns the edges as (left, bottom, right, top), not as a position and size. The sprite's
    // padding is turned into fractions of its size and applied to the rect last, so it scales with
    // whatever rect the aspect step leaves.
    TE::Vector4 Image::ComputeDrawingRect(bool preserveAspect)
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        const TE::Vector4 p = TE::Sprites::DataUtility::GetPadding(sprite);
        const TE::Vector2 s = sprite->get_rect().get_size();
        TE::Rect r = GetPixelAdjustedRect();
        const float w = std::nearbyint(s.x), h = std::nearbyint(s.y);
        const TE::Vector4 f(p.x / w, p.y / h, (w - p.z) / w, (h - p.w) / h);
        if (preserveAspect && s.get_sqrMagnitude() > 0)
        {
            const float spriteRatio = s.x / s.y, rectRatio = r.get_width() / r.get_height();
            const TE::Vector2 pivot = get_rectTransform()->get_pivot();
            // The sprite is relatively wider than the rect, so the width stays and the height
            // shrinks; otherwise the height stays and the width is set from it.
            if (spriteRatio > rectRatio)
            {
                const float old = r.get_height();
                r.set_height(r.get_width() * (1.0f / spriteRatio));
                // Moves the rect by the share of the lost height that lies below the pivot. With
                // height going from 100 to 50 and a pivot of 0.5, y goes up by 25, so the pivot
                // point stays in place. The old height must be saved before it is set.
                r.set_y(r.get_y() + (old - r.get_height()) * pivot.y);
            }
            else
            {
                const float old = r.get_width();
                r.set_width(r.get_height() * spriteRatio);
                r.set_x(r.get_x() + (old - r.get_width()) * pivot.x);
            }
        }
        return TE::Vector4(r.get_x() + r.get_width() * f.x, r.get_y() + r.get_height() * f.y, r.get_x() + r.get_width() * f.z,
            r.get_y() + r.get_height() * f.w);
    }

    // Works per axis on the pair of opposite borders: x with z, then y with w. The border comes in
    // by value and in rect units, so callers divide by the pixels per unit first.
    TE::Vector4 Image::AdjustBorders(TE::Vector4 border, TE::Rect adjustedRect)
    {
        const TE::Rect original = get_rectTransform()->get_rect();
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const float size = adjustedRect.get_size().get_Item(axis), own = original.get_size().get_Item(axis);
            if (own != 0)
            {
                // Pixel adjustment can change the size of the rect, so the borders follow by the
                // same factor. The check above avoids dividing by a size of 0.
                const float k = size / own;
                border.set_Item(axis, border.get_Item(axis) * k);
                border.set_Item(axis + 2, border.get_Item(axis + 2) * k);
            }
            const float sum = border.get_Item(axis) + border.get_Item(axis + 2);
            // When the two borders together are longer than the side, both shrink by one factor
            // until they just meet. Borders of 20 and 60 on a side of 10 become 2.5 and 7.5.
            // Without this the inner lines would cross.
            if (sum != 0 && size < sum)
            {
                const float k = size / sum;
                border.set_Item(axis, border.get_Item(axis) * k);
                border.set_Item(axis + 2, border.get_Item(axis + 2) * k);
            }
        }
        return border;
    }

    // One quad over the drawing rect with the sprite's outer texture box. The sliced builder also
    // falls back to it, with the aspect flag off.
    void Image::BuildSimpleMesh(const Ref<VertexHelper>& vh, bool preserveAspect)
    {
        const TE::Vector4 v = ComputeDrawingRect(preserveAspect);
        const TE::Vector4 uv = TE::Sprites::DataUtility::GetOuterUV(get_activeSprite());
        const TE::Color32 c = VertexColour(get_color());
        vh->Clear();
        vh->AddVert(TE::Vector3(v.x, v.y, 0), c, TE::Vector2(uv.x, uv.y));
        vh->AddVert(TE::Vector3(v.x, v.w, 0), c, TE::Vector2(uv.x, uv.w));
        vh->AddVert(TE::Vector3(v.z, v.w, 0), c, TE::Vector2(uv.z, uv.w));
        vh->AddVert(TE::Vector3(v.z, v.y, 0), c, TE::Vector2(uv.z, uv.y));
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }

    void Image::BuildSlicedMesh(const Ref<VertexHelper>& vh)
    {
        // Without a border there are no strips to keep at a fixed size, so one quad does the work
        // of nine.
        if (!get_hasBorder())
        {
            BuildSimpleMesh(vh, false);
            return;
        }
        Ref<TE::Sprite> sprite = get_activeSprite();
        const TE::Vector4 outer = TE::Sprites::DataUtility::GetOuterUV(sprite), inner = TE::Sprites::DataUtility::GetInnerUV(sprite);
        const float ppu = get_pixelsPerUnit();
        const TE::Vector4 p = TE::Sprites::DataUtility::GetPadding(sprite) / ppu;
        const TE::Rect r = GetPixelAdjustedRect();
        const TE::Vector4 a = AdjustBorders(sprite->get_border() / ppu, r);
        // The four entries act as separate lists of x and y grid lines: x and y of entry i are
        // column line i and row line i. Entries 0 and 3 are the outer lines, moved in by the
        // padding; 1 and 2 are the border lines.
        Ref<Array<TE::Vector2>> lines = s_VertexScratch.Get(), uvs = s_UvScratch.Get();
        const TE::Vector2 origin(r.get_x(), r.get_y());
        (*lines)[0] = TE::Vector2(p.x, p.y) + origin;
        (*lines)[3] = TE::Vector2(r.get_width() - p.z, r.get_height() - p.w) + origin;
        (*lines)[1] = TE::Vector2(a.x, a.y) + origin;
        (*lines)[2] = TE::Vector2(r.get_width() - a.z, r.get_height() - a.w) + origin;
        (*uvs)[0] = TE::Vector2(outer.x, outer.y);
        (*uvs)[1] = TE::Vector2(inner.x, inner.y);
        (*uvs)[2] = TE::Vector2(inner.z, inner.w);
        (*uvs)[3] = TE::Vector2(outer.z, outer.w);
        const TE::Color32 c = VertexColour(get_color());
        vh->Clear();
        // Three columns by three rows between four lines on each axis. A cell takes x from one
        // entry and y from another, which is how four points describe the full grid.
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t y = 0; y < 3; ++y)
            {
                if (!m_FillCenter && x == 1 && y == 1)
                    continue;
                AddQuad(vh, TE::Vector2((*lines)[x].x, (*lines)[y].y), TE::Vector2((*lines)[x + 1].x, (*lines)[y + 1].y), c,
                    TE::Vector2((*uvs)[x].x, (*uvs)[y].y), TE::Vector2((*uvs)[x + 1].x, (*uvs)[y + 1].y));
            }
    }

    void Image::BuildTiledMesh(const Ref<VertexHelper>& vh)
    {
        Ref<TE::Sprite> sprite = get_activeSprite();
        const TE::Vector4 outer = TE::Sprites::DataUtility::GetOuterUV(sprite), inner = TE::Sprites::DataUtility::GetInnerUV(sprite);
        const TE::Vector4 b = sprite->get_border();
        const TE::Vector2 s = sprite->get_rect().get_size();
        const float ppu = get_pixelsPerUnit();
        const TE::Rect r = GetPixelAdjustedRect();
        // The size of the middle of the sprite, without borders, in rect units. This is the part
        // that repeats.
        float tileW = (s.x - b.x - b.z) / ppu, tileH = (s.y - b.y - b.w) / ppu;
        const TE::Vector4 a = AdjustBorders(b / ppu, r);
        const TE::Vector2 uvMin(inner.x, inner.y), uvMax(inner.z, inner.w);
        // These edges are measured from the lower left of the rect; the origin is added when a
        // quad is emitted.
        const float xMin = a.x, xMax = r.get_width() - a.z, yMin = a.y, yMax = r.get_height() - a.w;
        // Cleared before the early returns below, so that they leave an empty mesh and not the
        // previous one.
        vh->Clear();
        TE::Vector2 clipped = uvMax;
        // Borders that use up the whole sprite leave no middle to repeat, so one tile is stretched
        // over the span. A span of 0 still gives no tiles in TileCount.
        if (tileW <= 0)
            tileW = xMax - xMin;
        if (tileH <= 0)
            tileH = yMax - yMin;
        const TE::Color32 c = VertexColour(get_color());
        const TE::Vector2 origin(r.get_x(), r.get_y());
        const bool border = get_hasBorder();

        // Letting the sampler repeat needs a texture of the sprite's own: in a packed atlas,
        // coordinates past the sprite would show its neighbours. With a border, the middle has to
        // repeat apart from the strips, so quads are needed as well.
        if (!border && !sprite->get_packed() && sprite->get_texture()->get_wrapMode() == TE::TextureWrapMode::Repeat)
        {
            // The texture repeats itself over one quad.
            if (!m_FillCenter || TileCount(xMax - xMin, tileW) == 0 || TileCount(yMax - yMin, tileH) == 0)
                return;
            // The number of repeats, fractions included. A width of 250 over tiles of 100 gives
            // 2.5, so an upper u of 1 becomes 2.5 and the texture wraps twice and a half.
            const TE::Vector2 scale((xMax - xMin) / tileW, (yMax - yMin) / tileH);
            AddQuad(vh, TE::Vector2(xMin, yMin) + origin, TE::Vector2(xMax, yMax) + origin, c, TE::Vector2::Scale(uvMin, scale),
                TE::Vector2::Scale(uvMax, scale));
            return;
        }

        // Counts in 64 bits, so the vertex guard sees the true number.
        int64_t nW = TileCount(xMax - xMin, tileW), nH = TileCount(yMax - yMin, tileH);
        int64_t vertices = 0;
        // With a border, the two extra rows and columns stand for strips and corners: (nW + 2) ×
        // (nH + 2) quads. Without the centre there remain 2 × nW + 2 × nH strip quads and 4
        // corners, which is (nW + nH + 2) × 2. With neither centre nor border there is nothing to
        // draw.
        if (m_FillCenter)
            vertices = 4 * (border ? (nW + 2) * (nH + 2) : nW * nH);
        else if (border)
            vertices = (nW + nH + 2) * 2 * 4;
        else
            return;
        // Over the limit, the error is logged and the mesh is still built, with fewer tiles that
        // are enlarged to cover the same span.
        if (vertices > kMaxVertices)
        {
            const std::string text = std::string(UITexts::kTooManyTilesPrefix) + get_gameObject()->get_name()->ToUTF8().c_str() + UITexts::kTooManyTilesSuffix;
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(text.c_str()), RefTo(this));
            // An axis with no tiles keeps none; the budget goes to the other.
            if (nW == 0 || nH == 0)
                (nW == 0 ? nH : nW) = kMaxTilesOneAxis;
            else if (m_FillCenter)
            {
                const double ratio = border ? double(nW + 2) / double(nH + 2) : double(nW) / double(nH);
                // q and q * ratio multiply to kMaxTiles, so rounding both down keeps the product
                // within the budget. With a ratio of 1 and a border, q is about 127.4 and both
                // counts become 125: 127 × 127 × 4 = 64516 vertices.
                const double q = std::sqrt(kMaxTiles / ratio);
                const double inset = border ? 2.0 : 0.0;
                // With a border, a very uneven ratio can leave one axis at 0 while its two strips
                // still cost quads for the other axis. The cap covers that: 2 × (8123 + 2) × 4 =
                // 65000.
                const int64_t most = border ? kMaxTilesOneAxis : int64_t(kMaxTiles);
                nW = ClampCount(std::floor(q - inset), most);
                nH = ClampCount(std::floor(q * ratio - inset), most);
            }
            else
            {
                const double ratio = double(nW) / double(nH);
                // Four quads are set aside for the corners and each tile along an axis costs two
                // strip quads. So q and q * ratio add up to 16246 / 2 = 8123, the most the strips
                // may use.
                const double q = (kMaxTiles - 4.0) / ((ratio + 1.0) * 2.0);
                nW = ClampCount(std::floor(q), kMaxTilesOneAxis);
                nH = ClampCount(std::floor(q * ratio), kMaxTilesOneAxis);
            }
            // Larger tiles make up for the lower counts. If a count is 0 the division gives no
            // usable size, but the loops over that axis do not run and do not read it.
            tileW = (xMax - xMin) / float(nW);
            tileH = (yMax - yMin) / float(nH);
        }

        if (m_FillCenter)
            for (int64_t j = 0; j < nH; ++j)
            {
                // Positions come from the index and not from a running sum, so rounding errors do
                // not build up over thousands of tiles.
                const float y1 = yMin + float(j) * tileH;
                float y2 = yMin + float(j + 1) * tileH;
                if (y2 > yMax)
                {
                    // Trims a tile that sticks out past the end, and its texture by the same
                    // share. Over a span of 250 the third tile of 100 runs from 200 to 300 and
                    // keeps half its texture. This must come before y2 is pulled back, as it needs
                    // the full tile size.
                    clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                    y2 = yMax;
                }
                // The last tile of the previous row may have trimmed the width, so it starts from
                // full again.
                clipped.x = uvMax.x;
                for (int64_t i = 0; i < nW; ++i)
                {
                    const float x1 = xMin + float(i) * tileW;
                    float x2 = xMin + float(i + 1) * tileW;
                    if (x2 > xMax)
                    {
                        clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                        x2 = xMax;
                    }
                    AddQuad(vh, TE::Vector2(x1, y1) + origin, TE::Vector2(x2, y2) + origin, c, uvMin, clipped);
                }
            }
        if (!border)
            return;

        // The centre loop can leave both limits trimmed, and the strips need them whole again.
        clipped = uvMax;
        // The left and right strips: their width is the border, and they repeat along the height
        // with the same steps and trimming as the centre, so the seams line up.
        for (int64_t j = 0; j < nH; ++j)
        {
            const float y1 = yMin + float(j) * tileH;
            float y2 = yMin + float(j + 1) * tileH;
            if (y2 > yMax)
            {
                clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                y2 = yMax;
            }
            AddQuad(vh, TE::Vector2(0, y1) + origin, TE::Vector2(xMin, y2) + origin, c, TE::Vector2(outer.x, uvMin.y), TE::Vector2(uvMin.x, clipped.y));
            AddQuad(vh, TE::Vector2(xMax, y1) + origin, TE::Vector2(r.get_width(), y2) + origin, c, TE::Vector2(uvMax.x, uvMin.y),
                TE::Vector2(outer.z, clipped.y));
        }
        clipped = uvMax;
        // The bottom and top strips, repeated along the width in the same way.
        for (int64_t i = 0; i < nW; ++i)
        {
            const float x1 = xMin + float(i) * tileW;
            float x2 = xMin + float(i + 1) * tileW;
            if (x2 > xMax)
            {
                clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                x2 = xMax;
            }
            AddQuad(vh, TE::Vector2(x1, 0) + origin, TE::Vector2(x2, yMin) + origin, c, TE::Vector2(uvMin.x, outer.y), TE::Vector2(clipped.x, uvMin.y));
            AddQuad(vh, TE::Vector2(x1, yMax) + origin, TE::Vector2(x2, r.get_height()) + origin, c, TE::Vector2(uvMin.x, uvMax.y),
                TE::Vector2(clipped.x, outer.w));
        }
        // The four corners are drawn once, with no repeat, between the outer and inner texture
        // lines.
        AddQuad(vh, TE::Vector2(0, 0) + origin, TE::Vector2(xMin, yMin) + origin, c, TE::Vector2(outer.x, outer.y), TE::Vector2(uvMin.x, uvMin.y));
        AddQuad(vh, TE::Vector2(xMax, 0) + origin, TE::Vector2(r.get_width(), yMin) + origin, c, TE::Vector2(uvMax.x, outer.y),
            TE::Vector2(outer.z, uvMin.y));
        AddQuad(vh, TE::Vector2(0, yMax) + origin, TE::Vector2(xMin, r.get_height()) + origin, c, TE::Vector2(outer.x, uvMax.y),
            TE::Vector2(uvMin.x, outer.w));
        AddQuad(vh, TE::Vector2(xMax, yMax) + origin, TE::Vector2(r.get_width(), r.get_height()) + origin, c, TE::Vector2(uvMax.x, uvMax.y),
            TE::Vector2(outer.z, outer.w));
    }

    void Image::BuildFilledMesh(const Ref<VertexHelper>& vh, bool preserveAspect)
    {
        // Cleared first, so an amount under the threshold leaves an empty mesh.
        vh->Clear();
        if (m_FillAmount < 0.001f)
            return;
        TE::Vector4 v = ComputeDrawingRect(preserveAspect);
        TE::Vector4 uv = TE::Sprites::DataUtility::GetOuterUV(get_activeSprite());
        const float k = m_FillAmount;
        if (m_FillMethod == FillMethod::Horizontal)
        {
            const float d = (uv.z - uv.x) * k;
            // Origin 1 keeps the right edge and moves the left one; any other value fills from the
            // left. Rect and texture box are cut by the same fraction: from -50 to 50 with k at
            // 0.5, the left edge moves to 0 and u starts at half.
            if (m_FillOrigin == 1)
            {
                v.x = v.z - (v.z - v.x) * k;
                uv.x = uv.z - d;
            }
            else
            {
                v.z = v.x + (v.z - v.x) * k;
                uv.z = uv.x + d;
            }
        }
        else if (m_FillMethod == FillMethod::Vertical)
        {
            const float d = (uv.w - uv.y) * k;
            // As for the horizontal case: origin 1 fills down from the top, any other value up
            // from the bottom.
            if (m_FillOrigin == 1)
            {
                v.y = v.w - (v.w - v.y) * k;
                uv.y = uv.w - d;
            }
            else
            {
                v.w = v.y + (v.w - v.y) * k;
                uv.w = uv.y + d;
            }
        }
        const TE::Color32 c = VertexColour(get_color());
        Ref<Array<TE::Vector3>> xy = s_FillPositions.Get(), uvs = s_FillUvs.Get();
        // Fractions 0 to 1 put the whole box, already cut for linear fills, into the scratch
        // arrays. The Radial90 branch of AddFilledQuarters relies on finding it there.
        PlaceQuarter(xy, uvs, v, uv, 0, 1, 0, 1);
        // A radial fill of 1 or more needs no cut and is drawn as one plain quad.
        if (k >= 1 || m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)
        {
            AddQuad(vh, xy, c, uvs);
            return;
        }
        AddFilledQuarters(vh, v, uv, c);
    }

    void Image::AddFilledQuarters(const Ref<VertexHelper>& vh, TE::Vector4 v, TE::Vector4 uv, TE::Color32 c)
    {
        Ref<Array<TE::Vector3>> xy = s_FillPositions.Get(), uvs = s_FillUvs.Get();
        const float k = m_FillAmount;
        const bool clockwise = m_FillClockwise;
        if (m_FillMethod == FillMethod::Radial90)
        {
            // Cuts the full box left in the scratch arrays by BuildFilledMesh, with the origin
            // used directly as the corner to turn about.
            if (CutRadial(xy, uvs, k, clockwise, m_FillOrigin))
                AddQuad(vh, xy, c, uvs);
        }
        else if (m_FillMethod == FillMethod::Radial180)
            for (int32_t side = 0; side < 2; ++side)
            {
                // Origins 0 and 2 split the box into left and right halves, 1 and 3 into upper and
                // lower. This picks which half is side 0, so that side 0 comes first in clockwise
                // order from the origin's edge.
                const int32_t even = m_FillOrigin > 1 ? 1 : 0;
                const bool first = side == even;
                if (m_FillOrigin == 0 || m_FillOrigin == 2)
                    PlaceQuarter(xy, uvs, v, uv, first ? 0.0f : 0.5f, first ? 0.5f : 1.0f, 0, 1);
                else
                    PlaceQuarter(xy, uvs, v, uv, 0, 1, first ? 0.5f : 0.0f, first ? 1.0f : 0.5f);
                // Spreads the amount over the two halves. Clockwise at 0.75, side 0 gets 1.5,
                // clamped to 1, and side 1 gets 0.5; the other direction swaps them.
                const float value = clockwise ? k * 2 - float(side) : k * 2 - float(1 - side);
                // The corner given here is the middle of the origin's edge, seen from either half.
                // For origin 0 that is corner 3 of the left half and corner 0 of the right, both
                // at the bottom centre.
                if (CutRadial(xy, uvs, TE::Mathf::Clamp01(value), clockwise, (side + m_FillOrigin + 3) % 4))
                    AddQuad(vh, xy, c, uvs);
            }
        else if (m_FillMethod == FillMethod::Radial360)
            for (int32_t corner = 0; corner < 4; ++corner)
            {
                const bool left = corner < 2, lower = corner == 0 || corner == 3;
                // The scratch arrays are refilled for every quarter, because the cut changes them
                // in place.
                PlaceQuarter(xy, uvs, v, uv, left ? 0.0f : 0.5f, left ? 0.5f : 1.0f, lower ? 0.0f : 0.5f, lower ? 0.5f : 1.0f);
                // The quarter's place in the turn, counted clockwise from the origin. At 0.375
                // clockwise, k × 4 is 1.5, so place 0 is full, place 1 is half filled and the rest
                // clamp to 0 and are skipped.
                const int32_t m = (corner + m_FillOrigin) % 4;
                const float value = clockwise ? k * 4 - float(m) : k * 4 - float(3 - m);
                // The opposite corner of a quarter is the centre of the whole box, which is the
                // point the fill turns about.
                if (CutRadial(xy, uvs, TE::Mathf::Clamp01(value), clockwise, (corner + 2) % 4))
                    AddQuad(vh, xy, c, uvs);
            }
    }

    // Returns false when there is nothing to draw; otherwise the corners and their texture points
    // are cut in place and ready for AddQuad.
    bool Image::CutRadial(const Ref<Array<TE::Vector3>>& xy, const Ref<Array<TE::Vector3>>& uv, float fill, bool invert, int32_t corner)
    {
        if (fill < 0.001f)
            return false;
        // The angle is measured from the horizontal edge at the corner. Going from one corner to
        // the next turns that sweep the other way round, so odd corners need the flag flipped to
        // keep one direction on screen.
        if ((corner & 1) == 1)
            invert = !invert;
        if (!invert && fill > 0.999f)
            return true;
        float angle = TE::Mathf::Clamp01(fill);
        // An inverted fill starts at the vertical edge, so the ray stands at the remaining part of
        // the angle. A full inverted fill gives angle 0, and the cut then leaves the corners where
        // they are.
        if (invert)
            angle = 1 - angle;
        angle *= 1.5707964f;
        const float cos = std::cos(angle), sin = std::sin(angle);
        // Positions and texture points get the same cut, so the image stays still while the fill
        // edge sweeps over it.
        CutRadial(xy, cos, sin, invert, corner);
        CutRadial(uv, cos, sin, invert, corner);
        return true;
    }

    void Image::CutRadial(const Ref<Array<TE::Vector3>>& xy, float cos, float sin, bool invert, int32_t corner)
    {
        // i0 is the corner the ray turns about, i2 lies opposite, and i1 and i3 are its
        // neighbours.
        const int32_t i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
        Array<TE::Vector3>& p = *xy;
        // These read the live array, so a read after a write sees the moved corner. The steps
        // below depend on that order.
        auto X = [&](int32_t i) { return p[i].x; };
        auto Y = [&](int32_t i) { return p[i].y; };
        auto SetX = [&](int32_t i, float value) { p[i].x = value; };
        auto SetY = [&](int32_t i, float value) { p[i].y = value; };
        // From an odd corner, i1 lies sideways and i3 up or down; from an even one it is the other
        // way round. The two halves of the method are the same cut with those roles swapped.
        if ((corner & 1) == 1)
        {
            if (sin > cos)
            {
                // Dividing by the larger value moves the ray's end onto the far edge of a unit
                // square, so the smaller one becomes the fraction along that edge.
                cos /= sin;
                sin = 1;
                if (invert)
                {
                    SetX(i1, TE::Mathf::Lerp(X(i0), X(i2), cos));
                    SetX(i2, X(i1));
                }
            }
            else if (cos > sin)
            {
                sin /= cos;
                cos = 1;
                if (!invert)
                {
                    SetY(i2, TE::Mathf::Lerp(Y(i0), Y(i2), sin));
                    SetY(i3, Y(i2));
                }
            }
            else
                cos = sin = 1;
            if (!invert)
                SetX(i3, TE::Mathf::Lerp(X(i0), X(i2), cos));
            else
                SetY(i1, TE::Mathf::Lerp(Y(i0), Y(i2), sin));
            return;
        }
        if (cos > sin)
        {
            sin /= cos;
            cos = 1;
            if (!invert)
            {
                // The ray leaves through the side edge, so i1 and i2 land on the same point and
                // the quad becomes a triangle. At a fill of 0.25 the angle is 22.5 degrees and
                // both sit at about 0.414 of the height. i2 is copied second, since the Lerp needs
                // its old value.
                SetY(i1, TE::Mathf::Lerp(Y(i0), Y(i2), sin));
                SetY(i2, Y(i1));
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1;
            if (invert)
            {
                // The inverted mirror case: the ray leaves through the top or bottom edge, and i2
                // and i3 meet there.
                SetX(i2, TE::Mathf::Lerp(X(i0), X(i2), cos));
                SetX(i3, X(i2));
            }
        }
        else
            cos = sin = 1;
        // Completes the cut with the neighbour the ray moves. Where a branch above has already set
        // one of its coordinates, this sets the other, with a fraction of 1.
        if (invert)
            SetY(i3, TE::Mathf::Lerp(Y(i0), Y(i2), sin));
        else
            SetX(i1, TE::Mathf::Lerp(X(i0), X(i2), cos));
    }
}

/*
 * Turns the texture pixels under a sprite's rectangle into a triangle mesh. The rectangle is
 * widened to whole pixels and checked against the texture, then its pixels are copied into a
 * packed block for the tracer, whose paths feed both the tessellation and the final bounds.
 * Positions and the UV transform share one pivot, so the two have to change together. Each early
 * return comes before the mesh is touched.
 */
#include "Runtime/Rendering/Sprites/SpriteOutlineMesh.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"
#include "Runtime/Rendering/Sprites/SpriteTessellation.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
constexpr uint32_t kMaxSpriteOutlineExtrude = 32;

Rectf SpriteOutlineBounds(const SpriteOutlinePaths& paths, int32_t w, int32_t h)
{
    // With no path there is no extent to merge, so the whole w x h rectangle stands in.
    if (paths.empty())
        return Rectf(0.0f, 0.0f, float(w), float(h));
    float xmin = paths[0].xmin, ymin = paths[0].ymin, xmax = paths[0].xmax, ymax = paths[0].ymax;
    for (const SpriteOutlinePath& path : paths)
    {
        xmin = std::min(xmin, path.xmin);
        ymin = std::min(ymin, path.ymin);
        xmax = std::max(xmax, path.xmax);
        ymax = std::max(ymax, path.ymax);
    }
    return Rectf(xmin, ymin, xmax - xmin, ymax - ymin);
}
}

void GenerateSpriteOutlineMesh(const PPtr<Texture2D>& textureReference, const Rectf& rect, const Vector2f& offset, uint32_t extrude, float pixelsToUnits,
    SharedMeshData& mesh, Rectf& boundsOut, Vector4f& uvTransformOut)
{
    const Texture2D* texture = textureReference;
    if (texture == nullptr)
        return;
    const int32_t textureWidth = texture->GetDataWidth(), textureHeight = texture->GetDataHeight();
    // A NaN makes every comparison of the range test below false, so it would pass and reach the
    // integer conversions.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    // The rectangle may overhang the texture by less than one pixel.
    const double left = std::floor(double(rect.x)), bottom = std::floor(double(rect.y));
    const double right = std::ceil(double(rect.x) + double(rect.width)), top = std::ceil(double(rect.y) + double(rect.height));
    // On a 64-pixel-wide texture, x 0.5 with width 64 gives right = ceil(64.5) = 65, which is
    // accepted here and cut back to 64 below.
    if (left < 0.0 || bottom < 0.0 || top > double(textureHeight) + 1.0 || right > double(textureWidth) + 1.0)
        return;
    const int32_t x0 = int32_t(left), y0 = int32_t(bottom);
    const int32_t x1 = std::min(int32_t(right), textureWidth), y1 = std::min(int32_t(top), textureHeight);
    const int32_t w = x1 - x0, h = y1 - y0;
    // A rectangle starting exactly at the texture's far edge passes the range test but ends here
    // with a size of 0.
    if (w <= 0 || h <= 0)
        return;

    const float pivotX = float(w) * 0.5f + offset.x - (rect.x - float(x0));
    const float pivotY = float(h) * 0.5f + offset.y - (rect.y - float(y0));
    // For rect.x 10, w 20 and no offset, pivotX is 10 and the second component 20: at 100 pixels a
    // unit, outline x 4 is stored as -0.06, and -0.06 * 100 + 20 gives texture pixel 14.
    uvTransformOut = Vector4f(pixelsToUnits, pivotX + rect.x, pixelsToUnits, pivotY + rect.y);

    dynamic_array<ColorRGBA32> pixels(kMemSprites);
    {
        // Scoped so that the full-texture copy is released before tracing starts.
        dynamic_array<ColorRGBA32> whole(kMemTempAlloc);
        whole.resize_uninitialized(size_t(textureWidth) * textureHeight, true);
        // A size that differs from the request means the allocation failed, so it is tested before
        // the buffer is filled.
        if (whole.size() != size_t(textureWidth) * textureHeight || !texture->GetPixels32(0, whole.data(), int32_t(whole.size())))
        {
            ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture readable?");
            return;
        }
        pixels.resize_uninitialized(size_t(w) * h, true);
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(&whole[size_t(y0 + y) * textureWidth + x0], w, &pixels[size_t(y) * w]);
    }

    // An extrude of 0 is traced as 1.
    const SpriteOutlineTracer tracer(pixels.data(), w, h, std::clamp<uint32_t>(extrude, 1, kMaxSpriteOutlineExtrude));
    dynamic_array<Vector2f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    TessellateSpriteOutlines(tracer.GetPaths(), vertices, indices, true);

    if (!indices.empty())
    {
        ResizeSpriteMesh(mesh, uint32_t(vertices.size()), uint32_t(indices.size()));
        StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
        for (size_t i = 0; i < vertices.size(); ++i, ++position)
            *position = Vector3f((vertices[i].x - pivotX) / pixelsToUnits, (vertices[i].y - pivotY) / pixelsToUnits, 0.0f);
        // Reversed, so that every triangle turns clockwise like the quad's.
        uint16_t* out = mesh.GetIndices();
        // Indices 0 1 2 3 4 5 become 5 4 3 2 1 0: triangles stay whole, but their order reverses
        // too.
        for (size_t i = 0; i < indices.size(); ++i)
            out[i] = indices[indices.size() - 1 - i];
    }
    // Without indices the mesh was not resized, so no vertices are counted either.
    AppendSpriteSubMesh(mesh, uint32_t(indices.size()), indices.empty() ? 0 : uint32_t(vertices.size()));
    boundsOut = SpriteOutlineBounds(tracer.GetPaths(), w, h);
}

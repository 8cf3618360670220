// The atlas: where each tile lies in the texture, the quad mesh of each
// tile and copying the metrics.
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TileMapKit
{
    using TarvoEngine::Mesh;
    using TarvoEngine::Object;
    using TarvoEngine::Rect;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    namespace
    {
        // The quad's shared corners, triangles and texture coordinates (the
        // last rewritten for every tile).
        StaticRef<Array<Vector3>> s_TileQuadVertices;
        // Two triangles over the four shared corners, so six indices.
        StaticRef<Array<int32_t>> s_TileQuadTriangles;
        StaticRef<Array<Vector2>> s_TileQuadUVs;

        void EnsureTileQuadArrays()
        {
            // The vertices serve as the mark that all three arrays exist. They are therefore
            // stored last, after the triangles and texture coordinates; stored earlier, they could
            // let a later call pass with the others still null.
            if (!s_TileQuadVertices.Get().IsNull())
                return;
            Ref<Array<Vector3>> vertices = Array<Vector3>::New(4);
            (*vertices)[0] = Vector3(0.5f, 0.5f, 0);
            (*vertices)[1] = Vector3(0.5f, -0.5f, 0);
            (*vertices)[2] = Vector3(-0.5f, -0.5f, 0);
            (*vertices)[3] = Vector3(-0.5f, 0.5f, 0);
            Ref<Array<int32_t>> triangles = Array<int32_t>::New(6);
            for (int32_t i = 0; i < 6; ++i)
                (*triangles)[i] = KitTexts::kTileQuadTriangles[i];
            s_TileQuadTriangles = triangles;
            s_TileQuadUVs = Array<Vector2>::New(4);
            s_TileQuadVertices = vertices;
        }
    }

    // There is no upper limit here: the cache grows to whatever index is asked for, and the number
    // of tiles in the atlas is not consulted.
    void Tileset::CheckTileIndex(int32_t tileIndex)
    {
        if (tileIndex < 0)
            Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(KitTexts::kTileIndexNegative), String::NewFromUTF8("tileIndex")));
    }

    void Tileset::TileOrigin(int32_t tileIndex, int32_t& row, float& left, float& top)
    {
        // Tiles are numbered row by row from the top left. The column count starts at 0, so the
        // metrics have to be set before a tile can be placed.
        row = ScriptArithmetic::Divide(tileIndex, columns);
        const int32_t column = ScriptArithmetic::Remainder(tileIndex, columns);
        // The increment is the distance from one tile to the next and may differ from the tile's
        // size, which leaves room for gaps between tiles.
        left = uvOffsetX + static_cast<float>(column) * tileIncrementX;
        top = uvOffsetY + static_cast<float>(row) * tileIncrementY;
    }

    Rect Tileset::GetTileTexCoords(int32_t tileIndex)
    {
        int32_t row;
        float left, top;
        TileOrigin(tileIndex, row, left, top);
        // The rows count downwards but v points up, so the rectangle starts at the tile's lower
        // edge. With offset 0.125, height 0.125 and increment 0.25, row 1 gives 1 - 0.125 - 0.125
        // - 0.25 = 0.5.
        return Rect(left, 1.0f - uvOffsetY - tileUvHeight - static_cast<float>(row) * tileIncrementY, tileUvWidth, tileUvHeight);
    }

    void Tileset::GetTileCorners(int32_t tileIndex, Vector2& bottomLeft, Vector2& topLeft, Vector2& topRight, Vector2& bottomRight)
    {
        int32_t row;
        float left, top;
        TileOrigin(tileIndex, row, left, top);
        // The inset pulls all four edges inwards. For tile 5 of 4 columns, with increment and size
        // 0.25, no offset and insets 0.01 and 0.02, u runs from 0.26 to 0.49 and v from 0.52 to
        // 0.73.
        const float u0 = left + uvInsetX;
        const float u1 = left + tileUvWidth - uvInsetX;
        const float vTop = 1.0f - (top + uvInsetY);
        const float vBottom = 1.0f - (top + tileUvHeight - uvInsetY);
        bottomLeft = Vector2(u0, vBottom);
        topLeft = Vector2(u0, vTop);
        topRight = Vector2(u1, vTop);
        bottomRight = Vector2(u1, vBottom);
    }

    void Tileset::BuildTileMesh(const Ref<Mesh>& mesh, int32_t tileIndex)
    {
        EnsureTileQuadArrays();
        Vector2 bottomLeft, topLeft, topRight, bottomRight;
        GetTileCorners(tileIndex, bottomLeft, topLeft, topRight, bottomRight);
        // The order below must follow that of the shared vertices: corner 0, at +x and +y, takes
        // the tile's top left.
        Ref<Array<Vector2>> uvs = s_TileQuadUVs.Get();
        // Upright seen from +Z, mirrored left to right seen from -Z.
        (*uvs)[0] = topLeft;
        (*uvs)[1] = bottomLeft;
        (*uvs)[2] = bottomRight;
        (*uvs)[3] = topRight;
        // The old geometry goes first, so a mesh being rebuilt never mixes old and new arrays. The
        // vertices come before the coordinates and triangles that refer to them, and normals and
        // bounds last, as they are worked out from the rest.
        mesh->Clear();
        mesh->set_vertices(s_TileQuadVertices.Get());
        mesh->set_uv(uvs);
        mesh->set_triangles(s_TileQuadTriangles.Get());
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    }

    Ref<Mesh> Tileset::GetTileMesh(int32_t tileIndex)
    {
        CheckTileIndex(tileIndex);
        // Each test guards the next: the cache exists, it reaches the tile, and the mesh in it is
        // alive. A living mesh is returned as it stands, so after a change of metrics
        // RefreshTileMesh has to be called for it to follow.
        if (tileMeshes.IsNull() || tileMeshes->GetLength() <= tileIndex || !Object::op_Implicit(tileMeshes->Get(tileIndex)))
            RefreshTileMesh(tileIndex);
        return tileMeshes->Get(tileIndex);
    }

    Ref<Mesh> Tileset::GetTileMeshIfExists(int32_t tileIndex)
    {
        CheckTileIndex(tileIndex);
        // Nothing is built here and the entry is not tested for life, so an unfilled slot gives
        // null and a destroyed mesh comes back as it is.
        return tileMeshes.IsNull() || tileIndex >= tileMeshes->GetLength() ? Ref<Mesh>() : tileMeshes->Get(tileIndex);
    }

    void Tileset::RefreshTileMesh(int32_t tileIndex)
    {
        CheckTileIndex(tileIndex);
        if (tileMeshes.IsNull() || tileIndex >= tileMeshes->GetLength())
        {
            // The cache grows just far enough, to length 13 for tile 12. The old entries are
            // carried over, so meshes already handed out remain the cached ones; the new slots
            // before the tile stay null until asked for.
            Ref<Array<Ref<Mesh>>> grown = Array<Ref<Mesh>>::New(tileIndex + 1);
            for (int32_t i = 0; !tileMeshes.IsNull() && i < tileMeshes->GetLength(); ++i)
                grown->Set(i, tileMeshes->Get(i));
            tileMeshes = grown;
        }
        Ref<Mesh> mesh = tileMeshes->Get(tileIndex);
        // A living mesh is refilled in place, so whoever holds it sees the new quad. Only a
        // missing or destroyed one is replaced by a new object.
        if (!Object::op_Implicit(mesh))
        {
            mesh = New<Mesh>();
            mesh->set_name(Int32::ToString(tileIndex));
        }
        BuildTileMesh(mesh, tileIndex);
        // Stored after the build, so a new mesh enters the cache complete.
        tileMeshes->Set(tileIndex, mesh);
    }

    void Tileset::SetAtlas(const Ref<TarvoEngine::Material>& material, const Ref<TarvoEngine::Texture>& texture, const Ref<TilesetMetrics>& metrics)
    {
        // The ninth metric is itself copied by SetMetricsFrom, so taking metrics from a source
        // where it is set makes a later SetAtlas on this tileset refuse.
        if (metric9 != 0)
            Raise(New<NotSupportedException>(String::NewFromUTF8(KitTexts::kTilesetAtlasFixed)));
        // The engine's own life test is used, so a destroyed material is refused like a null one.
        // The texture is not tested and may be null.
        if (!Object::op_Implicit(material))
            Raise(New<ArgumentNullException>(String::NewFromUTF8(KitTexts::kMissingArgument), String::NewFromUTF8("material")));
        // SetMetricsFrom makes the same test, but it runs after the material and texture are
        // stored; testing here keeps both untouched on refusal.
        if (metrics.GetObject() == static_cast<ScriptObject*>(this))
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kTilesetMetricsFromItself)));
        atlasMaterial = material;
        atlasTexture = texture;
        SetMetricsFrom(metrics);
    }

    // Only the metrics change: the material, the texture and the meshes already cached are left
    // alone. The source is read through the interface, so it need not be a Tileset.
    void Tileset::SetMetricsFrom(const Ref<TilesetMetrics>& other)
    {
        if (other.IsNull())
            Raise(New<ArgumentNullException>(String::NewFromUTF8(KitTexts::kMissingArgument), String::NewFromUTF8("other")));
        if (other.GetObject() == static_cast<ScriptObject*>(this))
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kTilesetMetricsFromItself)));
        metric1 = other->get_Metric1();
        metric2 = other->get_Metric2();
        metric3 = other->get_Metric3();
        columns = other->get_Columns();
        metric5 = other->get_Metric5();
        metric6 = other->get_Metric6();
        tileIncrementX = other->get_TileIncrementX();
        tileIncrementY = other->get_TileIncrementY();
        metric9 = other->get_Metric9();
        metric10 = other->get_Metric10();
        tileUvWidth = other->get_TileUvWidth();
        tileUvHeight = other->get_TileUvHeight();
        metric13 = other->get_Metric13();
        uvOffsetX = other->get_UvOffsetX();
        uvOffsetY = other->get_UvOffsetY();
        metric16 = other->get_Metric16();
        uvInsetX = other->get_UvInsetX();
        uvInsetY = other->get_UvInsetY();
    }

    Ref<String> Tileset::get_DisplayText()
    {
        return Strings::Concat(String::NewFromUTF8(KitTexts::kTilesetCategory), String::NewFromUTF8(KitTexts::kDisplaySeparator), String::NewFromUTF8(KitTexts::kTilesetTypeText));
    }
}

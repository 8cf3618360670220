// The tileset brush's tile records, tile objects, their placement and its
// preview.
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Material;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::MeshFilter;
    using TarvoEngine::MeshRenderer;
    using TarvoEngine::Object;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    bool TilesetBrush::IsProcedural()
    {
        // The brush's own mode wins over the tileset's flag. In any other mode the tileset
        // decides, and without one the answer is false.
        switch (proceduralMode)
        {
            case kProcedural:
                return true;
            case kNotProcedural:
                return false;
            default:
                return Object::op_Implicit(tileset) && tileset->procedural;
        }
    }

    void TilesetBrush::PrepareTileData(const Ref<ITileContext>&, const Ref<TileData>& tile, int32_t)
    {
        // The decision is stored in the tile, and CreateTileObject reads it from there, so this
        // has to run first. A later change of the brush's mode does not reach the tile until it is
        // prepared again.
        tile->set_Procedural(IsProcedural());
        tile->tileset = tileset;
        tile->tileIndex = tileIndex;
    }

    void TilesetBrush::CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        if (tile->get_Procedural())
            CreateProceduralTileObject(context, tile, addCollider);
        else
            CreateNonProceduralTileObject(context, tile, addCollider);
    }

    Ref<GameObject> TilesetBrush::MakeTileObject(const Ref<TileData>& tile)
    {
        tile->gameObject = New<GameObject>(String::NewFromUTF8(KitTexts::kTileObjectName));
        return tile->gameObject;
    }

    void TilesetBrush::CreateProceduralTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider)
    {
        // A procedural tile gets no mesh of its own here, so an object is made only to carry a
        // collider or the prefab, or when a container is always wanted. Otherwise the tile's
        // object field is left as it was.
        if (!withCollider && !Object::op_Implicit(attachPrefab))
        {
            if (alwaysAddContainer)
                MakeTileObject(tile);
            return;
        }
        MakeTileObject(tile);
        AddColliderAndPrefab(context, tile, withCollider);
    }

    void TilesetBrush::CreateNonProceduralTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider)
    {
        Ref<GameObject> object = MakeTileObject(tile);
        // Done before the mesh checks, so a tile whose quad is missing still gets its collider and
        // attached prefab.
        if (withCollider || Object::op_Implicit(attachPrefab))
            AddColliderAndPrefab(context, tile, withCollider);
        Ref<Tileset> atlas = As<Tileset>(tile->tileset);
        // The cached quad as stored: the cache is not filled here.
        if (tile->tileIndex < 0 || !Object::op_Implicit(atlas) || atlas->tileMeshes.IsNull() || tile->tileIndex >= atlas->tileMeshes->GetLength())
            return;
        // Tiles with the same index and tileset use one cached mesh and one atlas material rather
        // than copies of their own.
        object->AddComponent<MeshFilter>()->set_sharedMesh(atlas->tileMeshes->Get(tile->tileIndex));
        object->AddComponent<MeshRenderer>()->set_sharedMaterial(atlas->atlasMaterial);
    }

    void TilesetBrush::AddColliderAndPrefab(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider)
    {
        // The tile's object must exist by now; both callers run MakeTileObject first.
        Ref<GameObject> object = tile->gameObject;
        if (withCollider)
            AddBoxCollider(object, colliderKind);
        if (!Object::op_Implicit(attachPrefab))
            return;
        // The factory side may return nothing, hence the check below. Parenting keeps the copy's
        // world placement for now; ApplyObjectTransforms sets its final local one.
        Ref<GameObject> copy = InstantiateTileObject(attachPrefab, tile, context->get_TileSystem());
        if (Object::op_Implicit(copy))
            copy->get_transform()->SetParent(object->get_transform(), true);
    }

    void TilesetBrush::CellPlacement(const Ref<ITileContext>& context, int32_t rotation, Vector3& position, Quaternion& turn, Vector3& scale)
    {
        // ApplyObjectTransforms and CalculateManualOffset share this result, so an object still
        // standing where it was placed yields a zero position offset. Changing it for one changes
        // the other.
        Ref<TileSystem> system = context->get_TileSystem();
        position = system->LocalPositionFromTileIndex(context->get_Row(), context->get_Column(), true);
        // Half a turn about up brings the quad's upright side to face -Z.
        turn = TileSystem::GetRotation(0, rotation) * TileKitMath::get_HalfTurnAboutUp();
        scale = system->GetTileScale(rotation);
    }

    Matrix4x4 TilesetBrush::PrefabPlacement(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush)
    {
        Ref<TileSystem> system = context->get_TileSystem();
        // Uses the painted rotation alone, and only when the brush applies it, while the cell's
        // own object turns by get_Rotation. The prefab is read without a check, so callers test
        // attachPrefab first.
        const int32_t rotation = applyPaintedRotation ? tile->get_PaintedRotation() : 0;
        return system->get_transform()->get_localToWorldMatrix() *
            CalculatePlacement(transformBrush, system, context->get_Row(), context->get_Column(), rotation, attachPrefab->get_transform());
    }

    void TilesetBrush::ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush)
    {
        Ref<TileSystem> system = context->get_TileSystem();
        Ref<Transform> transform = tile->gameObject->get_transform();
        // The cell's chunk must already exist. The parent is set before the local values, which
        // are meant relative to it.
        transform->SetParent(system->GetChunkFromTile(context->get_Row(), context->get_Column())->get_transform(), false);
        Vector3 position, scale;
        Quaternion turn;
        CellPlacement(context, tile->get_Rotation(), position, turn, scale);
        transform->set_localPosition(position);
        transform->set_localRotation(turn);
        transform->set_localScale(scale);
        // Only a lone child is the attached prefab's copy.
        if (transform->get_childCount() != 1 || !Object::op_Implicit(attachPrefab))
            return;
        // Expresses the prefab's world placement in the tile object's space, which cancels the
        // cell's half turn and scale for the child. It must follow the setters above, because
        // worldToLocalMatrix depends on them. With an unturned, unscaled tile object at world x 10
        // and the prefab due at x 12, the child gets local x 2.
        const Matrix4x4 placement = transform->get_worldToLocalMatrix() * PrefabPlacement(context, tile, transformBrush);
        Ref<Transform> child = transform->GetChild(0);
        child->set_localPosition(TileKitMath::GetPosition(placement));
        child->set_localRotation(TileKitMath::GetRotation(placement));
        child->set_localScale(TileKitMath::GetScale(placement));
    }

    bool TilesetBrush::CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Transform>& existingTransform,
        Vector3& positionOffset, Quaternion& rotationOffset, Vector3& scaleFactor, const Ref<Brush>&)
    {
        Vector3 position, scale;
        Quaternion turn;
        CellPlacement(context, tile->get_Rotation(), position, turn, scale);
        const Vector3 existingScale = existingTransform->get_localScale();
        // The reverse of the placement: what has to be added to the cell's own values to reach the
        // existing transform. At local x 3 in a cell placed at 2.5 the offset is 0.5, and a scale
        // of 2 over a cell scale of 1 gives a factor of 2.
        positionOffset = existingTransform->get_localPosition() - position;
        // The offset stands on the right: the cell's turn times this offset gives back the
        // existing rotation, so applying it in the other order would give a different result.
        rotationOffset = Quaternion::Inverse(turn) * existingTransform->get_localRotation();
        scaleFactor = Vector3(existingScale.x / scale.x, existingScale.y / scale.y, existingScale.z / scale.z);
        return true;
    }

    void TilesetBrush::PostProcessTileObject(const Ref<ITileContext>&, const Ref<TileData>& tile)
    {
        Ref<GameObject> object = tile->gameObject;
        // Procedural tiles may have no object at all.
        if (!Object::op_Implicit(object))
            return;
        object->set_tag(tag);
        object->set_layer(layer);
        // Sent last, so the hook sees the tag and layer already set. Both are set on the tile
        // object only, not on an attached child.
        EditorHook::NotifyObjectCreated(object);
    }

    void TilesetBrush::DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Material>& previewMaterial,
        const Ref<Brush>& transformBrush)
    {
        // Without an atlas texture nothing is drawn, the attached prefab included.
        if (!Object::op_Implicit(tileset) || !Object::op_Implicit(tileset->atlasTexture))
            return;
        Ref<TileSystem> system = context->get_TileSystem();
        // Built from the brush's tileset and index, not the tile's, and from texture coordinates
        // rather than the cached tile meshes, so the preview does not depend on that cache being
        // filled.
        Ref<TarvoEngine::Mesh> quad = ImmediatePreview::GetQuadForUvRect(tileset->GetTileTexCoords(tileIndex));
        const int32_t rotation = tile->get_Rotation();
        Matrix4x4 cell = system->GetCellMatrix(context->get_Row(), context->get_Column(), 0, rotation, true);
        TileKitMath::ScaleColumns(cell, system->GetTileScale(rotation));
        // Written to the caller's material, and needed before the draw so that the quad shows the
        // atlas.
        previewMaterial->set_mainTexture(tileset->atlasTexture);
        ImmediatePreview::DrawMesh(previewMaterial, quad, ImmediatePreview::get_PreviewMatrix() * cell);
        if (!Object::op_Implicit(attachPrefab))
            return;
        // Taken from the context's brush, which need not be this one; the result is null when that
        // brush holds no material mappings.
        Ref<MaterialMappings> mappings = As<MaterialMappings>(context->get_Brush());
        ImmediatePreview::DrawHierarchy(previewMaterial, attachPrefab->get_transform(), PrefabPlacement(context, tile, transformBrush), mappings);
    }

    Ref<String> TilesetBrush::get_DisplayText() { return String::NewFromUTF8(KitTexts::kTilesetBrushText); }
}

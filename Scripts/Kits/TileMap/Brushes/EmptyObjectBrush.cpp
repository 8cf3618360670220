// Empty-object brushes: an empty tile object, with a box collider when
// asked, and no hand-made offsets.
#include "Scripts/Kits/TileMap/Brushes/EmptyObjectBrush.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TileMapKit
{
    // Neither the neighbours nor the variation index affect this brush, so the record keeps what
    // it held.
    void EmptyObjectBrush::PrepareTileData(const Ref<ITileContext>&, const Ref<TileData>&, int32_t) {}

    void EmptyObjectBrush::CreateTileObject(const Ref<ITileContext>&, const Ref<TileData>& tile)
    {
        // With both flags off tile->gameObject is left untouched. alwaysCreate alone gives a bare
        // object, and addCollider gives one with a collider of the chosen kind.
        if (!addCollider && !alwaysCreate)
            return;
        tile->gameObject = New<TarvoEngine::GameObject>(String::NewFromUTF8(KitTexts::kTileObjectName));
        if (addCollider)
            AddBoxCollider(tile->gameObject, colliderKind);
    }

    bool EmptyObjectBrush::CalculateManualOffset(const Ref<ITileContext>&, const Ref<TileData>&, const Ref<TarvoEngine::Transform>&,
        TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor, const Ref<Brush>&)
    {
        // The existing transform is not consulted, so an object moved by hand still reports the
        // neutral offset.
        return NeutralOffset(positionOffset, rotationOffset, scaleFactor);
    }

    Ref<String> EmptyObjectBrush::get_DisplayText() { return String::NewFromUTF8(KitTexts::kEmptyObjectBrushText); }
}

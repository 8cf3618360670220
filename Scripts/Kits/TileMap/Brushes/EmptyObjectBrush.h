#pragma once
// "TileMapKit.EmptyObjectBrush": paints tiles whose object is an empty game
// object, optionally with a box collider (invisible blockers and triggers).
// Its objects are never offset by hand.
#include <cstdint>
#include "Scripts/Kits/TileMap/Brushes/Brush.h"

namespace TileMapKit
{
    class EmptyObjectBrush : public Brush
    {
        TARVO_CLASS_NAMED(EmptyObjectBrush, Brush, "EmptyObjectBrush", "TileMapKit", KitTexts::kGameImage)
    public:
        // A new brush scales its objects to the cell; loaded data keeps its
        // stored mode.
        void Ctor() { scaleMode = TileScaleMode::UseCellSize; }

        void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) override;
        // No object unless a collider or always-create asks for one.
        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        // The neutral offset; answers false.
        bool CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor,
            const Ref<Brush>& transformBrush) override;
        static Ref<String> get_DisplayText();

        // Fields, in order.
        bool addCollider = false;
        int32_t colliderKind = kBoxCollider3D;
        bool alwaysCreate = false;
    };
}

// Plopped objects: the packed word's bit fields and the record they give.
#include "Scripts/Kits/TileMap/PloppedObject.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    int32_t PloppedObject::GetPackedBits(int32_t shift, int32_t mask) const
    {
        // Shifting the unsigned word keeps a set bit 31 from being copied down into the field.
        // 0x0E05 with shift 8 and mask 3 gives 0x0E & 3 = 2.
        return static_cast<int32_t>((static_cast<uint32_t>(packedState) >> (shift & 31)) & static_cast<uint32_t>(mask));
    }

    void PloppedObject::SetPackedBits(int32_t shift, int32_t mask, int32_t value)
    {
        const uint32_t field = static_cast<uint32_t>(mask) << (shift & 31);
        // The value is cut to the mask before it moves, so an oversized one cannot spill into the
        // neighbouring fields.
        const uint32_t bits = (static_cast<uint32_t>(value) & static_cast<uint32_t>(mask)) << (shift & 31);
        packedState = static_cast<int32_t>((static_cast<uint32_t>(packedState) & ~field) | bits);
    }

    TarvoEngine::Vector3 PloppedObject::GetOffsetFromPlopPoint() { return get_transform()->get_localPosition() - plopPoint; }

    Ref<TileData> PloppedObject::ToTileData() const
    {
        Ref<TileData> tile = New<TileData>();
        tile->tileIndex = -1;
        tile->brush = brush;
        tile->variationIndex = static_cast<uint8_t>(get_VariationIndex());
        // The rotations are the only flag bits written, so the painted marker stays clear, and
        // with both rotations 0 the record reports itself as empty.
        tile->set_PaintedRotation(get_PaintedRotation());
        tile->set_Rotation(get_Rotation());
        return tile;
    }
}

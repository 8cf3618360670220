// Where cells lie in local and world space, the nearest cell to a ray or a
// point, the rotation table and the per-rotation scale cache.
#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Plane;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Ray;
    using TarvoEngine::Vector3;

    namespace
    {
        // Entry rotation + 4 x (facing is 1): about Z for tiles in the XY
        // plane, turned to face upwards for facing 1.
        struct RotationTable
        {
            Quaternion rotations[8];
            Matrix4x4 matrices[8];

            RotationTable()
            {
                for (int32_t r = 0; r < 4; ++r)
                {
                    rotations[r] = Quaternion::Euler(0, 0, -90.0f * static_cast<float>(r));
                    // The right-hand factor applies first: the tile turns about its own Y, and the
                    // quarter turn then tilts it. Swapping the factors would give other poses for
                    // r = 1 to 3.
                    rotations[r + 4] = TileKitMath::get_QuarterTurnAboutLeft() * Quaternion::Euler(0, 90.0f * static_cast<float>(r), 0);
                }
                for (int32_t i = 0; i < 8; ++i)
                    matrices[i] = Matrix4x4::TRS(Vector3(), rotations[i], Vector3(1, 1, 1));
            }

            static const RotationTable& Get()
            {
                static const RotationTable s_Table;
                return s_Table;
            }

            static int32_t IndexOf(int32_t facing, int32_t rotation)
            {
                // Without this check, rotation 4 with facing 0 would quietly read the entry for
                // facing 1, rotation 0.
                if (rotation < 0 || rotation > 3)
                    RaiseIndexOutOfRangeException();
                return rotation + (facing == 1 ? 4 : 0);
            }
        };
    }

    Vector3 TileSystem::LocalPositionFromTileIndex(int32_t row, int32_t column, bool centre) const
    {
        // Rows run downwards, so Y is negated: with tile size (2, 3, 1), cell (1, 2) has its
        // corner at (4, -3) and its centre at (5, -4.5). Indices outside the grid are accepted,
        // and Resize relies on that when it passes negated offsets.
        Vector3 position(static_cast<float>(column) * tileSize.x, -(static_cast<float>(row) * tileSize.y), 0);
        if (centre)
        {
            position.x += tileSize.x / 2.0f;
            position.y -= tileSize.y / 2.0f;
        }
        return position;
    }

    Vector3 TileSystem::WorldPositionFromTileIndex(int32_t row, int32_t column, bool centre)
    {
        return get_CachedTransform()->get_localToWorldMatrix().MultiplyPoint3x4(LocalPositionFromTileIndex(row, column, centre));
    }

    Plane TileSystem::GetTilePlane()
    {
        Plane plane;
        plane.Ctor(get_CachedTransform()->get_forward(), get_CachedTransform()->get_position());
        return plane;
    }

    TileIndex TileSystem::ClosestTileIndexFromRay(Ray ray)
    {
        float enter = 0;
        // A ray parallel to the plane or pointing away from it gives (0, 0), which the caller
        // can't tell from a real hit on that cell.
        if (!GetTilePlane().Raycast(ray, enter))
            return TileIndex::zero;
        const Vector3 local = get_CachedTransform()->get_worldToLocalMatrix().MultiplyPoint3x4(ray.GetPoint(enter));
        // Undoes LocalPositionFromTileIndex: the sign flips back and the fraction is cut towards
        // zero, so 7.25 rows down is row 7.
        const int32_t row = ScriptArithmetic::FloatToInteger<int32_t>(-local.y / tileSize.y);
        const int32_t column = ScriptArithmetic::FloatToInteger<int32_t>(local.x / tileSize.x);
        return TileIndex(std::clamp(row, 0, rows - 1), std::clamp(column, 0, columns - 1));
    }

    TileIndex TileSystem::ClosestTileIndexFromWorld(Vector3 point)
    {
        const Vector3 normal = GetTilePlane().get_normal();
        // Starting 100 units along the normal and aiming back makes the hit the point's
        // perpendicular projection, for points in front of the plane or less than 100 units behind
        // it.
        return ClosestTileIndexFromRay(Ray(point + normal * 100.0f, -normal));
    }

    Quaternion TileSystem::GetRotation(int32_t facing, int32_t rotation) { return RotationTable::Get().rotations[RotationTable::IndexOf(facing, rotation)]; }

    Matrix4x4 TileSystem::GetRotationMatrix(int32_t facing, int32_t rotation) { return RotationTable::Get().matrices[RotationTable::IndexOf(facing, rotation)]; }

    Matrix4x4 TileSystem::GetCellMatrix(int32_t row, int32_t column, int32_t cellFacing, int32_t rotation, bool centre) const
    {
        Matrix4x4 matrix = GetRotationMatrix(cellFacing, rotation);
        const Vector3 position = LocalPositionFromTileIndex(row, column, centre);
        // The table's matrices carry no translation, so filling the last column is enough to place
        // the turned tile. The tile size is not part of the result.
        matrix.m03 = position.x;
        matrix.m13 = position.y;
        matrix.m23 = position.z;
        return matrix;
    }

    Vector3 TileSystem::GetTileScale(int32_t rotation)
    {
        return get_TileScales()->operator[](rotation);
    }

    Ref<Array<Vector3>> TileSystem::get_TileScales()
    {
        // Code that writes facing directly must mark the cache stale itself. The array handed out
        // is the cache, so a later rebuild changes it for whoever kept it.
        if (scaleCacheStale)
            RebuildScaleCache();
        return scaleCache;
    }

    void TileSystem::RebuildScaleCache()
    {
        // The turn comes first, then the tile size along the grid's axes: with size (2, 3, 1),
        // rotation 1 gives (3, 2, 1).
        for (int32_t r = 0; r < 4; ++r)
            scaleCache->operator[](r) = (TileKitMath::GetScale(Matrix4x4::Scale(tileSize) * GetRotationMatrix(facing, r)));
        scaleCacheStale = false;
    }
}

/*
 * Stateless helpers for the tile map code. Rectangles come back through two out indices as
 * inclusive lower and upper corners, and matrices are read and edited by their named elements,
 * with the translation in m03, m13 and m23. The fixed orientations are built on first use and kept
 * in function-local statics, the half-turn matrix being built from the half-turn rotation. The two
 * destroy helpers differ only in the question they put to KitPlayMode.
 */
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Object;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Vector3;

    Quaternion TileKitMath::get_HalfTurnAboutUp()
    {
        static const Quaternion s_Value = Quaternion::AngleAxis(180.0f, Vector3(0, 1, 0));
        return s_Value;
    }

    Quaternion TileKitMath::get_QuarterTurnAboutLeft()
    {
        static const Quaternion s_Value = Quaternion::AngleAxis(90.0f, Vector3(-1, 0, 0));
        return s_Value;
    }

    Matrix4x4 TileKitMath::get_HalfTurnAboutUpMatrix()
    {
        static const Matrix4x4 s_Value = Matrix4x4::TRS(Vector3(), get_HalfTurnAboutUp(), Vector3(1, 1, 1));
        return s_Value;
    }

    void TileKitMath::GetRectangle(TileIndex a, TileIndex b, bool square, TileIndex& from, TileIndex& to)
    {
        int32_t row = b.row;
        int32_t column = b.column;
        if (square)
        {
            // The larger distance wins on both axes while each keeps its own side of a. From row
            // 2, column 5 to row 3, column 1 the extent is 4, so b becomes row 6, column 1. An
            // axis where b is level with a extends to the higher side.
            const int32_t extent = std::max(std::abs(row - a.row), std::abs(column - a.column));
            column = column < a.column ? a.column - extent : a.column + extent;
            row = row < a.row ? a.row - extent : a.row + extent;
        }
        from = TileIndex(std::min(a.row, row), std::min(a.column, column));
        to = TileIndex(std::max(a.row, row), std::max(a.column, column));
    }

    void TileKitMath::GetClampedRectangle(const Ref<TileSystem>& system, TileIndex a, TileIndex b, bool square, TileIndex& from, TileIndex& to)
    {
        // Clamping comes after squaring, so a square that crosses the edge is cut and may no
        // longer be square. With 10 rows, rows 12 to 14 become from 12 to 9: a from beyond its to
        // means that no cell is covered.
        GetRectangle(a, b, square, from, to);
        from.row = std::max(from.row, 0);
        from.column = std::max(from.column, 0);
        to.row = std::min(to.row, system->rows - 1);
        to.column = std::min(to.column, system->columns - 1);
    }

    Quaternion TileKitMath::GetRotation(const Matrix4x4& m)
    {
        return Quaternion::LookRotation(Vector3(m.m02, m.m12, m.m22), Vector3(m.m01, m.m11, m.m21));
    }

    Vector3 TileKitMath::GetScale(const Matrix4x4& m)
    {
        // A length has no sign, so a mirrored matrix still gives positive scales.
        const auto length = [](float x, float y, float z, float w) { return std::sqrt(x * x + y * y + z * z + w * w); };
        return Vector3(length(m.m00, m.m10, m.m20, m.m30), length(m.m01, m.m11, m.m21, m.m31), length(m.m02, m.m12, m.m22, m.m32));
    }

    Matrix4x4 TileKitMath::TranslationMatrix(float x, float y, float z)
    {
        Matrix4x4 m = Matrix4x4::get_identity();
        m.m03 = x;
        m.m13 = y;
        m.m23 = z;
        return m;
    }

    void TileKitMath::ScaleColumns(Matrix4x4& m, Vector3 s)
    {
        // Column 3 is left alone, so the translation stays. This equals m x diag(s.x, s.y, s.z,
        // 1).
        m.m00 *= s.x, m.m10 *= s.x, m.m20 *= s.x, m.m30 *= s.x;
        m.m01 *= s.y, m.m11 *= s.y, m.m21 *= s.y, m.m31 *= s.y;
        m.m02 *= s.z, m.m12 *= s.z, m.m22 *= s.z, m.m32 *= s.z;
    }

    void TileKitMath::ScaleRows(Matrix4x4& m, float sx, float sy, float sz)
    {
        // Here the fourth column is scaled too, so the translation moves with the rows, unlike in
        // ScaleColumns.
        m.m00 *= sx, m.m01 *= sx, m.m02 *= sx, m.m03 *= sx;
        m.m10 *= sy, m.m11 *= sy, m.m12 *= sy, m.m13 *= sy;
        m.m20 *= sz, m.m21 *= sz, m.m22 *= sz, m.m23 *= sz;
    }

    int32_t TileKitMath::Mod(int32_t a, int32_t b)
    {
        // Before any %: int.MinValue % -1 traps on the processor, wrap or not.
        if (b == 0)
            return a;
        if (b == -1)
            return 0;
        // C++ gives the remainder the sign of a, and the second step moves it to b's side: -1 and
        // 4 give -1 + 4 = 3, while 5 and -3 give 2 - 3 = -1.
        return ((a % b) + b) % b;
    }

    float TileKitMath::NudgeFloat(float x, int32_t n)
    {
        if (std::isnan(x))
            return x;
        // Neighbouring bit patterns are neighbouring floats, so n = 1 turns 1.0 into the next
        // float above it. For a negative x the same step moves further from zero.
        return std::bit_cast<float>(std::bit_cast<int32_t>(x) + n);
    }

    void TileKitMath::DestroyPlayAware(const Ref<Object>& object)
    {
        if (!Object::op_Implicit(object))
            return;
        if (KitPlayMode::IsPlaying())
            Object::Destroy(object);
        else
            Object::DestroyImmediate(object);
    }

    void TileKitMath::DestroyEditorAware(const Ref<Object>& object)
    {
        if (!Object::op_Implicit(object))
            return;
        // While the game plays inside the editor the two helpers part: this one destroys at once,
        // DestroyPlayAware defers.
        if (KitPlayMode::IsEditor())
            Object::DestroyImmediate(object);
        else
            Object::Destroy(object);
    }
}

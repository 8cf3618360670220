#pragma once
// "TileMapKit.TileKitMath": rectangles between two cells, matrix and vector
// helpers with a few fixed orientations, integer remainders and float
// nudging, and object destruction that is right in play mode and in the
// editor.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    class TileSystem;

    class TileKitMath : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileKitMath, ScriptObject, "TileKitMath", "TileMapKit", KitTexts::kGameImage)
    public:
        // 180 degrees about the up axis (0, 1, 0).
        static TarvoEngine::Quaternion get_HalfTurnAboutUp();
        // 90 degrees about the left axis (-1, 0, 0).
        static TarvoEngine::Quaternion get_QuarterTurnAboutLeft();
        static TarvoEngine::Matrix4x4 get_HalfTurnAboutUpMatrix();
        static TarvoEngine::Vector3 get_NegativeOne() { return TarvoEngine::Vector3(-1, -1, -1); }
        static TarvoEngine::Quaternion get_IdentityRotation() { return TarvoEngine::Quaternion::get_identity(); }
        static TarvoEngine::Matrix4x4 get_IdentityMatrix() { return TarvoEngine::Matrix4x4::get_identity(); }

        // The rectangle with a at one corner reaching to b; square extends
        // both sides to the larger distance.
        static void GetRectangle(TileIndex a, TileIndex b, bool square, TileIndex& from, TileIndex& to);
        static void GetRectangle(TileIndex a, TileIndex b, TileIndex& from, TileIndex& to) { GetRectangle(a, b, false, from, to); }
        // GetRectangle clamped to the tile system's grid.
        static void GetClampedRectangle(const Ref<TileSystem>& system, TileIndex a, TileIndex b, bool square, TileIndex& from, TileIndex& to);
        static void GetClampedRectangle(const Ref<TileSystem>& system, TileIndex a, TileIndex b, TileIndex& from, TileIndex& to)
        {
            GetClampedRectangle(system, a, b, false, from, to);
        }

        static TarvoEngine::Vector3 GetPosition(const TarvoEngine::Matrix4x4& m) { return TarvoEngine::Vector3(m.m03, m.m13, m.m23); }
        // Looks along column 2 with column 1 as up.
        static TarvoEngine::Quaternion GetRotation(const TarvoEngine::Matrix4x4& m);
        // The lengths of columns 0, 1 and 2.
        static TarvoEngine::Vector3 GetScale(const TarvoEngine::Matrix4x4& m);
        static TarvoEngine::Matrix4x4 TranslationMatrix(float x, float y, float z);
        // Multiplies columns 0, 1 and 2 of m by s.x, s.y and s.z.
        static void ScaleColumns(TarvoEngine::Matrix4x4& m, TarvoEngine::Vector3 s);
        // m = diag(sx, sy, sz, 1) x m.
        static void ScaleRows(TarvoEngine::Matrix4x4& m, float sx, float sy, float sz);
        static TarvoEngine::Vector2 Reciprocal(TarvoEngine::Vector2 v) { return TarvoEngine::Vector2(1.0f / v.x, 1.0f / v.y); }
        static TarvoEngine::Vector4 Reciprocal(TarvoEngine::Vector4 v) { return TarvoEngine::Vector4(1.0f / v.x, 1.0f / v.y, 1.0f / v.z, 1.0f / v.w); }
        // The remainder with the sign of b; b = 0 gives a, b = -1 gives 0.
        static int32_t Mod(int32_t a, int32_t b);
        // The float whose bit pattern is x's plus n; NaN stays.
        static float NudgeFloat(float x, int32_t n);

        // Deferred in play mode, immediate otherwise.
        static void DestroyPlayAware(const Ref<TarvoEngine::Object>& object);
        // Immediate inside the editor, deferred otherwise.
        static void DestroyEditorAware(const Ref<TarvoEngine::Object>& object);
        static bool AreSame(const Ref<TarvoEngine::Object>& a, const Ref<TarvoEngine::Object>& b) { return TarvoEngine::Object::op_Equality(a, b); }
    };
}

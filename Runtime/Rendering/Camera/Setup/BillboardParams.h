#pragma once
// Per-camera billboard parameters: a horizontal tangent and normal from the
// camera's view direction, the camera position with its heading angle, and
// the keyword BILLBOARD_FACE_CAMERA_POS that makes billboards face the
// camera position instead of the view plane. The vectors live among the
// device's built-in vectors; the keyword is a bit of the global keywords.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

class BuiltinShaderParamValues;

enum BillboardPropertyName : int32_t
{
    kBillboardTangent,
    kBillboardNormal,
    kBillboardCameraParams,
    kBillboardInfo,
    kBillboardSize,
    kBillboardImageTexCoords,
    kBillboardPropertyNameCount
};

// Start-up: interns the six property names and registers the keyword.
void InitializeBillboardParams();
// The interned property id of one name.
int32_t GetBillboardPropertyID(BillboardPropertyName name);
// The keyword's index, registered on first use.
int32_t GetBillboardFaceCameraPosKeyword();

// Sets or clears the keyword by faceCameraPosition and stores the tangent,
// normal and (position, heading) vectors for the world-to-camera matrix;
// returns the heading angle in [0, 2π).
float SetBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& params, bool faceCameraPosition, const Matrix4x4f& worldToCamera,
    const Vector3f& cameraPosition);

// Saves the keyword bit and the three vectors; puts them back at its end
// only when Set ran.
class BillboardParamsScope
{
public:
    BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& params);
    ~BillboardParamsScope();
    BillboardParamsScope(const BillboardParamsScope&) = delete;
    BillboardParamsScope& operator=(const BillboardParamsScope&) = delete;

    void Set(bool faceCameraPosition, const Matrix4x4f& worldToCamera, const Vector3f& cameraPosition);

private:
    ShaderKeywordSet& m_Keywords;
    BuiltinShaderParamValues& m_Params;
    bool m_SavedKeyword;
    Vector4f m_SavedTangent;
    Vector4f m_SavedNormal;
    Vector4f m_SavedCameraParams;
    bool m_Changed;
};

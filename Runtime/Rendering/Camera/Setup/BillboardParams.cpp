/*
 * Turns a camera's view matrix into the shader vectors and keyword that orient billboards.
 * Property ids and the keyword index are cached in file-level variables and filled on first use,
 * so start-up initialization only does that work early. The scope copies the current values when
 * built, lets Set overwrite them, and writes the copies back when destroyed.
 */
#include "Runtime/Rendering/Camera/Setup/BillboardParams.h"

#include <cmath>
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
// The order must match BillboardPropertyName, whose values index this array and the cached
// properties.
const char* const kBillboardPropertyNames[kBillboardPropertyNameCount] = { "tarvo_BillboardTangent", "tarvo_BillboardNormal",
    "tarvo_BillboardCameraParams", "tarvo_BillboardInfo", "tarvo_BillboardSize", "tarvo_BillboardImageTexCoords" };
const float kBillboardTwoPi = 6.28318530718f;
// Compared with a squared length, so it corresponds to a horizontal length of 0.001.
const float kBillboardDegenerateTangent = 0.000001f;

Varnith::FastPropertyName s_BillboardProperties[kBillboardPropertyNameCount];
int32_t s_BillboardKeyword = -1;

// One of the three built-in vectors set here (their ids carry the index).
Vector4f& BillboardVector(BuiltinShaderParamValues& params, BillboardPropertyName name)
{
    return params.GetWritableVector(int32_t(uint32_t(GetBillboardPropertyID(name)) & Varnith::FastPropertyName::kIndexMask));
}

Vector3f BillboardMatrixRow(const Matrix4x4f& m, int row)
{
    return Vector3f(m.Get(row, 0), m.Get(row, 1), m.Get(row, 2));
}
}

void InitializeBillboardParams()
{
    for (int32_t name = 0; name < kBillboardPropertyNameCount; ++name)
        s_BillboardProperties[name].Init(kBillboardPropertyNames[name]);
    GetBillboardFaceCameraPosKeyword();
}

int32_t GetBillboardPropertyID(BillboardPropertyName name)
{
    if (s_BillboardProperties[name].index == -1)
        s_BillboardProperties[name].Init(kBillboardPropertyNames[name]);
    return s_BillboardProperties[name].index;
}

int32_t GetBillboardFaceCameraPosKeyword()
{
    // Without a keyword registry the index stays -1 and a later call tries again; callers skip the
    // keyword while it is negative.
    if (s_BillboardKeyword < 0 && ShaderKeywordRegistry::Get() != nullptr)
        s_BillboardKeyword = GetKeywordIndex("BILLBOARD_FACE_CAMERA_POS");
    return s_BillboardKeyword;
}

float SetBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& params, bool faceCameraPosition, const Matrix4x4f& worldToCamera,
    const Vector3f& cameraPosition)
{
    const int32_t keyword = GetBillboardFaceCameraPosKeyword();
    if (keyword >= 0)
    {
        if (faceCameraPosition)
            keywords.Enable(keyword);
        else
            keywords.Disable(keyword);
    }
    // Row 2 is the camera's z axis in world space. Swapping its x and z with one sign change gives
    // a horizontal vector at right angles to it: (0, 0, 1) becomes (-1, 0, 0).
    const Vector3f z = BillboardMatrixRow(worldToCamera, 2);
    Vector3f tangent(-z.z, 0.0f, z.x);
    const float tangentLengthSquared = Dot(tangent, tangent);
    // Looking almost straight up or down leaves no usable horizontal part, so the camera's x axis
    // serves as the tangent.
    if (tangentLengthSquared <= kBillboardDegenerateTangent)
        tangent = BillboardMatrixRow(worldToCamera, 0);
    else
        tangent = tangent * (1.0f / std::sqrt(tangentLengthSquared));
    // A quarter turn of the tangent about the vertical axis: (-1, 0, 0) gives (0, 0, 1).
    Vector3f normal(tangent.z, 0.0f, -tangent.x);
    const float normalLength = std::sqrt(Dot(normal, normal));
    if (normalLength > 0.0f)
        normal = normal * (1.0f / normalLength);
    // atan2 can be negative, so a full turn is added: tangent (1, 0, 0) gives -π/2, which becomes
    // 3π/2.
    float heading = std::atan2(-tangent.x, tangent.z);
    if (heading < 0.0f)
        heading += kBillboardTwoPi;
    BillboardVector(params, kBillboardTangent) = Vector4f(tangent.x, tangent.y, tangent.z, 0.0f);
    BillboardVector(params, kBillboardNormal) = Vector4f(normal.x, normal.y, normal.z, 0.0f);
    BillboardVector(params, kBillboardCameraParams) = Vector4f(cameraPosition.x, cameraPosition.y, cameraPosition.z, heading);
    return heading;
}

// Keeps references, so the keyword set and the values must outlive the scope.
BillboardParamsScope::BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& params)
    : m_Keywords(keywords)
    , m_Params(params)
    , m_SavedKeyword(GetBillboardFaceCameraPosKeyword() >= 0 && keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()))
    , m_SavedTangent(BillboardVector(params, kBillboardTangent))
    , m_SavedNormal(BillboardVector(params, kBillboardNormal))
    , m_SavedCameraParams(BillboardVector(params, kBillboardCameraParams))
    , m_Changed(false)
{
}

BillboardParamsScope::~BillboardParamsScope()
{
    if (!m_Changed)
        return;
    const int32_t keyword = GetBillboardFaceCameraPosKeyword();
    if (keyword >= 0)
    {
        if (m_SavedKeyword)
            m_Keywords.Enable(keyword);
        else
            m_Keywords.Disable(keyword);
    }
    BillboardVector(m_Params, kBillboardTangent) = m_SavedTangent;
    BillboardVector(m_Params, kBillboardNormal) = m_SavedNormal;
    BillboardVector(m_Params, kBillboardCameraParams) = m_SavedCameraParams;
}

// Repeated calls are fine: the saved values date from construction, so the end of the scope undoes
// them all.
void BillboardParamsScope::Set(bool faceCameraPosition, const Matrix4x4f& worldToCamera, const Vector3f& cameraPosition)
{
    SetBillboardCameraParams(m_Keywords, m_Params, faceCameraPosition, worldToCamera, cameraPosition);
    m_Changed = true;
}

/*
 * Builds view and projection matrices for point and spot light shadows from the light's transform,
 * its near plane and a range the caller passes. Both kinds share the same near plane rule. The
 * spot path goes one step further and chains view, device-adjusted projection and texture bias
 * into a single matrix for looking up the map.
 */
#include "Runtime/Lighting/Shadows/ShadowLightCameras.h"
#include <algorithm>
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"

namespace
{
// The rows of each face's view rotation; a face looks along its negated
// third row.
const float kCubeFaceRows[kShadowCubeFaceCount][3][3] = {
    { { 0, 0, -1 }, { 0, -1, 0 }, { -1, 0, 0 } },
    { { 0, 0, 1 }, { 0, -1, 0 }, { 1, 0, 0 } },
    { { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } },
    { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
    { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },
    { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } },
};
}

float GetShadowCameraNear(const SharedLightData& light, float range)
{
    // The range sets a floor under the light's own value: 0.05 for a range of 5, 0.1 from a range
    // of 10 upwards.
    return std::max(light.m_Shadows.m_NearPlane, std::min(range * 0.01f, 0.1f));
}

const Matrix4x4f& GetShadowTextureBiasMatrix()
{
    static const Matrix4x4f bias = [] {
        Matrix4x4f m;
        m.SetIdentity();
        for (int i = 0; i < 3; ++i)
        {
            // Scale and offset give 0.5 * x + 0.5 * w, which is right before the perspective
            // divide: after it, -1 becomes 0 and 1 becomes 1.
            m.Get(i, i) = 0.5f;
            m.Get(i, 3) = 0.5f;
        }
        return m;
    }();
    return bias;
}

void ComputeShadowCubeFaces(const SharedLightData& light, float range, Matrix4x4f views[kShadowCubeFaceCount], Matrix4x4f projections[kShadowCubeFaceCount],
    Vector3f directions[kShadowCubeFaceCount])
{
    const Vector3f position = light.localToWorld.GetPosition();
    const float nearPlane = GetShadowCameraNear(light, range);
    for (int32_t face = 0; face < kShadowCubeFaceCount; ++face)
    {
        const float (&rows)[3][3] = kCubeFaceRows[face];
        Matrix4x4f rotation;
        rotation.SetIdentity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.Get(r, c) = rows[r][c];
        Matrix4x4f translation;
        translation.SetTranslate(-position);
        // The translation applies first, so the rotation turns the world about the light.
        MultiplyMatrices4x4(rotation, translation, views[face]);
        projections[face].SetPerspective(90.0f, 1.0f, nearPlane, range * 1.01f);
        directions[face] = -Vector3f(rows[2][0], rows[2][1], rows[2][2]);
    }
}

void BuildSpotShadowView(const SharedLightData& light, Matrix4x4f& view)
{
    const Matrix4x4f& toWorld = light.localToWorld;
    Matrix4x4f unscaled;
    // Normalised axes keep the object's scale out of the view, so its depths stay in world units
    // and match the near plane and range.
    unscaled.SetPositionAndOrthoNormalBasis(toWorld.GetPosition(), Normalize(toWorld.GetAxisX()), Normalize(toWorld.GetAxisY()), Normalize(toWorld.GetAxisZ()));
    Matrix4x4f worldToLight;
    InvertMatrix4x4(unscaled, worldToLight);
    Matrix4x4f flip;
    // The light shines along its +z, while the projection expects to look down -z.
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(flip, worldToLight, view);
}

void ComputeSpotShadowCamera(const SharedLightData& light, float range, bool reversedZ, Matrix4x4f& view, Matrix4x4f& projection, Matrix4x4f& worldToShadow,
    bool glClipSpace)
{
    BuildSpotShadowView(light, view);
    projection.SetPerspectiveCotan(light.spotCotangent, GetShadowCameraNear(light, range), range);
    Matrix4x4f drawn;
    SetShadowDeviceTransform(glClipSpace, reversedZ, projection, drawn);
    Matrix4x4f clip;
    // The lookup matrix uses drawn, so its depth follows reversedZ; the caller's projection is not
    // the adjusted one.
    MultiplyMatrices4x4(drawn, view, clip);
    MultiplyMatrices4x4(GetShadowTextureBiasMatrix(), clip, worldToShadow);
}

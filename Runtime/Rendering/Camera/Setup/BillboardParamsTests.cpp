/*
 * Checks the billboard vectors, heading and keyword against hand-computed cameras, and the scope's
 * save and restore. Results are read back by shader parameter name and not through the billboard
 * ids, so the tests also prove that those ids reach the right built-in vectors. Each test works on
 * its own parameter values and keyword set, while the interned names and the keyword index are
 * shared by the process.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/Setup/BillboardParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

namespace
{
const float kPi = 3.14159265f;

// A name that is not a built-in vector fails the expectation here, with the name in the message.
const Vector4f& BuiltinVector(const BuiltinShaderParamValues& params, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    return params.GetVector(index);
}

// The label tells which case failed, since one helper serves them all.
void ExpectBillboardVector(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-6f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-6f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-6f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-6f) << what;
}

// A world-to-camera matrix from its three rotation rows.
Matrix4x4f RowsMatrix(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // Starting from identity leaves the translation at zero; only the rotation part is replaced.
    Matrix4x4f m = Matrix4x4f::identity;
    const Vector3f rows[3] = { x, y, z };
    for (int row = 0; row < 3; ++row)
    {
        m.Get(row, 0) = rows[row].x;
        m.Get(row, 1) = rows[row].y;
        m.Get(row, 2) = rows[row].z;
    }
    return m;
}
}

// Covers the ordinary path, the fallback for a vertical view, and both a positive and a wrapped
// heading.
TEST(BillboardParams, VectorsFromTheViewDirection)
{
    InitializeBillboardParams();
    // The two top bits of the id must read 01; the bits below carry the index that BillboardVector
    // masks out.
    EXPECT_EQ(0x40000000, GetBillboardPropertyID(kBillboardTangent) & int32_t(0xC0000000));
    const int32_t keyword = GetBillboardFaceCameraPosKeyword();
    // Stops the test at once, because the checks below would use an invalid keyword index.
    ASSERT_GE(keyword, 0);

    struct Case
    {
        const char* name;
        Matrix4x4f view;
        Vector4f tangent, normal;
        float heading;
    } cases[] = {
        { "identity", Matrix4x4f::identity, Vector4f(-1.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 1.0f, 0.0f), kPi / 2.0f },
        // Looking straight down: the X axis (1, 0, 0) is the tangent.
        { "straight down", RowsMatrix(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, -1.0f, 0.0f)),
            Vector4f(1.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, -1.0f, 0.0f), 3.0f * kPi / 2.0f },
        // View axis (1, 0, 0): tangent (0, 0, 1), heading 0.
        { "sideways", RowsMatrix(Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), Vector4f(0.0f, 0.0f, 1.0f, 0.0f),
            Vector4f(1.0f, 0.0f, 0.0f, 0.0f), 0.0f },
    };
    for (const Case& c : cases)
    {
        // Fresh objects for each case, so a value left by the previous one cannot make a check
        // pass.
        BuiltinShaderParamValues params;
        ShaderKeywordSet keywords;
        const float heading = SetBillboardCameraParams(keywords, params, true, c.view, Vector3f(1.0f, 2.0f, 3.0f));
        EXPECT_NEAR(c.heading, heading, 1e-5f) << c.name;
        ExpectBillboardVector(c.tangent, BuiltinVector(params, "tarvo_BillboardTangent"), c.name);
        ExpectBillboardVector(c.normal, BuiltinVector(params, "tarvo_BillboardNormal"), c.name);
        ExpectBillboardVector(Vector4f(1.0f, 2.0f, 3.0f, c.heading), BuiltinVector(params, "tarvo_BillboardCameraParams"), c.name);
        EXPECT_TRUE(keywords.IsEnabled(keyword)) << c.name;
        // The same set is used again with false, to show that the keyword is actively cleared and
        // not merely left unset.
        SetBillboardCameraParams(keywords, params, false, c.view, Vector3f());
        EXPECT_FALSE(keywords.IsEnabled(keyword)) << c.name;
    }
}

// Two scopes run over the same state: the first never calls Set and must leave outside changes
// alone, the second does and must undo them.
TEST(BillboardParams, TheScopeRestoresOnlyAfterASet)
{
    BuiltinShaderParamValues params;
    ShaderKeywordSet keywords;
    // The baseline has the keyword on and a camera at x 5, both different from what is written
    // later.
    SetBillboardCameraParams(keywords, params, true, Matrix4x4f::identity, Vector3f(5.0f, 0.0f, 0.0f));
    const Vector4f saved = BuiltinVector(params, "tarvo_BillboardCameraParams");
    int32_t index = -1;
    FindBuiltinVectorParam("tarvo_BillboardCameraParams", &index);
    {
        BillboardParamsScope scope(keywords, params);
        // Written behind the scope's back: nothing is put back without Set.
        params.GetWritableVector(index) = Vector4f(9.0f, 9.0f, 9.0f, 9.0f);
        keywords.Disable(GetBillboardFaceCameraPosKeyword());
    }
    ExpectBillboardVector(Vector4f(9.0f, 9.0f, 9.0f, 9.0f), params.GetVector(index), "untouched");
    EXPECT_FALSE(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));

    // Brings the baseline back before the second scope is built, since its constructor takes the
    // copies.
    params.GetWritableVector(index) = saved;
    keywords.Enable(GetBillboardFaceCameraPosKeyword());
    {
        BillboardParamsScope scope(keywords, params);
        scope.Set(false, Matrix4x4f::identity, Vector3f(7.0f, 7.0f, 7.0f));
        // Confirms that Set really changed the keyword; otherwise the restore check after the
        // scope would prove nothing.
        EXPECT_FALSE(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
    }
    ExpectBillboardVector(saved, params.GetVector(index), "restored");
    EXPECT_TRUE(keywords.IsEnabled(GetBillboardFaceCameraPosKeyword()));
}

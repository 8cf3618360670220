/*
 * Checks how a test device stores its matrices and derives others from them: the world-view and
 * view-projection products, the inverse view, and the projection converted to the API's clip
 * space. Each test builds its own device, sets matrices whose elements are distinct numbers, and
 * compares the device's answers with values worked out here through Product or by element. Results
 * are read partly from the device's getters and partly from its built-in shader parameter table by
 * index. The graphics caps are global state, so a test that changes them assigns a default
 * GraphicsCaps at its end.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Gives each element its own value, so a swapped, dropped or transposed element shows up in a
// comparison. Numbered(1) holds 1 to 16 in storage order.
Matrix4x4f Numbered(float start)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = start + static_cast<float>(i);
    return m;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

// Uses EXPECT rather than ASSERT, so one run reports each differing element with its index instead
// of stopping at the first. The float comparison allows a few units in the last place, which
// absorbs rounding in the products.
void ExpectMatrix(const Matrix4x4f& expected, const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "element " << i;
}

// The matrix stays affine, with an untouched last row, as InvertAffineMatrix4x4 needs. Its inverse
// is the translation by -3, 2, 0.
Matrix4x4f View()
{
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(0, 3) = 3.0f; // a translation
    view.Get(1, 3) = -2.0f;
    return view;
}

TEST(GfxDeviceMatrices, ViewResetsWorldAndDerivesTheProducts)
{
    TestGfxDevice device;
    device.SetWorldMatrix(Numbered(1));
    device.SetProjectionMatrix(Numbered(2));
    // Setting the view comes last because it has the effects under test: it replaces the world
    // matrix with identity and refreshes the view-projection product without a call to
    // UpdateViewProjectionMatrix.
    device.SetViewMatrix(View());
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectMatrix(identity, device.GetWorldMatrix());
    // With the world back at identity, the world-view product is the view itself; a leftover
    // Numbered(1) would show here.
    ExpectMatrix(View(), device.GetWorldViewMatrix());
    ExpectMatrix(Product(device.GetApiProjectionMatrix(), View()), device.GetBuiltinParamValues().GetMatrix(3));
    Matrix4x4f inverse;
    InvertAffineMatrix4x4(View(), inverse);
    ExpectMatrix(inverse, device.GetBuiltinParamValues().GetMatrix(2));
    // The comparison is exact, so an additional dirty bit would fail as surely as a missing one.
    EXPECT_EQ(kViewMatrixChanged | kProjectionMatrixChanged, device.GetMatrixDirtyBits());
    // A world matrix set after the view is kept, and the product applies the world first and then
    // the view.
    device.SetWorldMatrix(Numbered(1));
    ExpectMatrix(Product(View(), Numbered(1)), device.GetWorldViewMatrix());
}

struct ProjectionCase
{
    bool glClipSpace;
    bool reversedZ;
    bool flip;
};

TEST(GfxDeviceMatrices, ProjectionIsConvertedToTheApiClipSpace)
{
    // The first three cases convert depth: plain, reversed, and flipped in Y. The last uses OpenGL
    // clip space, where the expected matrix stays equal to the given one even though the flip was
    // set beforehand.
    const ProjectionCase cases[] = {
        { false, false, false }, { false, true, false }, { false, false, true }, { true, false, true },
    };
    for (const ProjectionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gl " << c.glClipSpace << " reversed " << c.reversedZ << " flip " << c.flip);
        GetGraphicsCaps().usesOpenGLClipSpace = c.glClipSpace;
        GetGraphicsCaps().usesReverseZ = c.reversedZ;
        TestGfxDevice device;
        device.SetViewMatrix(View());
        // Taken once the view is set and before the projection changes, so the later comparison
        // can show that SetProjectionMatrix alone leaves the stored product as it was.
        const Matrix4x4f before = device.GetBuiltinParamValues().GetMatrix(3);
        device.SetProjectionFlipY(c.flip);
        const Matrix4x4f given = Numbered(1);
        device.SetProjectionMatrix(given);
        ExpectMatrix(given, device.GetProjectionMatrix());
        Matrix4x4f expected = given;
        if (!c.glClipSpace)
        {
            const float scale = c.reversedZ ? -0.5f : 0.5f;
            for (int column = 0; column < 4; ++column)
            {
                // Negating row 1 in each column changes the sign of the resulting clip-space Y
                // whatever the input point.
                if (c.flip)
                    expected.Get(1, column) = -expected.Get(1, column);
                // Depth becomes z * scale + w * 0.5. With w = 1, z = -1 gives 0 and z = 1 gives 1;
                // in the reversed case the scale of -0.5 turns these into 1 and 0. Reading from
                // given keeps the sum independent of what was already written to expected.
                expected.Get(2, column) = given.Get(2, column) * scale + given.Get(3, column) * 0.5f;
            }
        }
        ExpectMatrix(expected, device.GetApiProjectionMatrix());
        // The view-projection waits for UpdateViewProjectionMatrix.
        ExpectMatrix(before, device.GetBuiltinParamValues().GetMatrix(3));
        device.UpdateViewProjectionMatrix();
        ExpectMatrix(Product(expected, View()), device.GetBuiltinParamValues().GetMatrix(3));
    }
    // The caps outlive the device and the test, so without this the last case's OpenGL setting
    // would carry over into tests that run later.
    GetGraphicsCaps() = GraphicsCaps();
}

TEST(GfxDeviceMatrices, FlipYNegatesTwoElementsOncePerChange)
{
    GetGraphicsCaps().usesOpenGLClipSpace = true;
    TestGfxDevice device;
    device.SetProjectionMatrix(Numbered(1));
    device.SetProjectionFlipY(true);
    // Repeating the same value must change nothing. A second negation would bring the elements
    // back to their positive values and fail the comparison below.
    device.SetProjectionFlipY(true);
    Matrix4x4f flipped = Numbered(1);
    // Flipping after the projection is set changes just these two elements of row 1 in OpenGL clip
    // space; element (1, 1), for example, goes from 6 to -6. The other two elements of the row
    // keep their values.
    flipped.Get(1, 1) = -flipped.Get(1, 1);
    flipped.Get(1, 3) = -flipped.Get(1, 3);
    ExpectMatrix(flipped, device.GetApiProjectionMatrix());
    // Vector 38 carries the flip as a sign in x, -1 while flipped and 1 otherwise, and must follow
    // the matrix in both directions.
    EXPECT_EQ(-1.0f, device.GetBuiltinParamValues().GetVector(38).x);
    device.SetProjectionFlipY(false);
    ExpectMatrix(Numbered(1), device.GetApiProjectionMatrix());
    EXPECT_EQ(1.0f, device.GetBuiltinParamValues().GetVector(38).x);
    GetGraphicsCaps() = GraphicsCaps();
}

TEST(GfxDeviceMatrices, DeviceStateRoundTrips)
{
    TestGfxDevice device;
    // The view goes first because setting it resets the world matrix; in the opposite order
    // Numbered(3) would be lost.
    device.SetViewMatrix(View());
    device.SetWorldMatrix(Numbered(3));
    device.SetGlobalDepthBias(1, 2);
    device.GetBuiltinParamValues().GetWritableVector(40) = Vector4f(1, 2, 3, 4);
    TestGfxDevice other;
    other.CopyDeviceStateFrom(device);
    ExpectMatrix(Numbered(3), other.GetWorldMatrix());
    ExpectMatrix(View(), other.GetViewMatrix());
    EXPECT_EQ(3.0f, other.GetBuiltinParamValues().GetVector(40).z);
    // The copy must leave the derived product usable too, without any matrix being set on the
    // receiving device.
    ExpectMatrix(Product(View(), Numbered(3)), other.GetWorldViewMatrix());

    GfxDeviceStateRecord saved = {};
    device.SaveDeviceState(saved);
    // The world matrix and the depth bias get values unlike the saved ones, so the checks after
    // the restore can pass only if the record brought the old ones back.
    device.SetWorldMatrix(Numbered(9));
    device.SetGlobalDepthBias(5, 6);
    device.GetBuiltinParamValues().GetWritableVector(40) = Vector4f();
    device.RestoreDeviceState(saved);
    ExpectMatrix(Numbered(3), device.GetWorldMatrix());
    float bias, slope;
    device.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(1.0f, bias);
    EXPECT_EQ(4.0f, device.GetBuiltinParamValues().GetVector(40).w);
}

TEST(GfxDeviceMatrices, BuiltinValueDefaults)
{
    TestGfxDevice device;
    // Nothing has been set on this device, so the values read here are the ones a new device
    // starts with.
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    EXPECT_EQ(1.0f, values.GetVector(8).x);
    EXPECT_EQ(1.0f, values.GetVector(15).x);
    EXPECT_EQ(0.0f, values.GetVector(16).x);
    EXPECT_EQ(1.0f, values.GetVector(112).y);
    EXPECT_EQ(1, values.GetTexture(22).requiredDimension);
    EXPECT_EQ(-1, values.GetTexture(0).bindingWord1);
}
}

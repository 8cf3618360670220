/*
 * Computes the turns between interface orientations as 2D matrices, and the size a view takes when
 * it is turned. Inverting one orientation's turn from portrait and concatenating another's gives
 * the step between the two. ApplyOrientationTransform uses such a step to update a view in place,
 * while OrientationAfterTransform goes the other way, from a matrix to an orientation number.
 */
#include "Classes/UI/OrientationSupport.h"

#include <cmath>
#include <cstdio>
#include "Classes/ShellVersionFlags.h"
#include "Platform/Host/HostLog.h"

OrientationTransform RotationTransform(float radians)
{
    OrientationTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -t.b;
    t.d = t.a;
    return t;
}

OrientationTransform ConcatTransforms(const OrientationTransform& t1, const OrientationTransform& t2)
{
    OrientationTransform t;
    t.a = t1.a * t2.a + t1.b * t2.c;
    t.b = t1.a * t2.b + t1.b * t2.d;
    t.c = t1.c * t2.a + t1.d * t2.c;
    t.d = t1.c * t2.b + t1.d * t2.d;
    t.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    t.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return t;
}

OrientationTransform InvertTransform(const OrientationTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0.0f)
        return t;
    OrientationTransform inverse;
    inverse.a = t.d / determinant;
    inverse.b = -t.b / determinant;
    inverse.c = -t.c / determinant;
    inverse.d = t.a / determinant;
    inverse.tx = (t.c * t.ty - t.d * t.tx) / determinant;
    inverse.ty = (t.b * t.tx - t.a * t.ty) / determinant;
    return inverse;
}

OrientationTransform TransformForOrientation(int32_t orientation)
{
    const float pi = 3.14159265358979323846f;
    switch (orientation)
    {
        case 2: return RotationTransform(pi);
        case 3: return RotationTransform(pi / 2.0f);
        case 4: return RotationTransform(-pi / 2.0f);
        default: return OrientationTransform();
    }
}

OrientationTransform TransformBetweenOrientations(int32_t from, int32_t to)
{
    return ConcatTransforms(InvertTransform(TransformForOrientation(from)), TransformForOrientation(to));
}

int32_t ClampOrientation(int32_t orientation)
{
    return orientation > 4 ? 1 : orientation;
}

int32_t OrientationAfterTransform(int32_t orientation, const OrientationTransform& transform)
{
    const float degrees = std::atan2(transform.b, transform.a) * (180.0f / 3.14159265358979323846f);
    // A quarter turn built from float sines and cosines leaves a tiny remainder where a zero
    // belongs; rounding to whole degrees lets it still match the exact angles below.
    const int32_t angle = static_cast<int32_t>(std::lround(degrees));
    if (angle == 0)
        return orientation;
    // Rows: +90, -90, a half turn; columns: orientations 1-4.
    static const int32_t kAfter[3][4] = { { 3, 4, 2, 1 }, { 4, 3, 1, 2 }, { 2, 1, 4, 3 } };
    // A half turn can come out as 180 or -180, depending on the sign of the tiny b, so both choose
    // the same row.
    int32_t row = -1;
    if (angle == 90)
        row = 0;
    else if (angle == -90)
        row = 1;
    else if (angle == 180 || angle == -180)
        row = 2;
    // The angle is checked before the orientation, so an odd angle is an assertion failure even
    // for orientation 0.
    if (row < 0)
    {
        HostAssertionFailure("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return orientation;
    }
    if (orientation < 1 || orientation > 4)
    {
        printf("rotation unhandled: %d\n", angle);
        return orientation;
    }
    return kAfter[row][orientation - 1];
}

void ApplyOrientationTransform(int32_t interfaceOrientation, OrientedView& view, int32_t orientation)
{
    const OrientationTransform t = GetShellVersionFlags().atLeast80
        ? TransformBetweenOrientations(ClampOrientation(interfaceOrientation), orientation)
        : TransformForOrientation(orientation);
    // The step from the view's present turn has to be taken before view.transform is replaced.
    // From portrait to 3 it has b = 1 and c = -1, so 320 x 480 gets the width |480 * -1| = 480 and
    // the height 320; fabs drops the sign.
    const OrientationTransform composite = ConcatTransforms(InvertTransform(view.transform), t);
    const float w = view.width;
    const float h = view.height;
    view.transform = t;
    view.width = std::fabs(w * composite.a + h * composite.c);
    view.height = std::fabs(w * composite.b + h * composite.d);
}

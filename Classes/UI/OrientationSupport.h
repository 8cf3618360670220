#pragma once
// The orientation arithmetic of the game view and the splash screen.
// Orientations are the interface's numbers: 1 portrait, 2 portrait upside
// down, 3 landscape right, 4 landscape left, 0 unknown.
#include <cstdint>

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct OrientationTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
};

OrientationTransform RotationTransform(float radians);
// first, then second.
OrientationTransform ConcatTransforms(const OrientationTransform& first, const OrientationTransform& second);
// An uninvertible transform is answered unchanged.
OrientationTransform InvertTransform(const OrientationTransform& transform);

// Rotation by pi for 2, pi/2 for 3, -pi/2 for 4, identity otherwise.
OrientationTransform TransformForOrientation(int32_t orientation);
// The inverse of from's transform, then to's.
OrientationTransform TransformBetweenOrientations(int32_t from, int32_t to);
// orientation, or 1 above 4.
int32_t ClampOrientation(int32_t orientation);
// The orientation a rotation by transform turns n into. A quarter or half
// turn of an orientation outside 1-4 prints "rotation unhandled: %d\n" and
// keeps n; any other angle is an assertion failure (n is kept).
int32_t OrientationAfterTransform(int32_t orientation, const OrientationTransform& transform);

// A view as the orientation rules see it: its transform and bounds size.
struct OrientedView
{
    OrientationTransform transform;
    float width = 0.0f;
    float height = 0.0f;
};

// Turns view to orientation n seen from the controller's interface
// orientation (interfaceOrientation, 1 above 4; before system version 8
// from portrait): the view's transform becomes that turn and its bounds
// take the turned size.
void ApplyOrientationTransform(int32_t interfaceOrientation, OrientedView& view, int32_t orientation);

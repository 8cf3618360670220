#pragma once
// The walk through the light probes' tetrahedral mesh to the cell holding a
// point, with the open outer cells around the hull: each step moves to the
// neighbour opposite the most negative barycentric coordinate. Reads only
// the mesh; any thread.
#include <cstdint>
#include "Runtime/Objects/Modules/LightModule.h"

struct Vector3f;

// From hint (outside the cells: cell 0): out gets the last cell's four
// coordinates, the outer-cell parameter and the cell (-1 without cells, or
// when the mesh names a probe or neighbour it does not hold).
void FindTetrahedron(const LightProbesView& mesh, const Vector3f& position, int32_t hint, LightProbePositionRecord& out);

// The hull-ray parameter t of an outer cell with coefficients a, b, c: the
// smallest non-negative root of t^3 + a t^2 + b t + c (the largest root when
// none is), or of a t^2 + b t + c for a quadratic cell.
float SolveCubicCellParameter(double a, double b, double c);
float SolveQuadraticCellParameter(float a, float b, float c);

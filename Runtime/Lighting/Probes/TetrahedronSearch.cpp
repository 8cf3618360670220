/*
 * Finds the cell of a light probe mesh that holds a point, and the point's weights in it, by
 * walking from cell to cell. FindTetrahedron starts at the hint and asks CellCoordinates for four
 * weights; while one is negative, SmallestCoordinate picks the neighbour to enter next. In an
 * outer cell a solver first tells how far the hull triangle must slide along its rays to reach the
 * point, and TriangleBarycentric then weighs the point in the moved triangle.
 */
#include "Runtime/Lighting/Probes/TetrahedronSearch.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Vector3.h"

namespace
{
const double kTwoPi = 6.2831854820251465;
const double kFourPi = 12.566370964050293;

float Row(const float* matrix, int32_t row, const Vector3f& v)
{
    return matrix[row * 4] * v.x + matrix[row * 4 + 1] * v.y + matrix[row * 4 + 2] * v.z;
}

// Barycentric coordinates of p in the triangle, in the plane of the axis
// the triangle's normal leans on most.
void TriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p, float* out)
{
    // Dropping the axis of the normal's largest component keeps the projected area, the divisor
    // below, as large as possible. For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1), so x and y
    // stay, and p = (0.25, 0.5, 0) gets 0.25, 0.25, 0.5.
    const Vector3f n = Cross(b - a, c - a);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The two kept axes.
    int32_t u = 1, v = 2;
    if (ay >= ax && ay >= az)
        u = 2, v = 0;
    else if (az >= ax && az >= ay)
        u = 0, v = 1;
    const float* A = &a.x;
    const float* B = &b.x;
    const float* C = &c.x;
    const float* P = &p.x;
    const float area = (B[u] - A[u]) * (C[v] - A[v]) - (C[u] - A[u]) * (B[v] - A[v]);
    // A triangle without area gives its first corner the full weight instead of dividing by zero.
    if (area == 0.0f)
    {
        out[0] = 1.0f, out[1] = 0.0f, out[2] = 0.0f;
        return;
    }
    out[1] = ((P[u] - A[u]) * (C[v] - A[v]) - (C[u] - A[u]) * (P[v] - A[v])) / area;
    out[2] = ((B[u] - A[u]) * (P[v] - A[v]) - (P[u] - A[u]) * (B[v] - A[v])) / area;
    out[0] = 1.0f - out[1] - out[2];
}

bool IsProbe(const LightProbesView& mesh, int32_t index)
{
    return index >= 0 && index < mesh.probeCount;
}

// The coordinates of the point in cell; false when the cell names a probe
// the mesh does not hold.
bool CellCoordinates(const LightProbesView& mesh, const LightProbeTetrahedron& cell, const Vector3f& p, float* b, float& parameter)
{
    for (int32_t i = 0; i < 3; ++i)
    {
        if (!IsProbe(mesh, cell.indices[i]))
            return false;
    }
    if (cell.indices[3] >= 0)
    {
        if (!IsProbe(mesh, cell.indices[3]))
            return false;
        // An inner cell's matrix works on the offset from its fourth probe, so at that probe the
        // weights are 0, 0, 0, 1.
        const Vector3f d = p - mesh.positions[cell.indices[3]];
        b[0] = Row(cell.matrix, 0, d);
        b[1] = Row(cell.matrix, 1, d);
        b[2] = Row(cell.matrix, 2, d);
        b[3] = 1.0f - b[0] - b[1] - b[2];
        return true;
    }
    if (mesh.hullRays == nullptr)
        return false;
    const Vector3f& A = mesh.positions[cell.indices[0]];
    const Vector3f& B = mesh.positions[cell.indices[1]];
    const Vector3f& C = mesh.positions[cell.indices[2]];
    parameter = Dot(p - A, Cross(C - A, B - A));
    if (parameter < 0.0f)
    {
        // The point lies behind the hull triangle. With -1 as the only negative weight, the walk
        // leaves through neighbour 3.
        b[0] = b[1] = b[2] = 0.0f;
        b[3] = -1.0f;
        return true;
    }
    // Here the matrix takes the point itself, and its fourth column adds the constant part of each
    // coefficient.
    const float ca = Row(cell.matrix, 0, p) + cell.matrix[3];
    const float cb = Row(cell.matrix, 1, p) + cell.matrix[7];
    const float cc = Row(cell.matrix, 2, p) + cell.matrix[11];
    const float t = cell.indices[3] == -1 ? SolveCubicCellParameter(ca, cb, cc) : SolveQuadraticCellParameter(ca, cb, cc);
    parameter = t;
    TriangleBarycentric(A + mesh.hullRays[cell.indices[0]] * t, B + mesh.hullRays[cell.indices[1]] * t,
        C + mesh.hullRays[cell.indices[2]] * t, p, b);
    b[3] = 0.0f;
    return true;
}

// The comparisons are strict, so a tie for the smallest goes to the later index.
int32_t SmallestCoordinate(const float* b)
{
    if (b[0] < b[1] && b[0] < b[2] && b[0] < b[3])
        return 0;
    if (b[1] < b[2] && b[1] < b[3])
        return 1;
    return b[2] < b[3] ? 2 : 3;
}
}

float SolveCubicCellParameter(double a, double b, double c)
{
    // Substituting t = x - p removes the square term and leaves x^3 + 3qx + 2r = 0; the sign of D
    // tells one real root from three. For roots 1, 2, 3 (a = -6, b = 11, c = -6), p = -2, q =
    // -1/3, r = 0 and D is negative.
    const double p = a / 3.0;
    const double q = b / 3.0 - p * p;
    const double r = p * p * p - p * b / 2.0 + c / 2.0;
    const double D = q * q * q + r * r;
    if (D > 0.0)
    {
        const double u = std::cbrt(std::sqrt(D) - r);
        return float(u - p - q / u);
    }
    const double s = std::sqrt(-q * q * q);
    if (s == 0.0)
        return float(-p); // a triple root
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const double phi = std::acos(std::clamp(-r / s, -1.0, 1.0));
    const double m = std::cbrt(s) - q / std::cbrt(s);
    const double roots[3] = { m * std::cos(phi / 3.0) - p, m * std::cos((phi + kTwoPi) / 3.0) - p, m * std::cos((phi + kFourPi) / 3.0) - p };
    // No accepted root is negative, so -1 can stand for none found.
    double best = -1.0;
    double largest = roots[0];
    for (double root : roots)
    {
        largest = std::max(largest, root);
        if (root >= 0.0 && (best < 0.0 || root < best))
            best = root;
    }
    return float(best >= 0.0 ? best : largest);
}

float SolveQuadraticCellParameter(float a, float b, float c)
{
    // Without a square term the equation is linear: a = 0, b = 2, c = -4 gives 2.
    if (std::fabs(a) < 0.00001f)
        return std::fabs(b) > 0.00001f ? -c / b : 0.0f;
    const float d = b * b - 4.0f * a * c;
    return d < 0.0f ? 0.0f : (std::sqrt(d) - b) * 0.5f / a;
}

void FindTetrahedron(const LightProbesView& mesh, const Vector3f& position, int32_t hint, LightProbePositionRecord& out)
{
    out = LightProbePositionRecord{ { 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f, -1 };
    const int32_t count = mesh.tetrahedronCount;
    if (count <= 0 || mesh.tetrahedra == nullptr || mesh.positions == nullptr)
        return;
    int32_t current = hint >= 0 && hint < count ? hint : 0;
    int32_t previous = -1;
    int32_t beforePrevious = -1;
    // Bounding the steps by the cell count ends a walk that would circle through the mesh.
    for (int32_t step = 0; step < count; ++step)
    {
        const LightProbeTetrahedron& cell = mesh.tetrahedra[current];
        if (!CellCoordinates(mesh, cell, position, out.weights, out.extra))
        {
            out.index = -1;
            return;
        }
        out.index = current;
        if (out.weights[0] >= 0.0f && out.weights[1] >= 0.0f && out.weights[2] >= 0.0f && out.weights[3] >= 0.0f)
            return;
        // Being back in the cell of two steps ago means two neighbours keep sending the point to
        // each other, as rounding can cause on their shared face. The walk settles here, with a
        // weight still negative.
        if (current == beforePrevious)
            return;
        const int32_t next = cell.neighbors[SmallestCoordinate(out.weights)];
        if (next < 0 || next >= count)
        {
            out.index = -1;
            return;
        }
        beforePrevious = previous;
        previous = current;
        current = next;
    }
    out.index = current;
}

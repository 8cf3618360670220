// The shape module's placement of new particles: the sampling of the radius
// and arc modes, the kernels of the primitive shapes, four particles a
// group, and the placement step every group ends with.
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ShapeMath.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    constexpr float kShapeRadiansPerDegree = kShapeTwoPi / 360.0f;
    // The least fraction of a volume or disc area that is drawn, which keeps points off the
    // centre, where a direction taken from the position would vanish. As a volume it means about
    // 0.17 of the radius, as an area about 0.07; the circle uses it directly as a length.
    constexpr float kMinimumVolumeFraction = 0.005f;

    float SnapDown(float x, float step)
    {
        // A step of 0 means no snapping and must not reach the division. Rounding goes down for
        // negative values too: with step 0.25, 0.3 becomes 0.25 and -0.3 becomes -0.5.
        return step > 0.0f ? step * std::floor(x / step) : x;
    }

    // Where along a radius or an arc the particles of one group go; for the
    // arc in radians.
    struct ShapeSampler
    {
        // The full length of the radius or arc; the step and both phases are in the same unit, so
        // Group can mix them freely.
        float value;
        float step;
        float phase, previousPhase;
        int32_t mode;
        // What the particle index is divided by in even mode; at least 1.
        float evenDivisor;

        ShapeSampler(const MultiModeParameter& p, bool isArc, float phaseNow, float phaseBefore, size_t emitCount)
        {
            const float scale = isArc ? kShapeRadiansPerDegree : 1.0f;
            const float turnScale = isArc ? kShapeTwoPi : 1.0f;
            value = p.value * scale;
            step = value * p.spread;
            phase = phaseNow * turnScale;
            previousPhase = phaseBefore * turnScale;
            mode = p.mode;
            // On a full circle the start and the end are one place, so n particles take n steps.
            // Elsewhere n - 1 steps put the first and last particle on the two ends: four on 180
            // degrees go to 0, 60, 120 and 180.
            if (isArc && p.value == 360.0f)
                evenDivisor = float(emitCount);
            else
                evenDivisor = emitCount <= 1 ? 1.0f : float(emitCount - 1);
            // An emitted count of 0 on a full arc would otherwise leave a divisor of 0.
            evenDivisor = std::max(evenDivisor, 1.0f);
        }

        // k0 is the first particle's index in this call, t its part of the step.
        void Group(Rand4& random, size_t k0, const float t[4], float out[4]) const
        {
            // Random mode is the one that draws from the generator, so changing the mode also
            // shifts the draws that follow. When snapping, the number of steps is rounded up so
            // that a last partial step can be reached: spread 0.3 gives 4 steps, and the places 0,
            // 0.3, 0.6 and 0.9 of the value.
            if (mode == 0)
            {
                const ShapeDraws d = DrawShapeLanes(random);
                for (int l = 0; l < 4; ++l)
                    out[l] = step > 0.0f ? step * std::floor(std::ceil(value / step) * (1.0f - d.u[l])) : ShapeRange(0.0f, value, d.u[l]);
                return;
            }
            for (int l = 0; l < 4; ++l)
            {
                if (mode == 1 || mode == 2)
                {
                    // A zero arc has one place only.
                    if (value == 0.0f)
                    {
                        out[l] = 0.0f;
                        continue;
                    }
                    // Fraction 0 samples the current phase and 1 the phase before the step, so one
                    // batch fills the path covered meanwhile: phases 1 and 3 with fraction 0.5
                    // give 2. Snapping comes before wrapping, so it works on the unwrapped
                    // position.
                    const float x = SnapDown(phase + (previousPhase - phase) * t[l], step);
                    if (mode == 1)
                    {
                        // Truncation keeps the sign, so a phase running backwards needs one more
                        // value added: -0.5 on a length of 2 becomes 1.5.
                        float wrapped = x - value * std::trunc(x / value);
                        out[l] = wrapped < 0.0f ? wrapped + value : wrapped;
                    }
                    else
                    {
                        const float r = x / value;
                        // Position in a cycle of two lengths, out and back, with the sign dropped
                        // so that a negative phase mirrors a positive one: 2.5 gives 0.5 on the
                        // way out, 1.5 is on the way back.
                        float q = std::fabs(r - 2.0f * std::trunc(r * 0.5f));
                        // The way back runs from 1 down to 0. The small subtraction keeps the
                        // turning point below 1; at exactly 1 the floor below would send the
                        // particle to the start.
                        if (q >= 1.0f)
                            q = 2.0f - q - 0.000001f;
                        out[l] = value * (q - std::floor(q));
                    }
                }
                else
                    out[l] = SnapDown(value * float(k0 + size_t(l)) / evenDivisor, step);
            }
        }
    };

    void SetLane(ShapeModule::GroupPlacement& g, int l, const Vector3f& p, const Vector3f& d)
    {
        g.px[l] = p.x, g.py[l] = p.y, g.pz[l] = p.z;
        g.dx[l] = d.x, g.dy[l] = d.y, g.dz[l] = d.z;
    }

    // A point of the unit sphere, or inside it between the volume minimum
    // and the rim, from the draws c, θ and (for the volume) ρ.
    void SphereGroup(Rand4& random, float r, bool volume, bool hemisphere, ShapeModule::GroupPlacement& g)
    {
        // The volume takes a third draw per group that the shell does not, so the two use up the
        // generator at different rates.
        const ShapeDraws d1 = DrawShapeLanes(random), d2 = DrawShapeLanes(random);
        ShapeDraws d3{};
        if (volume)
            d3 = DrawShapeLanes(random);
        for (int l = 0; l < 4; ++l)
        {
            // Equal slices of a sphere's height have equal surface area, so an even draw of the
            // height c together with an even turn covers the sphere evenly.
            const float c = 1.0f - 2.0f * d1.u[l];
            const float sigma = std::sqrt(std::max(0.0f, 1.0f - c * c));
            const float turns = 1.0f - d2.u[l];
            // Volume grows with the cube of the radius, so the cube root of an even draw fills the
            // ball evenly: a fraction of 0.125 lies at half the radius.
            const float rho = volume ? ShapeCubeRoot(ShapeRange(kMinimumVolumeFraction, 1.0f, d3.u[l])) : 1.0f;
            Vector3f p = Vector3f(sigma * ShapeCosTurns(turns), sigma * ShapeSinTurns(turns), c) * (r * rho);
            if (hemisphere)
                p.z = std::fabs(p.z);
            // The position doubles as the outward direction; ApplyPlacement normalises it.
            SetLane(g, l, p, p);
        }
    }

    // The box's volume, or with onAxes its faces (1 axis pinned) or edges
    // (2 pinned) from a fourth raw draw.
    void BoxGroup(Rand4& random, const Vector3f& half, int pinned, ShapeModule::GroupPlacement& g)
    {
        const ShapeDraws d1 = DrawShapeLanes(random), d2 = DrawShapeLanes(random), d3 = DrawShapeLanes(random);
        ShapeDraws d4{};
        if (pinned != 0)
            d4 = DrawShapeLanes(random);
        for (int l = 0; l < 4; ++l)
        {
            Vector3f p(half.x * (1.0f - 2.0f * d1.u[l]), half.y * (1.0f - 2.0f * d2.u[l]), half.z * (1.0f - 2.0f * d3.u[l]));
            // The raw integer of the fourth draw picks the axis, x, y or z alike, whatever the
            // sizes of the faces. Without pinning the draw is zero and j goes unused.
            const int j = int(d4.w[l] % 3u);
            for (int axis = 0; axis < 3; ++axis)
            {
                // For a face axis j is the pinned one; for an edge j is the one left free and the
                // other two are pinned. Pinning keeps the sign already drawn, so opposite sides
                // are both reached.
                const bool pin = pinned == 1 ? axis == j : pinned == 2 && axis != j;
                if (pin)
                    p[axis] = std::copysign(half[axis], p[axis]);
            }
            SetLane(g, l, p, Vector3f(0.0f, 0.0f, 1.0f));
        }
    }

    // The cone shapes: a point of the base disc (or its rim), the direction
    // opened by the angle; the volume shapes move along it by length.
    void ConeGroup(ShapeModule& shape, const ShapeSampler& arcs, size_t k0, const float t[4], ShapeModule::GroupPlacement& g)
    {
        const int32_t type = shape.type;
        const bool rim = type == kShapeConeShell || type == kShapeConeVolumeShell;
        const bool volume = type == kShapeConeVolume || type == kShapeConeVolumeShell;
        const float r = shape.radius.value;
        const float alpha = shape.angle * kShapeRadiansPerDegree;
        // The sine and cosine helpers take turns, hence the conversion back from radians.
        const float sinA = ShapeSinTurns(alpha * kShapeTurnsPerRadian), cosA = ShapeCosTurns(alpha * kShapeTurnsPerRadian);
        float phi[4];
        // The draws are taken in a fixed order: arc, radial, along, then the two for the blend.
        // Reordering them or changing their conditions would move every particle of an existing
        // seed.
        arcs.Group(shape.random, k0, t, phi);
        ShapeDraws radial{}, along{};
        if (!rim)
            radial = DrawShapeLanes(shape.random);
        if (volume)
            along = DrawShapeLanes(shape.random);
        const float blend = shape.randomDirectionAmount;
        ShapeDraws turn{}, spread{};
        if (!volume && blend > 0.0f)
            turn = DrawShapeLanes(shape.random), spread = DrawShapeLanes(shape.random);
        for (int l = 0; l < 4; ++l)
        {
            // Area grows with the square of the radius, so the square root spreads the points
            // evenly over the disc.
            const float rho = rim ? 1.0f : std::sqrt(ShapeRange(kMinimumVolumeFraction, 1.0f, radial.u[l]));
            const float turns = phi[l] * kShapeTurnsPerRadian;
            const float bx = rho * ShapeCosTurns(turns), by = rho * ShapeSinTurns(turns);
            float dx = bx, dy = by;
            // The blend moves the sideways part of the direction towards another random point of
            // the disc and leaves the position alone. At amount 1 the direction no longer depends
            // on where the particle starts.
            if (!volume && blend > 0.0f)
            {
                const float psi = 1.0f - turn.u[l];
                const float rho2 = std::sqrt(ShapeRange(kMinimumVolumeFraction, 1.0f, spread.u[l]));
                dx = bx + blend * (rho2 * ShapeCosTurns(psi) - bx);
                dy = by + blend * (rho2 * ShapeSinTurns(psi) - by);
            }
            // The sideways part shrinks with the distance from the centre, so the cone opens
            // gradually: at 25 degrees a rim particle leaves at the full angle, one at half the
            // radius at about 13.
            const Vector3f d(sinA * dx, sinA * dy, cosA);
            Vector3f p(r * bx, r * by, 0.0f);
            if (volume)
            {
                // The direction is made a unit vector first so that the shift below is a true
                // distance of up to length. One too short to normalise leaves the point on the
                // base.
                const float lengthSquared = SqrMagnitude(d);
                const Vector3f unit = lengthSquared > 1e-5f ? d / std::sqrt(lengthSquared) : Vector3f();
                p += unit * (shape.length * along.u[l]);
            }
            SetLane(g, l, p, d);
        }
    }

    // The disc (a radius drawn between 0.005 and R) and its rim.
    void CircleGroup(ShapeModule& shape, const ShapeSampler& arcs, size_t k0, const float t[4], bool rim, ShapeModule::GroupPlacement& g)
    {
        float phi[4];
        arcs.Group(shape.random, k0, t, phi);
        ShapeDraws radial{};
        if (!rim)
            radial = DrawShapeLanes(shape.random);
        for (int l = 0; l < 4; ++l)
        {
            // The drawn value is the radius itself, with no square root as on the cone's base.
            const float r = rim ? shape.radius.value : ShapeRange(kMinimumVolumeFraction, shape.radius.value, radial.u[l]);
            const float turns = phi[l] * kShapeTurnsPerRadian;
            const Vector3f p = Vector3f(ShapeCosTurns(turns), ShapeSinTurns(turns), 0.0f) * r;
            SetLane(g, l, p, p);
        }
    }

    // The sampler's range from 0 to the radius is stretched to run from -radius to +radius: with
    // radius 2, a sample of 1.5 lands at x = 1. The particles leave along +y.
    void LineGroup(ShapeModule& shape, const ShapeSampler& radii, size_t k0, const float t[4], ShapeModule::GroupPlacement& g)
    {
        float x[4];
        radii.Group(shape.random, k0, t, x);
        for (int l = 0; l < 4; ++l)
            SetLane(g, l, Vector3f(2.0f * x[l] - shape.radius.value, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f));
    }

    // The upper 3 × 3 of a matrix, applied without a call per particle.
    struct ShapeFrame
    {
        explicit ShapeFrame(const Matrix4x4f& m) : x(m.GetAxisX()), y(m.GetAxisY()), z(m.GetAxisZ()) {}
        // The matrix's translation is left out, so offsets and directions are turned but not
        // moved.
        Vector3f operator()(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
        Vector3f x, y, z;
    };

    // A vector shorter than about 0.003 counts as having no direction and gives the fallback,
    // which also avoids dividing by zero.
    Vector3f NormalisedOr(const Vector3f& v, const Vector3f& fallback)
    {
        const float lengthSquared = SqrMagnitude(v);
        return lengthSquared > 1e-5f ? v / std::sqrt(lengthSquared) : fallback;
    }
}

// Mesh shapes go their own way. For the others, a kernel fills a group of four offsets and
// directions and ApplyPlacement writes them to the particles. Draws are made group by group, so
// the result depends on the seed and on how the particles are split into calls.
void ShapeModule::Start(ParticleStorage& p, const EmissionTiming& timing, const Matrix4x4f& emitFrame, const Vector3f& shapeScale, size_t first,
    bool setAxisOfRotation, size_t emitCount)
{
    if (IsMeshShape())
    {
        StartFromMesh(p, emitFrame, shapeScale, first, setAxisOfRotation);
        return;
    }
    // An unknown type leaves the particles where the initial module put them and draws nothing.
    if (type < 0 || type >= kShapeTypeCount)
        return;
    const ShapeSampler arcs(arc, true, arcPhase, previousArcPhase, emitCount);
    const ShapeSampler radii(radius, false, radiusPhase, previousRadiusPhase, emitCount);
    const Vector3f half(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    // The cone bases blend towards a random direction themselves.
    const bool ownBlend = type == kShapeCone || type == kShapeConeShell;
    const float placementBlend = ownBlend ? 0.0f : randomDirectionAmount;
    const size_t count = p.Count();
    // Groups count from first, not from a multiple of four. The kernels compute four lanes even
    // for a shorter last group: five particles cost two full groups of draws, and three lanes are
    // dropped.
    for (size_t group = first; group < count; group += 4)
    {
        const size_t k0 = group - first;
        float t[4];
        // The part of the step a particle has lived through: fraction 0.25 and offset 0.5 give the
        // third particle 0.625. Loop and ping-pong use it to look back along the phase.
        for (int l = 0; l < 4; ++l)
            t[l] = std::clamp(timing.fractionPerParticle * (timing.indexOffset + float(k0 + size_t(l))), 0.0f, 1.0f);
        GroupPlacement g;
        switch (type)
        {
            case kShapeSphere:
            case kShapeSphereShell:
            case kShapeHemisphere:
            case kShapeHemisphereShell:
                // The comparison relies on the enum order, with both hemispheres directly after
                // both spheres.
                SphereGroup(random, radius.value, type == kShapeSphere || type == kShapeHemisphere, type >= kShapeHemisphere, g);
                break;
            case kShapeBox:
                BoxGroup(random, half, 0, g);
                break;
            case kShapeBoxShell:
                BoxGroup(random, half, 1, g);
                break;
            case kShapeBoxEdge:
                BoxGroup(random, half, 2, g);
                break;
            case kShapeCircle:
            case kShapeCircleEdge:
                CircleGroup(*this, arcs, k0, t, type == kShapeCircleEdge, g);
                break;
            case kShapeSingleSidedEdge:
                LineGroup(*this, radii, k0, t, g);
                break;
            // What remains are the four cone types, as mesh and out-of-range types have already
            // returned.
            default:
                ConeGroup(*this, arcs, k0, t, g);
                break;
        }
        ApplyPlacement(emitFrame, shapeScale, p, group, std::min<size_t>(4, count - group), g, placementBlend, setAxisOfRotation);
    }
}

void ShapeModule::ApplyPlacement(const Matrix4x4f& frame, const Vector3f& shapeScale, ParticleStorage& p, size_t group, size_t lanes,
    GroupPlacement& g, float randomAmount, bool setAxisOfRotation)
{
    // These draws follow the kernel's own, so the first group's offsets are the same with and
    // without a random amount. They too are taken for all four lanes.
    ShapeDraws cosines{}, turns{};
    if (randomAmount > 0.0f)
        cosines = DrawShapeLanes(random), turns = DrawShapeLanes(random);
    const float outward = sphericalDirectionAmount;
    const ShapeFrame turn(frame);
    for (size_t l = 0; l < lanes; ++l)
    {
        const size_t i = group + l;
        const Vector3f offset(g.px[l], g.py[l], g.pz[l]);
        Vector3f d = NormalisedOr(Vector3f(g.dx[l], g.dy[l], g.dz[l]), Vector3f(1.0f, 0.0f, 0.0f));
        if (randomAmount > 0.0f)
        {
            const float c = 1.0f - 2.0f * cosines.u[l];
            const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
            const float turn = 1.0f - turns.u[l];
            d += (Vector3f(s * ShapeCosTurns(turn), s * ShapeSinTurns(turn), c) - d) * randomAmount;
        }
        // The outward blend comes after the random one, so at amount 1 it overrides the random
        // direction entirely. It uses the offset before scaling.
        if (outward > 0.0f)
            d += (NormalisedOr(offset, Vector3f(1.0f, 0.0f, 0.0f)) - d) * outward;
        // Scaling happens along the shape's own axes, so it has to come before the turn.
        const Vector3f o = turn(MultiplyPerAxis(offset, shapeScale));
        p.positionX[i] += o.x, p.positionY[i] += o.y, p.positionZ[i] += o.z;
        // The incoming velocity counts for its length alone; its direction is replaced by the
        // shape's.
        const float speed = Magnitude(Vector3f(p.velocityX[i], p.velocityY[i], p.velocityZ[i]));
        const Vector3f v = turn(d * speed);
        p.velocityX[i] = v.x, p.velocityY[i] = v.y, p.velocityZ[i] = v.z;
        if (p.has3DRotation && alignToDirection)
        {
            const float h2 = d.x * d.x + d.z * d.z;
            // These values serve a direction almost straight up or down, where the horizontal part
            // is too short to divide by.
            float cz = 0.0f, cx = d.y;
            if (h2 > 1e-5f)
            {
                const float h = std::sqrt(h2);
                cz = d.z / h;
                cx = -d.x / h;
            }
            // With a usable horizontal part this is its length h, so the first angle is the pitch
            // and the second the heading. A direction along +z gives a pitch of 0 and a heading of
            // half a turn, in radians, added to the rotation the particle already has.
            const float gz = d.z * cz - d.x * cx;
            p.rotationX[i] += ShapeAtan2(-d.y, gz);
            p.rotationY[i] += ShapeAtan2(-cx, -cz);
        }
        if (p.hasAxisOfRotation && setAxisOfRotation)
        {
            // The cross product of +z and the direction, perpendicular to both. For a unit
            // direction within about 6 degrees of the z axis it is too short, so the turned offset
            // takes its place, and after that the up axis.
            Vector3f axis(-d.y, d.x, 0.0f);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(-o.y, o.x, 0.0f);
            axis = SqrMagnitude(axis) <= 0.01f ? Vector3f(0.0f, 1.0f, 0.0f) : axis / Magnitude(axis);
            p.axisOfRotationX[i] = axis.x, p.axisOfRotationY[i] = axis.y, p.axisOfRotationZ[i] = axis.z;
        }
    }
}

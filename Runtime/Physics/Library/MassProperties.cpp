// Exact mass properties of the primitive shapes and convex meshes (a
// triangle mesh has no volume), combined over an actor's
// simulation shapes with their poses (parallel axes) and turned into a mass
// frame along the principal axes.
#include <cmath>
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
// Adds up the volume, centre and inertia of an actor's simulation shapes at one uniform density.
// ShapeMassOf describes a single shape in its own axes, and setMassAndUpdateInertia walks the
// shapes twice: the first pass sums volumes and weighted centres, which fix the density and the
// centre, and the second sums the tensors about that centre. The diagonalised sum gives the mass
// pose and the three principal inertias, which are stored on the actor before the body is updated
// from them.
const float kPi = 3.14159265358979f;

// Inertia is kept per unit of mass because a shape's share of the mass is known only once all
// volumes are summed. A volume of 0 makes the shape add nothing.
struct ShapeMass
{
    float volume;
    btMatrix3x3 inertiaPerMass;  // about the shape's centre of mass, local axes
    btVector3 centre = btVector3(0, 0, 0);  // local
};

btMatrix3x3 DiagonalOf(const btVector3& d)
{
    return btMatrix3x3(d.x(), 0, 0, 0, d.y(), 0, 0, 0, d.z());
}

ShapeMass ShapeMassOf(const Geometry& geometry)
{
    switch (geometry.type)
    {
        case kGeometryBox:
        {
            const Vector3f& h = geometry.halfExtents;
            // Half extents 1, 2, 3 give volume 48 and, about X, (4 + 9) / 3 = 4.33 per unit of
            // mass.
            return ShapeMass{8.0f * h.x * h.y * h.z,
                DiagonalOf(btVector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f)};
        }
        case kGeometrySphere:
        {
            const float r = geometry.radius;
            const float i = 0.4f * r * r;
            return ShapeMass{4.0f / 3.0f * kPi * r * r * r, DiagonalOf(btVector3(i, i, i))};
        }
        case kGeometryCapsule:
        {
            // A cylinder of length 2h along X and two hemispheres whose
            // centres of mass sit 3r/8 beyond the cylinder's ends.
            const float r = geometry.radius, h = geometry.halfHeight;
            // The volumes stand in as masses at density 1, so the division by the whole volume at
            // the end yields inertia per mass.
            const float cylinder = kPi * r * r * 2.0f * h;
            const float spheres = 4.0f / 3.0f * kPi * r * r * r;
            const float volume = cylinder + spheres;
            const float axial = cylinder * 0.5f * r * r + spheres * 0.4f * r * r;
            // Moving the hemispheres out by h adds h² + 2·h·3r/8, hence 0.75·h·r. With h = 0 this
            // falls back to the sphere's 0.4·r².
            const float across = cylinder * (r * r / 4.0f + (2.0f * h) * (2.0f * h) / 12.0f)
                + spheres * (0.4f * r * r + h * h + 0.75f * h * r);
            return ShapeMass{volume, DiagonalOf(btVector3(axial, across, across) / volume)};
        }
        case kGeometryConvexMesh:
        {
            const ConvexMeshImpl& mesh = Impl(*geometry.convexMesh);
            const SolidMass solid = ComputeSolidMass(mesh.vertices, mesh.triangles, ToBullet(geometry.meshScale));
            // Written as a negation so that a NaN volume also ends in the zero result.
            if (!(solid.volume > 0.0f))
                break;
            return ShapeMass{solid.volume, solid.inertia * (1.0f / solid.volume), solid.centre};
        }
        case kGeometryTriangleMesh:
        case kGeometryHeightField:
            break;
    }
    return ShapeMass{0.0f, DiagonalOf(btVector3(0, 0, 0))};
}

// The tensor of a point mass m at offset d about the origin.
btMatrix3x3 ParallelAxis(float m, const btVector3& d)
{
    // For m = 2 and d = (3, 0, 0) the diagonal is 0, 18, 18: an offset along an axis adds nothing
    // about that axis.
    const float d2 = d.length2();
    return btMatrix3x3(
        m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
        -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),
        -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
}
}

bool RigidBodyExt::setMassAndUpdateInertia(RigidDynamic& body, float mass, const Vector3f* massLocalPosition)
{
    ActorImpl& self = Impl(body);
    if (self.RefuseWhileStepping("RigidBodyExt::setMassAndUpdateInertia"))
        return false;
    // NaN would pass the mass <= 0 test, so finiteness is tested too.
    if (!std::isfinite(mass) || mass <= 0.0f || (massLocalPosition != nullptr && !IsFinite(*massLocalPosition)))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "RigidBodyExt::setMassAndUpdateInertia: invalid mass or centre.");
        return false;
    }

    float totalVolume = 0.0f;
    btVector3 weightedCentre(0, 0, 0);
    for (int i = 0; i < self.shapes.size(); ++i)
    {
        const ShapeImpl& shape = *self.shapes[i];
        if ((shape.flags & kShapeSimulation) == 0)
            continue;
        const ShapeMass shapeMass = ShapeMassOf(shape.geometry);
        totalVolume += shapeMass.volume;
        weightedCentre += ToBullet(TransformPoint(shape.localPose, FromBullet(shapeMass.centre))) * shapeMass.volume;
    }

    // These defaults stand when no shape has volume: unit inertia, with only a given centre
    // applied.
    Pose massPose;
    Vector3f inertia(1.0f, 1.0f, 1.0f);
    if (totalVolume > 0.0f)
    {
        const float density = mass / totalVolume;
        const btVector3 centre = massLocalPosition != nullptr ? ToBullet(*massLocalPosition) : weightedCentre / totalVolume;
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int i = 0; i < self.shapes.size(); ++i)
        {
            const ShapeImpl& shape = *self.shapes[i];
            if ((shape.flags & kShapeSimulation) == 0)
                continue;
            const ShapeMass shapeMass = ShapeMassOf(shape.geometry);
            // Mass 10 over volumes 2 and 3 has density 2, so the shapes get 4 and 6.
            const float m = density * shapeMass.volume;
            const btMatrix3x3 rotation(ToBullet(shape.localPose.q));
            // Turns the tensor from the shape's axes to the actor's; sums are valid only in shared
            // axes.
            tensor += rotation * (shapeMass.inertiaPerMass * m) * rotation.transpose();
            tensor += ParallelAxis(m, ToBullet(TransformPoint(shape.localPose, FromBullet(shapeMass.centre))) - centre);
        }
        btMatrix3x3 axes;
        axes.setIdentity();
        // Works in place: tensor becomes diagonal and axes receives the rotation from the
        // principal axes to the actor's.
        tensor.diagonalize(axes, 1e-9f, 64);
        btQuaternion q;
        axes.getRotation(q);
        q.normalize();
        massPose = Pose{FromBullet(q), FromBullet(centre)};
        inertia = Vector3f(tensor[0][0], tensor[1][1], tensor[2][2]);
    }
    else if (massLocalPosition != nullptr)
    {
        massPose.p = *massLocalPosition;
    }

    // Read before the mass pose changes, because the body's transform is the actor's pose times
    // the mass pose. Setting it again afterwards keeps the actor where it was while its centre of
    // mass moves.
    const Pose actorPose = self.GlobalPose();
    self.mass = mass;
    self.inertia = inertia;
    self.SetMassPose(massPose);
    self.UpdateChildTransforms();
    self.SetBodyTransformFromPose(actorPose);
    self.ApplyMassToBody();
    return true;
}

}

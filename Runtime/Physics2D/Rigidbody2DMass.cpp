// The mass rule of 2D bodies: the fixtures give the centre and the shape of
// the inertia, the component gives the mass. The library resets the mass
// data on its own when fixtures come and go, when the type changes and when
// fixed rotation changes; every such place applies ours again.
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <cmath>
#include <limits>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include "Runtime/Physics2D/Physics2DConstants.h"

namespace
{
const float kMassRuleMinimum = 0.0001f;
const float kMassRuleMaximum = 1000000.0f;
const float kMinimumCentroidalInertia = 1.1920929e-7f;
}

void Rigidbody2D::ApplyMassData()
{
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_dynamicBody)
    {
        // Static and kinematic bodies carry no mass; the library's reset
        // places their centre at the body origin.
        m_Body->ResetMassData();
        return;
    }
    float summedMass = 0.0f;
    float summedInertia = 0.0f;
    b2Vec2 weightedCentre(0.0f, 0.0f);
    for (const b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData shapeMass;
        fixture->GetMassData(&shapeMass);
        summedMass += shapeMass.mass;
        weightedCentre += shapeMass.mass * shapeMass.center;
        summedInertia += shapeMass.I;
    }
    b2Vec2 centre(0.0f, 0.0f);
    if (summedMass > 0.0f)
        centre = (1.0f / summedMass) * weightedCentre;
    else
        summedMass = 1.0f;
    if (m_UseAutoMass)
        m_Mass = ClampFinite2D(summedMass, kMassRuleMinimum, kMassRuleMaximum, 1.0f);

    b2MassData applied;
    applied.mass = m_Mass;
    applied.center = centre;
    const float centreSquared = b2Dot(centre, centre);
    float centroidalInertia = 1.0f;
    if (summedInertia > 0.0f)
        centroidalInertia = m_Mass / summedMass * std::fmax(summedInertia - summedMass * centreSquared, kMinimumCentroidalInertia);
    // The library takes the inertia about the body origin and moves it back
    // to the centre; it must come back positive (the library asserts it).
    const float shift = m_Mass * centreSquared;
    float originInertia = centroidalInertia + shift;
    while (originInertia - shift <= 0.0f)
        originInertia = std::nextafter(originInertia, std::numeric_limits<float>::infinity());
    applied.I = m_Body->IsFixedRotation() ? 0.0f : originInertia;
    m_Body->SetMassData(&applied);
}

void Rigidbody2D::ResetMassData()
{
    ApplyMassData();
    UpdateConstraints(0);
}

// The light-probe lookup: the tetrahedron walk (hints, inner cells, the
// open outer cells with their hull-ray equations, indices the mesh does not
// hold), the probe-set index and the attachment of real-time probe data.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Lighting/Probes/LightProbes.h"
#include "Runtime/Lighting/Probes/TetrahedronSearch.h"

namespace
{
// One inner cell over probes 0-3 (probe 3 at the origin, so the identity
// maps a point to its first three coordinates) and one outer cell on the
// hull face x + y + z = 1, facing outwards.
struct ProbeMesh
{
    Vector3f positions[4] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0) };
    Vector3f rays[4] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0) };
    LightProbeTetrahedron cells[2] = {
        { { 0, 1, 2, 3 }, { 1, 1, 1, 1 }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0 } },
        { { 0, 2, 1, -1 }, { -1, -1, -1, 0 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    LightProbesView View(int32_t cellCount = 2) const
    {
        LightProbesView view = {};
        view.tetrahedra = cells;
        view.positions = positions;
        view.hullRays = rays;
        view.probeCount = 4;
        view.tetrahedronCount = cellCount;
        return view;
    }
};

void ExpectWeights(const LightProbePositionRecord& record, float b0, float b1, float b2, float b3)
{
    EXPECT_NEAR(b0, record.weights[0], 1e-5f);
    EXPECT_NEAR(b1, record.weights[1], 1e-5f);
    EXPECT_NEAR(b2, record.weights[2], 1e-5f);
    EXPECT_NEAR(b3, record.weights[3], 1e-5f);
}

class TestProbeAsset : public ILightProbeAsset
{
public:
    void GetView(LightProbesView& out) const override { out = LightProbesView{}; }
    const LightProbeSetRecord* GetProbeSets(int32_t& count) const override
    {
        count = int32_t(sets.size());
        return sets.data();
    }
    int32_t GetExpectedRealtimeDataID() const override { return expected; }
    void StoreRealtimeData(const RealtimeProbeData* data) override { stored = data; }

    std::vector<LightProbeSetRecord> sets;
    int32_t expected = 0;
    const RealtimeProbeData* stored = reinterpret_cast<const RealtimeProbeData*>(1);
};

int s_ProbesChanged = 0;
void CountProbesChanged() { ++s_ProbesChanged; }
}

TEST(TetrahedronSearch, HintsInnerCellsAndTheWalkPastAHullFace)
{
    ProbeMesh mesh;
    const Vector3f inside(0.2f, 0.2f, 0.2f);
    struct Case
    {
        const char* name;
        int32_t hint;
    } const cases[] = { { "hint -1", -1 }, { "hint past the cells", 5 }, { "hint 0", 0 } };
    // The outer cell leads nowhere but back through its face: a start
    // there would end outside every cell.
    mesh.cells[1].neighbors[3] = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LightProbePositionRecord record;
        FindTetrahedron(mesh.View(), inside, c.hint, record);
        EXPECT_EQ(0, record.index);
        ExpectWeights(record, 0.2f, 0.2f, 0.2f, 0.4f);
    }
    {
        // Behind the hull face: (0, 0, 0, -1), and the walk to the face's
        // far side finds a cell the mesh does not hold.
        LightProbePositionRecord record;
        FindTetrahedron(mesh.View(), inside, 1, record);
        EXPECT_EQ(-1, record.index);
        ExpectWeights(record, 0.0f, 0.0f, 0.0f, -1.0f);
        EXPECT_NEAR(-0.4f, record.extra, 1e-5f);
    }
    {
        // With the inner cell behind the face the walk goes on into it.
        mesh.cells[1].neighbors[3] = 0;
        LightProbePositionRecord record;
        FindTetrahedron(mesh.View(), inside, 1, record);
        EXPECT_EQ(0, record.index);
        ExpectWeights(record, 0.2f, 0.2f, 0.2f, 0.4f);
    }
    {
        // A probe index the mesh does not hold ends the walk.
        mesh.cells[0].indices[3] = 9;
        LightProbePositionRecord record;
        FindTetrahedron(mesh.View(), inside, 0, record);
        EXPECT_EQ(-1, record.index);
    }
    LightProbePositionRecord none;
    FindTetrahedron(mesh.View(0), inside, 0, none);
    EXPECT_EQ(-1, none.index);
}

TEST(TetrahedronSearch, AnOuterCellPlacesThePointOnItsMovedTriangle)
{
    // Triangle (0,0,0), (1,0,0), (0,1,0) moved along -z; the quadratic
    // cell's equation t - (-z) = 0 gives t = -z.
    ProbeMesh mesh;
    mesh.positions[0] = Vector3f(0, 0, 0);
    mesh.positions[1] = Vector3f(1, 0, 0);
    mesh.positions[2] = Vector3f(0, 1, 0);
    for (Vector3f& ray : mesh.rays)
        ray = Vector3f(0, 0, -1);
    mesh.cells[0] = LightProbeTetrahedron{ { 0, 1, 2, -2 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0 } };
    LightProbePositionRecord record;
    FindTetrahedron(mesh.View(1), Vector3f(0.2f, 0.3f, -0.5f), 0, record);
    EXPECT_EQ(0, record.index);
    EXPECT_NEAR(0.5f, record.extra, 1e-5f);
    ExpectWeights(record, 0.5f, 0.2f, 0.3f, 0.0f);
}

TEST(TetrahedronSearch, OuterCellEquations)
{
    struct Cubic
    {
        const char* name;
        double a, b, c;
        float t;
    } const cubics[] = {
        { "roots -2, 1, 3: the smallest non-negative", -2, -5, 6, 1.0f },
        { "one real root", 0, 0, -8, 2.0f },
        { "roots -1, -2, -3: the largest", 6, 11, 6, -1.0f },
        { "a triple root at 0", 0, 0, 0, 0.0f },
    };
    for (const Cubic& c : cubics)
        EXPECT_NEAR(c.t, SolveCubicCellParameter(c.a, c.b, c.c), 1e-4f) << c.name;
    struct Quadratic
    {
        const char* name;
        float a, b, c;
        float t;
    } const quadratics[] = {
        { "linear", 0.0f, 2.0f, -1.0f, 0.5f },
        { "constant", 0.000001f, 0.000001f, 3.0f, 0.0f },
        { "no real root", 1.0f, 0.0f, 1.0f, 0.0f },
        { "roots 1 and 2: the larger", 1.0f, -3.0f, 2.0f, 2.0f },
    };
    for (const Quadratic& q : quadratics)
        EXPECT_NEAR(q.t, SolveQuadraticCellParameter(q.a, q.b, q.c), 1e-5f) << q.name;
}

TEST(LightProbes, TheProbeSetIndexFindsTheFirstOfEqualKeys)
{
    TestProbeAsset asset;
    auto set = [](uint64_t high, uint64_t low, int32_t dataIndex) {
        LightProbeSetRecord record{};
        record.hash.u64[0] = high;
        record.hash.u64[1] = low;
        record.dataIndex = dataIndex;
        return record;
    };
    asset.sets = { set(5, 1, 10), set(2, 9, 11), set(5, 0, 12), set(2, 9, 11) };
    ProbeSetIndex index;
    RebuildProbeSetIndex(asset, index);
    ASSERT_EQ(4u, index.size());
    EXPECT_EQ(2u, index[0].key[0]);
    EXPECT_EQ(0u, index[2].key[1]);
    Hash128 hash;
    hash.u64[0] = 5;
    hash.u64[1] = 0;
    EXPECT_EQ(12, FindProbeSetIndex(index, hash));
    hash.u64[0] = 2;
    hash.u64[1] = 9;
    EXPECT_EQ(11, FindProbeSetIndex(index, hash));
    hash.u64[1] = 8;
    EXPECT_EQ(-1, FindProbeSetIndex(index, hash));
}

TEST(LightProbes, RealtimeDataOfAnotherIdentifierChangesNothing)
{
    GetLightProbesChangedCallbacks().Register(&CountProbesChanged);
    s_ProbesChanged = 0;
    TestProbeAsset asset;
    asset.expected = 7;
    const RealtimeProbeData wrong = { 6, nullptr, 0 };
    const RealtimeProbeData right = { 7, nullptr, 0 };
    const RealtimeProbeData* const untouched = asset.stored;
    SetRealtimeProbeData(asset, &wrong);
    SetRealtimeProbeData(asset, nullptr);
    EXPECT_EQ(untouched, asset.stored);
    EXPECT_EQ(0, s_ProbesChanged);
    SetRealtimeProbeData(asset, &right);
    EXPECT_EQ(&right, asset.stored);
    EXPECT_EQ(1, s_ProbesChanged);
    GetLightProbesChangedCallbacks().Unregister(&CountProbesChanged);
}

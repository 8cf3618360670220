#pragma once
// A light-probe object for tests (class 90950, base Object): this engine has
// no light-probe asset class, so the probe-lit paths are shown with this
// one. Four probes in one tetrahedron, probe 3 at the origin, the identity
// taking a point to its first three weights; probe p holds an ambient term
// (coefficient 0 of each channel) of its own colour. Nothing is stored: a
// loaded object has the same probes.
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Lighting/Probes/LightProbeAsset.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

class TestLightProbeObject : public Object, public ILightProbeAsset
{
public:
    enum : int32_t { kClassID = 90950 };
    static constexpr float kColours[4][3] = { { 0.9f, 0.1f, 0.1f }, { 0.1f, 0.9f, 0.1f }, { 0.1f, 0.1f, 0.9f }, { 0.5f, 0.5f, 0.5f } };

    TestLightProbeObject(MemoryLabel label, ObjectCreationMode) : Object(label)
    {
        for (float& coefficient : coefficients)
            coefficient = 0.0f;
        for (int32_t p = 0; p < 4; ++p)
            for (int32_t c = 0; c < 3; ++c)
                coefficients[p * kLightProbeCoefficientCount + c * 9] = kColours[p][c];
    }

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    void GetView(LightProbesView& out) const override
    {
        out = LightProbesView{};
        out.tetrahedra = &cell;
        out.positions = positions;
        out.hullRays = positions;
        out.coefficients = coefficients;
        out.probeCount = 4;
        out.tetrahedronCount = 1;
    }
    const LightProbeSetRecord* GetProbeSets(int32_t& count) const override
    {
        count = 0;
        return nullptr;
    }
    int32_t GetExpectedRealtimeDataID() const override { return 0; }
    void StoreRealtimeData(const RealtimeProbeData*) override {}

    Vector3f positions[4] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0) };
    LightProbeTetrahedron cell = { { 0, 1, 2, 3 }, { -1, -1, -1, -1 }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0 } };
    float coefficients[4 * kLightProbeCoefficientCount];

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
};

inline void RegisterTestLightProbeClass()
{
    RegisterTestClass<TestLightProbeObject>(TestLightProbeObject::s_TypeRecord, TypeRecords::Object, "TestLightProbeObject", TestLightProbeObject::kClassID);
}

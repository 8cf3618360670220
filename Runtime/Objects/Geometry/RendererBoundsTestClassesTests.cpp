// The renderer-bounds tests' renderer and module double. The file name ends
// in "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/Geometry/RendererBoundsTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

TypeRecord TestRenderer::s_TypeRecord = MakeUnregisteredTypeRecord();

TestRenderer::TestRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

AABB TestRendererBoundsModule::GetLocalBounds(Tarvo::Component& renderer)
{
    // The cast holds only while each Renderer component queried through this double is a
    // TestRenderer.
    return static_cast<TestRenderer&>(renderer).localBounds;
}

Matrix4x4f TestRendererBoundsModule::GetTransformInfo(Tarvo::Component& renderer)
{
    TestRenderer& testRenderer = static_cast<TestRenderer&>(renderer);
    // Counting the calls lets a test check both that a query asks once and that a query which ends
    // early does not ask.
    ++testRenderer.transformInfoUpdates;
    return testRenderer.localToWorld;
}

Transform& TestRendererBoundsModule::GetProbeAnchorTransform(Tarvo::Component& renderer)
{
    TestRenderer& testRenderer = static_cast<TestRenderer&>(renderer);
    // Without an anchor, the renderer must be attached to a GameObject that has a Transform,
    // because both results are dereferenced.
    return testRenderer.probeAnchor != nullptr ? *testRenderer.probeAnchor : *testRenderer.GetGameObject()->FindTransform();
}

void RegisterRendererBoundsTestClasses()
{
    // Renderer as the base record is what lets FindComponentOfType find a TestRenderer.
    RegisterTestClass<TestRenderer>(TestRenderer::s_TypeRecord, TypeRecords::Renderer, "TestRenderer", 90300);
}

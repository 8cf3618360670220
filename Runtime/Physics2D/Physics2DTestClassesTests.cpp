// The 2D physics tests' classes and their registration. The file name ends
// in "Tests" so that it builds into the test executable only.
#include "Runtime/Physics2D/Physics2DTestClasses.h"

#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

TypeRecord Physics2DTestRenderer::s_TypeRecord = MakeUnregisteredTypeRecord();

Matrix4x4f Physics2DTestRendererBounds::GetTransformInfo(Tarvo::Component& renderer)
{
    return renderer.GetGameObject()->FindTransform()->GetLocalToWorldMatrix();
}

Transform& Physics2DTestRendererBounds::GetProbeAnchorTransform(Tarvo::Component& renderer)
{
    return *renderer.GetGameObject()->FindTransform();
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterTestClass<Physics2DTestRenderer>(Physics2DTestRenderer::s_TypeRecord, TypeRecords::Renderer, "Physics2DTestRenderer", 91100);
}

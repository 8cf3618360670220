/*
 * Keeps the one generator in a lazily built static, which the accessor dereferences and
 * registration ties into start-up and clean-up.
 */
#include "Runtime/Graphics/Mesh/MeshUniqueIDGenerator.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

namespace
{
constinit LazyStaticPointer<MeshUniqueIDGenerator> s_MeshUniqueIDGenerator(kMemResource, 16);
}

MeshUniqueIDGenerator& GetMeshUniqueIDGenerator()
{
    return *s_MeshUniqueIDGenerator;
}

void RegisterMeshUniqueIDGenerator()
{
    s_MeshUniqueIDGenerator.Register("UniqueIDGenerator", "Managers", true, 0);
}

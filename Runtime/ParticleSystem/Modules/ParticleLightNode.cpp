/*
 * Creates a particle's light from a template and lets it go again, with allocation and
 * construction kept as separate steps.
 */
#include "Runtime/ParticleSystem/Modules/ParticleLightNode.h"

#include <new>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"

ParticleLightNode::ParticleLightNode(SharedLightData& lightTemplate)
    : SharedLightData(lightTemplate, kMemParticles)
{
    // The shadow-map cache and the logs tell lights apart by this id.
    ownerID = AllocateNextLowestInstanceID();
}

ParticleLightNode* ParticleLightNode::Create(SharedLightData& lightTemplate)
{
    void* memory = MallocWithLabel(sizeof(ParticleLightNode), 16, kMemParticles);
    return memory != nullptr ? new (memory) ParticleLightNode(lightTemplate) : nullptr;
}

void ParticleLightNode::Release(ParticleLightNode* node)
{
    // Unlinking comes first, because dropping the reference may free the node and its list links
    // with it.
    node->RemoveFromList();
    ReleaseSharedLightData(node);
}

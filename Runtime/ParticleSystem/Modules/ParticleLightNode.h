#pragma once
// ParticleLightNode: one particle's light, a private copy of the template
// light's record that the lights module places, colours and scales every
// update. The module keeps its nodes in an active list and a pool; the
// light culling and render jobs hold their own references, so a node is
// changed or reused only while the module's reference is the only one.
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"

class ParticleLightNode : public SharedLightData, public IntrusiveListNode
{
public:
    // A copy of the template with one reference, owned under the particles
    // label, with an id of its own; in no list.
    explicit ParticleLightNode(SharedLightData& lightTemplate);

    // A new node, 16-byte aligned under the particles label; null when out
    // of memory.
    static ParticleLightNode* Create(SharedLightData& lightTemplate);
    // Leaves its list and drops the module's reference; the last holder
    // frees it.
    static void Release(ParticleLightNode* node);
};

typedef IntrusiveList<ParticleLightNode> ParticleLightList;

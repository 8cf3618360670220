#pragma once
// Walks of a scene's broadphase trees along a ray or through a box, each
// with its own stack: walks from several threads at once share nothing they
// write. Every shape of each collision object found is visited.
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{

// Every shape of a collision object: its own shape, or its body's children.
template<class Visit>
void VisitShapes(const btCollisionObject* object, Visit& visit)
{
    if (ShapeImpl* shape = ShapeOfObject(object))
    {
        visit(*shape);
        return;
    }
    const ActorImpl* actor = ActorOfObject(object);
    for (int i = 0; i < actor->compound->getNumChildShapes(); ++i)
        visit(*ShapeOf(actor->compound->getChildShape(i)));
}

template<class Visit>
struct LeafVisitor final : btDbvt::ICollide
{
    explicit LeafVisitor(Visit& inVisit) : visit(inVisit) {}
    void Process(const btDbvtNode* leaf) override
    {
        VisitShapes(static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(leaf->data)->m_clientObject), visit);
    }
    Visit& visit;
};

// A walk's node stack, kept on the query's own stack: Bullet grows it (and
// only then allocates) for trees deeper than DOUBLE_STACKSIZE levels.
struct WalkStack
{
    WalkStack() { nodes.initializeFromBuffer(storage, 0, btDbvt::DOUBLE_STACKSIZE); }
    WalkStack(const WalkStack&) = delete;
    WalkStack& operator=(const WalkStack&) = delete;

    const btDbvtNode* storage[btDbvt::DOUBLE_STACKSIZE];
    btNodeStack nodes;
};

template<class Visit>
void VisitAlongRay(const SceneImpl& scene, const btVector3& from, const btVector3& to, Visit& visit)
{
    btVector3 direction = to - from;
    const float length = direction.length();
    if (length > 0.0f)
        direction /= length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i)
    {
        inverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
        signs[i] = inverse[i] < 0.0f;
    }
    LeafVisitor<Visit> leaves(visit);
    WalkStack stack;
    for (int set = 0; set < 2; ++set)
        if (const btDbvtNode* root = scene.broadphase->m_sets[set].m_root)
            scene.broadphase->m_sets[set].rayTestInternal(root, from, to, inverse, signs, length, btVector3(0, 0, 0), btVector3(0, 0, 0),
                stack.nodes, leaves);
}

template<class Visit>
void VisitInBounds(const SceneImpl& scene, const btVector3& minimum, const btVector3& maximum, Visit& visit)
{
    LeafVisitor<Visit> leaves(visit);
    const btDbvtVolume volume = btDbvtVolume::FromMM(minimum, maximum);
    WalkStack stack;
    for (int set = 0; set < 2; ++set)
        if (const btDbvtNode* root = scene.broadphase->m_sets[set].m_root)
            scene.broadphase->m_sets[set].collideTVNoStackAlloc(root, volume, stack.nodes, leaves);
}

}

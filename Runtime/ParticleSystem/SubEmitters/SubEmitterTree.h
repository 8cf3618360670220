#pragma once
// The walks over the sub-emitter graph a frame makes on the main thread:
// the marking of every system some listed system emits into, the update
// order of one tree (each sub-emitter after its emitter), the longest
// particle life through a chain for prewarm, and the restart an emitter
// passes to its direct sub-emitters. Each walk keeps the systems on its
// current path: a system met again on it is not followed, and the frame
// logs one error naming it.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class ParticleSystem;

// The live sub-emitters of a system whose sub module is enabled: births,
// then collisions, then deaths, with their inherit masks.
struct SubEmitterList
{
    explicit SubEmitterList(const ParticleSystem& system);

    dynamic_array<ParticleSystem*> systems;
    dynamic_array<int32_t> properties;
    size_t births = 0;
    size_t collisions = 0;
    size_t deaths = 0;
};

// One entry of a tree's update order: the system (null once it moved to a
// later place), the emitter whose job it runs after (null for the root) and
// its depth below the root.
struct SubEmitterTreeEntry
{
    ParticleSystem* system;
    ParticleSystem* emitter;
    int32_t depth;
};

// Marks the sub-emitters reached from the system (driven by a parent,
// emission stopped, no closed form), each system's entries walked once a
// frame; one not in the active list plays and is listed when its game
// object is active.
void MarkSubEmitters(ParticleSystem& system);
// Appends the system's sub-emitters depth first from depth; one already in
// the list at a smaller depth leaves its earlier place.
void CollectSubEmitterTree(ParticleSystem& system, dynamic_array<SubEmitterTreeEntry>& order, int32_t depth);
// The largest x + L(q), and reach of q from there, over the sub-emitters q
// (L the longest start lifetime); 0 without any.
float SubEmitterLifetimeReach(const ParticleSystem& system, float x);
// The records of the system's update context for its sub-emitters, whose
// jobs are waited for and whose emitter transforms and streams are made
// ready for the spawns.
void PrepareSubEmitterRecords(ParticleSystem& system);
// The per-run state of the system's modules and of its direct
// sub-emitters' modules starts again from their seeds.
void RestartModules(ParticleSystem& system);

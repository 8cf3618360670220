#pragma once
// The frame's share of the quality level's particle raycast budget for each
// system with world collisions: quality 0 queries every particle, quality 1
// and 2 share the budget (quality 2 only every fifth frame), evenly first
// and the rest in list order.
#include "Runtime/Core/Containers/DynamicArray.h"

class ParticleSystem;

void DistributeRaycastBudget(const dynamic_array<ParticleSystem*>& systems);

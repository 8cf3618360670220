#pragma once
// The type hash the writer stores with a type entry.
#include <cstdint>

class TypeTree;

// Deterministic in the tree's stored form and never all zero.
void ComputeTypeTreeHash(const TypeTree& tree, uint32_t hash[4]);

#pragma once
// The stored forms of a type tree inside a serialized file's type entry: the
// blob form (format versions 10 and 12 and above: node count, string size,
// the 24-byte nodes, the string buffer) and the node-by-node form (the other
// versions: each node's strings and integers followed by its children;
// version 2 has a skipped word after the byte size, version 3 stores no index
// and no meta flags). Byte offsets are never stored.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class TypeTree;

bool IsBlobTypeTreeFormat(int32_t formatVersion);

// Reads the tree stored at position within the metadata [metadata,
// metadata + metadataSize) and moves position past it. A tree that is
// truncated, overruns the metadata or is not well formed (see
// IsWellFormedTypeTree) fails the entry: the tree is reset and false is
// returned. A node-by-node tree with more than 5000 children under one node
// or nested deeper than 50 levels also logs the corrupt-header message.
bool ReadTypeTree(TypeTree& tree, const uint8_t* metadata, size_t metadataSize, size_t& position, int32_t formatVersion, bool swapBytes);

// Appends the tree in the form of the format version, every integer in the
// other byte order when swapBytes is set.
void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& output, int32_t formatVersion, bool swapBytes);

// A stored tree the safe reader may walk: it has nodes, the first at depth 0
// and no other, no node deeper than its predecessor + 1; every own-buffer
// offset starts a NUL-terminated string inside the buffer, every table
// offset lies inside the common-string table; every array node's first child
// is a leaf "size" node, followed by an element child.
bool IsWellFormedTypeTree(const TypeTree& tree);

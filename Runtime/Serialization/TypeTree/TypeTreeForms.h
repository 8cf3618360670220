#pragma once
// The two stored forms behind ReadTypeTree and WriteTypeTree. A reader fills
// the tree (reset beforehand) and returns false on truncated or refused
// input; the caller checks the result's shape.
#include "Runtime/Serialization/TypeTree/TypeTreeBytes.h"

class TypeTree;

bool ReadBlobTypeTree(TypeTree& tree, TypeTreeInput& input);
void WriteBlobTypeTree(const TypeTree& tree, TypeTreeOutput& output);

bool ReadNodeByNodeTypeTree(TypeTree& tree, TypeTreeInput& input, int32_t formatVersion);
void WriteNodeByNodeTypeTree(const TypeTree& tree, TypeTreeOutput& output, int32_t formatVersion);

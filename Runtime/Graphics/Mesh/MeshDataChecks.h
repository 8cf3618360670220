#pragma once
// The checks a mesh's geometry passes after it was read, before anything
// draws, skins or applies blend shapes with it.
#include "Runtime/Graphics/Mesh/MeshData.h"

// Why the data cannot be used, or null: an index at or past the vertex
// count, a sub-mesh topology outside the six, a skin that is neither empty nor one entry per vertex, a
// blend-shape frame whose vertices leave the vertex list or whose vertex
// index leaves the mesh, or a channel whose frames leave the frame lists.
const char* FindMeshDataFault(const SharedMeshData& data, const BlendShapeData& shapes);

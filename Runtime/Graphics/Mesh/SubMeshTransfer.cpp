/*
 * Passes a SubMesh's six fields, in a fixed order and each under its own name, to a transfer
 * object after setting version 2, then requests the template's instantiations.
 */
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"

template<class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

INSTANTIATE_TEMPLATE_TRANSFER(SubMesh)

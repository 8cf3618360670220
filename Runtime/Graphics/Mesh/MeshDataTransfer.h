#pragma once
// The stored forms of the mesh's records: "SubMesh" (version 2; version 1
// stored isTriStrip in place of topology), "BoneInfluence",
// "BlendShapeVertex", "MeshBlendShape", "MeshBlendShapeChannel" and
// "BlendShapeData". Include only where a serialize function needs them.
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

#define TARVO_MESH_RECORD_SERIALIZE_TRAITS(Type, MinimumByteSize) \
    template<> \
    struct SerializeTraits<Type> : ValueTypeSerializeTraits<MinimumByteSize> \
    { \
        static const char* GetTypeString(const Type*) { return #Type; } \
        template<class TransferFunction> \
        static void Transfer(Type& data, TransferFunction& transfer); \
    };

TARVO_MESH_RECORD_SERIALIZE_TRAITS(SubMesh, 44)
TARVO_MESH_RECORD_SERIALIZE_TRAITS(BoneInfluence, 32)
TARVO_MESH_RECORD_SERIALIZE_TRAITS(BlendShapeVertex, 40)
TARVO_MESH_RECORD_SERIALIZE_TRAITS(MeshBlendShape, 12)
TARVO_MESH_RECORD_SERIALIZE_TRAITS(MeshBlendShapeChannel, 16)
TARVO_MESH_RECORD_SERIALIZE_TRAITS(BlendShapeData, 16)

#undef TARVO_MESH_RECORD_SERIALIZE_TRAITS

#pragma once
// A compute shader object for a test's scope, destroyed with its pointer.
#include <memory>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Compute/ComputeShader.h"

struct DestroyComputeShader
{
    void operator()(ComputeShader* shader) const { DestroySingleObject(shader); }
};
typedef std::unique_ptr<ComputeShader, DestroyComputeShader> ComputeShaderPtr;

inline ComputeShaderPtr MakeComputeShader()
{
    return ComputeShaderPtr(static_cast<ComputeShader*>(Object::Produce(&TypeRecords::ComputeShader, 0, kMemBaseObject, kCreateObjectDefault)));
}

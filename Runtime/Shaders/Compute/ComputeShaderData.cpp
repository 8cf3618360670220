/*
 * Reads and writes the stored platforms of a compute shader and turns each into the form used for
 * dispatch. The Transfer methods nest: the shader transfers its platforms, a platform its kernels
 * and constant buffers, and those their resources and parameters. After loading,
 * ComputeShader::AwakeAfterLoad passes each stored platform to MakeComputeShaderPlatform, which
 * copies the numbers and code and replaces names with property ids. Those ids are what values and
 * bindings are later matched by.
 */
#include "Runtime/Shaders/Compute/ComputeShaderData.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Shaders/Compute/ComputeShader.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

template<class TransferFunction>
void ComputeShaderStoredParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(byteOffset, "m_Offset");
    transfer.Transfer(arraySize, "m_ArraySize");
    transfer.Transfer(rows, "m_RowCount");
    transfer.Transfer(columns, "m_ColCount");
}

template<class TransferFunction>
void ComputeShaderStoredConstantBuffer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(byteSize, "m_ByteSize");
    transfer.Transfer(params, "m_Params");
}

template<class TransferFunction>
void ComputeShaderStoredResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(bindPoint, "m_BindPoint");
    transfer.Transfer(sampler, "m_SamplerBindPoint");
    transfer.Transfer(counter, "m_Counter");
}

template<class TransferFunction>
void ComputeShaderStoredKernel::Transfer(TransferFunction& transfer)
{
    // The kernel's name stays in the stored form. MakeComputeShaderPlatform does not carry it
    // over, so a loaded kernel is addressed by its index.
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(code, "m_Code");
    // The code is a byte array of any length, so the stream is aligned again before the lists that
    // follow.
    transfer.Align();
    transfer.Transfer(constantBuffers, "m_ConstantBuffers");
    transfer.Transfer(textures, "m_Textures");
    transfer.Transfer(buffers, "m_Buffers");
    transfer.Transfer(randomWrites, "m_RandomWrites");
}

template<class TransferFunction>
void ComputeShaderStoredPlatform::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererID, "m_RendererID");
    transfer.Transfer(level, "m_Level");
    transfer.Transfer(kernels, "m_Kernels");
    transfer.Transfer(constantBuffers, "m_ConstantBuffers");
}

// Only the stored platforms are transferred; variants, values and bindings are rebuilt at load or
// set again by callers.
template<class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Platforms, "m_Platforms");
}

IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

namespace
{
int32_t Intern(const core::string& name)
{
    return Varnith::MakeFastPropertyName(name.c_str());
}

// Keeps the stored order, because the index of an entry here is also its index in the kernel's
// binding arrays.
std::vector<ComputeShaderResource> MakeResources(const std::vector<ComputeShaderStoredResource>& stored)
{
    std::vector<ComputeShaderResource> resources;
    resources.reserve(stored.size());
    for (const ComputeShaderStoredResource& resource : stored)
        resources.push_back(ComputeShaderResource{ Intern(resource.name), resource.bindPoint, resource.sampler, resource.counter });
    return resources;
}
}

ComputeShaderPlatform MakeComputeShaderPlatform(const ComputeShaderStoredPlatform& stored)
{
    ComputeShaderPlatform platform{ stored.rendererID, stored.level, {}, {} };
    // Kernel order is kept as well: the position in the stored list is the index that Dispatch
    // takes.
    for (const ComputeShaderStoredKernel& kernel : stored.kernels)
        platform.kernels.push_back(ComputeShaderKernel{ kernel.code, MakeResources(kernel.constantBuffers), MakeResources(kernel.textures),
            MakeResources(kernel.buffers), MakeResources(kernel.randomWrites) });
    // Buffer order matters to the shader: it fixes the layout of the value block, and the first
    // parameter of a repeated name wins.
    for (const ComputeShaderStoredConstantBuffer& buffer : stored.constantBuffers)
    {
        ComputeShaderConstantBuffer made{ Intern(buffer.name), buffer.byteSize, {} };
        for (const ComputeShaderStoredParam& param : buffer.params)
            made.params.push_back(ComputeShaderParam{ Intern(param.name), param.byteOffset, param.arraySize, param.rows, param.columns });
        platform.constantBuffers.push_back(made);
    }
    return platform;
}

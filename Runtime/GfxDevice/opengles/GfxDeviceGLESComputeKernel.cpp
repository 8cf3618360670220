// A compute program's reflection: its thread-group size, loose uniforms,
// uniform blocks, textures, images and storage buffers, written into the
// kernel's record or, on a refresh, used to update the bindings by name.
#include <algorithm>
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"

namespace
{
typedef GpuProgramParameters KernelParams;

// The descriptor of a reflected value: vectors have their size as rows and
// one column; GL counts a plain value as one element.
ComputeUniform KernelUniformOf(const KernelParams::ValueParameter& value)
{
    const bool matrix = (value.flags & KernelParams::kMatrixFlag) != 0;
    const int32_t baseType = value.type == KernelParams::kFloat ? 0 : value.type == KernelParams::kInt ? 1 : 2;
    const int32_t rows = matrix ? value.rows : value.columns;
    const int32_t columns = matrix ? value.columns : 1;
    return ComputeUniform{ value.nameID, ComputeUniformDesc{ baseType, value.location, std::max(value.arraySize, 1), rows, columns } };
}

template<class Entry>
Entry* FindKernelEntry(std::vector<Entry>& list, int32_t nameID)
{
    for (Entry& entry : list)
        if (entry.nameID == nameID)
            return &entry;
    return nullptr;
}

// A refresh finds an entry of the name and takes the new value; a new name is
// appended. Reflecting a program again thus never leaves a stale duplicate.
template<class Entry>
void PutKernelEntry(std::vector<Entry>& list, const Entry& value)
{
    if (Entry* existing = FindKernelEntry(list, value.nameID))
        *existing = value;
    else
        list.push_back(value);
}

void ReflectKernelConstantBuffers(const KernelParams& parameters, ComputeKernelResources& kernel, ComputeConstantBufferList* constantBuffers, bool update)
{
    for (const KernelParams::ConstantBuffer& block : parameters.GetConstantBuffers())
    {
        if (constantBuffers != nullptr && FindKernelEntry(constantBuffers->buffers, block.nameID) == nullptr)
        {
            ComputeConstantBufferList::Entry entry{ block.nameID, {} };
            for (const KernelParams::ValueParameter& value : block.values.values)
                entry.uniforms.push_back(KernelUniformOf(value));
            constantBuffers->buffers.push_back(entry);
        }
        PutKernelEntry(kernel.constantBufferDecls, ComputeKernelBinding{ block.nameID, block.size });
        if (!update)
        {
            kernel.constantBuffers.push_back(ComputeKernelBinding{ block.nameID, block.binding });
            kernel.constantBufferKinds.push_back(ComputeKernelResources::kConstantBufferKind);
        }
    }
    if (!update)
        return;
    // Entries whose block the program no longer has leave both lists.
    size_t kept = 0;
    for (size_t i = 0; i < kernel.constantBuffers.size(); ++i)
    {
        const KernelParams::ConstantBuffer* block = nullptr;
        for (const KernelParams::ConstantBuffer& candidate : parameters.GetConstantBuffers())
            if (candidate.nameID == kernel.constantBuffers[i].nameID)
                block = &candidate;
        if (block == nullptr)
            continue;
        kernel.constantBuffers[kept] = ComputeKernelBinding{ block->nameID, block->binding };
        if (i < kernel.constantBufferKinds.size())
            kernel.constantBufferKinds[kept] = kernel.constantBufferKinds[i];
        ++kept;
    }
    kernel.constantBuffers.resize(kept);
    kernel.constantBufferKinds.resize(std::min(kernel.constantBufferKinds.size(), kept));
}

// Textures and images: a refresh updates the entry of the name (images
// first); an unbound one keeps -1 as binding and flags.
void ReflectKernelTexture(ComputeKernelResources& kernel, std::vector<ComputeKernelTexture>& list, const ComputeKernelTexture& value, bool update)
{
    if (!update)
    {
        list.push_back(value);
        return;
    }
    ComputeKernelTexture* entry = FindKernelEntry(kernel.images, value.nameID);
    if (entry == nullptr)
        entry = FindKernelEntry(kernel.textures, value.nameID);
    if (entry == nullptr)
        return;
    const bool bound = value.binding >= 0;
    entry->binding = bound ? value.binding : -1;
    entry->sampler = value.sampler;
    entry->flags = bound ? value.flags : -1;
}
}

void GfxDeviceGLES::BindComputeKernelResources(ComputeProgramHandle* program, ComputeKernelResources* kernel, ComputeConstantBufferList* constantBuffers,
    ComputeUniformList* uniforms, bool update)
{
    if (program == nullptr || kernel == nullptr)
        return;
    if (!update)
    {
        kernel->constantBuffers.clear();
        kernel->constantBufferKinds.clear();
        kernel->constantBufferDecls.clear();
        kernel->textures.clear();
        kernel->images.clear();
        kernel->buffers.clear();
    }
    m_Table.UseProgram(program->program, false);
    KernelParams parameters;
    DiscoverGlslParameters(m_Table, program->program, parameters, nullptr);
    GLint groupSize[3] = { 0, 0, 0 };
    m_Table.glGetProgramiv(program->program, GL_COMPUTE_WORK_GROUP_SIZE, groupSize);
    for (int32_t i = 0; i < 3; ++i)
        kernel->threadGroupSize[i] = static_cast<uint32_t>(std::max(groupSize[i], 0));

    if (uniforms != nullptr)
        for (const KernelParams::ValueParameter& value : parameters.GetValues().values)
            PutKernelEntry(uniforms->uniforms, KernelUniformOf(value));
    ReflectKernelConstantBuffers(parameters, *kernel, constantBuffers, update);
    for (const KernelParams::TextureParameter& texture : parameters.GetTextureParams())
        ReflectKernelTexture(*kernel, kernel->textures, ComputeKernelTexture{ texture.nameID, texture.unit, texture.samplerIndex, texture.dimension }, update);
    for (const KernelParams::ImageParameter& image : parameters.GetImageParams())
        ReflectKernelTexture(*kernel, kernel->images, ComputeKernelTexture{ image.nameID, image.unit, -1, image.extra }, update);
    // Unnamed entries are gaps of a binding-ordered table: nothing binds them.
    for (const KernelParams::BufferParameter& buffer : parameters.GetBufferParams())
    {
        if (buffer.nameID == -1)
            continue;
        if (!update)
            kernel->buffers.push_back(ComputeKernelBinding{ buffer.nameID, buffer.binding });
        else if (ComputeKernelBinding* entry = FindKernelEntry(kernel->buffers, buffer.nameID))
            entry->binding = buffer.binding;
    }
}

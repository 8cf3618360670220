// The device's program binding, textures and samplers, constant buffers,
// property sheets, per-draw matrices and the draw-state preparation.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Per-draw matrix slots: object-to-world, world-to-object, view, inverse
// view, projection, view-projection.
enum { kObjectToWorld = 0, kWorldToObject = 1, kView = 2, kInverseView = 3, kProjection = 4, kViewProjection = 5 };
// Shader stages a GLSL program may hold.
enum { kStageVertex = 0, kStageFragment = 1, kStageHull = 2, kStageDomain = 3, kStageGeometry = 4 };
}

// Binds each texture to its own bindIndex without a sampler object. A record the GPU wrote after
// the last texture-fetch barrier also gets that barrier deferred, and PrepareDrawState flushes
// what is pending before the draw.
void GfxDeviceGLES::SetTextures(int32_t, int32_t count, const GfxTextureParam* textures)
{
    const uint64_t lastFetchBarrier = m_LastBarrierEpochs[kBarrierTextureFetch];
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxTextureParam& texture = textures[i];
        const TextureRecordGLES* record = FindTextureRecordGLES(texture.textureID);
        if (record == nullptr)
        {
            // An id without a record binds name 0, so the unit does not go on sampling the texture
            // an earlier draw left there.
            m_State.SetTexture(0, GL_TEXTURE_2D, texture.bindIndex, kNoSamplerObject);
            continue;
        }
        m_State.SetTexture(record->name, record->target, texture.bindIndex, kNoSamplerObject);
        // With the last fetch barrier at epoch 4, a write at epoch 5 needs a new barrier, while
        // one at epoch 4 or earlier is already covered.
        if (record->lastGpuWriteEpoch > lastFetchBarrier)
            DeferBarrierKind(record->lastGpuWriteEpoch, kBarrierTextureFetch);
    }
}

// Sets the sampling parameters on the texture object itself. A dimension outside 2 to 6 is ignored
// before any record is looked up or created.
void GfxDeviceGLES::ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings)
{
    if (settings.dimension < 2 || settings.dimension > 6)
        return;
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    if (record == nullptr)
        return;
    // A record without a GL name gets one here, and its target follows from the dimension. A
    // record that already has a name keeps its target, whatever dimension the settings carry.
    if (record->name == 0)
    {
        record->name = m_Table.GenTexture();
        record->target = m_Table.GetTranslation().GetTarget(settings.dimension);
    }
    // GL sets texture parameters on whatever is bound to the target, so the texture has to be
    // bound first. It stays bound to unit 0 afterwards.
    m_State.SetTexture(record->name, record->target, 0, kNoSamplerObject);
    // Both the request and the record must have mips: filter 2 with hasMipMap set on a record with
    // a mipCount of 1 goes out as filter 1.
    const bool hasMips = settings.hasMipMap && record->mipCount > 1;
    // Trilinear filtering needs mips; without them it is bilinear.
    const int32_t filter = settings.filter == 2 && !hasMips ? 1 : settings.filter;
    m_Table.SetSamplerParameters(record->target, filter, settings.wrap, settings.anisotropy, hasMips, settings.compareMode, settings.mipBias,
        settings.colorSpace);
}

void GfxDeviceGLES::ApplyPropertySheetCopy(const ShaderPropertySheet& sheet)
{
    if (sheet.GetPropertyCount() == 0 || m_State.boundProgram == nullptr || m_State.boundParameters == nullptr)
        return;
    // The scratch is shared by successive calls and must hold nothing of the previous sheet when
    // the values are prepared.
    m_ParameterScratch.clear();
    PrepareValuesFromSheet(*m_State.boundParameters, sheet, m_ParameterScratch);
    ApplyGlslProgramParameters(*this, *m_State.boundProgram, *m_State.boundParameters, m_ParameterScratch.data());
}

// One GLSL program holds all its stages, so the answer comes from the flags of the single bound
// program. An unknown stage number gives false.
bool GfxDeviceGLES::HasProgramBound(int32_t shaderStage)
{
    const GlslGpuProgramGLES* program = m_State.boundProgram;
    if (program == nullptr)
        return false;
    switch (shaderStage)
    {
        case kStageVertex: return program->hasVertex;
        case kStageFragment: return program->hasFragment;
        case kStageHull: return program->hasHull;
        case kStageDomain: return program->hasDomain;
        case kStageGeometry: return program->hasGeometry;
        default: return false;
    }
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    // The state must let go of the program before it is destroyed: boundParameters may point into
    // the program itself. Clearing the matrix bindings turns later matrix uploads into no-ops
    // until another program is bound.
    if (program != nullptr && program == m_State.boundProgram)
    {
        m_State.boundProgram = nullptr;
        m_State.boundParameters = nullptr;
        BindBuiltinMatrices(nullptr);
    }
    GpuProgram::Destroy(program);
}

void GfxDeviceGLES::UpdateConstantBuffer(int32_t nameID, size_t size, const void* data)
{
    m_State.constantBuffers.Update(static_cast<uint32_t>(nameID), static_cast<uint32_t>(size), data);
}

// The flag makes the next PrepareDrawState upload the object-to-world matrix and, if the bound
// program reads it, the inverse.
void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    m_State.perDrawUniformsDirty = true;
}

// Looks only at the vertex slot, since a GLSL program there stands for its other stages too.
// Parameters prepared for the stage take precedence over the program's own. Anything but a GLSL
// program leaves nothing bound.
void GfxDeviceGLES::BindPreparedPrograms(const PreparedProgramStages& stages)
{
    GpuProgram* first = stages.programs[kShaderStageVertex];
    if (first != nullptr && first->m_Implementation == kGlslProgramImplementation)
    {
        GlslGpuProgramGLES* program = static_cast<GlslGpuProgramGLES*>(first);
        m_State.boundProgram = program;
        m_State.boundParameters = stages.parameters[kShaderStageVertex] != nullptr ? stages.parameters[kShaderStageVertex] : &program->GetParameters();
        ApplyGlslProgramParameters(*this, *program, *m_State.boundParameters, stages.values[kShaderStageVertex]);
    }
    else
    {
        m_State.boundProgram = nullptr;
        m_State.boundParameters = nullptr;
    }
    BindBuiltinMatrices(m_State.boundParameters);
}

void GfxDeviceGLES::BindBuiltinMatrices(const GpuProgramParameters* parameters)
{
    // Each slot is reset first, so no location of the previous program survives. A constantBuffer
    // of -1 marks a matrix that is a plain uniform.
    for (BuiltinMatrixBinding& binding : m_BuiltinMatrices)
        binding = BuiltinMatrixBinding{ false, false, -1, -1 };
    if (parameters == nullptr)
        return;
    for (int32_t slot = 0; slot < kBuiltinMatrixBindingCount; ++slot)
    {
        const GpuProgramParameters::PerDrawMatrix& matrix = parameters->GetPerDrawMatrix(slot);
        BuiltinMatrixBinding& binding = m_BuiltinMatrices[slot];
        binding.present = matrix.location >= 0;
        binding.arrayForm = matrix.arrayFlag != 0;
        binding.location = matrix.location;
        if (!binding.present || matrix.constantBufferBinding == 0)
            continue;
        // The low 16 bits hold the block's binding and the high 16 its size: 0x01400002 is binding
        // 2 with 320 bytes. Shifting as unsigned keeps sizes from 0x8000 up positive.
        const int32_t blockBinding = matrix.constantBufferBinding & 0xFFFF;
        const int32_t blockSize = static_cast<int32_t>(static_cast<uint32_t>(matrix.constantBufferBinding) >> 16);
        for (const GpuProgramParameters::ConstantBuffer& buffer : parameters->GetConstantBuffers())
        {
            if (buffer.binding != blockBinding || buffer.size != blockSize)
                continue;
            binding.constantBuffer = m_State.constantBuffers.SetBinding(static_cast<uint32_t>(buffer.nameID), buffer.binding, static_cast<uint32_t>(buffer.size));
            break;
        }
    }
}

void GfxDeviceGLES::UploadBuiltinMatrix(int32_t slot, const Matrix4x4f& matrix)
{
    const BuiltinMatrixBinding& binding = m_BuiltinMatrices[slot];
    if (!binding.present)
        return;
    // For a matrix inside a constant buffer the location is a byte offset into the block, and the
    // 64 bytes reach GL only with constantBuffers.Apply. Otherwise it is a uniform location, taken
    // as four vec4 or as one mat4.
    if (binding.constantBuffer >= 0)
        m_State.constantBuffers.UpdateRange(binding.constantBuffer, static_cast<size_t>(binding.location), matrix.m_Data, sizeof(matrix.m_Data));
    else if (binding.arrayForm)
        m_Table.glUniform4fv(binding.location, 4, matrix.m_Data);
    else
        m_Table.glUniformMatrix4fv(binding.location, 1, GL_FALSE, matrix.m_Data);
}

// The indexed draws ask PrepareDrawStateForDraw (GfxDeviceGLESDraws.cpp)
// first, which calls this only when one of the tests below has work: a new
// test here belongs there too.
void GfxDeviceGLES::PrepareDrawState()
{
    ActiveFramebuffers().BindPendingTarget();
    if (m_WorldViewDirty)
        GetWorldViewMatrix();
    if (m_State.perDrawUniformsDirty || m_Table.stateDirty)
    {
        UploadBuiltinMatrix(kObjectToWorld, m_WorldMatrix);
        // UploadBuiltinMatrix would skip an absent slot anyway; testing here saves the inversion.
        if (m_BuiltinMatrices[kWorldToObject].present)
        {
            Matrix4x4f inverse;
            InvertAffineMatrix4x4(m_WorldMatrix, inverse);
            UploadBuiltinMatrix(kWorldToObject, inverse);
        }
    }
    const uint32_t changed = GetMatrixDirtyBits();
    if (changed != 0)
    {
        if (changed & kViewMatrixChanged)
        {
            UploadBuiltinMatrix(kView, m_BuiltinParamValues.GetMatrix(kBuiltinMatrixView));
            UploadBuiltinMatrix(kInverseView, m_BuiltinParamValues.GetMatrix(kBuiltinMatrixInverseView));
        }
        if (changed & kProjectionMatrixChanged)
            UploadBuiltinMatrix(kProjection, m_BuiltinParamValues.GetMatrix(kBuiltinMatrixApiProjection));
        // View-projection depends on both matrices, so a change of either one uploads it.
        UploadBuiltinMatrix(kViewProjection, m_BuiltinParamValues.GetMatrix(kBuiltinMatrixViewProjection));
        ClearMatrixDirtyBits();
    }
    m_State.perDrawUniformsDirty = false;
    m_Table.stateDirty = false;
    // Must follow the matrix uploads, which may have written into these buffers; applied earlier,
    // the draw would read the old matrices.
    m_State.constantBuffers.Apply();
    // Writable resources are bound before the barriers are flushed, and the flush is then the
    // variant for draws that write.
    if (m_Compute->HasWritable())
    {
        m_Compute->BindWritableForDraw(m_State.boundParameters);
        FlushPendingBarriersForWrites();
    }
    else
        FlushPendingBarriers();
}

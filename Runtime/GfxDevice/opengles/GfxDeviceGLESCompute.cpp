// The device's compute operations: compute buffers and counters, random-write
// targets, compute programs with their uniforms, and dispatches.
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// The stage index that CompileShader takes for a compute shader.
enum { kComputeShaderStage = 5 };

// The setter table: float vectors and matrices by rows and columns, int and
// uint vectors by rows (their columns do not matter). Answers false when the
// shape has no setter (a one-row float matrix, or sizes outside 1-4).
bool SetComputeUniformValues(const GLFunctionTable& gl, GLuint program, const ComputeUniformDesc& uniform, const void* data)
{
    // The checks keep the table indices below in bounds: rows - 1 must lie in 0 to 3, and columns
    // - 2 in 0 to 2 once the one-column case has returned.
    if (uniform.rows < 1 || uniform.rows > 4 || uniform.columns < 1 || uniform.columns > 4)
        return false;
    const GLint location = uniform.location;
    const GLsizei count = uniform.arraySize;
    if (uniform.baseType == 1)
    {
        const GLint* values = static_cast<const GLint*>(data);
        // Indexed by rows - 1, so an ivec3 with 3 rows takes glProgramUniform3iv. These calls name
        // the program themselves, so it need not be current.
        decltype(gl.glProgramUniform1iv) setters[4] = { gl.glProgramUniform1iv, gl.glProgramUniform2iv, gl.glProgramUniform3iv, gl.glProgramUniform4iv };
        setters[uniform.rows - 1](program, location, count, values);
        return true;
    }
    // Any base type other than 0 and 1 is taken as unsigned; kernel reflection uses 2 for it.
    if (uniform.baseType != 0)
    {
        const GLuint* values = static_cast<const GLuint*>(data);
        decltype(gl.glProgramUniform1uiv) setters[4] = { gl.glProgramUniform1uiv, gl.glProgramUniform2uiv, gl.glProgramUniform3uiv, gl.glProgramUniform4uiv };
        setters[uniform.rows - 1](program, location, count, values);
        return true;
    }
    const GLfloat* values = static_cast<const GLfloat*>(data);
    // Vectors have to leave before the matrix lookup, where one column would give the index -1.
    if (uniform.columns == 1)
    {
        decltype(gl.glProgramUniform1fv) setters[4] = { gl.glProgramUniform1fv, gl.glProgramUniform2fv, gl.glProgramUniform3fv, gl.glProgramUniform4fv };
        setters[uniform.rows - 1](program, location, count, values);
        return true;
    }
    // GL names these setters columns first, then rows. A value with 3 rows and 2 columns is
    // matrices[0][2], the 2x3 setter, which fits a GLSL mat2x3. The null entries stand for one-row
    // matrices, which GL does not have.
    decltype(gl.glProgramUniformMatrix2fv) matrices[3][4] = {
        { nullptr, gl.glProgramUniformMatrix2fv, gl.glProgramUniformMatrix2x3fv, gl.glProgramUniformMatrix2x4fv },
        { nullptr, gl.glProgramUniformMatrix3x2fv, gl.glProgramUniformMatrix3fv, gl.glProgramUniformMatrix3x4fv },
        { nullptr, gl.glProgramUniformMatrix4x2fv, gl.glProgramUniformMatrix4x3fv, gl.glProgramUniformMatrix4fv } };
    const auto setter = matrices[uniform.columns - 2][uniform.rows - 1];
    if (setter == nullptr)
        return false;
    // GL_FALSE means no transposing: the values must already lie column after column.
    setter(program, location, count, GL_FALSE, values);
    return true;
}
}

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags)
{
    m_Compute->CreateBuffer(buffer, count, stride, flags);
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID buffer) { m_Compute->DestroyBuffer(buffer); }

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size, size_t offset)
{
    // A non-zero offset is refused with an error before anything is written; it is not rounded or
    // ignored.
    if (offset != 0)
    {
        ErrorString("SetComputeBufferData: the GLES device writes whole buffers from offset 0");
        return;
    }
    m_Compute->SetData(buffer, data, size);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size, size_t offset)
{
    // On this refusal the destination keeps what it held, so a caller must not take its contents
    // as the buffer's.
    if (offset != 0)
    {
        ErrorString("GetComputeBufferData: the GLES device reads whole buffers from offset 0");
        return;
    }
    m_Compute->GetData(buffer, destination, size);
}

void GfxDeviceGLES::SetComputeBufferCounterValue(ComputeBufferID buffer, uint32_t value) { m_Compute->SetCounterValue(buffer, value); }

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    m_Compute->CopyCount(source, destination, destinationOffset);
}

// Gives the GL name cast to a pointer, or null when the id is unknown or its record has no data
// buffer yet. The name is looked up anew on each call, which matters because larger data can move
// a compute buffer to a new data buffer.
void* GfxDeviceGLES::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    const ComputeBufferGLES* record = m_Compute->Find(buffer);
    const uint32_t name = record != nullptr && record->dataBuffer != nullptr ? record->dataBuffer->GetName() : 0;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(name));
}

// Textures and buffers share one set of slots. The 0 passed for the other kind clears it, so a
// slot never holds both.
void GfxDeviceGLES::BindWritableTexture(int32_t index, TextureID texture) { m_Compute->BindWritable(index, texture, 0); }
void GfxDeviceGLES::BindWritableBuffer(int32_t index, ComputeBufferID buffer) { m_Compute->BindWritable(index, 0, buffer); }
void GfxDeviceGLES::UnbindWritableTargets() { m_Compute->UnbindWritable(); }
bool GfxDeviceGLES::HasWritableTarget() { return m_Compute->HasWritable(); }

// Returns a handle the caller must release with DestroyComputeProgram, or null without compute
// support, on empty code, or when compiling, linking or allocating fails.
ComputeProgramHandle* GfxDeviceGLES::CreateComputeProgram(const uint8_t* code, size_t codeSize)
{
    if (!GetGraphicsCaps().hasCompute || code == nullptr || codeSize == 0)
        return nullptr;
    // The source need not end in a terminator.
    const core::string source(reinterpret_cast<const char*>(code), codeSize);
    uint32_t shader = m_Table.CompileShader(kComputeShaderStage, source.c_str());
    if (!m_Table.CheckShader(shader))
        return nullptr;
    uint32_t program = m_Table.glCreateProgram();
    m_Table.glAttachShader(program, shader);
    m_Table.LinkProgram(program);
    // Linking is done with the shader, so it is released before the link result is checked and
    // both outcomes are covered. GL itself keeps an attached shader until its program goes.
    m_Table.DeleteShader(shader);
    if (!m_Table.CheckProgram(program))
    {
        ErrorString("ERROR: Unable to link compute shader!");
        return nullptr;
    }
    ComputeProgramHandle* handle = NewWithLabel<ComputeProgramHandle>(kMemGfxDevice);
    if (handle == nullptr)
    {
        // With no handle to carry it, the program's name would be lost and could not be deleted
        // later.
        m_Table.DeleteProgram(program);
        return nullptr;
    }
    handle->program = program;
    return handle;
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle* program)
{
    if (program == nullptr)
        return;
    // The name is read from the handle, so the GL program goes before the handle's memory does.
    m_Table.DeleteProgram(program->program);
    DeleteWithLabel(program, kMemGfxDevice);
}

void GfxDeviceGLES::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut)
{
    m_Compute->CreateConstantBuffers(count, sizes, idsOut);
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int32_t count, const ComputeBufferID* ids) { m_Compute->DestroyConstantBuffers(count, ids); }

// Compares sizes in 4-byte elements. For a single vec4, 20 bytes are 5 elements against 4: a
// warning, and the first four are set. With 12 bytes, 3 against 4, an error is logged and the
// uniform keeps its value, since the setter would read past the data.
void GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle* program, const ComputeUniformDesc& uniform, size_t size, const void* data)
{
    if (program == nullptr || data == nullptr)
        return;
    // Widened before multiplying, so large arrays cannot overflow 32 bits.
    const int64_t expected = static_cast<int64_t>(uniform.rows) * uniform.columns * uniform.arraySize;
    const int64_t given = static_cast<int64_t>(size / 4);
    if (given > expected)
        WarningString(Format("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The excess data is being discarded.",
            static_cast<int>(given), static_cast<int>(expected)).c_str());
    else if (given < expected)
    {
        ErrorString(Format("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set uniform.", static_cast<int>(given),
            static_cast<int>(expected)).c_str());
        return;
    }
    // The setter's count comes from uniform.arraySize and not from size, which is how excess data
    // gets dropped.
    SetComputeUniformValues(m_Table, program->program, uniform, data);
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes,
    const uint32_t* offsets, const int32_t* bindings)
{
    m_Compute->UpdateConstantBuffers(count, ids, dirtyMask, data, sizes, offsets, bindings);
}

void GfxDeviceGLES::UpdateComputeResources(const ComputeBufferSet& resources) { m_Compute->BindResources(resources); }

// Null leaves the current program in place; it does not unbind it.
void GfxDeviceGLES::SetComputeProgram(ComputeProgramHandle* program)
{
    if (program != nullptr)
        m_Table.UseProgram(program->program, false);
}

// Makes the program current itself, so a SetComputeProgram beforehand is not required. The
// barriers have to come before the dispatch: GL does not order earlier shader writes against later
// reads on its own, and the groups could otherwise read old data.
void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    if (program == nullptr)
        return;
    m_Table.UseProgram(program->program, false);
    SetRelevantBarriers(kDispatchBarrierMask);
    FlushPendingBarriersForWrites();
    m_Table.Dispatch(groupsX, groupsY, groupsZ);
}

void GfxDeviceGLES::DispatchComputeProgramIndirect(ComputeProgramHandle* program, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    if (program == nullptr)
        return;
    // Resolved before the program is made current; an id that gives 0 ends the call without a
    // dispatch.
    const uint32_t arguments = IndirectArgumentsBuffer(argsBuffer);
    if (arguments == 0)
        return;
    m_Table.UseProgram(program->program, false);
    SetRelevantBarriers(kDispatchBarrierMask);
    // Matters here for the arguments too, as an earlier dispatch may have written the group counts
    // this one reads.
    FlushPendingBarriersForWrites();
    m_Table.DispatchIndirect(arguments, argsOffset);
}

// Writing a packed value buffer into a GLSL program: loose uniforms through
// the program's value cache, block members into the constant-buffer set.
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"

namespace
{
typedef GpuProgramParameters Params;
typedef GpuProgramParameters::ValueParameter ValueParameter;

// Values at most this many components long are compared with the cache.
const int32_t kMaxCachedComponents = 64;
// Truncation towards zero, clamped to the target's range (NaN gives 0).
uint32_t TruncatedWord(float value, int32_t type)
{
    if (std::isnan(value))
        return 0;
    if (type == Params::kUInt)
    {
        const double clamped = value < 0.0f ? 0.0 : (value > 4294967295.0 ? 4294967295.0 : static_cast<double>(value));
        return static_cast<uint32_t>(clamped);
    }
    const double clamped = value < -2147483648.0 ? -2147483648.0 : (value > 2147483647.0 ? 2147483647.0 : static_cast<double>(value));
    return static_cast<uint32_t>(static_cast<int32_t>(clamped));
}

uint32_t WordOf(float value, int32_t type)
{
    if (type != Params::kFloat)
        return TruncatedWord(value, type);
    uint32_t word;
    memcpy(&word, &value, sizeof(word));
    return word;
}

// True when the words equal the cache; otherwise the cache takes them.
// Values too long for the cache always count as changed.
bool SameAsCache(const UniformWriteContext& context, const void* words, int32_t count)
{
    if (context.cacheWords == nullptr || count > kMaxCachedComponents || count > context.cacheWordCount)
        return false;
    const size_t bytes = static_cast<size_t>(count) * sizeof(uint32_t);
    if (memcmp(context.cacheWords, words, bytes) == 0)
        return true;
    memcpy(context.cacheWords, words, bytes);
    return false;
}

void WriteToBuffer(const UniformWriteContext& context, const ValueParameter& parameter, const void* data, size_t bytes)
{
    if (parameter.location < 0)
        return;
    context.constantBuffers->UpdateRange(context.constantBuffer, static_cast<size_t>(parameter.location), data, bytes);
}

void SendIntegers(GLFunctionTable& gl, const ValueParameter& parameter, int32_t columns, int32_t count, const uint32_t* words)
{
    const GLint location = parameter.location;
    const GLuint* unsignedWords = reinterpret_cast<const GLuint*>(words);
    const GLint* signedWords = reinterpret_cast<const GLint*>(words);
    const bool isUnsigned = parameter.type == Params::kUInt;
    switch (columns)
    {
        case 1: isUnsigned ? gl.glUniform1uiv(location, count, unsignedWords) : gl.glUniform1iv(location, count, signedWords); break;
        case 2: isUnsigned ? gl.glUniform2uiv(location, count, unsignedWords) : gl.glUniform2iv(location, count, signedWords); break;
        case 3: isUnsigned ? gl.glUniform3uiv(location, count, unsignedWords) : gl.glUniform3iv(location, count, signedWords); break;
        default: isUnsigned ? gl.glUniform4uiv(location, count, unsignedWords) : gl.glUniform4iv(location, count, signedWords); break;
    }
}

int32_t ElementBytes(const Params::ValueList& list, int32_t index)
{
    if (index < list.scalarCount)
        return 4;
    return index < list.scalarCount + list.vectorCount ? 16 : 64;
}

// Walks one list's entries of the packed buffer up to its end word; null
// when an entry names a parameter the list does not have.
const uint8_t* ApplyList(GLFunctionTable& gl, const Params::ValueList& list, UniformValueCache* cache, ConstantBufferSetGLES* buffers, int32_t bufferIndex,
    const uint8_t* cursor)
{
    for (;;)
    {
        uint32_t header;
        memcpy(&header, cursor, sizeof(header));
        cursor += sizeof(header);
        const uint32_t index = header & 0xFFFFu;
        if (index == 0xFFFFu)
            return cursor;
        const int32_t count = static_cast<int32_t>(header >> 16);
        if (index >= list.values.size())
        {
            ErrorString("GLSL: packed program values name a parameter the program does not have");
            return nullptr;
        }
        const ValueParameter& parameter = list.values[index];
        UniformWriteContext context{ gl, nullptr, 0, buffers, bufferIndex };
        if (cache != nullptr && index < cache->offsets.size())
        {
            const int32_t offset = cache->offsets[index];
            const int32_t end = index + 1 < cache->offsets.size() ? cache->offsets[index + 1] : static_cast<int32_t>(cache->values.size());
            context.cacheWords = cache->values.data() + offset;
            context.cacheWordCount = end - offset;
        }
        const int32_t elementBytes = ElementBytes(list, static_cast<int32_t>(index));
        const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(elementBytes);
        // Every field of the packed buffer is a 4-byte word, so the values
        // are float-aligned where they lie.
        const float* source = reinterpret_cast<const float*>(cursor);
        if (elementBytes == 4)
            SetScalarUniform(context, parameter, source, count);
        else if (elementBytes == 16)
            SetVectorUniform(context, parameter, source, count);
        else
            SetMatrixUniform(context, parameter, source, count);
        cursor += bytes;
    }
}
}

void SetScalarUniform(const UniformWriteContext& context, const ValueParameter& parameter, const float* source, int32_t count)
{
    if (context.constantBuffers != nullptr)
    {
        if (count < 2)
        {
            const uint32_t word = WordOf(source[0], parameter.type);
            WriteToBuffer(context, parameter, &word, 4);
            return;
        }
        ALLOC_TEMP(slots, uint32_t, static_cast<size_t>(count) * 4);
        if (slots == nullptr)
            return;
        memset(slots, 0, static_cast<size_t>(count) * 16);
        for (int32_t i = 0; i < count; ++i)
            slots[i * 4] = WordOf(source[i], parameter.type);
        WriteToBuffer(context, parameter, slots, static_cast<size_t>(count) * 16);
        return;
    }
    if (SameAsCache(context, source, count))
        return;
    if (parameter.type == Params::kFloat)
    {
        context.gl.glUniform1fv(parameter.location, count, source);
        return;
    }
    ALLOC_TEMP(words, uint32_t, static_cast<size_t>(count));
    if (words == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        words[i] = TruncatedWord(source[i], parameter.type);
    SendIntegers(context.gl, parameter, 1, count, words);
}

void SetVectorUniform(const UniformWriteContext& context, const ValueParameter& parameter, const float* source, int32_t count)
{
    const int32_t columns = parameter.columns < 1 ? 1 : (parameter.columns > 4 ? 4 : parameter.columns);
    if (context.constantBuffers != nullptr)
    {
        const size_t bytes = count < 2 ? static_cast<size_t>(columns) * 4 : static_cast<size_t>(count) * 16;
        if (parameter.type == Params::kFloat)
        {
            WriteToBuffer(context, parameter, source, bytes);
            return;
        }
        const size_t slotCount = static_cast<size_t>(count < 1 ? 1 : count) * 4;
        ALLOC_TEMP(slots, uint32_t, slotCount);
        if (slots == nullptr)
            return;
        memset(slots, 0, slotCount * sizeof(uint32_t));
        for (int32_t i = 0; i < count; ++i)
            for (int32_t c = 0; c < columns; ++c)
                slots[i * 4 + c] = TruncatedWord(source[i * 4 + c], parameter.type);
        WriteToBuffer(context, parameter, slots, bytes);
        return;
    }
    const GLint location = parameter.location;
    if (parameter.type == Params::kFloat && columns == 4)
    {
        if (!SameAsCache(context, source, count * 4))
            context.gl.glUniform4fv(location, count, source);
        return;
    }
    ALLOC_TEMP(tight, uint32_t, static_cast<size_t>(count) * static_cast<size_t>(columns));
    if (tight == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < columns; ++c)
            tight[i * columns + c] = WordOf(source[i * 4 + c], parameter.type);
    if (SameAsCache(context, tight, count * columns))
        return;
    const float* floats = reinterpret_cast<const float*>(tight);
    if (parameter.type != Params::kFloat)
        SendIntegers(context.gl, parameter, columns, count, tight);
    else if (columns == 3)
        context.gl.glUniform3fv(location, count, floats);
    else if (columns == 2)
        context.gl.glUniform2fv(location, count, floats);
    else
        context.gl.glUniform1fv(location, count, floats);
}

void SetMatrixUniform(const UniformWriteContext& context, const ValueParameter& parameter, const float* source, int32_t count)
{
    const bool columnVectors = (parameter.flags & Params::kColumnVectorsFlag) != 0;
    const GLint location = parameter.location;
    if (parameter.rows == 4 && parameter.columns == 4)
    {
        if (context.constantBuffers != nullptr)
            WriteToBuffer(context, parameter, source, static_cast<size_t>(count) * 64);
        else if (columnVectors)
            context.gl.glUniform4fv(location, 4 * count, source);
        else
            context.gl.glUniformMatrix4fv(location, count, GL_FALSE, source);
        return;
    }
    if (parameter.rows != 3 || parameter.columns != 3)
        return;
    if (context.constantBuffers != nullptr)
    {
        // A std140 block strides a 3×3 matrix's columns by 16 bytes.
        ALLOC_TEMP(out, float, static_cast<size_t>(count) * 12);
        if (out == nullptr)
            return;
        memset(out, 0, static_cast<size_t>(count) * 48);
        for (int32_t i = 0; i < count; ++i)
            for (int32_t c = 0; c < 3; ++c)
                memcpy(out + i * 12 + c * 4, source + i * 16 + c * 4, 3 * sizeof(float));
        WriteToBuffer(context, parameter, out, static_cast<size_t>(count) * 48);
        return;
    }
    ALLOC_TEMP(out, float, static_cast<size_t>(count) * 9);
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < 3; ++c)
            memcpy(out + i * 9 + c * 3, source + i * 16 + c * 4, 3 * sizeof(float));
    if (columnVectors)
        context.gl.glUniform3fv(location, 3 * count, out);
    else
        context.gl.glUniformMatrix3fv(location, count, GL_FALSE, out);
}

void ApplyGlslProgramParameters(GfxDeviceGLES& device, GlslGpuProgramGLES& program, const GpuProgramParameters& parameters, const uint8_t* values)
{
    if (program.GetProgramName() == 0)
        return;
    GlesDeviceState& state = device.GetState();
    state.SetProgram(program.GetProgramName(), program.HasTessellation(), program.patchVertexCount, program.clipDistanceMask);
    state.constantBuffers.ResetBindings();
    if (values == nullptr)
        return;
    GLFunctionTable& gl = device.GetFunctionTable();
    const uint8_t* cursor = ApplyList(gl, parameters.GetValues(), &program.uniformCache, nullptr, -1, values);
    for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
    {
        if (cursor == nullptr)
            return;
        const uint32_t size = static_cast<uint32_t>(buffer.size);
        const uint32_t id = static_cast<uint32_t>(buffer.nameID);
        int32_t index = state.constantBuffers.SetBinding(id, buffer.binding, size);
        if (index < 0)
        {
            state.constantBuffers.Update(id, size, nullptr);
            index = state.constantBuffers.SetBinding(id, buffer.binding, size);
        }
        cursor = ApplyList(gl, buffer.values, nullptr, &state.constantBuffers, index, cursor);
    }
    if (cursor != nullptr)
        BindPreparedTextures(cursor, device, 2);
}

#pragma once
// What one GPU program variant reads: loose values, constant buffers with
// their values, textures, images, compute buffers and the per-draw matrix
// slots; and the packed value buffer that carries their current values to
// the back end:
//   loose entries {(count << 16) | index, elements} ... 0x0000FFFF
//   per constant buffer: its entries then 0x0000FFFF (only 0x0000FFFF for
//     buffers bound as a whole)
//   texture count, then 12-byte texture bindings
//   per buffer parameter {index, buffer value}
//   -1
// Elements are 4, 16 or 64 bytes for scalars, vectors and matrices.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Inserts value into a sorted set unless it is there.
void SortedIntSetInsert(dynamic_array<int32_t>& set, int32_t value);

class GpuProgramParameters
{
public:
    enum ValueType : int32_t { kFloat = 0, kInt = 1, kBool = 2, kHalf = 3, kShort = 4, kUInt = 5 };
    enum : uint8_t { kMatrixFlag = 1u << 0, kColumnVectorsFlag = 1u << 1 };
    enum : uint32_t { kEndWord = 0x0000FFFFu };

    struct ValueParameter
    {
        int32_t nameID;
        int32_t location;  // byte offset inside a constant buffer
        int32_t arraySize; // 0 = not an array
        int32_t type;
        uint8_t rows;
        uint8_t columns;
        uint8_t flags;
    };
    typedef dynamic_array<ValueParameter> ValueParameterArray;

    // Scalars, then vectors, then matrices once finalized.
    struct ValueList
    {
        ValueParameterArray values;
        int32_t scalarCount = 0;
        int32_t vectorCount = 0;
        int32_t matrixCount = 0;
    };

    struct TextureParameter
    {
        int32_t nameID;
        int32_t unit;
        int32_t samplerIndex;
        int32_t dimension;
    };

    struct ImageParameter
    {
        int32_t nameID;
        int32_t unit; // bit 30 marks buffer images
        int32_t extra;
    };

    struct ConstantBuffer
    {
        int32_t nameID;
        int32_t size;
        int32_t binding;
        int32_t kind; // non-zero: bound as a whole
        ValueList values;
    };

    struct BufferParameter
    {
        int32_t nameID;
        int32_t binding;
        int32_t counterBinding;
        int32_t counterOffset;
    };

    struct PerDrawMatrix
    {
        int32_t location = -1;
        int16_t rows = 0;
        int16_t columns = 0;
        int32_t constantBufferBinding = 0; // binding | size << 16
        uint8_t arrayFlag = 0;
    };

    typedef dynamic_array<int32_t> UsedNameSet;

    GpuProgramParameters();

    // Builders. Each interns the name and, given a used-name set, inserts
    // the id into it (sorted, once) unless it is a builtin id.
    void AddValueParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t columns, int32_t constantBuffer, UsedNameSet* usedNames = nullptr);
    // A per-draw matrix fills its slot; object-to-world and world-to-object
    // only that, the other four also append a record.
    void AddMatrixParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t rows, int32_t columns, int32_t constantBuffer, uint8_t flags, UsedNameSet* usedNames = nullptr);
    void AddTextureParam(const char* name, int32_t unit, int32_t samplerIndex, int32_t dimension, UsedNameSet* usedNames = nullptr);
    void AddImageParam(const char* name, int32_t unit, int32_t extra, UsedNameSet* usedNames = nullptr);
    void AddBufferParam(const char* name, int32_t binding, int32_t counterBinding, int32_t counterOffset, UsedNameSet* usedNames = nullptr);
    // A buffer slot without a name (id -1): a gap in a binding-ordered table.
    void AddUnnamedBufferParam(int32_t binding, int32_t counterBinding, int32_t counterOffset);
    // The index of the new constant buffer.
    int32_t AddConstantBuffer(const char* name, int32_t size, int32_t binding, int32_t kind, UsedNameSet* usedNames = nullptr);
    // Sorts each value list (scalars, vectors, matrices) and computes the
    // packed-size estimate.
    void FinalizeParameters();

    const ValueList& GetValues() const { return m_Values; }
    const std::vector<ConstantBuffer, stl_allocator<ConstantBuffer, kMemNewDelete> >& GetConstantBuffers() const { return m_ConstantBuffers; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_Textures; }
    const dynamic_array<ImageParameter>& GetImageParams() const { return m_Images; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_Buffers; }
    const PerDrawMatrix& GetPerDrawMatrix(int32_t slot) const { return m_PerDrawMatrices[slot]; }
    int32_t GetValuesSize() const { return m_ValuesSize; }

private:
    ValueList& ListFor(int32_t constantBuffer);

    ValueList m_Values;
    std::vector<ConstantBuffer, stl_allocator<ConstantBuffer, kMemNewDelete> > m_ConstantBuffers;
    dynamic_array<TextureParameter> m_Textures;
    dynamic_array<ImageParameter> m_Images;
    dynamic_array<BufferParameter> m_Buffers;
    PerDrawMatrix m_PerDrawMatrices[kBuiltinPerDrawMatrixCount];
    int32_t m_ValuesSize;
};

// A value written from a sheet or the device, for callers that patch values
// in a prepared buffer later: 32 bytes.
struct PreparedValueBinding
{
    int32_t position;      // of the value in the buffer; a texture's whole binding
    int32_t nameID;
    int32_t source;        // Varnith::PropertySource
    int32_t count;         // elements the source held
    int32_t declaredCount; // elements written
    int32_t kind;          // ShaderPropertySheet::PropertyType
    int32_t offset;        // in the source sheet's values, the builtin index, or -1
    int32_t reserved;
};

// Appends the current values of the parameters, resolved from the material
// sheet, the global sheet and the device's builtins; missing elements are
// zeros. bindings (may be null) receives a record per value, texture and
// buffer that was looked up (every source but an unnamed parameter);
// textureDefaulted (may be null) is set when a texture fell back to a
// default.
void PrepareValues(const GpuProgramParameters& parameters, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties,
    dynamic_array<uint8_t>& buffer, dynamic_array<PreparedValueBinding>* bindings = nullptr, bool* textureDefaulted = nullptr);
// The same layout from one sheet only: parameters it lacks are left out and
// counts are the smaller of the sheet's and the declared one.
void PrepareValuesFromSheet(const GpuProgramParameters& parameters, const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& buffer);
// Reads a texture section and hands its bindings to the device; the cursor
// after it.
const uint8_t* BindPreparedTextures(const uint8_t* cursor, GfxDevice& device, int32_t shaderStage);

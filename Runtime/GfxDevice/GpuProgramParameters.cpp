/*
 * Collects the parameters of a GPU program variant and prepares them for packing. Each named
 * builder turns its name into an id, notes it in the optional used-name set and appends a record
 * to the matching list. Constant buffers must be added before their values, because values refer
 * to them by index. Finalizing comes last: it sorts the value lists by shape, counts the shapes
 * and sums the packed size.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include <algorithm>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

// The set must already be sorted, as the binary search relies on it. Inserting 4 into {2, 5, 9}
// finds index 1, appends to make room, shifts 5 and 9 up and stores 4, giving {2, 4, 5, 9}.
void SortedIntSetInsert(dynamic_array<int32_t>& set, int32_t value)
{
    int32_t* position = std::lower_bound(set.begin(), set.end(), value);
    if (position != set.end() && *position == value)
        return;
    // Taken before the append, which may move the storage and leave position dangling.
    const size_t index = static_cast<size_t>(position - set.begin());
    const size_t size = set.size();
    set.push_back(value);
    // If the append did not grow the set, it is left as it was rather than written past its end.
    if (set.size() == size)
        return;
    for (size_t i = size; i > index; --i)
        set[i] = set[i - 1];
    set[index] = value;
}

namespace
{
// Ordinary ids and -1 only: builtin values never come from sheets.
void NoteUsedName(GpuProgramParameters::UsedNameSet* usedNames, int32_t nameID)
{
    // -1 has every bit set and would fail the mask test, so it is let through by name.
    if (usedNames == nullptr || (nameID != -1 && (static_cast<uint32_t>(nameID) & Varnith::FastPropertyName::kKindMask) != 0))
        return;
    SortedIntSetInsert(*usedNames, nameID);
}

int32_t ElementCount(int32_t arraySize)
{
    return arraySize > 1 ? arraySize : 1;
}

// Values added through AddValueParam have one row, so they sort ahead of matrices with more rows,
// and fewer columns put scalars ahead of vectors. The matrix flag only breaks ties between equal
// dimensions.
bool ShapeLess(const GpuProgramParameters::ValueParameter& a, const GpuProgramParameters::ValueParameter& b)
{
    if (a.rows != b.rows)
        return a.rows < b.rows;
    if (a.columns != b.columns)
        return a.columns < b.columns;
    return (a.flags & GpuProgramParameters::kMatrixFlag) < (b.flags & GpuProgramParameters::kMatrixFlag);
}

// Sorts a list and counts its shapes; the packed bytes of its entries and
// end word.
int32_t FinalizeList(GpuProgramParameters::ValueList& list)
{
    // A stable sort keeps entries of equal shape in the order they were added.
    std::stable_sort(list.values.begin(), list.values.end(), ShapeLess);
    list.scalarCount = list.vectorCount = list.matrixCount = 0;
    // Starts with the list's end word. A scalar then adds 4 + 4 = 8 bytes, a vector array of 3
    // adds 4 + 48 = 52 and a single matrix 4 + 64 = 68.
    int32_t bytes = 4;
    for (const GpuProgramParameters::ValueParameter& value : list.values)
    {
        const int32_t count = ElementCount(value.arraySize);
        // Once a vector or matrix has been counted, no later entry counts as a scalar, and none
        // counts as a vector after a matrix. The three counts therefore always describe
        // consecutive runs of the list.
        if (list.vectorCount == 0 && list.matrixCount == 0 && value.columns == 1 && value.rows <= 1)
        {
            ++list.scalarCount;
            bytes += 4 + 4 * count;
        }
        else if (list.matrixCount == 0 && (value.flags & GpuProgramParameters::kMatrixFlag) == 0)
        {
            ++list.vectorCount;
            bytes += 4 + 16 * count;
        }
        else
        {
            ++list.matrixCount;
            bytes += 4 + 64 * count;
        }
    }
    return bytes;
}
}

GpuProgramParameters::GpuProgramParameters()
    : m_Textures(kMemDynamicArray), m_Images(kMemDynamicArray), m_Buffers(kMemDynamicArray), m_ValuesSize(0)
{
}

// An index out of range, -1 included, selects the loose list. The reference is for immediate use,
// since adding a constant buffer may move the lists.
GpuProgramParameters::ValueList& GpuProgramParameters::ListFor(int32_t constantBuffer)
{
    if (constantBuffer >= 0 && static_cast<size_t>(constantBuffer) < m_ConstantBuffers.size())
        return m_ConstantBuffers[static_cast<size_t>(constantBuffer)].values;
    return m_Values;
}

void GpuProgramParameters::AddValueParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t columns, int32_t constantBuffer, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    ListFor(constantBuffer).values.push_back(ValueParameter{ nameID, location, arraySize, type, 1, static_cast<uint8_t>(columns), 0 });
}

void GpuProgramParameters::AddMatrixParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t rows, int32_t columns, int32_t constantBuffer, uint8_t flags, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    int32_t slot;
    if (FindBuiltinPerDrawMatrixParam(name, &slot))
    {
        PerDrawMatrix& matrix = m_PerDrawMatrices[slot];
        matrix.location = location;
        matrix.rows = static_cast<int16_t>(rows);
        matrix.columns = static_cast<int16_t>(columns);
        if (constantBuffer >= 0 && static_cast<size_t>(constantBuffer) < m_ConstantBuffers.size())
        {
            const ConstantBuffer& buffer = m_ConstantBuffers[static_cast<size_t>(constantBuffer)];
            // Binding 2 with size 64 gives 0x00400002. A matrix outside a constant buffer leaves
            // this field untouched.
            matrix.constantBufferBinding = (buffer.binding & 0xFFFF) | (buffer.size << 16);
        }
        matrix.arrayFlag = (flags & kColumnVectorsFlag) != 0 ? 1 : 0;
        // Object-to-world and world-to-object are uploaded per draw only.
        if (slot <= 1)
            return;
    }
    // The matrix flag is added whatever the caller passed, because sorting and counting depend on
    // it.
    ListFor(constantBuffer).values.push_back(ValueParameter{ nameID, location, arraySize, type, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns), static_cast<uint8_t>(flags | kMatrixFlag) });
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t unit, int32_t samplerIndex, int32_t dimension, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    m_Textures.push_back(TextureParameter{ nameID, unit, samplerIndex, dimension });
}

void GpuProgramParameters::AddImageParam(const char* name, int32_t unit, int32_t extra, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    m_Images.push_back(ImageParameter{ nameID, unit, extra });
}

void GpuProgramParameters::AddBufferParam(const char* name, int32_t binding, int32_t counterBinding, int32_t counterOffset, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    m_Buffers.push_back(BufferParameter{ nameID, binding, counterBinding, counterOffset });
}

void GpuProgramParameters::AddUnnamedBufferParam(int32_t binding, int32_t counterBinding, int32_t counterOffset)
{
    m_Buffers.push_back(BufferParameter{ -1, binding, counterBinding, counterOffset });
}

int32_t GpuProgramParameters::AddConstantBuffer(const char* name, int32_t size, int32_t binding, int32_t kind, UsedNameSet* usedNames)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    NoteUsedName(usedNames, nameID);
    m_ConstantBuffers.push_back(ConstantBuffer{ nameID, size, binding, kind, ValueList() });
    // The index stays valid because buffers are only appended; it is what the value and matrix
    // builders take as constantBuffer.
    return static_cast<int32_t>(m_ConstantBuffers.size()) - 1;
}

// Call it after the last builder, as later additions would be neither sorted nor counted. Calling
// it again recomputes the counts and size from scratch.
void GpuProgramParameters::FinalizeParameters()
{
    int32_t size = FinalizeList(m_Values);
    for (ConstantBuffer& buffer : m_ConstantBuffers)
    {
        const int32_t bufferBytes = FinalizeList(buffer.values);
        // A buffer bound as a whole contributes just its end word, though its list is still sorted
        // and counted.
        size += buffer.kind != 0 ? 4 : bufferBytes;
    }
    // The last 8 bytes are the texture count and the closing -1. One loose four-column vector and
    // one texture give 24 + 12 + 8 = 44 bytes. Images add nothing.
    size += 12 * static_cast<int32_t>(m_Textures.size()) + 20 * static_cast<int32_t>(m_Buffers.size()) + 8;
    m_ValuesSize = size;
}

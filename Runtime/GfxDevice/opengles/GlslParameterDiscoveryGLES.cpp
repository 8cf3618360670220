// Asking a linked program for its uniform blocks, uniforms, samplers,
// images, atomic counters and storage blocks.
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GlslProgramText.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
typedef GpuProgramParameters Params;
// GL cuts a longer name to this size and still terminates it, so the buffers below hold a proper C
// string either way.
const GLsizei kNameBufferSize = 1024;
const char kMatrixPrefix[] = "hlslcc_mtx";
const char kCompareSamplerPrefix[] = "hlslcc_zcmp";

// Component kind and vector width of a GL type, in the form AddValueParam takes them.
struct ValueShape
{
    int32_t type;
    int32_t columns;
};

// Scalar and vector GL types; columns 0 when the type is none of them.
ValueShape ValueShapeOf(GLenum type)
{
    switch (type)
    {
        case GL_FLOAT: return { Params::kFloat, 1 };
        case GL_FLOAT_VEC2: return { Params::kFloat, 2 };
        case GL_FLOAT_VEC3: return { Params::kFloat, 3 };
        case GL_FLOAT_VEC4: return { Params::kFloat, 4 };
        case GL_INT: return { Params::kInt, 1 };
        case GL_INT_VEC2: return { Params::kInt, 2 };
        case GL_INT_VEC3: return { Params::kInt, 3 };
        case GL_INT_VEC4: return { Params::kInt, 4 };
        case GL_UNSIGNED_INT: return { Params::kUInt, 1 };
        case GL_UNSIGNED_INT_VEC2: return { Params::kUInt, 2 };
        case GL_UNSIGNED_INT_VEC3: return { Params::kUInt, 3 };
        case GL_UNSIGNED_INT_VEC4: return { Params::kUInt, 4 };
        case GL_BOOL: return { Params::kBool, 1 };
        case GL_BOOL_VEC2: return { Params::kBool, 2 };
        case GL_BOOL_VEC3: return { Params::kBool, 3 };
        case GL_BOOL_VEC4: return { Params::kBool, 4 };
        default: return { 0, 0 };
    }
}

// GL names matrix types columns first, so GL_FLOAT_MAT2x3 has 3 rows and 2 columns. The members
// here are rows first.
struct MatrixShape
{
    GLenum type;
    int32_t rows, columns;
};

// Holds all nine combinations of 2 to 4 rows and columns and is searched in both directions: by GL
// type for uniforms that are real matrices, by shape for matrices that arrive as vector arrays.
const MatrixShape kMatrixShapes[] = {
    { GL_FLOAT_MAT2, 2, 2 }, { GL_FLOAT_MAT3, 3, 3 }, { GL_FLOAT_MAT4, 4, 4 },
    { GL_FLOAT_MAT2x3, 3, 2 }, { GL_FLOAT_MAT2x4, 4, 2 }, { GL_FLOAT_MAT3x2, 2, 3 },
    { GL_FLOAT_MAT3x4, 4, 3 }, { GL_FLOAT_MAT4x2, 2, 4 }, { GL_FLOAT_MAT4x3, 3, 4 },
};

const MatrixShape* MatrixShapeOf(GLenum type)
{
    for (const MatrixShape& shape : kMatrixShapes)
        if (shape.type == type)
            return &shape;
    return nullptr;
}

// Reverse lookup for FoldCrossCompiledMatrix, which has already limited both numbers to 2..4, so
// its calls find an entry. Other shapes give 0.
GLenum MatrixTypeOf(int32_t rows, int32_t columns)
{
    for (const MatrixShape& shape : kMatrixShapes)
        if (shape.rows == rows && shape.columns == columns)
            return shape.type;
    return 0;
}

// 0 not an image; 1 an image; 2 a buffer image.
int32_t ImageKind(GLenum type)
{
    switch (type)
    {
        case GL_IMAGE_2D: case GL_IMAGE_3D: case GL_IMAGE_CUBE: case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D: case GL_INT_IMAGE_3D: case GL_INT_IMAGE_CUBE: case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D: case GL_UNSIGNED_INT_IMAGE_3D: case GL_UNSIGNED_INT_IMAGE_CUBE: case GL_UNSIGNED_INT_IMAGE_2D_ARRAY:
            return 1;
        // Buffer images are kept apart because Record marks their unit with an extra bit.
        case GL_IMAGE_BUFFER: case GL_INT_IMAGE_BUFFER: case GL_UNSIGNED_INT_IMAGE_BUFFER:
            return 2;
        default:
            return 0;
    }
}

// A text shorter than the prefix fails at its terminator, so no length check is needed.
bool StartsWith(const core::string& text, const char* prefix)
{
    return strncmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// The length test comes first because the pointer arithmetic would otherwise start before the
// text.
bool EndsWith(const core::string& text, const char* suffix)
{
    const size_t length = strlen(suffix);
    return text.size() >= length && strcmp(text.c_str() + text.size() - length, suffix) == 0;
}

// An atomic counter waiting for the storage block of the same name. DiscoverStorageBlocks matches
// on nameID and erases the counters it pairs; the rest become buffer parameters of their own.
struct Counter
{
    core::string name;
    int32_t nameID;
    int32_t binding;
    int32_t offset;
};
typedef std::vector<Counter, stl_allocator<Counter, kMemTempAlloc>> CounterList;

// Reads one integer property of a program resource. The result stays -1 when GL writes nothing,
// which callers treat as no binding or no block.
GLint ResourceInteger(GLFunctionTable& gl, uint32_t program, GLenum interface, GLuint index, GLenum property)
{
    GLint value = -1;
    gl.glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &value);
    return value;
}

GLint ActiveResources(GLFunctionTable& gl, uint32_t program, GLenum interface)
{
    GLint count = 0;
    gl.glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
    return count;
}

// Registers each active uniform block and ties block i to binding point i, so the block index that
// ReadUniform stores for a member is also the binding of its buffer.
void DiscoverUniformBlocks(GLFunctionTable& gl, uint32_t program, Params& parameters, Params::UsedNameSet* usedNames)
{
    const int32_t drawCallInfo = Varnith::MakeFastPropertyName("TarvoDrawCallInfo");
    GLint count = 0;
    gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    char name[kNameBufferSize];
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        // Leaves an empty name instead of stack contents if the query fails.
        name[0] = '\0';
        gl.glGetActiveUniformBlockName(program, static_cast<GLuint>(i), kNameBufferSize, &length, name);
        GLint size = 0;
        gl.glGetActiveUniformBlockiv(program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // Instancing blocks are known by name alone: an exact match for the draw call block, or
        // the 15 characters of "TarvoInstancing" as a prefix, so "TarvoInstancingProps" counts
        // too. They are stored with kind 1, others with 0.
        const bool instancing = Varnith::MakeFastPropertyName(name) == drawCallInfo || strncmp(name, "TarvoInstancing", 15) == 0;
        gl.glUniformBlockBinding(program, static_cast<GLuint>(i), static_cast<GLuint>(i));
        parameters.AddConstantBuffer(name, size, i, instancing ? 1 : 0, usedNames);
    }
}

// One active uniform as it passes from ReadUniform to the recorder, which rewrites name, size and
// type in place. For a loose uniform, location is the GL location and block is -1. For a block
// member or atomic counter, location holds the byte offset and block the index of the uniform
// block or atomic counter buffer.
struct UniformInfo
{
    core::string name;
    GLint size;
    GLenum type;
    GLint location;
    GLint block;
};

// Folds a cross-compiled matrix (hlslcc_mtxRxC + property name, R and C
// single digits) back into the matrix of that property.
bool FoldCrossCompiledMatrix(UniformInfo& uniform)
{
    const core::string& name = uniform.name;
    // The prefix takes 10 characters, R is at 10 and C at 12, so 13 is the shortest length at
    // which both digits can be read.
    if (!StartsWith(name, kMatrixPrefix) || name.size() < 13)
        return false;
    const int32_t rows = name[10] - '0';
    const int32_t columns = name[12] - '0';
    if (rows < 2 || rows > 4 || columns < 2 || columns > 4)
        return false;
    uniform.type = MatrixTypeOf(rows, columns);
    // GL reports the matrix as an array of vectors, one per column. For a 4x4, size 4 becomes 1, a
    // single matrix, and size 8 becomes an array of 2.
    uniform.size /= columns;
    uniform.name = name.substr(13);
    // A single matrix must lose the "[0]" that belonged to its vector array, or it would look like
    // an array of matrices. With size 2 or more the suffix stays, and Record strips it after its
    // array check.
    if (uniform.name.size() >= 4 && uniform.size <= 1 && EndsWith(uniform.name, "[0]"))
        uniform.name.resize(uniform.name.size() - 3);
    return true;
}

// Reads one active uniform; false for names GL reserves.
bool ReadUniform(GLFunctionTable& gl, uint32_t program, GLuint index, UniformInfo& uniform)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    char name[kNameBufferSize];
    GLsizei length = 0;
    name[0] = '\0';
    // Preset so that a failed query leaves type 0, which matches none of the value or matrix
    // shapes.
    uniform.size = 0;
    uniform.type = 0;
    gl.glGetActiveUniform(program, index, kNameBufferSize, &length, &uniform.size, &uniform.type, name);
    if (strncmp(name, "gl_", 3) == 0)
        return false;
    uniform.name = name;
    uniform.location = gl.glGetUniformLocation(program, name);
    uniform.block = -1;
    // Block members and atomic counters have no location. Their byte offset goes into the same
    // field, so from here on location must be read together with block.
    if (uniform.location == -1 && gles.hasUniformBuffers)
    {
        gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &uniform.location);
        gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &uniform.block);
        // A uniform in no uniform block may be an atomic counter; its block then becomes an index
        // into the atomicBindings list that DiscoverGlslParameters builds.
        if (uniform.block < 0 && GetGraphicsCaps().hasCompute)
            uniform.block = ResourceInteger(gl, program, GL_UNIFORM, index, GL_ATOMIC_COUNTER_BUFFER_INDEX);
    }
    return true;
}

// Sorts uniforms into value, matrix, counter, sampler and image parameters. One recorder must
// serve the whole program, because m_NextUnit carries the sampler numbering from one uniform to
// the next.
class UniformRecorder
{
public:
    UniformRecorder(GLFunctionTable& gl, uint32_t program, Params& parameters, Params::UsedNameSet* usedNames)
        : m_Gl(gl), m_Program(program), m_Parameters(parameters), m_UsedNames(usedNames), m_NextUnit(0)
    {
    }

    void Record(UniformInfo& uniform, const std::vector<GLint, stl_allocator<GLint, kMemTempAlloc>>& atomicBindings, CounterList& counters)
    {
        // Folding has to come before the array test, since it changes the size and name that test
        // looks at. Folded matrices are uploaded as column vectors and carry an extra flag for it.
        const uint8_t matrixFlags = FoldCrossCompiledMatrix(uniform) ? (Params::kMatrixFlag | Params::kColumnVectorsFlag) : Params::kMatrixFlag;
        bool endsWithIndex = false;
        if (IsArrayUniformName(uniform.name.c_str(), uniform.name.size(), uniform.size, &endsWithIndex))
        {
            // An array is accepted only with its index suffix, because the code below cuts three
            // characters without looking: "arr[0]" becomes "arr". One without the suffix is logged
            // and left out of the list.
            if (!endsWithIndex)
            {
                ErrorString(Format("GLSL: unsupported array parameter '%s'", uniform.name.c_str()).c_str());
                return;
            }
            uniform.name.resize(uniform.name.size() - 3);
        }
        else
        {
            // Size 0 marks a parameter that is not an array; GL itself reports 1 for these.
            uniform.size = 0;
            // The subtraction drops the terminator that sizeof counts, so exactly the prefix is
            // removed and the sampler is recorded under its property name.
            if (StartsWith(uniform.name, kCompareSamplerPrefix))
                uniform.name = uniform.name.substr(sizeof(kCompareSamplerPrefix) - 1);
        }
        // Taken only after the last change to uniform.name, since resizing or assigning the string
        // could leave the pointer dangling.
        const char* name = uniform.name.c_str();
        const ValueShape value = ValueShapeOf(uniform.type);
        if (value.columns != 0)
        {
            m_Parameters.AddValueParam(name, uniform.location, uniform.size, value.type, value.columns, uniform.block, m_UsedNames);
            return;
        }
        if (const MatrixShape* matrix = MatrixShapeOf(uniform.type))
        {
            m_Parameters.AddMatrixParam(name, uniform.location, uniform.size, Params::kFloat, matrix->rows, matrix->columns, uniform.block, matrixFlags, m_UsedNames);
            return;
        }
        if (uniform.type == GL_UNSIGNED_INT_ATOMIC_COUNTER)
        {
            RecordCounter(uniform, atomicBindings, counters);
            return;
        }
        const int32_t dimension = m_Gl.GetTranslation().GetDimensionOfSamplerType(uniform.type);
        if (dimension >= 0)
        {
            // Units are handed out in the order GL lists the samplers, starting at 0, and written
            // into the program at once so that the recorded unit and the sampler's value agree.
            const int32_t unit = m_NextUnit++;
            m_Gl.glUniform1i(uniform.location, unit);
            // Samplers of this dimension are recorded as buffers, with the top bit telling a
            // texture unit from a plain buffer binding: unit 2 is stored as 0x80000002. The bit is
            // set on an unsigned value because it does not fit a positive int32_t.
            if (dimension == 7)
                m_Parameters.AddBufferParam(name, static_cast<int32_t>(static_cast<uint32_t>(unit) | 0x80000000u), -1, -1, m_UsedNames);
            else
                m_Parameters.AddTextureParam(name, unit, -1, dimension, m_UsedNames);
            return;
        }
        if (const int32_t image = ImageKind(uniform.type))
        {
            // Unlike samplers, images keep the unit the shader gave them, so it is read back from
            // the program instead of assigned.
            GLint unit = 0;
            m_Gl.glGetUniformiv(m_Program, uniform.location, &unit);
            // Bit 30 marks a buffer image: unit 3 is stored as 0x40000003.
            if (image == 2)
                unit |= 1 << 30;
            m_Parameters.AddImageParam(name, unit, 0, m_UsedNames);
        }
    }

private:
    void RecordCounter(const UniformInfo& uniform, const std::vector<GLint, stl_allocator<GLint, kMemTempAlloc>>& atomicBindings, CounterList& counters)
    {
        // The suffix has 8 characters, so 9 ensures that at least one remains as the name.
        // Counters without the suffix are not recorded.
        if (!GetGraphicsCaps().hasCompute || uniform.name.size() < 9 || !EndsWith(uniform.name, "_counter"))
            return;
        Counter counter;
        counter.name = uniform.name.substr(0, uniform.name.size() - 8);
        counter.nameID = Varnith::MakeFastPropertyName(counter.name.c_str());
        // The index comes from the driver and may be -1, so it is checked before use; an unknown
        // buffer gives binding -1.
        const bool known = uniform.block >= 0 && static_cast<size_t>(uniform.block) < atomicBindings.size();
        counter.binding = known ? atomicBindings[static_cast<size_t>(uniform.block)] : -1;
        // For a counter this field holds its byte offset within the counter buffer, as ReadUniform
        // left it.
        counter.offset = uniform.location;
        counters.push_back(counter);
    }

    GLFunctionTable& m_Gl;
    uint32_t m_Program;
    Params& m_Parameters;
    Params::UsedNameSet* m_UsedNames;
    int32_t m_NextUnit;
};

// Storage blocks in binding order, each with the counter of its name; the
// counters no block claimed follow on their own.
void DiscoverStorageBlocks(GLFunctionTable& gl, uint32_t program, Params& parameters, Params::UsedNameSet* usedNames, CounterList& counters)
{
    // Bindings come from the driver; a table past this size is not believed.
    const GLint kMaxBinding = 1024;
    // One slot of the table, whose index is the binding. Slots that no block filled keep used
    // false.
    struct Entry
    {
        core::string name;
        int32_t binding, counterBinding, counterOffset;
        bool used;
    };
    std::vector<Entry, stl_allocator<Entry, kMemTempAlloc>> table;
    const GLint count = ActiveResources(gl, program, GL_SHADER_STORAGE_BLOCK);
    char name[kNameBufferSize];
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        name[0] = '\0';
        gl.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), kNameBufferSize, &length, name);
        const GLint binding = ResourceInteger(gl, program, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), GL_BUFFER_BINDING);
        if (binding < 0 || binding >= kMaxBinding)
            continue;
        // Starts without a counter: binding -1, offset 0. The loop below fills both in when a
        // counter has the block's name.
        Entry entry{ core::string(name), binding, -1, 0, true };
        const int32_t nameID = Varnith::MakeFastPropertyName(name);
        for (auto it = counters.begin(); it != counters.end(); ++it)
        {
            if (it->nameID != nameID)
                continue;
            entry.counterBinding = it->binding;
            entry.counterOffset = it->offset;
            // Erasing keeps the counter out of the leftover pass at the end. It also invalidates
            // the iterator, so the loop has to stop here.
            counters.erase(it);
            break;
        }
        // Grows the table just far enough for this binding. Blocks at 0 and 2 give three slots,
        // and slot 1 stays an unused filler.
        if (table.size() <= static_cast<size_t>(binding))
            table.resize(static_cast<size_t>(binding) + 1, Entry{ core::string(), 0, -1, -1, false });
        table[static_cast<size_t>(binding)] = entry;
    }
    // Unused slots are added too, as unnamed parameters, so a block's position in this run equals
    // its binding.
    for (const Entry& entry : table)
    {
        if (entry.used)
            parameters.AddBufferParam(entry.name.c_str(), entry.binding, entry.counterBinding, entry.counterOffset, usedNames);
        else
            parameters.AddUnnamedBufferParam(entry.binding, entry.counterBinding, entry.counterOffset);
    }
    // These have a counter but no storage block, hence buffer binding -1.
    for (const Counter& counter : counters)
        parameters.AddBufferParam(counter.name.c_str(), -1, counter.binding, counter.offset, usedNames);
}
}

void DiscoverGlslParameters(GLFunctionTable& gl, uint32_t program, GpuProgramParameters& parameters, GpuProgramParameters::UsedNameSet* usedNames)
{
    // The order matters: atomic buffer bindings must be known before the uniforms, since counters
    // look theirs up while being recorded, and storage blocks come after the uniforms because they
    // consume the counters collected there.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.gles.hasUniformBuffers)
        DiscoverUniformBlocks(gl, program, parameters, usedNames);
    std::vector<GLint, stl_allocator<GLint, kMemTempAlloc>> atomicBindings;
    if (caps.hasCompute)
    {
        const GLint buffers = ActiveResources(gl, program, GL_ATOMIC_COUNTER_BUFFER);
        for (GLint i = 0; i < buffers; ++i)
            atomicBindings.push_back(ResourceInteger(gl, program, GL_ATOMIC_COUNTER_BUFFER, static_cast<GLuint>(i), GL_BUFFER_BINDING));
    }
    CounterList counters;
    UniformRecorder recorder(gl, program, parameters, usedNames);
    GLint count = 0;
    gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        UniformInfo uniform;
        if (ReadUniform(gl, program, static_cast<GLuint>(i), uniform))
            recorder.Record(uniform, atomicBindings, counters);
    }
    // Nothing is lost when this is skipped, as RecordCounter collects no counters without compute
    // support.
    if (caps.hasCompute)
        DiscoverStorageBlocks(gl, program, parameters, usedNames, counters);
    // Must stay last, after the final parameter has been added.
    parameters.FinalizeParameters();
}

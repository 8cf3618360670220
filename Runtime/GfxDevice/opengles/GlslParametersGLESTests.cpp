/*
 * Builds small GLSL programs on a GLES device and checks both halves of parameter handling: what
 * discovery records, and what reaches GL or the constant buffer when a packed value buffer is
 * applied. A test usually calls Make, finds the list index of a parameter by name, packs values
 * under that index and calls Apply. Results are then read back from GL, from the shadow of a
 * constant buffer, or from counts of calls made through the device's function table. The fixture
 * holds one program, which it destroys before the device fixture is torn down.
 */
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"

namespace
{
typedef GpuProgramParameters Params;

// Shared vertex stage, wrapped in its own #ifdef so that it can sit in one text with the fragment
// stage that Make appends.
const char kVertex[] = "#ifdef VERTEX\n#version 320 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n";

// The packed value buffer of one program, written entry by entry.
class PackedValues
{
public:
    PackedValues& Entry(int32_t index, std::vector<float> values, int32_t count)
    {
        // The header has the element count in the upper 16 bits and the parameter's list index in
        // the lower 16: 20 elements for index 3 give 0x00140003.
        Word((static_cast<uint32_t>(count) << 16) | static_cast<uint32_t>(index));
        for (float value : values)
        {
            uint32_t word;
            // Copies the bits of the float unchanged. Values travel as floats even for integer
            // uniforms.
            memcpy(&word, &value, 4);
            Word(word);
        }
        return *this;
    }
    // Closes the list of one value group. A test that fills only a block must still call this
    // first for the empty loose list.
    PackedValues& End()
    {
        Word(Params::kEndWord);
        return *this;
    }
    // Ends the lists: no textures, no buffers.
    const uint8_t* Finish()
    {
        Word(0);
        Word(0xFFFFFFFFu);
        // The pointer refers to the vector inside this object, so the object must outlive the
        // Apply call and take no more words after this.
        return reinterpret_cast<const uint8_t*>(m_Words.data());
    }

private:
    void Word(uint32_t word) { m_Words.push_back(word); }
    std::vector<uint32_t> m_Words;
};

// Finds a parameter by property name. The optional index is its position in the list, which is
// what PackedValues::Entry expects; it is left untouched when nothing is found.
const Params::ValueParameter* FindValue(const Params::ValueList& list, const char* name, int32_t* index = nullptr)
{
    const int32_t id = Varnith::MakeFastPropertyName(name);
    for (size_t i = 0; i < list.values.size(); ++i)
        if (list.values[i].nameID == id)
        {
            if (index != nullptr)
                *index = static_cast<int32_t>(i);
            return &list.values[i];
        }
    return nullptr;
}

class GlslParametersTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        // Drops the calls logged while the device was created, so counts start at zero.
        s_Calls.clear();
    }

    void TearDown() override
    {
        // Stays null in a test that skips before Make. The program has to go first, while the
        // device is still there.
        if (program != nullptr)
            GpuProgram::Destroy(program);
        GfxDeviceGLESTest::TearDown();
    }

    // A program of the pass-through vertex stage and this fragment body.
    GlslGpuProgramGLES& Make(const std::string& fragment)
    {
        // The fragment text supplies its own declarations and main; only the version and the
        // default float precision are added here.
        const std::string text = std::string(kVertex) + "#ifdef FRAGMENT\n#version 320 es\nprecision highp float;\n" + fragment + "\n#endif\n";
        GpuProgramCreationRecord record;
        program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
        EXPECT_TRUE(program->IsSupported());
        return *program;
    }

    // Passes the program's own parameter list, so the packed indices must come from that same
    // list.
    void Apply(const uint8_t* values) { ApplyGlslProgramParameters(*device, *program, program->GetParameters(), values); }

    GLint Location(const char* name) { return glGetUniformLocation(program->GetProgramName(), name); }

    GlslGpuProgramGLES* program = nullptr;
};

// Covers folding of vector arrays and the upload of a folded matrix. Four vec4 make one 4x4
// matrix, recorded as a non-array with size 0, and eight make an array of 2.
TEST_F(GlslParametersTest, CrossCompiledMatricesFoldIntoMatrixParameters)
{
    Make("uniform vec4 hlslcc_mtx4x4tarvo_MatrixA[4];\nuniform vec4 hlslcc_mtx4x4tarvo_MatrixB[8];\nout vec4 o;\n"
         "void main() { o = hlslcc_mtx4x4tarvo_MatrixA[3] + hlslcc_mtx4x4tarvo_MatrixB[7]; }");
    const Params::ValueList& loose = program->GetParameters().GetValues();
    int32_t single = -1;
    const Params::ValueParameter* a = FindValue(loose, "tarvo_MatrixA", &single);
    const Params::ValueParameter* b = FindValue(loose, "tarvo_MatrixB");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ(0, a->arraySize);
    // The matrix flag and the column vectors flag together; a matrix declared as such in GLSL has
    // only the first.
    EXPECT_EQ(3, a->flags);
    EXPECT_EQ(4, a->rows);
    EXPECT_EQ(4, a->columns);
    EXPECT_EQ(2, b->arraySize);

    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i)
        matrix[static_cast<size_t>(i)] = static_cast<float>(i);
    PackedValues values;
    COUNT_CALLS(device->GetFunctionTable(), glUniform4fv, 0, true);
    Apply(values.Entry(single, matrix, 1).End().Finish());
    // All four vectors must go out in one call, not one call per vector.
    EXPECT_EQ(1, CountOf("glUniform4fv"));
    GLfloat row[4] = {};
    // Element 3 of the vector array holds source floats 12 to 15, which shows that the matrix
    // arrives without being transposed.
    glGetUniformfv(program->GetProgramName(), Location("hlslcc_mtx4x4tarvo_MatrixA[3]"), row);
    EXPECT_EQ(12.0f, row[0]);
    EXPECT_EQ(15.0f, row[3]);
}

// The first half sees the usual GL naming, where "arr[0]" is recorded as "arr" with size 8. The
// second forces a name without the suffix.
TEST_F(GlslParametersTest, ArraysLoseTheirIndexSuffixAndUnsuffixedArraysAreRefused)
{
    Make("uniform vec4 arr[8];\nout vec4 o;\nvoid main() { o = arr[7]; }");
    const Params::ValueParameter* array = FindValue(program->GetParameters().GetValues(), "arr");
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(8, array->arraySize);

    GLFunctionTable& gl = device->GetFunctionTable();
    // Stands in for the driver and reports an array of 2 named "plain". The lambda captures
    // nothing, so it can convert to the plain function pointer in the table.
    gl.glGetActiveUniform = [](GLuint, GLuint, GLsizei size, GLsizei* length, GLint* count, GLenum* type, GLchar* name) {
        snprintf(name, static_cast<size_t>(size), "plain");
        *length = 5;
        *count = 2;
        *type = GL_FLOAT_VEC4;
    };
    GpuProgramParameters rediscovered;
    LogCapture log;
    DiscoverGlslParameters(gl, program->GetProgramName(), rediscovered, nullptr);
    log.ExpectMessage("GLSL: unsupported array parameter 'plain'", kLogTypeError);
    // The refused array must leave no entry behind, besides logging the error.
    EXPECT_EQ(0u, rediscovered.GetValues().values.size());
}

// Applies equal values twice. The single vec4 is remembered and sent once; the array of 20 is not
// cached and is sent both times.
TEST_F(GlslParametersTest, UnchangedSmallValuesSkipGLAndLongArraysAreAlwaysSent)
{
    Make("uniform vec4 tint;\nuniform vec4 many[20];\nout vec4 o;\nvoid main() { o = tint + many[19]; }");
    const Params::ValueList& loose = program->GetParameters().GetValues();
    int32_t tint = -1, many = -1;
    ASSERT_NE(nullptr, FindValue(loose, "tint", &tint));
    ASSERT_NE(nullptr, FindValue(loose, "many", &many));
    COUNT_CALLS(device->GetFunctionTable(), glUniform4fv, 0, true);
    for (int pass = 0; pass < 2; ++pass)
    {
        PackedValues values;
        Apply(values.Entry(tint, { 1, 2, 3, 4 }, 1).End().Finish());
    }
    EXPECT_EQ(1, CountOf("glUniform4fv"));
    // Cleared so that the next count covers the array alone.
    s_Calls.clear();
    for (int pass = 0; pass < 2; ++pass)
    {
        PackedValues values;
        // 20 vectors of 4 floats make the 80 values.
        Apply(values.Entry(many, std::vector<float>(80, 0.5f), 20).End().Finish());
    }
    EXPECT_EQ(2, CountOf("glUniform4fv"));
}

// Integer uniforms receive floats cut toward zero: 2.7 gives 2 and -6.8 gives -6, not -7. A mat2x3
// is recorded with its shape, but its values are not uploaded.
TEST_F(GlslParametersTest, IntegerValuesTruncateAndUnusedShapesAreRecordedNotApplied)
{
    Make("uniform int count;\nuniform uint mask;\nuniform ivec2 cell;\nuniform mat2x3 skew;\nout vec4 o;\n"
         "void main() { o = vec4(float(count) + float(mask) + float(cell.y) + skew[1][2]); }");
    const Params::ValueList& loose = program->GetParameters().GetValues();
    int32_t count = -1, mask = -1, cell = -1, skew = -1;
    ASSERT_NE(nullptr, FindValue(loose, "count", &count));
    ASSERT_NE(nullptr, FindValue(loose, "mask", &mask));
    ASSERT_NE(nullptr, FindValue(loose, "cell", &cell));
    const Params::ValueParameter* skewParameter = FindValue(loose, "skew", &skew);
    ASSERT_NE(nullptr, skewParameter);
    // GLSL's mat2x3 has 2 columns of 3 rows, so rows is the second number of the name.
    EXPECT_EQ(3, skewParameter->rows);
    EXPECT_EQ(2, skewParameter->columns);

    COUNT_CALLS(device->GetFunctionTable(), glUniformMatrix3fv, 0, true);
    COUNT_CALLS(device->GetFunctionTable(), glUniform4fv, 1, true);
    PackedValues values;
    // Each entry fills the full source size of its kind, whatever the uniform uses: 1 float for a
    // scalar, 4 for the ivec2 and 16 for the matrix.
    Apply(values.Entry(count, { 2.7f }, 1).Entry(mask, { 3.9f }, 1).Entry(cell, { 5.5f, -6.8f, 0, 0 }, 1).Entry(skew, std::vector<float>(16, 1.0f), 1).End().Finish());
    const GLuint name = program->GetProgramName();
    GLint signedValue = 0;
    GLuint unsignedValue = 0;
    GLint pair[2] = {};
    glGetUniformiv(name, Location("count"), &signedValue);
    glGetUniformuiv(name, Location("mask"), &unsignedValue);
    glGetUniformiv(name, Location("cell"), pair);
    EXPECT_EQ(2, signedValue);
    EXPECT_EQ(3u, unsignedValue);
    EXPECT_EQ(5, pair[0]);
    EXPECT_EQ(-6, pair[1]);
    // Neither of the two counted upload functions may run for the unsupported matrix shape.
    EXPECT_EQ(0, CountOf("glUniformMatrix3fv") + CountOf("glUniform4fv"));
}

// Checks that position in the list, recorded binding and the binding GL reports are the same
// number for each block, and that samplers count up from unit 0.
TEST_F(GlslParametersTest, BlocksBindAtTheirIndexAndSamplersTakeUnitsInOrder)
{
    Make("layout(std140) uniform TarvoDrawCallInfo { vec4 a; };\nlayout(std140) uniform TarvoInstancingProps { vec4 b; };\n"
         "layout(std140) uniform Plain { vec4 c; };\nuniform sampler2D s0;\nuniform sampler2D s1;\nuniform sampler2D s2;\nout vec4 o;\n"
         "void main() { o = a + b + c + texture(s0, vec2(0)) + texture(s1, vec2(0)) + texture(s2, vec2(0)); }");
    const GpuProgramParameters& found = program->GetParameters();
    ASSERT_EQ(3u, found.GetConstantBuffers().size());
    for (int32_t i = 0; i < 3; ++i)
    {
        const Params::ConstantBuffer& buffer = found.GetConstantBuffers()[static_cast<size_t>(i)];
        EXPECT_EQ(i, buffer.binding);
        GLint binding = -1;
        glGetActiveUniformBlockiv(program->GetProgramName(), static_cast<GLuint>(i), GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_EQ(i, binding);
        // Blocks are told apart by name, because the driver may list them in another order than
        // the source does.
        const bool plain = buffer.nameID == Varnith::MakeFastPropertyName("Plain");
        EXPECT_EQ(plain ? 0 : 1, buffer.kind);
    }
    const auto& textures = found.GetTextureParams();
    ASSERT_EQ(3u, textures.size());
    const char* names[] = { "s0", "s1", "s2" };
    for (int32_t i = 0; i < 3; ++i)
    {
        // Looks the unit up by name for the same reason: which sampler comes first is up to the
        // driver, but the recorded unit must match the one set in the program.
        const int32_t unitOf = [&] {
            for (const auto& texture : textures)
                if (texture.nameID == Varnith::MakeFastPropertyName(names[i]))
                    return texture.unit;
            return -1;
        }();
        GLint unit = -1;
        glGetUniformiv(program->GetProgramName(), Location(names[i]), &unit);
        EXPECT_EQ(unitOf, unit);
        EXPECT_EQ(2, textures[static_cast<size_t>(i)].dimension);
    }
    // Units follow the order of the list, whichever sampler each entry is.
    EXPECT_EQ(0, textures[0].unit);
    EXPECT_EQ(1, textures[1].unit);
    EXPECT_EQ(2, textures[2].unit);
}

// Under std140, v starts at float 0, f fills the gap behind it at float 3, the list elements sit
// at floats 4 and 8, and the matrix columns start at floats 12, 16 and 20.
TEST_F(GlslParametersTest, Std140MembersLandAtTheirOffsets)
{
    Make("layout(std140) uniform Values { vec3 v; float f; float list[2]; mat3 m; };\nout vec4 o;\n"
         "void main() { o = vec4(v, f) + vec4(list[1]) + vec4(m[2], 1.0); }");
    const Params::ConstantBuffer& block = program->GetParameters().GetConstantBuffers()[0];
    int32_t v = -1, f = -1, list = -1, m = -1;
    ASSERT_NE(nullptr, FindValue(block.values, "v", &v));
    ASSERT_NE(nullptr, FindValue(block.values, "f", &f));
    ASSERT_NE(nullptr, FindValue(block.values, "list", &list));
    ASSERT_NE(nullptr, FindValue(block.values, "m", &m));
    std::vector<float> matrix(16, 0.0f);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            matrix[static_cast<size_t>(c * 4 + r)] = static_cast<float>(10 * c + r + 1);
    PackedValues values;
    // Ends the empty list of loose uniforms, so the entries that follow belong to the block.
    values.End();
    // The order is deliberate for the check: f is written before v, so if the vec3 were copied
    // with all four source floats, 77 would overwrite the 9.
    Apply(values.Entry(f, { 9.0f }, 1).Entry(v, { 1, 2, 3, 77 }, 1).Entry(list, { 5, 6 }, 2).Entry(m, matrix, 1).End().Finish());

    ConstantBufferSetGLES& set = device->GetState().constantBuffers;
    const int32_t index = set.SetBinding(static_cast<uint32_t>(block.nameID), -1, static_cast<uint32_t>(block.size));
    ASSERT_GE(index, 0);
    const float* shadow = reinterpret_cast<const float*>(set.GetShadow(index));
    // Stops after 23 floats, leaving out the padding of the last matrix column. The zeros are
    // padding between elements.
    const float expected[] = { 1, 2, 3, 9, 5, 0, 0, 0, 6, 0, 0, 0, 1, 2, 3, 0, 11, 12, 13, 0, 21, 22, 23 };
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
        EXPECT_EQ(expected[i], shadow[i]) << "float " << i;
}

// Pairs counters with storage blocks by name: hits_counter belongs to the block hits, while
// lonely_counter has no block. The image must keep unit 3 from its layout.
TEST_F(GlslParametersTest, ImagesCountersAndStorageBlocksOfAFragmentProgram)
{
    if (!GetGraphicsCaps().hasCompute)
        GTEST_SKIP() << "no compute at this level";
    GLint fragmentBuffers = 0, fragmentCounters = 0, fragmentImages = 0;
    glGetIntegerv(GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS, &fragmentBuffers);
    glGetIntegerv(GL_MAX_FRAGMENT_ATOMIC_COUNTERS, &fragmentCounters);
    glGetIntegerv(GL_MAX_FRAGMENT_IMAGE_UNIFORMS, &fragmentImages);
    // GLES lets a driver report zero for these fragment limits even when compute is available, so
    // the program might not link there.
    if (fragmentBuffers < 2 || fragmentCounters < 1 || fragmentImages < 1)
        GTEST_SKIP() << "the driver gives fragment programs no storage";
    Make("layout(rgba8, binding = 3) uniform readonly highp image2D picture;\nlayout(binding = 1, offset = 4) uniform atomic_uint hits_counter;\n"
         "layout(binding = 0, offset = 0) uniform atomic_uint lonely_counter;\n"
         "layout(std430, binding = 2) buffer hits { uint h[]; };\nlayout(std430, binding = 0) buffer first { uint x[]; };\nout vec4 o;\n"
         "void main() { uint n = atomicCounterIncrement(hits_counter) + atomicCounterIncrement(lonely_counter); h[0] = n; x[0] = n;"
         " o = imageLoad(picture, ivec2(0)); }");
    const GpuProgramParameters& found = program->GetParameters();
    ASSERT_EQ(1u, found.GetImageParams().size());
    EXPECT_EQ(Varnith::MakeFastPropertyName("picture"), found.GetImageParams()[0].nameID);
    EXPECT_EQ(3, found.GetImageParams()[0].unit);
    const auto& buffers = found.GetBufferParams();
    // Bindings 0 and 2 are used, which makes three table slots with a gap at 1, and the counter
    // without a block comes fourth.
    ASSERT_EQ(4u, buffers.size());
    EXPECT_EQ(Varnith::MakeFastPropertyName("first"), buffers[0].nameID);
    EXPECT_EQ(0, buffers[0].binding);
    EXPECT_EQ(-1, buffers[0].counterBinding);
    // The gap at binding 1 is an unnamed entry; its binding field is 0, not its position.
    EXPECT_EQ(-1, buffers[1].nameID);
    EXPECT_EQ(0, buffers[1].binding);
    EXPECT_EQ(-1, buffers[1].counterBinding);
    EXPECT_EQ(-1, buffers[1].counterOffset);
    EXPECT_EQ(Varnith::MakeFastPropertyName("hits"), buffers[2].nameID);
    EXPECT_EQ(2, buffers[2].binding);
    // Buffer 1 and offset 4 come from the layout of hits_counter.
    EXPECT_EQ(1, buffers[2].counterBinding);
    EXPECT_EQ(4, buffers[2].counterOffset);
    EXPECT_EQ(Varnith::MakeFastPropertyName("lonely"), buffers[3].nameID);
    // No storage block, so the buffer binding is -1 and only the counter binding is set.
    EXPECT_EQ(-1, buffers[3].binding);
    EXPECT_EQ(0, buffers[3].counterBinding);
}
}

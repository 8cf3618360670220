/*
 * Checks the packed word stream that a program's parameters are written into, and where each value
 * in it comes from. A test declares and finalizes parameters, fills property sheets, and compares
 * the words made by PrepareValues, which falls back from material to global to builtin values, or
 * by PrepareValuesFromSheet, which writes only what one sheet holds. The stream has a list of
 * loose values, one list per constant buffer, a counted texture section, index and id pairs for
 * buffers, and a final word. The fixture supplies the current device, whose builtin values the
 * lookups read.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

using Varnith::MakeFastPropertyName;

namespace
{
typedef GpuProgramParameters Params;

// The bit pattern of a float, so that expected floats and headers can share one vector and compare
// exactly; F(1) is 0x3F800000.
uint32_t F(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Copies whole words out of the bytes; a tail shorter than four bytes would be dropped, so 10
// bytes give 2 words.
std::vector<uint32_t> ParameterWords(const dynamic_array<uint8_t>& buffer)
{
    std::vector<uint32_t> words(buffer.size() / 4);
    memcpy(words.data(), buffer.data(), words.size() * 4);
    return words;
}

// The count fills the upper half and the list index the lower, so Header(4, 0) is 0x00040000; an
// index above 65535 would spill into the count.
uint32_t Header(uint32_t count, uint32_t index)
{
    return count << 16 | index;
}

// Ends one value list: read as a header it has count 0 and index 65535.
const uint32_t kEnd = 0x0000FFFFu;
// Closes the whole stream, standing where the index of a further buffer parameter would be.
const uint32_t kDone = 0xFFFFFFFFu;

// A current test device for the builtin values.
class ProgramValues : public testing::Test
{
protected:
    void SetUp() override
    {
        device = NewWithLabel<TestGfxDevice>(kMemGfxDevice);
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        DestroyGfxDevice();
        // Default textures are set through a free function and not on the device object, so they
        // go back to 0 here to keep ids such as 90 and 91 out of later tests.
        for (int32_t dimension = 0; dimension < 7; ++dimension)
            SetDefaultTextureForDimension(dimension, 0);
    }

    TestGfxDevice* device = nullptr;
};

// The parameter declares four floats and the sheet holds three. PrepareValues writes all four with
// a zero at the end, while PrepareValuesFromSheet writes the smaller count, so its header says 3
// and its stream is one word shorter.
TEST_F(ProgramValues, ArraysArePaddedFromSourcesButNotFromOneSheet)
{
    ShaderPropertySheet sheet;
    const float held[3] = { 1, 2, 3 };
    sheet.SetArrayProperty(MakeFastPropertyName("_Weights"), ShaderPropertySheet::kFloat, held, 3);
    Params params;
    params.AddValueParam("_Weights", 0, 4, Params::kFloat, 1, -1);
    params.FinalizeParameters();

    dynamic_array<uint8_t> buffer;
    PrepareValues(params, &sheet, nullptr, buffer);
    EXPECT_EQ((std::vector<uint32_t>{ Header(4, 0), F(1), F(2), F(3), 0, kEnd, 0, kDone }), ParameterWords(buffer));
    // Both writers append to what the buffer holds, so it is emptied between calls.
    buffer.clear();
    PrepareValuesFromSheet(params, sheet, buffer);
    EXPECT_EQ((std::vector<uint32_t>{ Header(3, 0), F(1), F(2), F(3), kEnd, 0, kDone }), ParameterWords(buffer));
    // A parameter the sheet lacks leaves no entry.
    ShaderPropertySheet empty;
    buffer.clear();
    PrepareValuesFromSheet(params, empty, buffer);
    EXPECT_EQ((std::vector<uint32_t>{ kEnd, 0, kDone }), ParameterWords(buffer));
}

// Each name stops at a different source: _Both takes the material's 1 over the global 2,
// _GlobalOnly takes 3, _Time takes the 4 stored in builtin vector 73, and _Missing ends as zeros.
TEST_F(ProgramValues, ValuesResolveFromMaterialThenGlobalThenBuiltins)
{
    ShaderPropertySheet material, global;
    material.SetVector(MakeFastPropertyName("_Both"), Vector4f(1, 1, 1, 1));
    global.SetVector(MakeFastPropertyName("_Both"), Vector4f(2, 2, 2, 2));
    global.SetVector(MakeFastPropertyName("_GlobalOnly"), Vector4f(3, 3, 3, 3));
    device->GetBuiltinParamValues().GetWritableVector(73) = Vector4f(4, 4, 4, 4);

    Params params;
    for (const char* name : { "_Both", "_GlobalOnly", "_Time", "_Missing" })
        params.AddValueParam(name, 0, 0, Params::kFloat, 4, -1);
    params.AddMatrixParam("_Transform", 0, 0, Params::kFloat, 4, 4, -1, 0);
    params.FinalizeParameters();

    dynamic_array<uint8_t> buffer;
    dynamic_array<PreparedValueBinding> bindings;
    PrepareValues(params, &material, &global, buffer, &bindings);
    // A vector entry is a header and four floats, so entry i starts at word i * 5 and the matrix
    // header is word 20.
    const std::vector<uint32_t> words = ParameterWords(buffer);
    const float expected[4] = { 1, 3, 4, 0 };
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Header(1, i), words[i * 5]);
        EXPECT_EQ(F(expected[i]), words[i * 5 + 1]) << i;
    }
    // A missing matrix is the identity.
    EXPECT_EQ(Header(1, 4), words[20]);
    // The matrix fills words 21 to 36, so its diagonal is every fifth word from 21, and the end
    // word follows at 37.
    EXPECT_EQ(F(1), words[21]);
    EXPECT_EQ(0u, words[22]);
    EXPECT_EQ(F(1), words[26]);
    EXPECT_EQ(kEnd, words[37]);
    // Every value is noted with its position, source, kind and where the
    // source held it.
    ASSERT_EQ(5u, bindings.size());
    const int32_t sources[5] = { Varnith::kSourceMaterial, Varnith::kSourceGlobal, Varnith::kSourceBuiltin, Varnith::kSourceNotFound, Varnith::kSourceNotFound };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(sources[i], bindings[i].source) << i;
        // Positions are byte offsets of the value itself, past its header: entry 1 starts at byte
        // 20 and its floats at byte 24.
        EXPECT_EQ(static_cast<int32_t>(i * 20 + 4), bindings[i].position) << i;
        EXPECT_EQ(i < 4 ? ShaderPropertySheet::kVector : ShaderPropertySheet::kMatrix, bindings[i].kind) << i;
    }
    EXPECT_EQ(MakeFastPropertyName("_GlobalOnly"), bindings[1].nameID);
    EXPECT_EQ(static_cast<int32_t>(ShaderPropertySheet::GetDescriptorOffset(material.GetDescriptor(0))), bindings[0].offset);
    EXPECT_EQ(73, bindings[2].offset) << "a builtin's index";
    EXPECT_EQ(-1, bindings[3].offset);

    // A name ID of -1 gives a source of its own, distinct from a name that was looked up and not
    // found.
    const Varnith::ResolvedValue none = Varnith::ResolveFloat(&material, &global, -1);
    EXPECT_EQ(Varnith::kSourceNoProperty, none.source);
    const Varnith::ResolvedValue lights = Varnith::ResolveVector(nullptr, nullptr, MakeFastPropertyName("tarvo_LightColor"));
    EXPECT_EQ(Varnith::kSourceBuiltin, lights.source);
    EXPECT_EQ(8, lights.arraySize);
}

// The matrix is added first, yet the finalized list runs scalars, vectors, matrices. The writer
// tells an entry's shape from its index and these counts alone, so that order is part of the
// format.
TEST_F(ProgramValues, ValueListsSortByShapeAndSizeIsEstimated)
{
    Params params;
    params.AddMatrixParam("_M", 0, 0, Params::kFloat, 4, 4, -1, 0);
    params.AddValueParam("_V", 0, 0, Params::kFloat, 4, -1);
    params.AddValueParam("_S", 0, 3, Params::kFloat, 1, -1);
    params.AddValueParam("_T", 0, 0, Params::kInt, 1, -1);
    const int32_t cb = params.AddConstantBuffer("Globals", 64, 2, 0);
    params.AddValueParam("_InBuffer", 0, 0, Params::kFloat, 4, cb);
    params.AddConstantBuffer("Instancing", 1024, 3, 1);
    params.AddTextureParam("_MainTex", 0, 0, kTexDim2D);
    params.AddTextureParam("_Detail", 1, 1, kTexDim2D);
    params.AddBufferParam("_Points", 0, -1, 0);
    params.FinalizeParameters();

    const Params::ValueList& values = params.GetValues();
    EXPECT_EQ(2, values.scalarCount);
    EXPECT_EQ(1, values.vectorCount);
    EXPECT_EQ(1, values.matrixCount);
    EXPECT_EQ(MakeFastPropertyName("_S"), values.values[0].nameID);
    EXPECT_EQ(MakeFastPropertyName("_V"), values.values[2].nameID);
    EXPECT_EQ(MakeFastPropertyName("_M"), values.values[3].nameID);
    // Loose 4 + 16 + 8 + 20 + 68, buffers 24 + 4, textures 24, buffer
    // parameter 20, and 8.
    EXPECT_EQ(196, params.GetValuesSize());

    dynamic_array<uint8_t> buffer;
    PrepareValues(params, nullptr, nullptr, buffer);
    // Twelve bytes under the estimate, which allows 20 for the buffer parameter where its index
    // and id take 8.
    EXPECT_EQ(184u, buffer.size());
    const std::vector<uint32_t> words = ParameterWords(buffer);
    EXPECT_EQ(Header(3, 0), words[0]);
    // The loose entries take 112 bytes and their end word 4, so this list starts at byte 116, word
    // 29, and its indices count from 0 again.
    EXPECT_EQ(Header(1, 0), words[29]);   // the constant buffer's own entries
    EXPECT_EQ(kEnd, words[34]);
    EXPECT_EQ(kEnd, words[35]);           // bound as a whole
    EXPECT_EQ(2u, words[36]);             // two textures
    EXPECT_EQ(0u, words[43]);             // buffer parameter 0 ...
    EXPECT_EQ(0u, words[44]);             // ... with no buffer
    EXPECT_EQ(kDone, words[45]);
}

// Per-draw matrices are recorded apart from the value lists: the one inside the constant buffer
// leaves no ordinary record there, while the loose view matrix has both.
TEST_F(ProgramValues, PerDrawMatricesAndUsedNames)
{
    Params params;
    Params::UsedNameSet used;
    const int32_t cb = params.AddConstantBuffer("PerDraw", 128, 5, 0, &used);
    params.AddMatrixParam("_Object2World", 0, 0, Params::kFloat, 4, 4, cb, 0, &used);
    params.AddMatrixParam("tarvo_MatrixV", 64, 0, Params::kFloat, 4, 4, -1, Params::kColumnVectorsFlag, &used);
    params.AddValueParam("_Color", 0, 0, Params::kFloat, 4, -1, &used);
    params.AddValueParam("_Color", 16, 0, Params::kFloat, 4, -1, &used);
    params.AddValueParam("_Time", 32, 0, Params::kFloat, 4, -1, &used);
    params.AddTextureParam("<noninit>", 0, 0, kTexDim2D, &used);
    params.FinalizeParameters();

    const Params::PerDrawMatrix& objectToWorld = params.GetPerDrawMatrix(0);
    EXPECT_EQ(0, objectToWorld.location);
    EXPECT_EQ(4, objectToWorld.rows);
    // The binding, 5, is in the low half and the buffer's size, 128, in the high half, which makes
    // 8388613.
    EXPECT_EQ(5 | 128 << 16, objectToWorld.constantBufferBinding);
    EXPECT_EQ(0u, params.GetConstantBuffers()[0].values.values.size());
    const Params::PerDrawMatrix& view = params.GetPerDrawMatrix(2);
    EXPECT_EQ(64, view.location);
    EXPECT_EQ(1, view.arrayFlag);
    // Location -1 is what a per-draw matrix reads as when the program did not declare it.
    EXPECT_EQ(-1, params.GetPerDrawMatrix(1).location);
    // The view matrix also reads from the builtins as an ordinary record.
    EXPECT_EQ(1, params.GetValues().matrixCount);

    // _Color is added twice but expected once, and the builtins _Time and tarvo_MatrixV are not
    // expected at all. The list is sorted because it is compared element by element with the set's
    // own order.
    std::vector<int32_t> expected = { -1, MakeFastPropertyName("PerDraw"), MakeFastPropertyName("_Object2World"), MakeFastPropertyName("_Color") };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, std::vector<int32_t>(used.begin(), used.end()));
}

TEST_F(ProgramValues, TexturesResolveByDimensionAndFallBack)
{
    SetDefaultTextureForDimension(kTexDim2D, 90);
    SetDefaultTextureForDimension(kTexDim3D, 91);
    device->GetBuiltinParamValues().GetWritableTexture(1) = BuiltinTextureEntry{ 77, kTexDim3D, 1, 0, -1 }; // black

    ShaderPropertySheet material, global;
    material.SetTextureById(MakeFastPropertyName("_Flat"), 5, kTexDim2D, 0);
    const ShaderTextureDefault black = { 0, kTexDim3D, MakeFastPropertyName("black") };
    material.AddTextureEntry(MakeFastPropertyName("_Volume"), &black);
    material.SetTextureById(MakeFastPropertyName("_Volume"), 6, kTexDim2D, 0); // the wrong dimension, with a builtin default
    material.SetTextureById(MakeFastPropertyName("_Unset"), 0, kTexDimNone, 0);
    global.SetTextureById(MakeFastPropertyName("_Unset"), 8, kTexDim2D, 0);

    Params params;
    params.AddTextureParam("_Flat", 0, 0, kTexDim2D);
    params.AddTextureParam("_Flat", 1, 1, kTexDim3D);
    params.AddTextureParam("_Volume", 2, 2, kTexDim3D);
    params.AddTextureParam("_Unset", 3, 3, kTexDim2D);
    params.AddTextureParam("_Nothing", 4, 4, kTexDim2D);
    params.FinalizeParameters();

    dynamic_array<uint8_t> buffer;
    // PrepareValues only ever raises this flag, so it has to start false.
    bool defaulted = false;
    PrepareValues(params, &material, &global, buffer, nullptr, &defaulted);
    const std::vector<uint32_t> words = ParameterWords(buffer);
    // With no value parameters, word 0 is the end word of the empty list and word 1 the texture
    // count.
    ASSERT_EQ(5u, words[1]);
    // _Flat gives its own 5 when asked for as 2D and the 3D default 91 when asked for as 3D.
    // _Volume holds a 2D texture, so its named default supplies 77. _Unset has id 0 in the
    // material and falls through to the global 8, and _Nothing gets the 2D default 90.
    const uint32_t textures[5] = { 5, 91, 77, 8, 90 };
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(i, words[2 + i * 3]);
        EXPECT_EQ(i, words[3 + i * 3]);
        EXPECT_EQ(textures[i], words[4 + i * 3]) << i;
    }
    EXPECT_TRUE(defaulted);

    // From one sheet: only textures of the asked dimension (or any).
    buffer.clear();
    // Only _Flat as 2D is written: the second _Flat, _Volume and _Unset differ in dimension,
    // _Nothing has no entry, and this path puts no default in their place.
    PrepareValuesFromSheet(params, material, buffer);
    const std::vector<uint32_t> fromSheet = ParameterWords(buffer);
    EXPECT_EQ(1u, fromSheet[1]);
    EXPECT_EQ(5u, fromSheet[4]);

    // The texture section goes to the device.
    buffer.clear();
    PrepareValues(params, &material, &global, buffer);
    // Skips the 4-byte end word of the empty value list. The returned cursor is past the count and
    // five bindings of 12 bytes, at byte 68, where the final word lies.
    const uint8_t* after = BindPreparedTextures(buffer.data() + 4, *device, 2);
    EXPECT_EQ(buffer.data() + 4 + 4 + 5 * 12, after);
    EXPECT_EQ(1, device->CountCalls("SetTextures"));
}

// The material's id 0 does not hide the global's 7. _Absent still gets a pair with id 0 from
// PrepareValues, but no pair at all from the single sheet.
TEST_F(ProgramValues, BuffersCountOnlyWithAnId)
{
    ShaderPropertySheet material, global;
    material.SetBuffer(MakeFastPropertyName("_Points"), 0);
    global.SetBuffer(MakeFastPropertyName("_Points"), 7);
    Params params;
    params.AddBufferParam("_Points", 0, -1, 0);
    params.AddBufferParam("_Absent", 1, -1, 0);
    params.FinalizeParameters();
    dynamic_array<uint8_t> buffer;
    PrepareValues(params, &material, &global, buffer);
    EXPECT_EQ((std::vector<uint32_t>{ kEnd, 0, 0, 7, 1, 0, kDone }), ParameterWords(buffer));
    buffer.clear();
    PrepareValuesFromSheet(params, global, buffer);
    EXPECT_EQ((std::vector<uint32_t>{ kEnd, 0, 0, 7, kDone }), ParameterWords(buffer));
}
}

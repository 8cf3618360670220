// The values a display-list call writes into its patched places: from the
// sheet, the device's built-ins, or the fill for what neither holds.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"
#include "Runtime/GfxDevice/threaded/DisplayListPatches.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Both names are small enough to leave the top two bits clear, so they are treated as sheet
// properties rather than built-ins.
const int32_t kPatchTestName = 41;
const int32_t kPatchTestMissingName = 42;

DisplayListPatch MakeTestPatch(int32_t nameID, uint16_t arraySize)
{
    DisplayListPatch patch;
    patch.nameID = nameID;
    patch.arraySize = arraySize;
    return patch;
}

std::vector<float> WriteTestFloats(const DisplayListPatch& patch, int32_t kind, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet)
{
    // Starts from -1, a value none of the tests expect, so an element that was never written shows
    // up as a mismatch. Dividing by 4 turns bytes into floats: two vectors give 2 * 16 / 4 = 8.
    std::vector<float> values(patch.arraySize * GetDisplayListPatchElementSize(kind) / 4, -1.0f);
    WritePatchValue(patch, values.data(), kind, builtins, sheet);
    return values;
}

// The sheet holds three floats: a patch of 2 gets the first two, one of 5 gets all three and two
// zeros, and a name the sheet lacks gets zeros only.
TEST(DisplayListPatches, FloatArraysAreCutOrFilledWithZeros)
{
    ShaderPropertySheet sheet;
    const float three[3] = {1.0f, 2.0f, 3.0f};
    sheet.SetArrayProperty(kPatchTestName, ShaderPropertySheet::kFloat, three, 3);
    BuiltinShaderParamValues builtins;
    const struct
    {
        int32_t name;
        uint16_t arraySize;
        std::vector<float> expected;
    } cases[] = {
        {kPatchTestName, 2, {1.0f, 2.0f}},
        {kPatchTestName, 5, {1.0f, 2.0f, 3.0f, 0.0f, 0.0f}},
        {kPatchTestMissingName, 2, {0.0f, 0.0f}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.expected, WriteTestFloats(MakeTestPatch(test.name, test.arraySize), ShaderPropertySheet::kFloat, builtins, sheet))
            << "array size " << test.arraySize;
}

TEST(DisplayListPatches, AKnownValueOffsetReadsTheSheetWithoutLookingUp)
{
    ShaderPropertySheet sheet;
    sheet.SetVector(kPatchTestName, Vector4f(5.0f, 6.0f, 7.0f, 8.0f));
    // The patch carries a name the sheet does not hold, so a lookup would yield zeros; getting 5
    // to 8 back proves that the offset was used.
    DisplayListPatch patch = MakeTestPatch(kPatchTestMissingName, 2);
    patch.valueOffset = sheet.FindVectorOffset(kPatchTestName);
    // One element is noted for two reserved, so the second vector must come out as zeros.
    patch.valueCount = 1;
    BuiltinShaderParamValues builtins;
    const std::vector<float> expected = {5.0f, 6.0f, 7.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(expected, WriteTestFloats(patch, ShaderPropertySheet::kVector, builtins, sheet));
}

TEST(DisplayListPatches, MatricesMissingFromTheSheetAreIdentity)
{
    ShaderPropertySheet sheet;
    Matrix4x4f scale;
    scale.SetIdentity();
    // Makes the stored matrix differ from identity, so that a copied element can be told from a
    // filled one.
    scale.m_Data[0] = 3.0f;
    sheet.SetMatrix(kPatchTestName, scale);
    Matrix4x4f identity;
    identity.SetIdentity();
    BuiltinShaderParamValues builtins;
    Matrix4x4f written[2];
    WritePatchValue(MakeTestPatch(kPatchTestName, 2), written, ShaderPropertySheet::kMatrix, builtins, sheet);
    EXPECT_EQ(0, memcmp(&scale, &written[0], sizeof(scale)));
    EXPECT_EQ(0, memcmp(&identity, &written[1], sizeof(identity))) << "the element the sheet lacks";
    // The array still holds the scale matrix from the previous call, so this also shows that the
    // fill overwrites old contents.
    WritePatchValue(MakeTestPatch(kPatchTestMissingName, 1), written, ShaderPropertySheet::kMatrix, builtins, sheet);
    EXPECT_EQ(0, memcmp(&identity, &written[0], sizeof(identity)));
}

TEST(DisplayListPatches, BuiltInNamesReadTheDevicesBlock)
{
    BuiltinShaderParamValues builtins;
    // Vectors 7 and 8 are neighbours: a patch of two elements that names 7 has to read on into 8.
    builtins.GetWritableVector(7) = Vector4f(1.0f, 2.0f, 3.0f, 4.0f);
    builtins.GetWritableVector(8) = Vector4f(5.0f, 6.0f, 7.0f, 8.0f);
    ShaderPropertySheet sheet;
    // The sheet gets other values under the very same name, so the test fails if the sheet is
    // consulted before the built-ins.
    sheet.SetVector((int32_t)((1u << 30) | 7u), Vector4f(9.0f, 9.0f, 9.0f, 9.0f));
    const std::vector<float> expected = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    EXPECT_EQ(expected, WriteTestFloats(MakeTestPatch((int32_t)((1u << 30) | 7u), 2), ShaderPropertySheet::kVector, builtins, sheet));
}

TEST(DisplayListPatches, TexturesAndBuffersTakeTheirBindingOrZero)
{
    // The default texture is state shared beyond this test, so the old value is kept and put back
    // once the texture checks are done.
    const TextureID savedDefault = GetDefaultTextureForDimension(kTexDim2D);
    SetDefaultTextureForDimension(kTexDim2D, 90);
    ShaderPropertySheet sheet;
    sheet.SetTextureById(kPatchTestName, 17, kTexDim2D, 0);
    // The entry exists but has id 0, which is a different case from a property that is absent: its
    // dimension can still be read and leads to the default, 90.
    sheet.SetTextureById(kPatchTestMissingName, 0, kTexDim2D, 0);
    sheet.SetBuffer(kPatchTestName, 23);
    BuiltinShaderParamValues builtins;
    // The built-in texture has no id either, which shows that the fallback to the dimension's
    // default covers both sources.
    builtins.GetWritableTexture(2).textureID = 0;
    builtins.GetWritableTexture(2).dimension = kTexDim2D;

    const struct
    {
        int32_t name;
        int32_t valueOffset;
        int32_t textureID;
    } textures[] = {
        {kPatchTestName, sheet.FindTextureOffset(kPatchTestName), 17},
        {kPatchTestMissingName, sheet.FindTextureOffset(kPatchTestMissingName), 90}, // id 0: the dimension's default
        {(int32_t)((3u << 30) | 2u), -1, 90},
    };
    for (const auto& test : textures)
    {
        DisplayListPatch patch = MakeTestPatch(test.name, 1);
        patch.valueOffset = test.valueOffset;
        patch.bindIndex = 3;
        patch.samplerIndex = 4;
        DisplayListTextureBinding binding = {-1, -1, -1};
        WritePatchValue(patch, &binding, ShaderPropertySheet::kTexture, builtins, sheet);
        EXPECT_EQ(3, binding.bindIndex);
        EXPECT_EQ(4, binding.samplerIndex);
        EXPECT_EQ(test.textureID, binding.textureID) << "name " << test.name;
    }
    // A plain name whose offset is unknown has no environment: all zeros.
    DisplayListPatch unknown = MakeTestPatch(kPatchTestName, 1);
    // A nonzero bind index makes the check meaningful: the result must be blank as a whole, not
    // merely have a zero texture id.
    unknown.bindIndex = 3;
    DisplayListTextureBinding binding = {-1, -1, -1};
    WritePatchValue(unknown, &binding, ShaderPropertySheet::kTexture, builtins, sheet);
    EXPECT_EQ(0, binding.bindIndex);
    EXPECT_EQ(0, binding.samplerIndex);
    EXPECT_EQ(0, binding.textureID);
    // The EXPECT checks above don't leave the test when they fail, so this line still runs after a
    // mismatch.
    SetDefaultTextureForDimension(kTexDim2D, savedDefault);

    const struct
    {
        int32_t name;
        int32_t handle;
    } buffers[] = {{kPatchTestName, 23}, {kPatchTestMissingName, 0}};
    for (const auto& test : buffers)
    {
        int32_t handle = -1;
        // The patch has no offset, so the handle is found by name; the missing name must replace
        // the initial -1 with 0.
        WritePatchValue(MakeTestPatch(test.name, 1), &handle, ShaderPropertySheet::kBuffer, builtins, sheet);
        EXPECT_EQ(test.handle, handle) << "name " << test.name;
    }
}

TEST(DisplayListPatches, EntriesOutsideTheListOrOffTheTotalsDoNotFit)
{
    DisplayListPatchInfo info;
    DisplayListPatch patch = MakeTestPatch(kPatchTestName, 2);
    // Two vectors of 16 bytes from offset 8 end exactly at byte 40, so 40 is the smallest list
    // that fits and 39 is one byte short.
    patch.dataOffset = 8;
    info.patches[ShaderPropertySheet::kVector].push_back(patch);
    info.totals[ShaderPropertySheet::kVector] = 2;
    EXPECT_TRUE(info.FitsIn(40));
    EXPECT_FALSE(info.FitsIn(39));
    EXPECT_EQ(32u, info.GetBlockSize(ShaderPropertySheet::kVector));
    // A total of 3 would size the block at 48 bytes while the entry fills 32; FitsIn must refuse
    // this although the entry itself lies inside the list.
    info.totals[ShaderPropertySheet::kVector] = 3;
    EXPECT_FALSE(info.FitsIn(40)) << "a block sized by the totals must match its entries";
}
}

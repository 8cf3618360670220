/*
 * Exercises the property sheet through its public calls: ordering by type, colour conversion,
 * texture bindings with their derived vectors, size limits, hashes, the serialized form and
 * copies. Each test builds its own sheets, so no state passes between tests through them. Small
 * helpers turn names into ids, look vectors up by name and read stored bytes, which lets a test
 * compare what is in memory with what the getters return. Tests that depend on the colour space
 * set it with a scoped object, and tests that expect messages capture the log.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

using Varnith::MakeFastPropertyName;

namespace
{
typedef ShaderPropertySheet Sheet;

int32_t Id(const char* name)
{
    return MakeFastPropertyName(name);
}

// A texture whose answers are plain fields. The stored and live ids differ (41 and 42), and so do
// the GPU and data sizes (256x128 and 250x120), so a test can tell from the sheet which set of
// getters was read.
class FakeTexture : public IShaderTexture
{
public:
    uint32_t storedID = 41;
    uint32_t liveID = 42;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;
    float texelX = 1.0f / 256.0f;
    float texelY = 1.0f / 128.0f;
    int32_t gpuWidth = 256, gpuHeight = 128, dataWidth = 250, dataHeight = 120;
    TextureDimension dimension = kTexDim2D;
    int32_t extra = 0;

    uint32_t GetStoredTextureID() const override { return storedID; }
    uint32_t GetTextureID() const override { return liveID; }
    int32_t GetUsageMode() const override { return usageMode; }
    int32_t GetStoredColorSpace() const override { return colorSpace; }
    float GetTexelSizeX() const override { return texelX; }
    float GetTexelSizeY() const override { return texelY; }
    int32_t GetGpuWidth() const override { return gpuWidth; }
    int32_t GetGpuHeight() const override { return gpuHeight; }
    int32_t GetDataWidth() const override { return dataWidth; }
    int32_t GetDataHeight() const override { return dataHeight; }
    TextureDimension GetDimension() const override { return dimension; }
    int32_t GetExtraBindingValue() const override { return extra; }
};

// Reads the stored bytes and so bypasses the conversion that GetFloat applies to colours. The
// descriptor supplies the byte offset of the value.
float RawFloat(const Sheet& sheet, int32_t index)
{
    float value;
    memcpy(&value, sheet.GetData() + Sheet::GetDescriptorOffset(sheet.GetDescriptor(index)), sizeof(value));
    return value;
}

// A missing vector fails the test but does not stop it: the -99 values stand in, so GetVector is
// not called with a negative index. Present vectors come through GetVector, so a colour would be
// read back converted.
Vector4f VectorNamed(const Sheet& sheet, const char* name)
{
    const int32_t index = sheet.FindProperty(Id(name), Sheet::kVector);
    EXPECT_GE(index, 0) << name;
    return index >= 0 ? sheet.GetVector(index) : Vector4f(-99, -99, -99, -99);
}

// The comparison is exact, which suits values that are stored without conversion. Converted
// colours are checked with EXPECT_NEAR instead.
void ExpectVector(const Vector4f& expected, const Vector4f& actual)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], actual[i]) << "component " << i;
}

// The loop includes kTypeCount itself, so the last element is the total number of properties.
std::vector<int32_t> Starts(const Sheet& sheet)
{
    std::vector<int32_t> starts;
    for (int32_t t = 0; t <= Sheet::kTypeCount; ++t)
        starts.push_back(sheet.GetTypeStart(t));
    return starts;
}

TEST(ShaderPropertySheet, PropertiesInsertAtTheEndOfTheirTypeAndValuesNeverMove)
{
    Sheet sheet;
    sheet.SetFloat(Id("a"), 1.0f);
    sheet.SetVector(Id("b"), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(1, sheet.FindProperty(Id("b"), Sheet::kVector));
    const int32_t bOffset = sheet.FindVectorOffset(Id("b"));
    // The new float goes in at index 1, after "a" and before the vector, which pushes "b" from
    // index 1 to 2. Its bytes are appended to the data, so the offset of "b" must stay as it was.
    sheet.SetFloat(Id("c"), 3.0f);
    EXPECT_EQ(Id("a"), sheet.GetNameID(0));
    EXPECT_EQ(Id("c"), sheet.GetNameID(1));
    EXPECT_EQ(Id("b"), sheet.GetNameID(2));
    // Floats occupy 0 to 2 and the vector 2 to 3. The remaining types are empty, so their starts
    // all equal the count, 3.
    EXPECT_EQ((std::vector<int32_t>{ 0, 2, 3, 3, 3, 3 }), Starts(sheet));
    EXPECT_EQ(2, sheet.FindProperty(Id("b"), Sheet::kVector));
    EXPECT_EQ(bOffset, sheet.FindVectorOffset(Id("b")));
    // A lookup covers one type's range only, so the vector's name is not found among the floats.
    EXPECT_EQ(-1, sheet.FindProperty(Id("b"), Sheet::kFloat));
    EXPECT_TRUE(sheet.HasProperty(Id("c")));
    EXPECT_FALSE(sheet.HasProperty(Id("d")));
    // 4 bytes for "a", 16 for "b" and 4 for "c", with no padding between them.
    EXPECT_EQ(24u, sheet.GetDataSize());
    ExpectVector(Vector4f(1, 2, 3, 4), sheet.GetVector(2));
}

// The value is what the caller sets, stored is the float expected in the data, and readBack is
// what GetFloat should return.
struct ColorCase
{
    float value;
    float stored;
    float readBack;
};

TEST(ShaderPropertySheet, ColoursAreStoredLinearAndReadBackAsGamma)
{
    ScopedActiveColorSpace linear(kLinearColorSpace);
    // The rows cover the separate pieces of the curve. 0.04045 is the end of the linear segment,
    // 0.04045 / 12.92 = 0.0031308, and 0.5 lies on the sRGB power segment. Above 1 a plain 2.2
    // power applies, 2^2.2 = 4.5947938. A negative input is stored through the linear segment but
    // reads back as 0, so that row does not round trip.
    const ColorCase cases[] = {
        { 0.5f, 0.21404114f, 0.5f },
        { 0.04045f, 0.0031308f, 0.04045f },
        { 1.0f, 1.0f, 1.0f },
        { 2.0f, 4.5947938f, 2.0f },
        { -0.5f, -0.5f / 12.92f, 0.0f },
    };
    for (const ColorCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        Sheet sheet;
        sheet.SetFloat(Id("_Tint"), c.value, Sheet::kColorFlag);
        EXPECT_NEAR(c.stored, RawFloat(sheet, 0), 1e-6f);
        EXPECT_NEAR(c.readBack, sheet.GetFloat(0), 1e-5f);
    }
    Sheet sheet;
    sheet.SetFloat(Id("_Tint"), 1.0f, Sheet::kColorFlag);
    // One must convert to exactly one, hence the exact comparison where the rows above allow a
    // tolerance.
    EXPECT_EQ(1.0f, RawFloat(sheet, 0));
    // The colour bit sticks to later plain sets.
    sheet.SetFloat(Id("_Tint"), 0.5f);
    // This set passes no flag, so a result of 0.214 and not 0.5 shows that the conversion is
    // decided by the descriptor.
    EXPECT_NEAR(0.21404114f, RawFloat(sheet, 0), 1e-6f);
    // Vectors convert x, y and z; w is kept.
    sheet.SetVector(Id("_Color"), Vector4f(0.5f, 1.0f, 2.0f, 0.5f), Sheet::kColorFlag);
    const int32_t color = sheet.FindProperty(Id("_Color"), Sheet::kVector);
    EXPECT_NEAR(0.5f, sheet.GetVector(color).x, 1e-5f);
    EXPECT_EQ(0.5f, sheet.GetVector(color).w);
    Vector4f raw;
    // GetVector undoes the conversion, so the bytes are copied out to see the linear values
    // themselves.
    memcpy(&raw, sheet.GetData() + sheet.FindVectorOffset(Id("_Color")), sizeof(raw));
    EXPECT_NEAR(0.21404114f, raw.x, 1e-6f);
    EXPECT_NEAR(4.5947938f, raw.z, 1e-5f);
    EXPECT_EQ(0.5f, raw.w);
    // One component: a new colour vector converts its default.
    sheet.SetVectorComponent(Id("_Edge"), 1, 0.5f, Vector4f(0.5f, 0.0f, 0.0f, 0.5f), Sheet::kColorFlag);
    memcpy(&raw, sheet.GetData() + sheet.FindVectorOffset(Id("_Edge")), sizeof(raw));
    // x comes from the default and y from the component being set. Both were 0.5 and both must be
    // converted, while w keeps its 0.5.
    EXPECT_NEAR(0.21404114f, raw.x, 1e-6f);
    EXPECT_NEAR(0.21404114f, raw.y, 1e-6f);
    EXPECT_EQ(0.5f, raw.w);
}

TEST(ShaderPropertySheet, GammaSpaceStoresColoursUnchanged)
{
    // An uninitialized colour space has to act like gamma, so both run through the same checks.
    for (int32_t space : { kGammaColorSpace, kUninitializedColorSpace })
    {
        ScopedActiveColorSpace scope(space);
        Sheet sheet;
        sheet.SetFloat(Id("_Tint"), 0.5f, Sheet::kColorFlag);
        EXPECT_EQ(0.5f, RawFloat(sheet, 0));
        EXPECT_EQ(0.5f, sheet.GetFloat(0));
        // The colour bit is recorded even though nothing was converted; it describes the property
        // and not the current colour space.
        EXPECT_NE(0u, sheet.GetDescriptor(0) & Sheet::kColorBit);
    }
}

TEST(ShaderPropertySheet, NewTextureEntriesBringTheirDerivedVectors)
{
    Sheet sheet;
    // Setting a null texture still creates the entry, and creating it through this path also adds
    // the three derived vectors.
    sheet.SetTexture(Id("_MainTex"), nullptr);
    const int32_t offset = sheet.FindTextureOffset(Id("_MainTex"));
    ASSERT_GE(offset, 0);
    const Sheet::TextureProperty entry = sheet.GetTextureEntry(offset);
    EXPECT_EQ(0, entry.textureID);
    EXPECT_EQ(kTexDimAny, entry.expectedDimension);
    EXPECT_EQ(-1, entry.defaultTextureName);
    // These indices count from the start of the vector range, not of the sheet. The vectors are
    // added in the order scale and offset, texel size, decode values, which gives 0, 1 and 2.
    EXPECT_EQ(0, entry.scaleOffsetIndex);
    EXPECT_EQ(1, entry.texelSizeIndex);
    EXPECT_EQ(2, entry.hdrDecodeIndex);
    ExpectVector(Vector4f(1, 1, 0, 0), VectorNamed(sheet, "_MainTex_ST"));
    ExpectVector(Vector4f(1, 1, 1, 1), VectorNamed(sheet, "_MainTex_TexelSize"));
    ExpectVector(Vector4f(1, 1, 0, 0), VectorNamed(sheet, "_MainTex_HDR"));
    // Walks the whole vector range, which here holds nothing but the derived vectors.
    for (int32_t i = sheet.GetTypeStart(Sheet::kVector); i < sheet.GetTypeStart(Sheet::kMatrix); ++i)
        EXPECT_NE(0u, sheet.GetDescriptor(i) & Sheet::kDerivedBit);

    // Binding by id makes a plain entry: no vectors are added, so the vector range stays empty and
    // the index fields keep -1.
    Sheet byId;
    byId.SetTextureById(Id("_MainTex"), 7, kTexDim2D, 3);
    EXPECT_EQ(0, byId.GetTypeStart(Sheet::kTexture) - byId.GetTypeStart(Sheet::kVector));
    const Sheet::TextureProperty bound = byId.GetTextureEntry(byId.FindTextureOffset(Id("_MainTex")));
    EXPECT_EQ(7, bound.textureID);
    EXPECT_EQ(3, bound.extra);
    EXPECT_EQ(-1, bound.scaleOffsetIndex);
}

TEST(ShaderPropertySheet, BindingATextureWritesItsSizesAndDecodeValues)
{
    ScopedActiveColorSpace linear(kLinearColorSpace);
    Sheet sheet;
    // A vector set earlier under a derived name is reused and marked derived.
    sheet.SetVector(Id("_Bump_TexelSize"), Vector4f(9, 9, 9, 9));
    FakeTexture texture;
    texture.usageMode = 2;
    texture.colorSpace = 1;
    texture.extra = 5;
    // With the stored form the sheet should take id 41 and the GPU size 256x128. The linear colour
    // space together with the texture's non-zero stored colour space selects the linear decode
    // values.
    sheet.SetTexture(Id("_Bump"), &texture);
    Sheet::TextureProperty entry = sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Bump")));
    EXPECT_EQ(41, entry.textureID);
    EXPECT_EQ(kTexDim2D, entry.dimension);
    EXPECT_EQ(5, entry.extra);
    // The texel size vector existed before the texture did, so it holds relative index 0, which a
    // fresh entry would give to the scale and offset.
    EXPECT_EQ(0, entry.texelSizeIndex);
    EXPECT_NE(0u, sheet.GetDescriptor(sheet.GetTypeStart(Sheet::kVector)) & Sheet::kDerivedBit);
    ExpectVector(Vector4f(1.0f / 256.0f, 1.0f / 128.0f, 256, 128), VectorNamed(sheet, "_Bump_TexelSize"));
    ExpectVector(Vector4f(34.493244f, 2.2f, 0, 1), VectorNamed(sheet, "_Bump_HDR"));
    // Three vectors and not four: the one set by name was taken over, not duplicated.
    EXPECT_EQ(3, sheet.GetTypeStart(Sheet::kMatrix) - sheet.GetTypeStart(Sheet::kVector));

    // The render loop's form reads the live id and the data size.
    sheet.SetTextureWithScaleOffset(Id("_Bump"), &texture, Vector2f(2, 3), Vector2f(0.5f, 0.25f), false);
    entry = sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Bump")));
    EXPECT_EQ(42, entry.textureID);
    ExpectVector(Vector4f(1.0f / 256.0f, 1.0f / 128.0f, 250, 120), VectorNamed(sheet, "_Bump_TexelSize"));
    // Scale goes to x and y, offset to z and w. Neither pair is near its default, so both are
    // written unchanged.
    ExpectVector(Vector4f(2, 3, 0.5f, 0.25f), VectorNamed(sheet, "_Bump_ST"));

    // The call matches on the id currently bound, which is 42 since the last set. Only the id is
    // zeroed, and the entry keeps its dimension.
    sheet.ClearTextureReferences(42);
    EXPECT_EQ(0, sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Bump"))).textureID);
    EXPECT_EQ(kTexDim2D, sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Bump"))).dimension);
}

TEST(ShaderPropertySheet, ADimensionMismatchIsLoggedAndTheTextureStaysBound)
{
    Sheet sheet;
    // The default gives the property an expected dimension of 2D. Without one, a new entry accepts
    // any dimension and there would be no mismatch to report.
    const ShaderTextureDefault def = { 0, kTexDim2D, Id("white") };
    const int32_t offset = sheet.AddTextureEntry(Id("_Detail"), &def);
    EXPECT_EQ(static_cast<int32_t>(0xC0000000u), sheet.GetTextureEntry(offset).defaultTextureName);
    FakeTexture volume;
    volume.dimension = kTexDim3D;
    LogCapture log;
    sheet.SetTexture(Id("_Detail"), &volume);
    EXPECT_TRUE(log.ExpectMessage("Error assigning 3D texture to 2D texture property '_Detail': Dimensions must match", kLogTypeError));
    // Exactly one message is expected for the set, and the checks that follow show that the
    // binding was written despite it.
    EXPECT_EQ(1u, log.GetMessages().size());
    EXPECT_EQ(41, sheet.GetTextureEntry(offset).textureID);
    EXPECT_EQ(kTexDim3D, sheet.GetTextureEntry(offset).dimension);
    // Unbinding never complains.
    log.Clear();
    // A null texture is bound with no dimension at all, which must not count as a mismatch against
    // 2D.
    sheet.SetTexture(Id("_Detail"), nullptr);
    EXPECT_TRUE(log.GetMessages().empty());
}

// The written vector is the expected _ST value, with scale in x and y and offset in z and w.
struct ScaleOffsetCase
{
    Vector2f scale;
    Vector2f offset;
    Vector4f written;
};

TEST(ShaderPropertySheet, ScaleAndOffsetSnapOnlyWhenBothComponentsAreNear)
{
    // The tolerance is 1e-6, and each pair is judged as a whole. 1.0000005 snaps to 1 when the
    // other scale component is 1, but stays as it is next to 2. In the same way 5e-7 snaps to 0
    // beside -5e-7 but not beside 0.5.
    const ScaleOffsetCase cases[] = {
        { Vector2f(1.0000005f, 1.0f), Vector2f(0, 0), Vector4f(1, 1, 0, 0) },
        { Vector2f(1.0000005f, 2.0f), Vector2f(0, 0), Vector4f(1.0000005f, 2, 0, 0) },
        { Vector2f(3, 4), Vector2f(5e-7f, -5e-7f), Vector4f(3, 4, 0, 0) },
        { Vector2f(3, 4), Vector2f(5e-7f, 0.5f), Vector4f(3, 4, 5e-7f, 0.5f) },
    };
    for (const ScaleOffsetCase& c : cases)
    {
        Sheet sheet;
        sheet.SetTextureScaleOffset(Id("_MainTex"), c.scale, c.offset);
        ExpectVector(c.written, VectorNamed(sheet, "_MainTex_ST"));
    }
    Sheet sheet;
    // Binding by id leaves the entry without a scale and offset vector, so the component set below
    // has to start from the default (1, 1, 0, 0).
    sheet.SetTextureById(Id("_MainTex"), 3, kTexDim2D, 0);
    sheet.SetTextureScaleOffsetComponent(Id("_MainTex"), 2, 0.75f);
    ExpectVector(Vector4f(1, 1, 0.75f, 0), VectorNamed(sheet, "_MainTex_ST"));
    // The stored y is already 1, so the new x makes both scale components near 1 and the pair
    // snaps. The offset 0.75 from the previous call must survive.
    sheet.SetTextureScaleOffsetComponent(Id("_MainTex"), 0, 1.0000005f);
    ExpectVector(Vector4f(1, 1, 0.75f, 0), VectorNamed(sheet, "_MainTex_ST"));
}

TEST(ShaderPropertySheet, BindingsByIdAndFromRecords)
{
    ScopedActiveColorSpace linear(kLinearColorSpace);
    Sheet sheet;
    sheet.SetTexture2DById(Id("_Mask"), 12, 64, 32, 1.0f / 64, 1.0f / 32);
    Sheet::TextureProperty entry = sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Mask")));
    EXPECT_EQ(12, entry.textureID);
    EXPECT_EQ(kTexDim2D, entry.dimension);
    ExpectVector(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), VectorNamed(sheet, "_Mask_TexelSize"));
    // With id 0 the sizes passed in are ignored and the texel size returns to its default of all
    // ones.
    sheet.SetTexture2DById(Id("_Mask"), 0, 64, 32, 1.0f / 64, 1.0f / 32);
    EXPECT_EQ(0, sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Mask"))).textureID);
    ExpectVector(Vector4f(1, 1, 1, 1), VectorNamed(sheet, "_Mask_TexelSize"));

    // The last two members are the texel size and the decode values, which are expected to arrive
    // in the derived vectors unchanged.
    const TextureBindingValues binding = { 9, kTexDimCube, 4, Vector4f(0.5f, 0.5f, 2, 2), Vector4f(7, 6, 5, 4) };
    sheet.SetTextureFromBinding(Id("_Cube"), &binding);
    entry = sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Cube")));
    EXPECT_EQ(9, entry.textureID);
    EXPECT_EQ(kTexDimCube, entry.dimension);
    EXPECT_EQ(4, entry.extra);
    ExpectVector(Vector4f(7, 6, 5, 4), VectorNamed(sheet, "_Cube_HDR"));

    // A copied entry keeps its binding and brings its derived vectors.
    Sheet copy;
    // An unrelated float first, so that the copy's vector range starts at 1 and a relative index
    // cannot be mistaken for a sheet index.
    copy.SetFloat(Id("_Other"), 1.0f);
    copy.CopyTextureProperty(Id("_Cube"), sheet);
    entry = copy.GetTextureEntry(copy.FindTextureOffset(Id("_Cube")));
    EXPECT_EQ(9, entry.textureID);
    EXPECT_EQ(kTexDimCube, entry.dimension);
    ExpectVector(Vector4f(7, 6, 5, 4), VectorNamed(copy, "_Cube_HDR"));
    ExpectVector(Vector4f(0.5f, 0.5f, 2, 2), VectorNamed(copy, "_Cube_TexelSize"));
    // The index in the copied entry must refer to the copy's own vectors, so it is checked against
    // the position found by name in the copy.
    EXPECT_EQ(copy.FindProperty(Id("_Cube_HDR"), Sheet::kVector) - copy.GetTypeStart(Sheet::kVector), entry.hdrDecodeIndex);
    EXPECT_NE(0u, copy.GetDescriptor(copy.FindProperty(Id("_Cube_HDR"), Sheet::kVector)) & Sheet::kDerivedBit);

    // A null binding unbinds just as id 0 does, and the decode values fall back to (1, 1, 0, 0).
    sheet.SetTextureFromBinding(Id("_Cube"), nullptr);
    EXPECT_EQ(0, sheet.GetTextureEntry(sheet.FindTextureOffset(Id("_Cube"))).textureID);
    ExpectVector(Vector4f(1, 1, 0, 0), VectorNamed(sheet, "_Cube_HDR"));

    // A raw entry restores all eight fields.
    Sheet::TextureProperty raw = entry;
    // The entry was last read from the copy, so its vector indices belong to the sheet it is
    // written back to. The changed id makes the write visible.
    raw.textureID = 77;
    copy.SetTextureEntryRaw(Id("_Cube"), raw);
    // Comparing the whole struct covers the index fields and the default name as well as the
    // binding.
    EXPECT_EQ(0, memcmp(&raw, copy.GetData() + copy.FindTextureOffset(Id("_Cube")), sizeof(raw)));
}

TEST(ShaderPropertySheet, ArraysAreCappedWithWarnings)
{
    Sheet sheet;
    std::vector<float> values(1500, 2.0f);
    LogCapture log;
    // 1500 elements are cut to 1023, so the data grows by 1023 * 4 = 4092 bytes.
    int32_t index = sheet.SetArrayProperty(Id("_Big"), Sheet::kFloat, values.data(), 1500);
    EXPECT_TRUE(log.ExpectMessage("Property (_Big) exceeds maximum allowed array size (1500). Cap to (1023).", kLogTypeWarning));
    EXPECT_EQ(1023, Sheet::GetDescriptorArraySize(sheet.GetDescriptor(index)));
    EXPECT_EQ(1023u * 4u, sheet.GetDataSize());
    EXPECT_EQ(0u, sheet.GetDescriptor(index) & Sheet::kColorBit);
    log.Clear();
    values.assign(1000, 3.0f);
    // 1000 elements fit in the existing slot of 1023, so the property keeps its index and nothing
    // is logged.
    EXPECT_EQ(index, sheet.SetArrayProperty(Id("_Big"), Sheet::kFloat, values.data(), 1000));
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(3.0f, RawFloat(sheet, index));

    std::vector<Vector4f> vectors(20, Vector4f(1, 2, 3, 4));
    index = sheet.SetArrayProperty(Id("_Small"), Sheet::kVector, vectors.data(), 10);
    EXPECT_EQ(10, Sheet::GetDescriptorArraySize(sheet.GetDescriptor(index)));
    const size_t dataSize = sheet.GetDataSize();
    // An existing array cannot grow: 20 is cut to the 10 elements it was created with, and the
    // data size stays put. The null source writes zeros, which the first element shows.
    sheet.SetArrayProperty(Id("_Small"), Sheet::kVector, nullptr, 20);
    EXPECT_TRUE(log.ExpectMessage("Property (_Small) exceeds previous array size (20 vs 10). Cap to previous size.", kLogTypeWarning));
    EXPECT_EQ(dataSize, sheet.GetDataSize());
    ExpectVector(Vector4f(0, 0, 0, 0), sheet.GetVector(index));
    // An empty array and a type that cannot form arrays, such as a texture, are both refused with
    // -1.
    EXPECT_EQ(-1, sheet.SetArrayProperty(Id("_Empty"), Sheet::kFloat, nullptr, 0));
    EXPECT_EQ(-1, sheet.SetArrayProperty(Id("_Tex"), Sheet::kTexture, nullptr, 2));
    // The property is present, so its index comes back and the larger count of 30 changes nothing.
    EXPECT_EQ(index, sheet.AddArrayPropertyIfMissing(Id("_Small"), Sheet::kVector, 30));
    EXPECT_EQ(dataSize, sheet.GetDataSize());
}

TEST(ShaderPropertySheet, ValuesPastOneMebibyteAreRefused)
{
    Sheet sheet;
    const int32_t matricesPerArray = Sheet::kMaxArraySize;
    int32_t added = 0;
    LogCapture log(LogCapture::kAllowErrors);
    // Each array takes 1023 * 64 = 65472 bytes. Sixteen of them make 1047552, which leaves 1024
    // bytes of the 1048576, so the loop stops before a seventeenth.
    while (sheet.GetDataSize() + matricesPerArray * 64u <= static_cast<size_t>(Sheet::kMaxDataBytes))
    {
        const std::string name = "_Bones" + std::to_string(added++);
        ASSERT_GE(sheet.SetArrayProperty(Id(name.c_str()), Sheet::kMatrix, nullptr, matricesPerArray), 0);
    }
    EXPECT_TRUE(log.GetMessages().empty());
    const size_t dataSize = sheet.GetDataSize();
    const int32_t count = sheet.GetPropertyCount();
    // A refused property must leave no trace: the count and the data size are compared with the
    // values taken just before.
    EXPECT_EQ(-1, sheet.SetArrayProperty(Id("_OneTooMany"), Sheet::kMatrix, nullptr, matricesPerArray));
    EXPECT_TRUE(log.ExpectMessage("Shader property '_OneTooMany' cannot be added: the property sheet would hold more than 1 MiB of values", kLogTypeError));
    EXPECT_EQ(count, sheet.GetPropertyCount());
    EXPECT_EQ(dataSize, sheet.GetDataSize());
    // What still fits is taken.
    sheet.SetFloat(Id("_StillFits"), 1.0f);
    EXPECT_EQ(count + 1, sheet.GetPropertyCount());
}

TEST(ShaderPropertySheet, HashesChainNamesDescriptorsAndValues)
{
    Sheet empty;
    empty.ComputeHash();
    EXPECT_EQ(0u, empty.GetValueHash());
    EXPECT_EQ(0u, empty.GetLayoutHash());
    // An empty sheet still writes its 24 bytes of type starts and 8 bytes of hashes.
    EXPECT_EQ(32u, empty.GetSerializedSize());

    Sheet sheet;
    sheet.SetFloat(Id("_Glossiness"), 0.5f);
    sheet.SetMatrix(Id("_Matrix"), Matrix4x4f());
    sheet.ComputeHash();
    const uint32_t value = sheet.GetValueHash();
    const uint32_t layout = sheet.GetLayoutHash();
    EXPECT_NE(0u, value);
    // Only bytes of the data change here, so the value hash must move and the layout hash must
    // not.
    sheet.SetFloat(Id("_Glossiness"), 0.75f);
    sheet.ComputeHash();
    EXPECT_NE(value, sheet.GetValueHash());
    EXPECT_EQ(layout, sheet.GetLayoutHash());
    // Restoring the value must bring back the earlier hash, since it depends on nothing but the
    // sheet's contents.
    sheet.SetFloat(Id("_Glossiness"), 0.5f);
    sheet.ComputeHash();
    EXPECT_EQ(value, sheet.GetValueHash());
    // A new property changes both the names and the descriptors, and thus the layout hash.
    sheet.SetFloat(Id("_Metallic"), 0.5f);
    sheet.ComputeHash();
    EXPECT_NE(layout, sheet.GetLayoutHash());
}

TEST(ShaderPropertySheet, CommandStreamFormRoundTripsWithoutOwningTheBlock)
{
    Sheet sheet;
    sheet.SetFloat(Id("_Cutoff"), 0.25f);
    sheet.SetVector(Id("_Color"), Vector4f(1, 0.5f, 0.25f, 1));
    sheet.SetBuffer(Id("_Particles"), 17);
    FakeTexture texture;
    sheet.SetTexture(Id("_MainTex"), &texture);
    sheet.ComputeHash();
    const size_t size = sheet.GetSerializedSize();
    // Seven properties: the four set above and the three vectors derived from _MainTex. The fixed
    // part is 24 + 8 = 32 bytes.
    EXPECT_EQ(32u + 8u * 7u + sheet.GetDataSize(), size);
    // A vector of 32-bit words gives the block the 4-byte alignment that DeserializeFrom requires.
    std::vector<uint32_t> block(size / 4);
    sheet.SerializeTo(block.data());
    // Kept for comparison once the reading sheet, which points into the block, has been destroyed.
    const std::vector<uint32_t> original = block;
    {
        Sheet copy(kMemMaterial);
        copy.SetFloat(Id("_Owned"), 1.0f); // storage that the read frees first
        ASSERT_TRUE(copy.DeserializeFrom(block.data(), size));
        EXPECT_EQ(sheet.GetValueHash(), copy.GetValueHash());
        EXPECT_EQ(sheet.GetLayoutHash(), copy.GetLayoutHash());
        EXPECT_EQ(Starts(sheet), Starts(copy));
        EXPECT_EQ(0.25f, copy.GetFloat(copy.FindProperty(Id("_Cutoff"), Sheet::kFloat)));
        ExpectVector(Vector4f(1, 0.5f, 0.25f, 1), VectorNamed(copy, "_Color"));
        EXPECT_EQ(41, copy.GetTextureEntry(copy.FindTextureOffset(Id("_MainTex"))).textureID);
        EXPECT_EQ(sheet.FindTextureOffset(Id("_MainTex")), copy.FindTextureOffset(Id("_MainTex")));
        // Hashing again runs over the block's own arrays, so equal results show that the names,
        // descriptors and values are the ones written.
        copy.ComputeHash();
        EXPECT_EQ(sheet.GetValueHash(), copy.GetValueHash());
    }
    // Destroying the sheet freed nothing of the block and changed nothing.
    EXPECT_EQ(original, block);

    Sheet refused;
    // 28 bytes is less than the 32 that even an empty sheet needs.
    EXPECT_FALSE(refused.DeserializeFrom(block.data(), 28));
    // Four bytes fewer shrink the data area by four, so a value that ended at its edge now reaches
    // past it.
    EXPECT_FALSE(refused.DeserializeFrom(block.data(), size - 4));
    std::vector<uint32_t> bad = original;
    bad[1] = 9; // a type start past the next one
    // The next start is 5, for one float and four vectors, so 9 breaks the rising order.
    EXPECT_FALSE(refused.DeserializeFrom(bad.data(), size));
    EXPECT_EQ(0, refused.GetPropertyCount());
}

TEST(ShaderPropertySheet, CopiesAndClearing)
{
    Sheet sheet;
    sheet.SetFloat(Id("_A"), 1.0f);
    sheet.SetVector(Id("_B"), Vector4f(1, 2, 3, 4));
    sheet.ComputeHash();
    // The copy takes the label it is given and starts with its own reference count of 1, while the
    // contents and hashes come from the source.
    Sheet copy(kMemMaterial, sheet);
    EXPECT_EQ(kMemMaterial, copy.GetMemoryLabel());
    EXPECT_EQ(1, copy.GetRefCount());
    EXPECT_EQ(sheet.GetValueHash(), copy.GetValueHash());
    ExpectVector(Vector4f(1, 2, 3, 4), VectorNamed(copy, "_B"));
    // Writing to the copy must leave the source at 1, which shows that they do not share storage.
    copy.SetFloat(Id("_A"), 5.0f);
    EXPECT_EQ(1.0f, sheet.GetFloat(0));

    Sheet other;
    other.SetMatrix(Id("_M"), Matrix4x4f());
    // Copying replaces the contents instead of merging them, so the matrix that was there before
    // is gone.
    other.CopyFrom(sheet);
    EXPECT_EQ(Starts(sheet), Starts(other));
    EXPECT_EQ(-1, other.FindProperty(Id("_M"), Sheet::kMatrix));

    other.Clear(true);
    EXPECT_EQ(0, other.GetPropertyCount());
    EXPECT_EQ(0u, other.GetDataSize());
    EXPECT_EQ(0u, other.GetValueHash());
    // A cleared sheet must accept properties again.
    other.SetFloat(Id("_A"), 2.0f);
    EXPECT_EQ(2.0f, other.GetFloat(0));
}
}

/*
 * Checks how stored shader forms become runtime objects, from the default property sheet down to
 * single program variants. The fixture sets up a device and known graphics caps, and each test
 * varies a small form, usually through a table of cases, and calls the build function for the
 * level it is about. Results are read from the built object, while dropped variants are also
 * checked through captured log or console text. Objects returned by the build functions are
 * released by each test; shaders made through the fixture's objects are destroyed in TearDown.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

using namespace Varnith;

namespace
{
// The GLES device of level 2 (program type 4), or the null device; caps
// restored afterwards.
class ShaderBuild : public PassTest
{
protected:
    // The caps are saved after the base set-up and before the changes below, so TearDown puts back
    // exactly what that set-up left. Program kind 4 is then the single usable kind, which lets
    // other kinds stand for unsupported variants.
    void SetUp() override
    {
        PassTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GlesCaps& gles = GetGraphicsCaps().gles;
        gles.gpuProgramKinds[0] = 4;
        gles.gpuProgramKindCount = 1;
        GetGraphicsCaps().hasSeparateAlphaBlend = true;
    }
    void TearDown() override
    {
        // Shaders go first, while the device they were built on still exists; the base class tears
        // down last.
        objects.Clear();
        GetGraphicsCaps() = m_SavedCaps;
        PassTest::TearDown();
    }

    // Handed to the builders, which add property IDs to it; no test here reads the result.
    UsedPropertyList used{ kMemTempAlloc };
    ShaderDependencyList noDependencies{ kMemTempAlloc };
    ShaderObjects objects;

private:
    GraphicsCaps m_SavedCaps;
};

// Looks the property up under one storage type, so a property stored under another type also gives
// 0xFFFFFFFF, the same as one that is absent.
uint32_t DescriptorOf(const ShaderPropertySheet& sheet, const char* name, ShaderPropertySheet::PropertyType type)
{
    const int32_t index = sheet.FindProperty(MakeFastPropertyName(name), type);
    return index >= 0 ? sheet.GetDescriptor(index) : 0xFFFFFFFFu;
}

// The value and the texture default are filled in whatever the type, so one helper serves every
// row, and the builder has to pick the part that fits.
SerializedProperty Property(const char* name, int32_t type, uint32_t flags)
{
    SerializedProperty property;
    property.m_Name = name;
    property.m_Type = type;
    property.m_Flags = flags;
    property.m_DefValue[0] = 0.5f;
    property.m_DefTexture.m_DefaultName = "grey";
    property.m_DefTexture.m_TexDim = 2;
    return property;
}

TEST_F(ShaderBuild, TheDefaultSheetPlacesEachPropertyByItsKind)
{
    SerializedShader form = MakeForm("Build/Sheet", { MakeSerializedPass("P") });
    // Colour is marked either by kind, as for type 0, or by flag 0x20, as for a vector or a range;
    // plain vectors and floats must stay unmarked.
    const struct
    {
        const char* name;
        int32_t type;
        uint32_t flags;
        ShaderPropertySheet::PropertyType stored;
        bool colour;
    } cases[] = {
        { "_Colour", 0, 0, ShaderPropertySheet::kVector, true },
        { "_PlainVector", 1, 0, ShaderPropertySheet::kVector, false },
        { "_MarkedVector", 1, 0x20, ShaderPropertySheet::kVector, true },
        { "_Float", 2, 0, ShaderPropertySheet::kFloat, false },
        { "_MarkedRange", 3, 0x20, ShaderPropertySheet::kFloat, true },
        { "_Texture", 4, 0, ShaderPropertySheet::kTexture, false },
    };
    for (const auto& c : cases)
        form.m_PropInfo.m_Props.push_back(Property(c.name, c.type, c.flags));
    // Type 5 is outside the known kinds, so it must be skipped without disturbing the other
    // properties.
    form.m_PropInfo.m_Props.push_back(Property("_Unknown", 5, 0));
    RuntimeShader* shader = BuildRuntimeShader(form, noDependencies, true, nullptr);
    ASSERT_NE(nullptr, shader);
    const ShaderPropertySheet& sheet = *shader->defaultProperties;
    // Had the unknown property been stored, the count would be 10 instead of 9.
    EXPECT_EQ(6 + 3, sheet.GetPropertyCount()); // the texture brings its three derived vectors
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t descriptor = DescriptorOf(sheet, c.name, c.stored);
        ASSERT_NE(0xFFFFFFFFu, descriptor);
        EXPECT_EQ(c.colour, (descriptor & ShaderPropertySheet::kColorBit) != 0);
    }
    EXPECT_FALSE(sheet.HasProperty(MakeFastPropertyName("_Unknown")));
    const ShaderPropertySheet::TextureProperty texture = sheet.GetTextureEntry(sheet.FindTextureOffset(MakeFastPropertyName("_Texture")));
    // No texture is bound yet: the entry carries ID 0 together with the name and dimension of the
    // default.
    EXPECT_EQ(0, texture.textureID);
    EXPECT_EQ(MakeFastPropertyName("grey"), texture.defaultTextureName);
    EXPECT_EQ(2, texture.expectedDimension);
    // This runtime shader belongs to no Shader object, so the test destroys it itself.
    RuntimeShader::Destroy(shader);
}

TEST_F(ShaderBuild, AUsePassTakesTheNamedPassesOfAnotherShaderByReference)
{
    // Two passes share the name "C" with "D" between them, so the use pass must take both matches,
    // in order, and leave out the middle one.
    Shader* library = objects.Load(MakeForm("A/B", { MakeSerializedPass("C"), MakeSerializedPass("D"), MakeSerializedPass("C") }));
    ShaderDependencyList dependencies(kMemTempAlloc);
    dependencies.push_back(ShaderReference{ library->GetInstanceID() });
    const SubShader& source = *library->GetRuntimeShader()->subShaders[0];
    // The misses cover an unknown pass, a name without a slash, a slash with no shader name before
    // it, and a shader name of 256 characters, one more than the longest accepted.
    const struct
    {
        std::string useName;
        bool found;
    } cases[] = { { "A/B/C", true }, { "A/B/X", false }, { "ABC", false }, { "/C", false }, { std::string(256, 'n') + "/C", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.useName.substr(0, 10));
        SerializedPass use;
        use.m_Type = kSerializedPassUse;
        use.m_UseName = c.useName.c_str();
        SerializedShader form = MakeForm("User", { use });
        SubShader* subShader = BuildSubShader(form.m_SubShaders[0], dependencies, true, nullptr);
        ASSERT_EQ(c.found, subShader != nullptr);
        if (subShader == nullptr)
            continue;
        ASSERT_EQ(2u, subShader->passes.size());
        // The pointers are compared, not the contents: the passes are shared with the library, not
        // copied.
        EXPECT_EQ(source.passes[0], subShader->passes[0]);
        EXPECT_EQ(source.passes[2], subShader->passes[1]);
        // One reference is the library's and one the new subshader's. Destroying the user must
        // bring the count back to 1 and leave the library's pass alive.
        EXPECT_EQ(2, source.passes[0]->refCount.load());
        SubShader::Destroy(subShader);
        EXPECT_EQ(1, source.passes[0]->refCount.load());
    }
}

TEST_F(ShaderBuild, PassStateRulesForDepthBiasLightModeAndDeferredPasses)
{
    const int32_t biasProperty = MakeFastPropertyName("_Bias");
    // The two shadow caster rows reach a bias of 0 by different routes: the first has its constant
    // 1 cleared, while the second stores 0 because the value comes from a property. A row with
    // built false checks only that no pass is returned.
    const struct
    {
        const char* name;
        const char* lightMode;
        bool lighting;
        bool fromProperties;
        bool deferredShading;
        bool built;
        float bias;
        const char* builtLightMode;
    } cases[] = {
        { "shadow caster constants", "ShadowCaster", false, false, false, true, 0.0f, "ShadowCaster" },
        { "shadow caster properties", "ShadowCaster", false, true, false, true, 0.0f, "ShadowCaster" },
        { "other light mode keeps 1", "ForwardBase", true, false, false, true, 1.0f, "ForwardBase" },
        { "lighting without a light mode", nullptr, true, false, false, true, 1.0f, "Vertex" },
        { "no lighting, no light mode", nullptr, false, false, false, true, 1.0f, nullptr },
        { "deferred without deferred shading", "Deferred", false, false, false, false, 0.0f, nullptr },
        { "deferred with deferred shading", "Deferred", false, false, true, true, 1.0f, "Deferred" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().hasDeferredShading = c.deferredShading;
        SerializedPass form = MakeSerializedPass("P", c.lightMode);
        form.m_State.lighting = c.lighting;
        form.m_State.offsetUnits = SerializedShaderFloatValue(1.0f);
        form.m_State.offsetFactor = SerializedShaderFloatValue(1.0f);
        // The constant 1 set above stays in val, which shows that a bound offset ignores it.
        if (c.fromProperties)
            form.m_State.offsetUnits.name = form.m_State.offsetFactor.name = biasProperty;
        Pass* pass = BuildPass(form, nullptr);
        ASSERT_EQ(c.built, pass != nullptr);
        if (pass == nullptr)
            continue;
        EXPECT_EQ(c.bias, pass->state.offsetUnits.value);
        EXPECT_EQ(c.bias, pass->state.offsetFactor.value);
        // The property ID must survive in a shadow caster pass, where constants of 1 would have
        // been cleared.
        EXPECT_EQ(c.fromProperties ? biasProperty : -1, pass->state.offsetUnits.nameID);
        const ShaderTag mode = FindTag(pass->tags, GetWellKnownShaderTags().lightMode);
        // FindTag is expected to give 0 when a pass has no light mode.
        EXPECT_EQ(c.builtLightMode != nullptr ? GetShaderTagID(c.builtLightMode) : 0, mode);
        pass->Release();
    }
}

// One row: the declared size, the size and kind expected after building, and the exact warning,
// empty when none is due.
struct BufferCase
{
    const char* name;
    int32_t size;
    int32_t roundedSize;
    int32_t kind;
    std::string warning;
};

// Sizes are rounded up to a multiple of 16, so 100 becomes 112, while 48 and 1072 stay. The kind
// depends on more than the name: TarvoDrawCallInfo gets kind 1 at 32 bytes but kind 0 at its
// expected 16.
TEST_F(ShaderBuild, ConstantBuffersAreRoundedCheckedAndKinded)
{
    const BufferCase cases[] = {
        { "Plain", 100, 112, 0, "" },
        { "TarvoStereoGlobals", 1072, 1072, 0,
            "Expected size of TarvoStereoGlobals constant buffer is 1088, but found 1072 in shader '<unknown shader>'. Stereo rendering may not work." },
        { "TarvoStereoGlobals", 1088, 1088, 0, "" },
        { "TarvoDrawCallInfo", 32, 32, 1,
            "Expected size of TarvoDrawCallInfo constant buffer is 16, but found 32 in shader '<unknown shader>'. Stereo rendering may not work." },
        { "TarvoDrawCallInfo", 16, 16, 0, "" },
        { "TarvoInstancingProps", 48, 48, 1, "" },
    };
    for (const BufferCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializedSubProgram form = MakeVariant(4);
        // The same name is bound to 3 here and to 7 below, with an unrelated binding in between;
        // the last one must win.
        form.AddConstantBufferBinding(c.name, 3);
        form.AddConstantBufferBinding("Other", 5);
        form.AddConstantBufferBinding(c.name, 7);
        form.AddConstantBuffer(c.name, c.size);
        form.AddVectorParam("_Tint", 0, 0, 0, 4);
        LogCapture log(LogCapture::kAllowErrors);
        SubProgram* built = BuildSubProgram(form, used, nullptr);
        // A wrong size only warns; the variant is still built.
        ASSERT_NE(nullptr, built);
        const GpuProgramParameters::ConstantBuffer& buffer = built->GetParameters().GetConstantBuffers().at(0);
        EXPECT_EQ(c.roundedSize, buffer.size);
        EXPECT_EQ(c.kind, buffer.kind);
        EXPECT_EQ(7, buffer.binding);
        // The vector parameter added after the buffer must end up in that buffer.
        EXPECT_EQ(1u, buffer.values.values.size());
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        if (c.warning.empty())
        {
            EXPECT_TRUE(messages.empty());
        }
        else
        {
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(c.warning, messages[0].message);
            EXPECT_EQ(kLogTypeWarning, messages[0].type);
        }
        SubProgram::Destroy(built);
    }
}

// The limit is the rounded size, 112 for a buffer of 100. A four-component vector takes 16 bytes,
// so one at 96 ends at 112 and fits, and one at 100 ends at 116 and does not. Three array elements
// from 80 end at 128. A four-row matrix takes 64 bytes, so it fits from 48 but not from 64.
TEST_F(ShaderBuild, AParameterPastItsBufferDropsTheVariantWithOneWarning)
{
    Shader* shader = objects.Make("Build/PastTheBuffer");
    const struct
    {
        const char* name;
        int32_t vectorOffset, dimension, arraySize, matrixOffset, rows;
        bool built;
    } cases[] = {
        { "last vector fits the rounded size", 96, 4, 0, -1, 0, true },
        { "vector ends past it", 100, 4, 0, -1, 0, false },
        { "array ends past it", 80, 4, 3, -1, 0, false },
        { "matrix fits", -1, 0, 0, 48, 4, true },
        { "matrix ends past it", -1, 0, 0, 64, 4, false },
        { "negative offset", -4, 4, 0, -1, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializedSubProgram form = MakeVariant(4);
        form.AddConstantBuffer("Values", 100);
        // An offset of -1 in the table means no such parameter; the -4 row is still added and must
        // be rejected.
        if (c.vectorOffset != -1)
            form.AddVectorParam("_V", c.vectorOffset, c.arraySize, 0, c.dimension);
        if (c.matrixOffset != -1)
            form.AddMatrixParam("_M", c.matrixOffset, 0, 0, c.rows);
        LogCapture log(LogCapture::kAllowErrors);
        // The second build must fail again without repeating its warning.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            SubProgram* built = BuildSubProgram(form, used, shader);
            EXPECT_EQ(c.built, built != nullptr);
            SubProgram::Destroy(built);
        }
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(c.built ? 0u : 1u, messages.size());
        if (!c.built)
        {
            EXPECT_EQ("Shader 'Build/PastTheBuffer' places parameters of constant buffer 'Values' past its 112 bytes; the variant is skipped.", messages[0].message);
        }
        // Each failing row gives the same text, so without this the next one would find its
        // warning already logged and the count would be 0.
        ClearLogMessageOnceSet();
    }
}

TEST_F(ShaderBuild, VariantsOfAnotherTierOrAnUnusableTypeAreSkippedSilently)
{
    // With tier 2 active, a variant stored for tier 2 or 3 is kept and one for tier 1 is not.
    GetGraphicsCaps().activeTier = 2;
    const struct
    {
        const char* name;
        int8_t tier;
        int32_t type;
        GfxRendererID renderer;
        bool built;
    } cases[] = {
        { "tier 1 under tier 2", 1, 4, kGfxRendererOpenGLES3x, false },
        { "tier 2", 2, 4, kGfxRendererOpenGLES3x, true },
        { "tier 3 serves all", 3, 4, kGfxRendererOpenGLES3x, true },
        { "Metal vertex on GLES", 3, 23, kGfxRendererOpenGLES3x, false },
        { "Metal fragment on GLES", 3, 24, kGfxRendererOpenGLES3x, false },
        { "GLSL kind the device lacks", 3, 3, kGfxRendererOpenGLES3x, false },
        { "Metal on the null device", 3, 23, kGfxRendererNull, true },
    };
    // The Metal vertex type 23 is refused on the GLES device but accepted on the null device, so
    // the outcome depends on the renderer set for each row.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseDevice(true, c.renderer);
        SerializedSubProgram form = MakeVariant(c.type);
        form.m_ShaderHardwareTier = c.tier;
        LogCapture log(LogCapture::kAllowErrors);
        SubProgram* built = BuildSubProgram(form, used, nullptr);
        EXPECT_EQ(c.built, built != nullptr);
        // Skipping is normal here, since a shader may carry variants for other devices, so even
        // the dropped rows must log nothing.
        EXPECT_TRUE(log.GetMessages().empty());
        SubProgram::Destroy(built);
    }
}

TEST_F(ShaderBuild, AMissingBinaryEntryWarnsExceptOnTheNullDevice)
{
    Shader* shader = objects.Make("Build/Binary");
    ShaderRecordList<FixtureBytes> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back(WriteProgramEntry(MakeFixtureProgramEntry(8)));
    const FixtureBytes data = WriteProgramData(entries);
    // The program data is placed straight into the shader, with no loading step.
    shader->GetProgramData().resize_uninitialized(data.size());
    memcpy(shader->GetProgramData().data(), data.data(), data.size());
    for (GfxRendererID renderer : { kGfxRendererOpenGLES3x, kGfxRendererNull })
    {
        SCOPED_TRACE(renderer);
        UseDevice(true, renderer);
        SerializedSubProgram form = MakeVariant(4);
        // The data holds three entries, 0 to 2, so index 5 has no match.
        form.m_BlobIndex = 5;
        LogCapture log(LogCapture::kAllowErrors);
        SubProgram* built = BuildSubProgram(form, used, shader);
        // The missing entry does not drop the variant: it is built on both renderers, and only the
        // warning differs.
        EXPECT_NE(nullptr, built);
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        if (renderer == kGfxRendererNull)
        {
            EXPECT_TRUE(messages.empty());
        }
        else
        {
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ("Failed to find expected binary shader data in 'Build/Binary'.", messages[0].message);
        }
        SubProgram::Destroy(built);
    }
}

TEST_F(ShaderBuild, TooManyTexturesWarnOnceAndDropTheVariant)
{
    Shader* shader = objects.Make("Build/Textures");
    // Two textures against a limit of 1 are enough to overflow; TearDown restores the cap.
    GetGraphicsCaps().maxTexturesPerProgram = 1;
    SerializedSubProgram form = MakeVariant(4);
    form.AddTextureParam("_A", 0, 0, 2);
    form.AddTextureParam("_B", 1, 1, 2);
    LogCapture log(LogCapture::kAllowErrors);
    EXPECT_EQ(nullptr, BuildSubProgram(form, used, shader));
    // Null again, but the log still holds a single message afterwards.
    EXPECT_EQ(nullptr, BuildSubProgram(form, used, shader));
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Shader 'Build/Textures' uses 2 texture parameters, more than the 1 supported by the current graphics device.", messages[0].message);
}

TEST_F(ShaderBuild, OnlyTheFirstBuiltVariantGetsItsGpuProgramAtLoad)
{
    SerializedProgram form;
    // Stored first but unusable on this device, so the test tells the first variant built from the
    // first one stored.
    SerializedSubProgram skipped = MakeVariant(23, "skipped");
    form.m_SubPrograms.push_back(skipped);
    form.m_SubPrograms.push_back(MakeVariant(4, "first"));
    form.m_SubPrograms.push_back(MakeVariant(4, "second"));
    Program* program = BuildProgram(form, 1, 9, used, nullptr);
    // Two of the three stored variants remain, and indices count the kept ones: 0 is "first" and 1
    // is "second".
    ASSERT_EQ(2, program->GetVariantCount());
    // The device records the code of each program it creates, so this also proves that nothing was
    // created for "second".
    EXPECT_EQ(std::vector<std::string>{ "first" }, device->createdCodes);
    EXPECT_NE(nullptr, program->GetVariant(0)->GetGpuProgram());
    EXPECT_EQ(nullptr, program->GetVariant(1)->GetGpuProgram());
    EXPECT_EQ(9, program->gpuProgramId);
    // Gives up the reference returned by BuildProgram.
    program->ReleaseProgram();
}

TEST_F(ShaderBuild, AShaderWithoutUsableSubShadersBuildsToNothing)
{
    // The result is null both times; the flag decides only whether the message is printed.
    for (bool quiet : { false, true })
    {
        SCOPED_TRACE(quiet);
        SerializedShader form;
        form.m_Name = "Build/Empty";
        form.m_DisableNoSubshadersMessage = quiet;
        ConsoleCapture console;
        EXPECT_EQ(nullptr, BuildRuntimeShader(form, noDependencies, true, nullptr));
        const std::string expected = quiet ? "" : "ERROR: Shader Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)";
        EXPECT_EQ(expected, console.Text());
        if (!quiet)
        {
            // The text compared above joins two separate prints, so the capture must hold two
            // entries.
            ASSERT_EQ(2u, console.Lines().size());
            EXPECT_EQ("ERROR: Shader ", console.Lines()[0].text);
        }
    }
}
}

/*
 * Checks the instancing layout against real program parameters and property sheets. One shared
 * fixture, TarvoInstancedPass, describes a vertex and a fragment program that overlap in one
 * constant. The first two tests build a layout from it, one reading back the counts, sizes and
 * kinds, the other trying sheets against it. The last covers the rounding of LOD fades and needs
 * no layout.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
typedef GpuProgramParameters TarvoParams;

// A vertex program with a per-instance buffer (the built-in matrices and
// LOD fade, a colour and a float of 500 instances) and a plain buffer, and a
// fragment program whose per-instance buffer has a 600-element array and
// repeats the colour.
struct TarvoInstancedPass
{
    TarvoInstancedPass()
    {
        // The last argument is the buffer's kind: non-zero marks it as per instance, and the
        // returned index ties the following parameters to it.
        const int32_t perInstance = vertex.AddConstantBuffer("TarvoDrawCallInfo", 1024, 0, 1);
        vertex.AddMatrixParam("tarvo_ObjectToWorldArray", 0, 500, TarvoParams::kFloat, 4, 4, perInstance, 0);
        vertex.AddMatrixParam("tarvo_WorldToObjectArray", 0, 500, TarvoParams::kFloat, 4, 4, perInstance, 0);
        vertex.AddValueParam("tarvo_LODFadeArray", 0, 500, TarvoParams::kFloat, 1, perInstance);
        vertex.AddValueParam("_Tint", 0, 500, TarvoParams::kFloat, 4, perInstance);
        vertex.AddValueParam("_Glow", 0, 500, TarvoParams::kFloat, 1, perInstance);
        // Kind 0, so Build skips this buffer in its first pass and records its constants as not
        // per instance in the second.
        const int32_t plain = vertex.AddConstantBuffer("Globals", 64, 1, 0);
        vertex.AddValueParam("_Shared", 0, 0, TarvoParams::kFloat, 4, plain);
        // Index -1 puts the constant in no buffer, which exercises the program's own value list.
        vertex.AddValueParam("_Loose", 0, 0, TarvoParams::kFloat, 4, -1);
        const int32_t fragmentInstance = fragment.AddConstantBuffer("TarvoInstancingProps", 1024, 0, 1);
        // A larger array than the vertex program's 500, so the limit has to come from the smaller
        // one. The repeated _Tint must be counted once.
        fragment.AddValueParam("_Tint", 0, 600, TarvoParams::kFloat, 4, fragmentInstance);
        fragment.AddMatrixParam("_Bend", 0, 600, TarvoParams::kFloat, 4, 4, fragmentInstance, 0);
        // The array points at members of this same object, so a copied fixture would still refer
        // to the original's programs.
        programs[kShaderStageVertex] = &vertex;
        programs[2] = &fragment;
    }

    TarvoParams vertex;
    TarvoParams fragment;
    // Stages not assigned stay null, which Build has to step over.
    const GpuProgramParameters* programs[kShaderStageCount] = {};
};

// Uses the same interning as the parameters and the layout, so equal names give equal ids.
int32_t Name(const char* name)
{
    return Varnith::MakeFastPropertyName(name);
}
}

TEST(InstancingLayout, BuildCollectsThePerInstanceArraysAndEveryOtherConstant)
{
    TarvoInstancedPass pass;
    InstancingLayout layout;
    layout.Build(pass.programs);
    EXPECT_EQ(500, layout.maxInstances);
    EXPECT_TRUE(layout.hasObjectToWorld);
    EXPECT_TRUE(layout.hasWorldToObject);
    EXPECT_TRUE(layout.hasLODFade);
    EXPECT_FALSE(layout.hasSpriteFlip);
    EXPECT_FALSE(layout.hasSpriteColor);
    // _Tint, _Glow, _Bend and three built-ins.
    EXPECT_EQ(6, layout.perInstancePropertyCount);
    // In order: _Tint, _Glow, _Bend, the two built-in matrices and the LOD fade, 216 bytes in all.
    // Counting the repeated _Tint twice would give 232.
    EXPECT_EQ(16 + 4 + 64 + 64 + 64 + 4, layout.bytesPerInstance);
    EXPECT_EQ(kInstancedVector, layout.FindKind(Name("_Tint")));
    EXPECT_EQ(kInstancedFloat, layout.FindKind(Name("_Glow")));
    EXPECT_EQ(kInstancedMatrix, layout.FindKind(Name("_Bend")));
    // A plain constant gives 0 whether it sits in a buffer or outside one, while a name no program
    // has gives -1 below.
    EXPECT_EQ(kInstancedNotPerInstance, layout.FindKind(Name("_Shared")));
    EXPECT_EQ(kInstancedNotPerInstance, layout.FindKind(Name("_Loose")));
    EXPECT_EQ(-1, layout.FindKind(Name("_Elsewhere")));
    // Comparing with <= makes is_sorted demand strictly rising ids, so a duplicate name fails here
    // as well as a wrong order.
    EXPECT_TRUE(std::is_sorted(layout.properties.begin(), layout.properties.end(),
        [](const InstancedProperty& a, const InstancedProperty& b) { return a.nameID <= b.nameID; }));

    // Per-instance arrays of size 0 everywhere: not instanced.
    TarvoParams flat;
    const int32_t buffer = flat.AddConstantBuffer("TarvoDrawCallInfo", 64, 0, 1);
    // Array size 0 inside a per-instance buffer, so there is no size to take a batch limit from.
    flat.AddValueParam("_Tint", 0, 0, TarvoParams::kFloat, 4, buffer);
    const GpuProgramParameters* flatPrograms[kShaderStageCount] = { nullptr, &flat };
    // Reuses the filled layout, so values left from the first build would show up in the checks
    // below.
    layout.Build(flatPrograms);
    EXPECT_EQ(0, layout.maxInstances);
    EXPECT_EQ(0, layout.perInstancePropertyCount);
    EXPECT_TRUE(layout.properties.empty());
}

TEST(InstancingLayout, OnlySheetsOfSingleValuesOfTheRightKindAreCompatible)
{
    TarvoInstancedPass pass;
    InstancingLayout layout;
    layout.Build(pass.programs);
    Matrix4x4f identity;
    identity.SetIdentity();
    const float values[8] = {};
    // The fill functions are plain function pointers, which lambdas convert to only when they
    // capture nothing; the matrix and the values are therefore passed in. Together the cases reach
    // each way a sheet can be refused: wrong kind, plain constant, array, and buffer.
    const struct
    {
        const char* what;
        void (*fill)(ShaderPropertySheet& sheet, const Matrix4x4f& matrix, const float* values);
        bool compatible;
    } cases[] = {
        { "empty", [](ShaderPropertySheet&, const Matrix4x4f&, const float*) {}, true },
        { "per-instance values", [](ShaderPropertySheet& s, const Matrix4x4f& m, const float*) {
            s.SetVector(Name("_Tint"), Vector4f(1, 0, 0, 1));
            s.SetFloat(Name("_Glow"), 2.0f);
            s.SetMatrix(Name("_Bend"), m);
        }, true },
        { "unknown name", [](ShaderPropertySheet& s, const Matrix4x4f&, const float*) { s.SetFloat(Name("_Elsewhere"), 1.0f); }, true },
        { "wrong kind", [](ShaderPropertySheet& s, const Matrix4x4f&, const float*) { s.SetFloat(Name("_Tint"), 1.0f); }, false },
        { "not per instance", [](ShaderPropertySheet& s, const Matrix4x4f&, const float*) { s.SetVector(Name("_Shared"), Vector4f(0, 0, 0, 0)); }, false },
        { "array", [](ShaderPropertySheet& s, const Matrix4x4f&, const float* v) { s.SetArrayProperty(Name("_Glow"), ShaderPropertySheet::kFloat, v, 2); }, false },
        { "buffer", [](ShaderPropertySheet& s, const Matrix4x4f&, const float*) { s.SetBuffer(Name("_Data"), 3); }, false },
    };
    for (const auto& c : cases)
    {
        // A new sheet for each case, so one case's properties cannot decide the next.
        ShaderPropertySheet sheet;
        c.fill(sheet, identity, values);
        EXPECT_EQ(c.compatible, layout.IsSheetCompatible(sheet)) << c.what;
    }
}

TEST(InstancingLayout, LODFadesAreQuantizedToSixteenths)
{
    // 0.49 * 16 is 7.84, rounded down to 7 and stored as 0.4375. 1.0 would be 16 sixteenths and is
    // capped at 15. 0.5 is exactly 8 and stays as it is. -0.3 is not a multiple of 1/16, so its
    // exact return as 0.3 shows that negative fades are not rounded.
    const struct
    {
        float fade;
        float stored;
    } cases[] = { { 1.0f, 0.9375f }, { 0.5f, 0.5f }, { 0.49f, 0.4375f }, { -0.3f, 0.3f }, { 0.0f, 0.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.stored, QuantizeInstancedLODFade(c.fade)) << c.fade;
}

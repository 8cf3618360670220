#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedMeshDraw.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Notes each draw's instance count and, per applied sheet, the first
// element's translation x of both matrix arrays and the _Tint array's first
// red value (-1 when absent).
class TarvoInstancedDevice : public RecordingGfxDevice
{
public:
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        std::string note = "sheet";
        for (const char* name : { "tarvo_ObjectToWorldArray", "tarvo_WorldToObjectArray" })
        {
            const int32_t index = sheet.FindProperty(Varnith::MakeFastPropertyName(name), ShaderPropertySheet::kMatrix);
            float x = -1.0f;
            if (index >= 0)
                std::memcpy(&x, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(sheet.GetDescriptor(index)) + 48, 4);
            note += " " + std::to_string(int(x));
        }
        const int32_t tint = sheet.FindProperty(Varnith::MakeFastPropertyName("_Tint"), ShaderPropertySheet::kVector);
        float red = -1.0f;
        if (tint >= 0)
            std::memcpy(&red, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(sheet.GetDescriptor(tint)), 4);
        notes.push_back(note + " tint " + std::to_string(int(red)));
    }
    void DrawIndexedStreams(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange* ranges, int32_t, VertexDeclaration*, uint32_t) override
    {
        notes.push_back("draw " + std::to_string(ranges[0].instanceCount));
    }

    std::vector<std::string> notes;
};
}

TEST(InstancedMeshDraw, TheCallersMatricesAreDrawnInBatchesWithTheirSlices)
{
    GpuProgramParameters params;
    const int32_t buffer = params.AddConstantBuffer("TarvoDrawCallInfo", 65536, 0, 1);
    params.AddMatrixParam("tarvo_ObjectToWorldArray", 0, 500, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
    params.AddMatrixParam("tarvo_WorldToObjectArray", 0, 500, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
    params.AddValueParam("_Tint", 0, 500, GpuProgramParameters::kFloat, 4, buffer);
    const GpuProgramParameters* programs[kShaderStageCount] = { nullptr, &params };
    InstancingLayout layout;
    layout.Build(programs);

    // 1000 matrices translating x by their number; the tint array covers
    // 600 instances (red = number), the rest take the default (red 7).
    std::vector<Matrix4x4f> matrices(1000);
    for (size_t i = 0; i < matrices.size(); ++i)
    {
        matrices[i].SetIdentity();
        matrices[i].m_Data[12] = float(i);
    }
    std::vector<Vector4f> tints(600);
    for (size_t i = 0; i < tints.size(); ++i)
        tints[i] = Vector4f(float(i), 0, 0, 1);
    ShaderPropertySheet user;
    user.SetArrayProperty(Varnith::MakeFastPropertyName("tarvo_ObjectToWorldArray"), ShaderPropertySheet::kMatrix, matrices.data(), 1000);
    user.SetArrayProperty(Varnith::MakeFastPropertyName("_Tint"), ShaderPropertySheet::kVector, tints.data(), 600);
    ShaderPropertySheet defaults;
    defaults.SetVector(Varnith::MakeFastPropertyName("_Tint"), Vector4f(7, 0, 0, 1));
    layout.defaultValues = &defaults;

    TarvoInstancedDevice device;
    const InstancedMeshDraw draw = { nullptr, nullptr, 0, DrawBuffersRange{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 0 }, nullptr, 1 };
    EXPECT_EQ(1000, DrawMeshInstancedFromSheet(device, layout, user, draw));
    // The base instance id first; batch one uses the caller's sheet and the
    // inverses of its first 500; batch two a slice from element 500 (the
    // inverse translates by -500), its tints past 600 from the default.
    const std::vector<std::string> expected = { "sheet -1 -1 tint -1", "sheet 0 -1 tint 0", "sheet -1 0 tint -1", "draw 500", "sheet 500 -500 tint 500",
        "draw 500" };
    EXPECT_EQ(expected, device.notes);

    // Without object-to-world matrices nothing is drawn.
    ShaderPropertySheet empty;
    device.notes.clear();
    EXPECT_EQ(0, DrawMeshInstancedFromSheet(device, layout, empty, draw));
    EXPECT_TRUE(device.notes.empty());
}

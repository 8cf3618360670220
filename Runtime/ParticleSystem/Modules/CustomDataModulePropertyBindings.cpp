/*
 * Maps the custom data module's binding rows to their kinds and to the fields behind them. The row
 * number is the only link between kNames, KindOf and FieldOf: the flag comes first, then the
 * curves, then the colour components, and both methods recover stream and component from it by
 * division. A change to the order or size of one group has to be made in all three.
 */
#include "Runtime/ParticleSystem/Modules/CustomDataModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/GradientColorBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

namespace
{
    // Rows 1..8 the curves (stream-major), 9..24 the colours (stream-major,
    // eight components each).
    constexpr int32_t kFirstColorRow = 1 + CustomDataModule::kStreamCount * CustomDataModule::kComponentCount;
}

// Within a colour the four minColor components come before the four maxColor ones, which is the
// 0..7 numbering FieldOf passes on.
const char* const CustomDataModulePropertyBindings::kNames[kBindingCount] = {
    "CustomDataModule.enabled",
    "CustomDataModule.vector0_0.scalar",
    "CustomDataModule.vector0_1.scalar",
    "CustomDataModule.vector0_2.scalar",
    "CustomDataModule.vector0_3.scalar",
    "CustomDataModule.vector1_0.scalar",
    "CustomDataModule.vector1_1.scalar",
    "CustomDataModule.vector1_2.scalar",
    "CustomDataModule.vector1_3.scalar",
    "CustomDataModule.color0.minColor.r",
    "CustomDataModule.color0.minColor.g",
    "CustomDataModule.color0.minColor.b",
    "CustomDataModule.color0.minColor.a",
    "CustomDataModule.color0.maxColor.r",
    "CustomDataModule.color0.maxColor.g",
    "CustomDataModule.color0.maxColor.b",
    "CustomDataModule.color0.maxColor.a",
    "CustomDataModule.color1.minColor.r",
    "CustomDataModule.color1.minColor.g",
    "CustomDataModule.color1.minColor.b",
    "CustomDataModule.color1.minColor.a",
    "CustomDataModule.color1.maxColor.r",
    "CustomDataModule.color1.maxColor.g",
    "CustomDataModule.color1.maxColor.b",
    "CustomDataModule.color1.maxColor.a",
};

CustomDataModulePropertyBindings::CustomDataModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind CustomDataModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    return index >= kFirstColorRow ? kParticleBindingColorComponent : kParticleBindingCurveScalar;
}

void* CustomDataModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    CustomDataModule& custom = system.GetModules().customData;
    if (index == 0)
        return custom.EnabledField();
    // Row 7 gives 6 / 4 = 1 and 6 % 4 = 2, so vectors[1][2]. The address is that of the whole
    // curve, not of its scalar.
    if (index < kFirstColorRow)
        return &custom.vectors[(index - 1) / CustomDataModule::kComponentCount][(index - 1) % CustomDataModule::kComponentCount];
    // Row 22 becomes 13: 13 / 8 picks colors[1] and 13 % 8 = 5 its maxColor.g.
    const int32_t row = index - kFirstColorRow;
    return GradientColorComponent(custom.colors[row / 8], row % 8);
}

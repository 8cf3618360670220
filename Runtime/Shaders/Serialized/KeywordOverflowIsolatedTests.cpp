// Keyword names read from program entries and from pass name tables, and
// keywords a material enables, when the process-wide keyword registry is
// full. Its own executable: it fills the
// registry for good.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Adds names from the current count up to the limit, so a later call in the same process finds the
// registry full and adds nothing. A failed ASSERT here returns only from this helper, not from the
// calling test.
void FillKeywordRegistry()
{
    for (int32_t i = ShaderKeywordRegistry::Get()->GetCount(); i < kMaxShaderKeywords; ++i)
        GetKeywordIndex(("FILL_" + std::to_string(i)).c_str());
    ASSERT_EQ(kMaxShaderKeywords, ShaderKeywordRegistry::Get()->GetCount());
}

TEST(KeywordOverflow, ANameTheRegistryCannotTakeSetsNoBit)
{
    LogCapture log(LogCapture::kAllowErrors);
    // Must be registered before the fill; afterwards no slot is left for a new name.
    const int32_t known = GetKeywordIndex("FOG_LINEAR");
    FillKeywordRegistry();
    ShaderKeywordSet expected;
    expected.Enable(known);

    ProgramEntry entry = MakeFixtureProgramEntry(4);
    entry.keywords.clear();
    entry.keywords.push_back(core::string("FOG_LINEAR"));
    entry.keywords.push_back(core::string("NOT_REGISTERED_FROM_ENTRY"));
    const FixtureBytes bytes = WriteProgramEntry(entry);
    SerializedSubProgram* program = ReadBinarySubProgram(bytes.begin(), bytes.end());
    // The record is still produced: the refused name is skipped while the known one sets its bit.
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(expected, program->m_KeywordSet);
    DeleteWithLabel(program, kMemShader);

    SerializedPass pass;
    pass.m_NameIndices.emplace(core::string("FOG_LINEAR"), 0);
    pass.m_NameIndices.emplace(core::string("NOT_REGISTERED_FROM_PASS"), 1);
    // Marks slot 1; without this bit RestoreNames would pass over the sub-program below.
    pass.m_ProgramMask = 1u << 1;
    pass.m_Programs[1].m_SubPrograms.resize(1);
    pass.m_Programs[1].m_SubPrograms[0].m_KeywordIndices.push_back(0);
    pass.m_Programs[1].m_SubPrograms[0].m_KeywordIndices.push_back(1);
    // Turns indices 0 and 1 back into names and enables them through the same EnableKeyword as the
    // binary reader, so the refused name is dropped here as well.
    pass.RestoreNames();
    EXPECT_EQ(expected, pass.m_Programs[1].m_SubPrograms[0].m_KeywordSet);
}

TEST(KeywordOverflow, AMaterialEnablesNoKeywordTheRegistryCannotTake)
{
    LogCapture log(LogCapture::kAllowErrors);
    const int32_t known = GetKeywordIndex("FOG_LINEAR");
    FillKeywordRegistry();
    Material* material = static_cast<Material*>(Object::Produce(&TypeRecords::Material, 0, kMemMaterial, kCreateObjectDefault));
    ASSERT_NE(nullptr, material);
    material->Reset();
    material->EnableKeyword("NOT_REGISTERED_FOR_MATERIAL");
    EXPECT_TRUE(material->GetSharedMaterialData()->m_Keywords.IsEmpty());
    EXPECT_EQ("", std::string(material->GetShaderKeywords().c_str()));
    // A full registry still resolves names it already holds.
    material->EnableKeyword("FOG_LINEAR");
    EXPECT_TRUE(material->GetSharedMaterialData()->m_Keywords.IsEnabled(known));
    // A count of 1 shows that the refused name left no stray bit behind.
    EXPECT_EQ(1, material->GetSharedMaterialData()->m_Keywords.Count());
    DestroySingleObject(material);
}
}

/*
 * Writes one texture into an in-memory serialized file, loads it through the persistent manager
 * and checks which values a reload takes from the file and which it keeps from memory. A recording
 * device shows that the sampler settings are applied again afterwards. A separate test generates
 * the type tree and checks the layout of the settings record that such files store.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const char kTextures[] = "mem:/textures/sharedassets0.assets";

class TextureReloadFromDisk : public testing::Test, public PersistentManagerTest
{
protected:
    // One stored texture: 16 × 8, trilinear, anisotropy 3, clamped, usage 2,
    // colour space 1.
    void WriteTexture()
    {
        TestTexture* stored = MakeTestTexture("stored", 16, 8);
        stored->m_TextureSettings.m_FilterMode = 2;
        stored->m_TextureSettings.m_Aniso = 3;
        stored->m_TextureSettings.m_WrapMode = 1;
        stored->m_UsageMode = 2;
        stored->m_ColorSpace = 1;
        SerializedFileWriter writer;
        writer.AddObject(*stored, 1);
        ASSERT_TRUE(writer.WriteToFile(kTextures));
        // The source object goes once the file is written, so the values checked later can only
        // come from the file.
        DestroySingleObject(stored);
    }

    TestTexture* Load()
    {
        // Local ID 1 must match the one given to AddObject in WriteTexture.
        const int32_t id = manager.GetInstanceIDFromPathAndLocalID(kTextures, 1);
        Forget(id);
        return PPtr<TestTexture>(id);
    }

    ScopedSamplerRecordingDevice device;
};
}

TEST_F(TextureReloadFromDisk, StoredValuesReturnAndLaterSamplerSettingsStay)
{
    WriteTexture();
    TestTexture* texture = Load();
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->CanReloadFromDisk());
    EXPECT_EQ(16, texture->GetDataWidth());

    // The size and usage mode are changed behind the reload's back and must return to 16 and 2;
    // the filter and anisotropy set here must survive it.
    texture->m_Width = 99;
    texture->m_UsageMode = 5;
    texture->SetFilterMode(0);
    texture->SetAnisoLevel(7);
    device.samplers.clear();

    // Data held in memory, or a readable texture, is uploaded from memory.
    const uint8_t pixel = 0;
    // TryReloadFromDisk only compares the pointer with null, so a single byte can stand for the
    // pixel data.
    EXPECT_FALSE(texture->TryReloadFromDisk(&pixel, false));
    EXPECT_FALSE(texture->TryReloadFromDisk(nullptr, true));
    // A refused reload leaves the object untouched, so the altered width is still there.
    EXPECT_EQ(99, texture->m_Width);

    EXPECT_TRUE(texture->TryReloadFromDisk(nullptr, false));
    EXPECT_EQ(16, texture->m_Width);
    EXPECT_EQ(2, texture->GetUsageMode());
    EXPECT_EQ(0, texture->GetFilterMode());
    EXPECT_EQ(7, texture->GetAnisoLevel());
    // The wrap mode was not changed after loading, so the kept settings still hold the stored 1.
    EXPECT_EQ(1, texture->GetWrapMode());
    // The list was emptied before the reload, so an entry here proves that the reload applied the
    // settings itself.
    ASSERT_FALSE(device.samplers.empty());
    EXPECT_EQ(texture->GetTextureID(), device.samplers.back().texture);
    EXPECT_EQ(0, device.samplers.back().settings.filter);
    EXPECT_EQ(1, device.samplers.back().settings.wrap);
}

TEST_F(TextureReloadFromDisk, ATextureMadeAtRunTimeIsNotReloaded)
{
    TestTexture* texture = MakeTestTexture("runtime");
    EXPECT_FALSE(texture->CanReloadFromDisk());
    texture->SetFilterMode(2);
    device.samplers.clear();
    // A texture without a file still reports success: nothing is read, but its current settings
    // are applied once.
    EXPECT_TRUE(texture->TryReloadFromDisk(nullptr, false));
    EXPECT_EQ(2, texture->GetFilterMode());
    EXPECT_EQ(1u, device.samplers.size());
    DestroySingleObject(texture);
}

TEST(GLTextureSettings, SerializesAsFourFourByteFields)
{
    TestTexture* texture = MakeTestTexture("tree");
    TypeTree tree;
    GenerateTypeTree(*texture, tree, 0);
    DestroySingleObject(texture);
    size_t settings = 0;
    // The size check comes first, so a missing field ends the loop at the node count and fails the
    // assertion below instead of reading past the nodes.
    while (settings < tree.m_Nodes.size() && strcmp(TypeTreeIterator(&tree, settings).Name(), "m_TextureSettings") != 0)
        ++settings;
    // The four fields follow the record directly, so the last node read is settings + 4.
    ASSERT_LT(settings + 4, tree.m_Nodes.size());
    const TypeTreeIterator record(&tree, settings);
    EXPECT_STREQ("GLTextureSettings", record.Type());
    EXPECT_EQ(16, record.GetNode().m_ByteSize);
    const char* const names[] = { "m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode" };
    const char* const types[] = { "int", "int", "float", "int" };
    for (size_t i = 0; i < 4; ++i)
    {
        const TypeTreeIterator field(&tree, settings + 1 + i);
        EXPECT_STREQ(names[i], field.Name());
        EXPECT_STREQ(types[i], field.Type());
        EXPECT_EQ(4, field.GetNode().m_ByteSize);
        // One level deeper than the record means that the fields are its direct children.
        EXPECT_EQ(record.GetNode().m_Depth + 1, field.GetNode().m_Depth);
    }
}

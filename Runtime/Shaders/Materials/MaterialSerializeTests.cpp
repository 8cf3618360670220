/*
 * Writes materials to bytes and reads them back through the streamed, byte-swapped and safe
 * readers, comparing the results with the source. A type tree generated from the source tells the
 * byte swapper and the safe reader how the bytes are laid out. Other cases pin the field order,
 * the case-insensitive tags, the filling in of missing saved values during a write, and the
 * handling of damaged input. Materials made here are tracked by the base fixture, which destroys
 * them before their shaders.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
class MaterialRecord : public MaterialTest
{
protected:
    // A material as the loader makes one: no reset, no shared data yet.
    Material* Blank() { return Track(static_cast<Material*>(Object::Produce(&TypeRecords::Material, 0, kMemMaterial, kCreateObjectDefault))); }

    // Takes the material as non-const because a write may add missing values to its saved
    // properties.
    static Bytes Write(Material& material)
    {
        return WriteWith([&](StreamedWriter& writer) { material.SerializeStreamedWrite(writer); });
    }
    static void Generate(Material& material, TypeTree& tree)
    {
        TypeTreeGenerator generator(tree, 0, &material, sizeof(Material));
        generator.TransferWithTypeName(material, "Base", "Material");
    }
    // Stands in for the script layer's pass switch, which writes the
    // private record the same way.
    static void DisablePass(Material& material, const char* lightMode)
    {
        const_cast<SharedMaterialData*>(material.GetSharedMaterialData())->m_DisabledPasses.push_back(Varnith::GetShaderTagID(lightMode));
    }
    // Gives texts instead of ids, in the record's own order, so comparing two results compares the
    // order of the tags as well.
    static std::vector<std::pair<std::string, std::string> > TagTexts(const Material& material)
    {
        std::vector<std::pair<std::string, std::string> > texts;
        for (const MaterialTagPair& pair : material.GetSharedMaterialData()->m_Tags)
            texts.emplace_back(Varnith::GetShaderTagName(pair.key).c_str(), Varnith::GetShaderTagName(pair.value).c_str());
        return texts;
    }

    // Every field set away from its default.
    Material* Source()
    {
        Material* material = Create();
        material->EnableKeyword("MATKW_STORED");
        material->SetCustomRenderQueue(2450);
        material->SetOverrideTag(Varnith::GetShaderTagID("RenderType"), Varnith::GetShaderTagID("TransparentCutout"));
        material->SetOverrideTag(Varnith::GetShaderTagID("MatStoredTag"), Varnith::GetShaderTagID("Stored"));
        // The numbers here are exact in binary, so the tests can compare them with plain equality
        // after a round trip.
        material->SetFloat(MaterialPropertyId("_Gloss"), 0.875f);
        material->SetColor(MaterialPropertyId("_Color"), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
        material->SetTextureScaleAndOffset(MaterialPropertyId("_MainTex"), Vector2f(2, 2), Vector2f(0.5f, 0));
        // The order matters to the truncation test, which finds the list's count by looking for
        // SHADOWCASTER as its first text.
        DisablePass(*material, "SHADOWCASTER");
        DisablePass(*material, "ALWAYS");
        return material;
    }
};

// Overwrites the first occurrence of a text in the stored bytes. Both texts must have the same
// length, because the stored length and the position of all that follows stay as they were.
void ReplaceText(Bytes& bytes, const char* from, const char* to)
{
    const size_t length = std::strlen(from);
    ASSERT_EQ(length, std::strlen(to));
    for (size_t i = 0; i + length <= bytes.size(); ++i)
    {
        if (std::memcmp(bytes.data() + i, from, length) == 0)
        {
            std::memcpy(bytes.data() + i, to, length);
            return;
        }
    }
    FAIL() << "no " << from;
}

TEST_F(MaterialRecord, ComesBackEqualFromEveryReadKind)
{
    Material* source = Source();
    const Bytes bytes = Write(*source);
    TypeTree tree;
    Generate(*source, tree);

    Material* streamed = Blank();
    // Each read returns how much it consumed, and taking exactly the whole buffer shows that no
    // field was skipped or read twice.
    EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); }));
    dynamic_array<uint8_t> swapped = ToArray(bytes);
    // Turns the bytes big-endian with the tree as a guide; the swapped reader below has to turn
    // each value back.
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    Material* swappedCopy = Blank();
    EXPECT_EQ(bytes.size(), ReadWith<SwappedStreamedReader>(ToBytes(swapped),
        [&](SwappedStreamedReader& reader) { swappedCopy->SerializeStreamedReadSwapped(reader); }, kTransferSwapEndianess));
    Material* safe = Blank();
    EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, *safe, "Material"));

    for (Material* copy : { streamed, swappedCopy, safe })
    {
        // Compared before the awake, so the bytes reflect what the read itself produced. The write
        // may still complete missing values here, and equal bytes mean there were none to add.
        EXPECT_EQ(bytes, Write(*copy));
        EXPECT_STREQ("Fixture/Material", copy->GetName());
        EXPECT_EQ(shader->GetInstanceID(), copy->GetShaderInstanceID());
        EXPECT_EQ(2450, copy->GetCustomRenderQueue());
        EXPECT_EQ(TagTexts(*source), TagTexts(*copy));
        EXPECT_EQ(source->GetSharedMaterialData()->m_DisabledPasses.size(), copy->GetSharedMaterialData()->m_DisabledPasses.size());
        // Transfer reads the keywords as text into m_ShaderKeywords, so the record's keyword set
        // is compared after the awake, along with the values the getters return.
        copy->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(0.875f, copy->GetFloat(MaterialPropertyId("_Gloss")));
        EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), copy->GetColor(MaterialPropertyId("_Color")));
        EXPECT_EQ(source->GetSharedMaterialData()->m_Keywords, copy->GetSharedMaterialData()->m_Keywords);
        EXPECT_EQ(source->ComputeHash(), copy->ComputeHash());
    }
}

TEST_F(MaterialRecord, TypeTreeIsVersionSixWithTheFieldsInOrder)
{
    TypeTree tree;
    Generate(*Source(), tree);
    EXPECT_EQ(6, tree.m_Nodes[0].m_Version);
    std::vector<std::string> fields;
    // Walks the root's direct children, so the fields inside the property sheet are not listed.
    // The order is part of the format: a streamed read goes by position and sees no names.
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        fields.push_back(std::string(field.Name()) + ":" + field.Type());
    const std::vector<std::string> expected = { "m_Name:string", "m_Shader:PPtr<Shader>", "m_ShaderKeywords:string", "m_LightmapFlags:unsigned int",
        "m_EnableInstancingVariants:bool", "m_DoubleSidedGI:bool", "m_CustomRenderQueue:int", "stringTagMap:map", "disabledShaderPasses:vector",
        "m_SavedProperties:TarvoPropertySheet" };
    EXPECT_EQ(expected, fields);
}

TEST_F(MaterialRecord, TagTextsInternCaseInsensitively)
{
    Material* source = Source();
    Bytes bytes = Write(*source);
    // Changes the letter case in the stored bytes alone, after the tags were interned in their
    // first spelling; the read must arrive at the same ids.
    ReplaceText(bytes, "SHADOWCASTER", "ShadowCaster");
    ReplaceText(bytes, "MatStoredTag", "MATSTOREDTAG");
    Material* read = Blank();
    ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read->SerializeStreamedRead(reader); });
    const SharedMaterialData& data = *read->GetSharedMaterialData();
    ASSERT_EQ(2u, data.m_DisabledPasses.size());
    EXPECT_EQ(Varnith::GetShaderTagID("SHADOWCASTER"), data.m_DisabledPasses[0]);
    EXPECT_EQ(Varnith::GetWellKnownShaderTags().shadowCaster, data.m_DisabledPasses[0]);
    const MaterialTagPair* tag = data.FindTag(Varnith::GetShaderTagID("MatStoredTag"));
    ASSERT_NE(nullptr, tag);
    EXPECT_EQ(Varnith::GetShaderTagID("Stored"), tag->value);
}

TEST_F(MaterialRecord, WritingCompletesTheSavedValuesOfAnUnbuiltMaterialAndStoresNoTagsWithoutSharedData)
{
    Material* unbuilt = Create();
    // Empties the saved values and then marks the properties unbuilt, the state in which a write
    // fills in what the shader declares.
    unbuilt->GetWritableSavedProperties() = TarvoPropertySheet();
    unbuilt->ClearBuiltProperties();
    // The bytes are not needed: the write's effect on the material is what the next lines check,
    // such as _Gloss coming back as the fixture shader's default of 0.5.
    Write(*unbuilt);
    EXPECT_EQ(0.5f, *unbuilt->GetSavedProperties().FindFloat(MaterialPropertyId("_Gloss")));
    EXPECT_NE(nullptr, unbuilt->GetSavedProperties().FindTexEnv(MaterialPropertyId("_MainTex")));

    // A built material's saved values are written as they are.
    Material* built = Create();
    // Without ClearBuiltProperties the material still counts as built, so the emptied sheet must
    // stay empty through the write.
    built->GetWritableSavedProperties() = TarvoPropertySheet();
    Write(*built);
    EXPECT_TRUE(built->GetSavedProperties().m_Floats.empty());

    Material* blank = Blank();
    ASSERT_EQ(nullptr, blank->GetSharedMaterialData());
    Material* read = Blank();
    // Neither material has a record at the start. The writer stores empty lists, and the reader
    // must still end up with a record.
    ReadWith<StreamedReader>(Write(*blank), [&](StreamedReader& reader) { read->SerializeStreamedRead(reader); });
    EXPECT_TRUE(read->GetSharedMaterialData()->m_Tags.empty());
    EXPECT_TRUE(read->GetSharedMaterialData()->m_DisabledPasses.empty());
}

TEST_F(MaterialRecord, TheSafeReaderSurvivesEveryTruncationAndAnAbsurdCount)
{
    Material* source = Source();
    const Bytes bytes = Write(*source);
    TypeTree tree;
    Generate(*source, tree);
    // Each short read reports the damaged stream.
    LogCapture log(LogCapture::kAllowErrors);
    // Cuts the data at each multiple of four from 0 up to the full size. Whatever was read by
    // then, the awake must leave the material with a record.
    for (size_t size = 0; size < bytes.size(); size += 4)
    {
        SCOPED_TRACE(size);
        Material* read = Blank();
        SafeReadObject(tree, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)), *read, "Material");
        read->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_NE(nullptr, read->GetSharedMaterialData());
        // Destroyed in each round, so its entry must also leave the tracked list, or the teardown
        // would destroy it again. Blank added it last, so pop_back removes the right one.
        DestroySingleObject(read);
        materials.pop_back();
    }

    // The disabled-pass count claims far more texts than the bytes hold.
    Bytes damaged = bytes;
    ReplaceText(damaged, "ALWAYS", "ALWAYZ");
    size_t count = 0;
    // Looks for the list's layout: a little-endian count of 2 in four bytes, four bytes of text
    // length, then the first text at offset 8.
    while (count + 4 <= damaged.size() && !(damaged[count] == 2 && damaged[count + 1] == 0 && damaged[count + 2] == 0 && damaged[count + 3] == 0
        && std::memcmp(damaged.data() + count + 8, "SHADOWCASTER", 12) == 0))
        ++count;
    ASSERT_LT(count + 4, damaged.size());
    // 1,073,741,823 is still positive as a signed count, but at four bytes for each text's length
    // alone it would need almost 4 GiB.
    const int32_t huge = 0x3FFFFFFF;
    std::memcpy(damaged.data() + count, &huge, 4);
    Material* read = Blank();
    SafeReadObject(tree, damaged, *read, "Material");
    // The read must stop where the data does: no more than the two texts really stored may come
    // back, and the damage must have been logged.
    EXPECT_LE(read->GetSharedMaterialData()->m_DisabledPasses.size(), 2u);
    EXPECT_FALSE(log.GetMessages().empty());
}
}

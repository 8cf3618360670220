/*
 * Exercises the name map and the mapper through in-memory streams, a remapper and shader objects.
 * The fixture supplies a ScriptMapper in its global slot, and the tests fill m_ObjectToName
 * directly, so the lookup must be rebuilt before IDsNamed or FindShader can see the entries. Tests
 * that stop at the lookup use plain numbers as IDs; the FindShader test needs objects, because
 * that call resolves each ID.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

namespace
{
class ScriptMapperTest : public PassTest
{
protected:
    void TearDown() override
    {
        objects.Clear();
        PassTest::TearDown();
    }

    // Knows each shader under the name given.
    void Know(std::initializer_list<std::pair<Shader*, const char*>> entries)
    {
        // Entries are added to those already in the map, and a shader already present keeps its
        // earlier name, so a caller that wants a fresh set clears the map first.
        for (const auto& entry : entries)
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ entry.first->GetInstanceID() }, core::string(entry.second));
        mapper->m_Shaders.RebuildNameToObject();
    }

    // Returns the IDs in lookup order, so comparing with a vector checks the order of equal names
    // as well as which shaders were found.
    std::vector<int32_t> IDsNamed(const char* name)
    {
        std::vector<int32_t> ids;
        const auto range = mapper->m_Shaders.EqualRange(core::string(name));
        for (auto it = range.first; it != range.second; ++it)
            ids.push_back(it->instanceID);
        return ids;
    }

    ShaderObjects objects;
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
};

TEST_F(ScriptMapperTest, AReadKeepsEachShadersFirstNameAndOrdersEqualNamesByID)
{
    // A reference in memory: the instance ID, then a path ID of 0.
    StreamBytes stored;
    // The count is of stored pairs, not of shaders: ID 30 appears twice, so four pairs leave three
    // entries.
    stored.Int(4);
    stored.Int(30).Int(0).Int(0).String("Same").Int(10).Int(0).Int(0).String("Same");
    stored.Int(30).Int(0).Int(0).String("Renamed").Int(20).Int(0).Int(0).String("Other");
    // This byte is m_PreloadShaders, stored after the map. The member is set to false beforehand,
    // so finding it true shows that the read got past all four pairs.
    stored.bytes.push_back(1);
    mapper->m_PreloadShaders = false;
    {
        const Bytes bytes = stored.bytes;
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { mapper->SerializeStreamedRead(reader); });
        const NameToObjectMap::ObjectToName& names = mapper->m_Shaders.m_ObjectToName;
        ASSERT_EQ(3u, names.size());
        EXPECT_STREQ("Same", names.at(ShaderReference{ 30 }).c_str());
        // The stream holds 30 before 10, but the map orders its keys by ID, and the lookup follows
        // the map.
        EXPECT_EQ((std::vector<int32_t>{ 10, 30 }), IDsNamed("Same"));
        EXPECT_EQ((std::vector<int32_t>{ 20 }), IDsNamed("Other"));
        EXPECT_TRUE(mapper->m_PreloadShaders);
    }
}

TEST_F(ScriptMapperTest, TheNameMapIsWrittenUnlessTheFlagSaysOnlyWhenPreloaded)
{
    // No rebuild is needed here, because writing uses m_ObjectToName and not the lookup.
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ 7 }, core::string("Seven"));
    const struct
    {
        uint32_t flags;
        bool preload;
        Bytes expected;
    } cases[] = {
        { kTransferShaderNamesOnlyWhenPreloaded, false, { 0 } },
        { kTransferShaderNamesOnlyWhenPreloaded, true, StreamBytes().Int(1).Int(7).Int(0).Int(0).String("Seven").bytes },
        { 0, false, StreamBytes().Int(1).Int(7).Int(0).Int(0).String("Seven").bytes },
    };
    for (const auto& c : cases)
    {
        mapper->m_PreloadShaders = c.preload;
        Bytes expected = c.expected;
        // A single expected byte is the case without the map, already complete; the other cases
        // still lack the preload byte that follows the map.
        if (expected.size() != 1)
            expected.push_back(c.preload ? 1 : 0);
        EXPECT_EQ(expected, WriteWith([&](StreamedWriter& writer) { mapper->SerializeStreamedWrite(writer); }, c.flags));
    }
}

// Reverses the order of the IDs it is shown.
class ReversingIDs : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        // IDs 10, 20 and 30 become 90, 80 and 70, so a remap that kept the old order would be
        // noticed.
        return 100 - instanceID;
    }
    std::vector<int32_t> seen;
};

TEST_F(ScriptMapperTest, RemappingReKeysTheMapAndRebuildsTheNames)
{
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ 10 }, core::string("Same"));
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ 20 }, core::string("Same"));
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ 30 }, core::string("Other"));
    mapper->m_Shaders.RebuildNameToObject();
    ReversingIDs ids;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&ids);
    mapper->SerializeRemapPPtrs(remapper);
    // Each key is shown to the functor once, in ascending order of the old IDs.
    EXPECT_EQ((std::vector<int32_t>{ 10, 20, 30 }), ids.seen);
    std::vector<int32_t> keys;
    for (const auto& entry : mapper->m_Shaders.m_ObjectToName)
        keys.push_back(entry.first.instanceID);
    EXPECT_EQ((std::vector<int32_t>{ 70, 80, 90 }), keys);
    // The two shaders named "Same" were 10 and 20 and are now 90 and 80; the rebuilt lookup lists
    // them by their new IDs.
    EXPECT_EQ((std::vector<int32_t>{ 80, 90 }), IDsNamed("Same"));
    EXPECT_EQ((std::vector<int32_t>{ 70 }), IDsNamed("Other"));
}

TEST_F(ScriptMapperTest, TheNameLookupFindsExactNamesAmongPrefixesHighBytesAndTheEmptyName)
{
    // Stored in an order unlike the names' byte order: each exact name is
    // found among its prefixes, a byte above 0x7F and the empty name, equal
    // names in insertion order, and names between them find nothing.
    const char* const names[] = { "AB", "A\xC3", "", "A", "B", "A" };
    // IDs follow the array position: the empty name at index 2 gets 30, and "A" at indexes 3 and 5
    // gets 40 and 60.
    for (int32_t i = 0; i < 6; ++i)
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ 10 * (i + 1) }, core::string(names[i]));
    mapper->m_Shaders.RebuildNameToObject();
    const struct
    {
        const char* name;
        std::vector<int32_t> ids;
    } cases[] = {
        { "", { 30 } },
        { "A", { 40, 60 } },
        { "AB", { 10 } },
        { "A\xC3", { 20 } },
        { "B", { 50 } },
        { "AA", {} },
        { "A\xC3\xC3", {} },
        { "C", {} },
    };
    // The misses cover different places in the sorted names: "AA" falls between "A" and "AB", and
    // "C" lies past the last entry, where the search must stop at the end. "A\xC3" sorts after
    // "AB" because bytes compare as unsigned.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ids, IDsNamed(c.name));
    }
}

TEST_F(ScriptMapperTest, FindShaderPrefersOrdinaryShadersAndTranslatesOldNamesOnce)
{
    // Has to equal kHiddenInternalFlags, which is local to ScriptMapper.cpp; a change there must
    // be repeated here.
    const uint32_t hidden = 61;
    const struct
    {
        const char* name;
        uint32_t firstFlags, secondFlags;
        int expected; // 0 first, 1 second
    } cases[] = {
        { "ordinary then hidden", 0, hidden, 0 },
        { "hidden then ordinary", hidden, 0, 1 },
        { "two ordinary: the later", 0, 0, 1 },
        { "two hidden: the first", hidden, hidden, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // first is the one of the lower instance ID: the map's order.
        Shader* first = objects.Make("Standard");
        Shader* second = objects.Make("Standard");
        if (second->GetInstanceID() < first->GetInstanceID())
            std::swap(first, second);
        first->SetHideFlags(c.firstFlags);
        second->SetHideFlags(c.secondFlags);
        // Shaders made for earlier cases still exist, so emptying the map is what keeps them out
        // of this case's search.
        mapper->m_Shaders.m_ObjectToName.clear();
        Know({ { first, "Standard" }, { second, "Standard" } });
        EXPECT_EQ(c.expected == 0 ? first : second, mapper->FindShader("Standard"));
    }
    mapper->m_Shaders.m_ObjectToName.clear();
    Shader* diffuse = objects.Make("Legacy Shaders/Diffuse");
    Shader* vertexLit = objects.Make("Legacy Shaders/VertexLit");
    Shader* skybox = objects.Make("Skybox/6 Sided");
    Know({ { diffuse, "Legacy Shaders/Diffuse" }, { vertexLit, "Legacy Shaders/VertexLit" }, { skybox, "Skybox/6 Sided" } });
    EXPECT_EQ(diffuse, mapper->FindShader("Diffuse"));
    EXPECT_EQ(diffuse, mapper->FindShader(" Diffuse"));
    EXPECT_EQ(vertexLit, mapper->FindShader("VertexLit"));
    EXPECT_EQ(vertexLit, mapper->FindShader(" VertexLit"));
    EXPECT_EQ(skybox, mapper->FindShader("RenderFX/Skybox"));
    EXPECT_EQ(nullptr, mapper->FindShader("Diffuse "));
    // This name is neither in the map nor an old name, so both steps fail. A translation can also
    // succeed without a shader to match, as the " Glossy" check below shows on the table alone.
    EXPECT_EQ(nullptr, mapper->FindShader("Legacy Shaders/Specular"));
    EXPECT_EQ(nullptr, mapper->FindShader("Specular "));
    EXPECT_STREQ("Legacy Shaders/Specular", FindNewBuiltinShaderName(" Glossy"));
    EXPECT_STREQ("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", FindNewBuiltinShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"));
    EXPECT_EQ(nullptr, FindNewBuiltinShaderName("Legacy Shaders/Diffuse"));
    // A shader that is gone is skipped.
    objects.Clear();
    // The map still lists the three IDs, so "Diffuse" is translated and its entry found, but the
    // ID no longer resolves to an object.
    EXPECT_EQ(nullptr, mapper->FindShader("Diffuse"));
}
}

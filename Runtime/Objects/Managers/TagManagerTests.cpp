// Tag, layer and sorting-layer names: the built-in values, reading user
// names from data in every reading kind, writing them back, and the lookups.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    typedef std::vector<std::string> Names;
    typedef std::vector<std::pair<std::string, uint32_t> > SortingLayerRows;

    // A tag manager with an instance ID, destroyed at the end of the test.
    struct ProducedTagManager
    {
        ProducedTagManager()
            : manager(static_cast<TagManager*>(Object::Produce(&TypeRecords::TagManager, 0, kMemBaseObject, kCreateObjectDefault))) {}
        ~ProducedTagManager() { DestroySingleObject(manager); }
        TagManager* operator->() const { return manager; }
        TagManager* manager;
    };

    // The streamed form of a tag manager's data, in either byte order.
    struct TagData
    {
        Names tags;
        Names layers;
        SortingLayerRows sortingLayers;
    };

    class StreamBuilder
    {
    public:
        explicit StreamBuilder(bool swap) : m_Swap(swap) {}

        void U32(uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                m_Bytes.push_back(uint8_t(value >> (m_Swap ? 24 - 8 * i : 8 * i)));
        }
        void String(const std::string& text)
        {
            U32(uint32_t(text.size()));
            m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
            while (m_Bytes.size() % 4 != 0)
                m_Bytes.push_back(0);
        }
        void Strings(const Names& names)
        {
            U32(uint32_t(names.size()));
            for (const std::string& name : names)
                String(name);
        }
        const Bytes& GetBytes() const { return m_Bytes; }

    private:
        bool m_Swap;
        Bytes m_Bytes;
    };

    Bytes Encode(const TagData& data, bool swap)
    {
        StreamBuilder builder(swap);
        builder.Strings(data.tags);
        builder.Strings(data.layers);
        builder.U32(uint32_t(data.sortingLayers.size()));
        for (const auto& [name, uniqueID] : data.sortingLayers)
        {
            builder.String(name);
            builder.U32(uniqueID);
        }
        return builder.GetBytes();
    }

    void ReadTagData(TagManager& manager, const TagData& data, bool swap)
    {
        if (swap)
            ReadWith<SwappedStreamedReader>(Encode(data, true), [&](SwappedStreamedReader& reader) { manager.SerializeStreamedReadSwapped(reader); });
        else
            ReadWith<StreamedReader>(Encode(data, false), [&](StreamedReader& reader) { manager.SerializeStreamedRead(reader); });
    }

    // The 32 layer names with some of them set.
    Names Layers(size_t count, std::initializer_list<std::pair<size_t, const char*> > names)
    {
        Names layers(count);
        for (const auto& [index, name] : names)
            layers[index] = name;
        return layers;
    }

    TEST(TagManager, ResetGivesTheBuiltinNames)
    {
        LogCapture log;
        ProducedTagManager tags;
        // Data first, so that Reset has something to undo.
        ReadTagData(*tags.manager, { { "A" }, Layers(32, { { 9, "Nine" } }), { { "Back", 7 } } }, false);
        tags->Reset();

        const std::pair<const char*, uint32_t> tagRows[] = {
            { "Untagged", 0 }, { "Respawn", 1 }, { "Finish", 2 }, { "EditorOnly", 3 },
            { "MainCamera", 5 }, { "Player", 6 }, { "GameController", 7 }, { "A", 0xFFFFFFFFu }, { "", 0xFFFFFFFFu }
        };
        for (const auto& [name, tag] : tagRows)
        {
            EXPECT_EQ(tag, tags->TagNameToTag(name)) << name;
            if (tag != 0xFFFFFFFFu)
            {
                EXPECT_STREQ(name, tags->TagToTagName(tag).c_str());
            }
        }
        EXPECT_STREQ("", tags->TagToTagName(4).c_str());
        EXPECT_STREQ("", tags->TagToTagName(20000).c_str());

        const char* const layerNames[8] = { "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "" };
        for (uint32_t index = 0; index < 8; ++index)
        {
            EXPECT_STREQ(layerNames[index], tags->LayerToLayerName(index).c_str()) << index;
            EXPECT_EQ(layerNames[index][0] != 0 ? int32_t(index) : -1, tags->LayerNameToLayer(layerNames[index])) << index;
        }
        EXPECT_STREQ("", tags->LayerToLayerName(9).c_str());
        EXPECT_EQ(1u, tags->GetSortingLayerCount());
        EXPECT_EQ(0, tags->GetDefaultSortingLayerIndex());
        EXPECT_STREQ("Default", tags->GetSortingLayerNameFromValue(0).c_str());
        EXPECT_TRUE(log.GetMessages().empty());

        EXPECT_STREQ("", tags->LayerToLayerName(32).c_str());
        log.ExpectMessage("Layer index out of bounds", kLogTypeError);
    }

    TEST(TagManager, ReadingRegistersUserTagsAndLayers)
    {
        struct Row
        {
            const char* what;
            TagData data;
            std::vector<std::pair<std::string, uint32_t> > tagsByName;
            std::vector<std::pair<uint32_t, std::string> > tagNames;
            std::vector<std::pair<uint32_t, std::string> > layerNames;
            std::vector<std::pair<std::string, int32_t> > layersByName;
            Names logged;
        };
        const Row rows[] = {
            { "user tags and layers", { { "A", "B" }, Layers(32, { { 2, "Foo" }, { 8, "Eight" }, { 31, "Last" } }), {} },
                { { "A", 20000 }, { "B", 20001 }, { "Foo", 0xFFFFFFFFu } },
                { { 20000, "A" }, { 20001, "B" }, { 20002, "" } },
                { { 2, "Ignore Raycast" }, { 8, "Eight" }, { 31, "Last" } },
                { { "Foo", -1 }, { "Eight", 8 }, { "Last", 31 }, { "", 9 } }, {} },
            { "fewer than nine layer names", { {}, Layers(8, { { 0, "Zero" } }), {} },
                {}, {}, { { 0, "Default" }, { 8, "" } }, { { "", -1 }, { "Zero", -1 } }, {} },
            { "more than 32 layer names", { {}, Layers(33, { { 32, "Extra" }, { 10, "Ten" } }), {} },
                {}, {}, { { 10, "Ten" } }, { { "Extra", -1 }, { "", 8 } }, {} },
            { "unnamed user layers", { {}, Layers(10, {}), {} },
                {}, {}, { { 8, "" }, { 9, "" } }, { { "", 8 } }, {} },
            { "a user tag named like a built-in one", { { "Player" }, Layers(32, {}), {} },
                { { "Player", 6 } }, { { 6, "Player" }, { 20000, "Player" } }, {}, {},
                { "Default GameObject Tag: Player already registered" } },
            { "a duplicate user layer", { {}, Layers(10, { { 8, "Water" }, { 9, "Dup" } }), {} },
                {}, {}, { { 8, "Water" }, { 4, "Water" } }, { { "Water", 4 }, { "Dup", 9 } },
                { "Default GameObject BitMask: Water already registered" } },
        };
        for (const Row& row : rows)
        {
            for (bool swap : { false, true })
            {
                SCOPED_TRACE(std::string(row.what) + (swap ? ", swapped" : ", native"));
                LogCapture log;
                ProducedTagManager tags;
                ReadTagData(*tags.manager, row.data, swap);
                for (const auto& [name, tag] : row.tagsByName)
                    EXPECT_EQ(tag, tags->TagNameToTag(name.c_str())) << name;
                for (const auto& [tag, name] : row.tagNames)
                    EXPECT_EQ(name, tags->TagToTagName(tag).c_str()) << tag;
                for (const auto& [index, name] : row.layerNames)
                    EXPECT_EQ(name, tags->LayerToLayerName(index).c_str()) << index;
                for (const auto& [name, index] : row.layersByName)
                    EXPECT_EQ(index, tags->LayerNameToLayer(name.c_str())) << name;
                const std::vector<CapturedLogMessage> messages = log.GetMessages();
                ASSERT_EQ(row.logged.size(), messages.size());
                for (size_t i = 0; i < messages.size(); ++i)
                {
                    EXPECT_EQ(row.logged[i], messages[i].message);
                    EXPECT_EQ(kLogTypeLog, messages[i].type);
                }
            }
        }
    }

    TEST(TagManager, DuplicateRegistrationsKeepTheFirstAndReportPlainly)
    {
        LogCapture log;
        ProducedTagManager tags;
        tags->RegisterTag(7, core::string("Other"));
        tags->RegisterLayer(5, core::string("Renamed"));
        tags->RegisterLayer(12, core::string(""));
        tags->RegisterLayer(13, core::string(""));
        EXPECT_STREQ("GameController", tags->TagToTagName(7).c_str());
        EXPECT_EQ(7u, tags->TagNameToTag(core::string("Other")));
        EXPECT_STREQ("UI", tags->LayerToLayerName(5).c_str());
        EXPECT_EQ(5, tags->LayerNameToLayer(core::string("Renamed")));
        EXPECT_EQ(12, tags->LayerNameToLayer(core::string("")));
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(2u, messages.size());
        EXPECT_EQ("Default GameObject Tag for name: Other already registered", messages[0].message);
        EXPECT_EQ("Default GameObject BitMask for name: Renamed already registered", messages[1].message);
        for (const CapturedLogMessage& message : messages)
            EXPECT_EQ(kLogTypeLog, message.type);
    }

    TEST(TagManager, SortingLayersByPositionValueAndUniqueID)
    {
        struct Row
        {
            SortingLayerRows stored;
            int32_t defaultIndex;
            size_t count;
        };
        const Row rows[] = {
            { { { "Back", 7 }, { "Default", 0 }, { "Front", 9 } }, 1, 3 },
            // No default layer: one is put first, shifting every value.
            { { { "Back", 7 }, { "Front", 9 } }, 0, 3 },
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.defaultIndex);
            ProducedTagManager tags;
            ReadTagData(*tags.manager, { {}, Layers(32, {}), row.stored }, false);
            EXPECT_EQ(row.defaultIndex, tags->GetDefaultSortingLayerIndex());
            ASSERT_EQ(row.count, tags->GetSortingLayerCount());
            const int32_t back = row.defaultIndex == 1 ? -1 : 1;
            const int32_t front = row.defaultIndex == 1 ? 1 : 2;
            EXPECT_STREQ("Default", tags->GetSortingLayerNameFromValue(0).c_str());
            EXPECT_STREQ("Back", tags->GetSortingLayerNameFromValue(back).c_str());
            EXPECT_STREQ("Front", tags->GetSortingLayerNameFromValue(front).c_str());
            EXPECT_STREQ("<unknown layer>", tags->GetSortingLayerNameFromValue(front + 1).c_str());
            EXPECT_STREQ("<unknown layer>", tags->GetSortingLayerNameFromValue(-2).c_str());
            EXPECT_EQ(7u, tags->GetSortingLayerUniqueIDFromValue(back));
            EXPECT_EQ(0u, tags->GetSortingLayerUniqueIDFromValue(front + 1));
            EXPECT_EQ(back, tags->GetSortingLayerValueFromUniqueID(7));
            EXPECT_EQ(front, tags->GetSortingLayerValueFromUniqueID(9));
            EXPECT_EQ(0, tags->GetSortingLayerValueFromUniqueID(5));
            EXPECT_EQ(0, tags->GetSortingLayerValueFromUniqueID(0));
            EXPECT_EQ(9u, tags->GetSortingLayerUniqueIDFromName(core::string("Front")));
            EXPECT_EQ(0u, tags->GetSortingLayerUniqueIDFromName(core::string("Missing")));
            EXPECT_EQ(0u, tags->GetSortingLayerUniqueIDFromName(core::string("")));
            EXPECT_FALSE(tags->IsSortingLayerUniqueIDValid(5));
            EXPECT_TRUE(tags->IsSortingLayerUniqueIDValid(9));
            EXPECT_TRUE(tags->IsSortingLayerUniqueIDValid(0));
        }
    }

    TEST(TagManager, WritingGivesUserTagsAllLayersAndSortingLayers)
    {
        ProducedTagManager tags;
        const TagData stored = { { "A", "", "B" }, Layers(32, { { 8, "Eight" } }), { { "Back", 7 }, { "Default", 0 } } };
        ReadTagData(*tags.manager, stored, false);
        // A tag outside the written range stays out of the data.
        tags->RegisterTag(30001, core::string("Far"));

        TagData expected = stored;
        expected.layers = Layers(32, { { 0, "Default" }, { 1, "TransparentFX" }, { 2, "Ignore Raycast" }, { 4, "Water" }, { 5, "UI" }, { 8, "Eight" } });
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*tags.manager, buffer, 0);
        EXPECT_EQ(Encode(expected, false), ToBytes(buffer));

        // Writing for a file leaves the unnamed tags out.
        expected.tags = { "A", "B" };
        WriteObjectToBuffer(*tags.manager, buffer, kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(Encode(expected, false), ToBytes(buffer));
    }

    TEST(TagManager, SafeReadingOfCurrentAndVersionOneData)
    {
        // Current data through the generated tree.
        ProducedTagManager tags;
        TypeTree current;
        GenerateTypeTree(*tags.manager, current, 0);
        EXPECT_EQ(2, current.m_Nodes[0].m_Version);
        ProducedTagManager copy;
        SafeReadWith(current, Encode({ { "A" }, Layers(9, { { 8, "Eight" } }), { { "Front", 3 } } }, false),
            [&](SafeReader& reader) { copy->SerializeSafeRead(reader); });
        EXPECT_EQ(20000u, copy->TagNameToTag(core::string("A")));
        EXPECT_EQ(8, copy->LayerNameToLayer(core::string("Eight")));
        EXPECT_EQ(1, copy->GetSortingLayerValueFromUniqueID(3));

        // Version 1 names each layer in a field of its own; absent ones are
        // not registered.
        TypeTree old;
        BuildTestTypeTree(old, {
            { 0, "TagManager", "Base", -1, kMetaAnyChildAligned, false, 1 },
            { 1, "string", "Builtin Layer 2", -1, kMetaInternalField | kMetaAnyChildAligned },
            { 2, "Array", "Array", -1, kMetaInternalField | kMetaAlignBytes, true },
            { 3, "int", "size", 4 },
            { 3, "char", "data", 1 },
            { 1, "string", "User Layer 9", -1, kMetaInternalField | kMetaAnyChildAligned },
            { 2, "Array", "Array", -1, kMetaInternalField | kMetaAlignBytes, true },
            { 3, "int", "size", 4 },
            { 3, "char", "data", 1 },
            { 1, "string", "User Layer 11", -1, kMetaInternalField | kMetaAnyChildAligned },
            { 2, "Array", "Array", -1, kMetaInternalField | kMetaAlignBytes, true },
            { 3, "int", "size", 4 },
            { 3, "char", "data", 1 },
        });
        StreamBuilder data(false);
        data.String("Foo");
        data.String("Nine");
        data.String("");
        ProducedTagManager older;
        SafeReadWith(old, data.GetBytes(), [&](SafeReader& reader) { older->SerializeSafeRead(reader); });
        EXPECT_STREQ("Ignore Raycast", older->LayerToLayerName(2).c_str());
        EXPECT_STREQ("Nine", older->LayerToLayerName(9).c_str());
        EXPECT_EQ(9, older->LayerNameToLayer(core::string("Nine")));
        EXPECT_EQ(11, older->LayerNameToLayer(core::string("")));
        EXPECT_EQ(-1, older->LayerNameToLayer(core::string("Foo")));
        EXPECT_EQ(1u, older->GetSortingLayerCount());
    }
}

// Type-tree generation of a behaviour's script fields: the nodes of nested
// classes, structs and their arrays, the byte offsets of fields in the
// script object, no script call, and the tree a written file stores being
// the one its reader generates.
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptTreeKindTestSupport.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
    using namespace ScriptTreeKindTests;

    class ScriptTypeTreeKind : public ScriptTreeKindFixture
    {
    protected:
        // A behaviour running a new Sample, and its tree.
        Ref<Sample> Generate(TypeTree& tree)
        {
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            if (behaviour != nullptr)
                GenerateTypeTree(*behaviour, tree, 0);
            return sample;
        }
    };

    const char kPartFields[] =
        "int weight 4,string label -1 0x8000{Array Array -1 0x4001{int size 4 0x1,char data 1 0x1}},"
        "PPtr<$Object> owner 12{int m_FileID 4 0x1,SInt64 m_PathID 8 0x1}";

    TEST_F(ScriptTypeTreeKind, ABehavioursTreeHoldsItsScriptFieldsAndCallsNoScript)
    {
        TypeTree tree;
        Ref<Sample> sample = Generate(tree);
        ASSERT_TRUE(sample != nullptr);
        const TypeTreeIterator root = tree.Root();
        EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_Enabled", "m_Script", "m_Name", "count", "numbers", "part", "spot", "parts", "target",
                      "targets", "spots", "titles" }),
            TypeTreeChildNames(root));

        // Arrays of serializable classes and structs hold "Array" directly;
        // an int array is a "vector".
        struct Case { const char* field; std::string shape; };
        const Case cases[] = {
            { "count", "int count 4" },
            { "numbers", "vector numbers -1{Array Array -1{int size 4,int data 4}}" },
            { "part", std::string("Part part -1 0x8000{") + kPartFields + "}" },
            { "spot", "Spot spot 8{int x 4,int y 4}" },
            { "parts", std::string("Part parts -1 0x8000{Array Array -1 0x8000{int size 4,Part data -1 0x8000{") + kPartFields + "}}}" },
            { "targets", "vector targets -1{Array Array -1{int size 4,PPtr<$Object> data 12{int m_FileID 4 0x1,SInt64 m_PathID 8 0x1}}}" },
            { "spots", "Spot spots -1{Array Array -1{int size 4,Spot data 8{int x 4,int y 4}}}" },
        };
        for (const Case& c : cases)
        {
            const TypeTreeIterator node = FindTypeTreeChild(root, c.field);
            ASSERT_FALSE(node.IsNull()) << c.field;
            EXPECT_EQ(c.shape, RenderTypeTreeNode(node)) << c.field;
        }

        EXPECT_EQ(0, sample->before);
        EXPECT_EQ(0, sample->after);
        // A null class field gets its object; arrays are never replaced.
        ASSERT_TRUE(sample->part != nullptr);
        EXPECT_EQ(7, sample->part->weight);
        EXPECT_TRUE(sample->parts == nullptr);
        EXPECT_TRUE(sample->spots == nullptr);
        EXPECT_TRUE(sample->numbers == nullptr);
    }

    // Fields in the script object, embedded structs' fields among them, are
    // located from its start with the top bit; fields of other objects have
    // no offset.
    TEST_F(ScriptTypeTreeKind, ScriptFieldsGetTheirOffsetInTheScriptObject)
    {
        TypeTree tree;
        Ref<Sample> sample = Generate(tree);
        ASSERT_TRUE(sample != nullptr);
        const TypeTreeIterator root = tree.Root();
        const char* start = reinterpret_cast<const char*>(sample.GetObject());
        auto scriptOffset = [&](const void* field) { return uint32_t(static_cast<const char*>(field) - start) | kScriptByteOffsetBit; };
        EXPECT_EQ(scriptOffset(&sample->count), FindTypeTreeChild(root, "count").GetByteOffset());
        EXPECT_EQ(scriptOffset(&sample->spot.y), FindTypeTreeChild(FindTypeTreeChild(root, "spot"), "y").GetByteOffset());
        EXPECT_EQ(kNoTypeTreeByteOffset, FindTypeTreeChild(FindTypeTreeChild(root, "part"), "weight").GetByteOffset());
    }

    // The reader compares the stored tree with the one it generates for a
    // behaviour of the same script: equal trees read the streamed data.
    TEST_F(ScriptTypeTreeKind, AWrittenBehaviourStoresTheTreeItsReaderGenerates)
    {
        ::MonoBehaviour* written = nullptr;
        ASSERT_TRUE(MakeFilledSample(written) != nullptr);
        WriteAndOpen(*written);

        ::MonoBehaviour* read = nullptr;
        Ref<Sample> copy = MakeScript<Sample>(read);
        ASSERT_TRUE(copy != nullptr);
        const TypeTree* stored = nullptr;
        EXPECT_FALSE(ReadInto(*read, &stored)) << "the layouts must compare equal";
        ASSERT_NE(nullptr, stored);
        TypeTree current;
        GenerateTypeTree(*read, current, kTransferGenerateCurrentTypeTree);
        EXPECT_EQ(RenderTypeTreeNode(current.Root()), RenderTypeTreeNode(stored->Root()));

        EXPECT_EQ(41, copy->count);
        ASSERT_TRUE(copy->numbers != nullptr);
        EXPECT_EQ(9, (*copy->numbers)[2]);
        EXPECT_EQ((std::vector<std::string>{ "3 three", "7 " }), PartTexts(copy->parts));
        EXPECT_EQ((std::vector<std::string>{ "1,2" }), SpotTexts(copy->spots));
        EXPECT_EQ(6, copy->spot.y);
        ASSERT_TRUE(copy->part != nullptr);
        EXPECT_EQ("four", ScriptText(copy->part->label));
    }

    // Every binary kind's table holds the 27 built-in types and its own
    // structural functions; a class's cache fills the keys in their order.
    TEST_F(ScriptTypeTreeKind, TheTablesOfEveryBinaryKindAreRegisteredAndCached)
    {
        for (ScriptTransferKind kind : { kScriptTransferStreamedRead, kScriptTransferSwappedStreamedRead, kScriptTransferStreamedWrite,
                 kScriptTransferTypeTree, kScriptTransferRemapPPtrs, kScriptTransferSafeRead })
        {
            const ScriptTypeTransferTable* table = GetScriptTypeTransferTable(kind);
            ASSERT_NE(nullptr, table) << int(kind);
            EXPECT_EQ(27u, table->entries.size()) << int(kind);
            EXPECT_EQ(GetCorlibScriptClasses().boolean, table->entries[1].klass) << int(kind);
            EXPECT_EQ(0x100u, table->entries[1].metaFlags) << int(kind);
            EXPECT_TRUE(table->callbackTransfer != nullptr && table->arrayAccessor != nullptr && table->nestedObjectTransfer != nullptr
                && table->nestedArrayTransfer != nullptr && table->objectReference.transfer != nullptr) << int(kind);
        }
        MonoScriptCache scriptCache(Sample::StaticClass(), 0);
        bool reported = false;
        ASSERT_NE(nullptr, GetScriptTransferCommands(&scriptCache, kScriptTransferSafeRead, reported));
        const ScriptTransferCache* cache = scriptCache.transferCache.load();
        ASSERT_NE(nullptr, cache);
        ASSERT_GE(cache->count, 5);
        const ScriptTransferKey expected[] = { kScriptTransferStreamedRead, kScriptTransferStreamedWrite, kScriptTransferTypeTree,
            kScriptTransferRemapPPtrsKey, kScriptTransferSafeRead };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(expected[i], cache->slots[i].key) << i;
    }
}

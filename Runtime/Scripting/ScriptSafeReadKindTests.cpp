// Safe reading of a behaviour's script fields against a stored tree: the
// serialization callbacks, nested classes and their arrays on both element
// paths, former field names, refused counts, and data of another layout.
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTreeKindTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"

namespace
{
    using namespace ScriptTreeKindTests;
    using ScriptSafeReadKind = ScriptTreeKindFixture;

    struct Stored
    {
        std::vector<TypeTreeTestNode> rows;
        Bytes bytes;
    };

    // The behaviour's root with the rows of its stored script fields.
    std::vector<TypeTreeTestNode> StoredBehaviour(std::initializer_list<TypeTreeTestNode> fields)
    {
        std::vector<TypeTreeTestNode> rows = { { 0, "MonoBehaviour", "Base", -1 } };
        rows.insert(rows.end(), fields);
        return rows;
    }

    // "spots" with its element node flagged as given: 0 keeps the fast path.
    std::vector<TypeTreeTestNode> SpotsRows(uint32_t elementMeta)
    {
        return { { 1, "Spot", "spots", -1 }, { 2, "Array", "Array", -1, 0, true }, { 3, "int", "size", 4 }, { 3, "Spot", "data", 8, elementMeta },
            { 4, "int", "x", 4 }, { 4, "int", "y", 4 } };
    }

    // "parts": elements of variable size.
    std::vector<TypeTreeTestNode> PartsRows()
    {
        return { { 1, "Part", "parts", -1, kMetaAnyChildAligned }, { 2, "Array", "Array", -1, kMetaAnyChildAligned, true }, { 3, "int", "size", 4 },
            { 3, "Part", "data", -1, kMetaAnyChildAligned }, { 4, "int", "weight", 4 }, { 4, "string", "label", -1, kMetaAnyChildAligned },
            { 5, "Array", "Array", -1, kMetaAlignBytes, true }, { 6, "int", "size", 4 }, { 6, "char", "data", 1 } };
    }

    std::vector<TypeTreeTestNode> Concat(std::vector<TypeTreeTestNode> rows, const std::vector<TypeTreeTestNode>& more)
    {
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }

    // Reads the stored object into the behaviour through its own safe read.
    void SafeReadBehaviour(::MonoBehaviour& behaviour, const std::vector<TypeTreeTestNode>& rows, const Bytes& bytes, uint32_t flags = 0)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, rows);
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { behaviour.SerializeSafeRead(reader); }, flags);
    }

    TEST_F(ScriptSafeReadKind, OnAfterDeserializeRunsOnceAfterEveryFieldUnlessSkipped)
    {
        const Bytes bytes = StreamBytes().Int(2).Int(1).Int(2).Int(3).Int(4).bytes;
        for (uint32_t flags : { 0u, uint32_t(kTransferSkipScriptSerializationCallbacks) })
        {
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            SafeReadBehaviour(*behaviour, StoredBehaviour({}), Bytes(), flags);
            SafeReadBehaviour(*behaviour, Concat(StoredBehaviour({}), SpotsRows(0)), bytes, flags);
            EXPECT_EQ(0, sample->before) << flags;
            EXPECT_EQ(flags == 0 ? 2 : 0, sample->after) << flags;
            // The last field was read when it ran.
            EXPECT_EQ(flags == 0 ? 2 : -2, sample->spotsOnAfter) << flags;
        }
    }

    // Fixed-size elements are read in one run over the stored elements, others
    // one "data" at a time; both replace the array when the counts differ.
    TEST_F(ScriptSafeReadKind, NestedArraysTakeTheStoredCountOnEitherPath)
    {
        for (uint32_t elementMeta : { 0u, uint32_t(kMetaAlignBytes) })
        {
            SCOPED_TRACE(testing::Message() << "element meta " << elementMeta);
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            sample->spots = New<List<Spot>>();
            for (int32_t i = 0; i < 5; ++i)
                sample->spots->Add(Spot{ i, i });
            const Bytes bytes = StreamBytes().Int(3).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6)
                                    .Int(2).Int(11).String("eleven").Int(12).String("twelve").bytes;
            SafeReadBehaviour(*behaviour, Concat(Concat(StoredBehaviour({}), SpotsRows(elementMeta)), PartsRows()), bytes);
            EXPECT_EQ((std::vector<std::string>{ "1,2", "3,4", "5,6" }), SpotTexts(sample->spots));
            EXPECT_EQ(3, sample->spots->get_Capacity()) << "a new array of the stored count";
            EXPECT_EQ((std::vector<std::string>{ "11 eleven", "12 twelve" }), PartTexts(sample->parts));
        }
    }

    // The nested target is made before the lookup.
    TEST_F(ScriptSafeReadKind, ANullNestedClassFieldIsCreatedAndFilledEvenWhenAbsent)
    {
        struct Case { bool stored; int32_t weight; };
        for (const Case c : { Case{ true, 5 }, Case{ false, 7 } })
        {
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            if (c.stored)
                SafeReadBehaviour(*behaviour, StoredBehaviour({ { 1, "Part", "part", 4 }, { 2, "int", "weight", 4 } }), StreamBytes().Int(5).bytes);
            else
                SafeReadBehaviour(*behaviour, StoredBehaviour({ { 1, "int", "count", 4 } }), StreamBytes().Int(1).bytes);
            ASSERT_TRUE(sample->part != nullptr) << c.stored;
            EXPECT_EQ(c.weight, sample->part->weight) << c.stored;
        }
    }

    // Former names are registered under the script class names: the top
    // level is looked up under the script's, not under "MonoBehaviour".
    TEST_F(ScriptSafeReadKind, RenamedFieldsAreFoundUnderTheirFormerNames)
    {
        ::MonoBehaviour* behaviour = nullptr;
        Ref<Sample> sample = MakeScript<Sample>(behaviour);
        ASSERT_TRUE(sample != nullptr);
        SafeReadBehaviour(*behaviour,
            StoredBehaviour({ { 1, "Part", "part", -1, kMetaAnyChildAligned }, { 2, "string", "title", -1, kMetaAnyChildAligned },
                { 3, "Array", "Array", -1, kMetaAlignBytes, true }, { 4, "int", "size", 4 }, { 4, "char", "data", 1 }, { 1, "int", "total", 4 } }),
            StreamBytes().String("old").Int(12).bytes);
        EXPECT_EQ(12, sample->count);
        ASSERT_TRUE(sample->part != nullptr);
        EXPECT_EQ("old", ScriptText(sample->part->label));

        // The enclosing field's name is back once the script fields are read.
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, { 1, "int", "total", 4 } });
        std::string after;
        SafeReadWith(tree, StreamBytes().Int(3).bytes, [&](SafeReader& reader) {
            reader.BeginField("Base", "Holder", nullptr, false);
            TransferScriptObjectSafeRead(reader, behaviour->GetInstance(), Sample::StaticClass(), nullptr);
            after = reader.GetCurrentTypeName();
            reader.EndField();
        });
        EXPECT_EQ(3, sample->count);
        EXPECT_EQ("Holder", after);
    }

    // A count that cannot fit in the data is refused before anything is
    // made: the field keeps its array and the file is reported once.
    TEST_F(ScriptSafeReadKind, AStoredCountBeyondTheDataIsRefused)
    {
        struct Case { const char* field; std::vector<TypeTreeTestNode> rows; };
        const Case cases[] = { { "spots", SpotsRows(0) }, { "parts", PartsRows() } };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.field);
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            sample->spots = New<List<Spot>>();
            sample->spots->Add(Spot{ 8, 9 });
            sample->parts = Array<Ref<Part>>::New(1);
            const Ref<List<Spot>> spots = sample->spots;
            const Ref<Array<Ref<Part>>> parts = sample->parts;
            LogCapture capture;
            SafeReadBehaviour(*behaviour, Concat(StoredBehaviour({}), c.rows), StreamBytes().Int(100000).Int(1).bytes);
            const size_t reports = capture.GetMessages().size();
            EXPECT_GE(reports, 1u);
            EXPECT_LE(reports, 2u);
            for (size_t i = 0; i < reports; ++i)
                EXPECT_TRUE(capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
            EXPECT_TRUE(sample->spots == spots);
            EXPECT_EQ((std::vector<std::string>{ "8,9" }), SpotTexts(sample->spots));
            EXPECT_TRUE(sample->parts == parts);
            EXPECT_TRUE(parts->Get(0) == nullptr);
        }
    }

    // A class with a field added, one removed and the rest reordered reads
    // the written data through the stored tree, every kept value intact.
    TEST_F(ScriptSafeReadKind, DataOfAnotherLayoutKeepsEveryKeptValue)
    {
        ::MonoBehaviour* written = nullptr;
        ASSERT_TRUE(MakeFilledSample(written) != nullptr);
        WriteAndOpen(*written);

        ::MonoBehaviour* read = nullptr;
        Ref<Reshaped> reshaped = MakeScript<Reshaped>(read);
        ASSERT_TRUE(reshaped != nullptr);
        reshaped->extra = 17;
        EXPECT_TRUE(ReadInto(*read));
        EXPECT_EQ(41, reshaped->count);
        EXPECT_EQ(17, reshaped->extra);
        ASSERT_TRUE(reshaped->numbers != nullptr);
        ASSERT_EQ(3, reshaped->numbers->GetLength());
        EXPECT_EQ(9, (*reshaped->numbers)[2]);
        ASSERT_TRUE(reshaped->part != nullptr);
        EXPECT_EQ(4, reshaped->part->weight);
        EXPECT_EQ("four", ScriptText(reshaped->part->label));
        EXPECT_EQ((std::vector<std::string>{ "3 three", "7 " }), PartTexts(reshaped->parts));
        EXPECT_EQ((std::vector<std::string>{ "1,2" }), SpotTexts(reshaped->spots));
    }

    // A string array written by the behaviour comes back whole whether the
    // stored layout is the reader's own or another one; on the second the
    // reader's own array of that length (made by its constructor) takes the
    // stored texts, a null element coming back empty.
    TEST_F(ScriptSafeReadKind, AStringArrayKeepsItsTextsOnEitherReader)
    {
        ::MonoBehaviour* written = nullptr;
        Ref<Sample> sample = MakeScript<Sample>(written);
        ASSERT_TRUE(sample != nullptr);
        sample->titles = Array<Ref<String>>::New(3);
        sample->titles->Set(0, String::NewFromUTF8("fïrst ✓"));
        sample->titles->Set(2, String::NewFromUTF8("a third title, longer than any short-string buffer"));
        for (const bool otherLayout : { false, true })
        {
            SCOPED_TRACE(otherLayout ? "another layout" : "the same layout");
            // The file keeps the layout verdict of its first read.
            WriteAndOpen(*written);
            ::MonoBehaviour* read = nullptr;
            Ref<Array<Ref<String>>> titles;
            if (otherLayout)
            {
                Ref<Reshaped> reshaped = MakeScript<Reshaped>(read);
                ASSERT_TRUE(reshaped != nullptr && reshaped->titles != nullptr);
                EXPECT_EQ("default", ScriptText(reshaped->titles->Get(1)));
                EXPECT_TRUE(ReadInto(*read));
                titles = reshaped->titles;
            }
            else
            {
                Ref<Sample> same = MakeScript<Sample>(read);
                ASSERT_TRUE(same != nullptr);
                EXPECT_FALSE(ReadInto(*read));
                titles = same->titles;
            }
            ASSERT_TRUE(titles != nullptr);
            ASSERT_EQ(3, titles->GetLength());
            EXPECT_EQ("fïrst ✓", ScriptText(titles->Get(0)));
            EXPECT_EQ("", ScriptText(titles->Get(1)));
            EXPECT_EQ("a third title, longer than any short-string buffer", ScriptText(titles->Get(2)));
        }
    }
}

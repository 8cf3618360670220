// Script fields holding GUI styles through the script-data kinds: streamed
// in both byte orders, the type tree's field list, the safe reader (the
// style's wrappers built anew), reference remapping and JSON.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Runtime/Scripting/ScriptBuiltinKinds.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Scripting/ScriptTypeTransferTablesTestSupport.h"
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace GUIStyleDataTests
{
    // The same image name goes into the class declaration, the registration and the manager's list
    // of images; the three have to agree for StyleHolder to be found.
    constexpr const char* kImage = "GUIStyleDataTests.dll";
    using ScriptStyle = TarvoEngine::GUIStyle;

    // One field for each case: a style that is set, an array with a null in the middle, and a
    // field that Fill leaves null.
    class StyleHolder : public ScriptObject
    {
        TARVO_CLASS_NAMED(StyleHolder, ScriptObject, "StyleHolder", "Tests", kImage)
    public:
        Ref<ScriptStyle> style;
        Ref<Array<Ref<ScriptStyle>>> styles;
        Ref<ScriptStyle> missing;
    };

    // SetUp calls this for each test, but the static's initialiser registers the class only once
    // in the process. The error count is kept, so a failed registration fails every test that
    // follows, not just the first.
    void EnsureRegistered()
    {
        static const int s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<StyleHolder>("Tests", "StyleHolder").Serializable()
                .TARVO_FIELD(StyleHolder, style, kFieldPublic).TARVO_FIELD(StyleHolder, styles, kFieldPublic)
                .TARVO_FIELD(StyleHolder, missing, kFieldPublic);
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    ScriptingObjectPtr Ptr(const Ref<StyleHolder>& holder) { return ToScriptingObject(holder.GetObject()); }
    ::GUIStyle& Record(const Ref<ScriptStyle>& style) { return *reinterpret_cast<::GUIStyle*>(style->m_Ptr); }

    // Counts the references a remap walk hands over.
    class CountingFunctor : public GenerateIDFunctor
    {
    public:
        // Hands back the ID it was given, so the walk counts references without redirecting them.
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override
        {
            ++count;
            return instanceID;
        }
        int count = 0;
    };

    // The order in SetUp matters: the class is registered and the module started before the
    // manager is made, and TearDown goes the other way, destroying the manager while the module is
    // still up.
    class GUIStyleData : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureRegistered();
            IMGUIModuleInitialize();
            // The tables are made with the module present, so they hold the style row.
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage });
            ASSERT_NE(nullptr, m_Manager);
        }
        void TearDown() override
        {
            // TearDown also runs when the assertion in SetUp has failed, and then there is no
            // manager to destroy.
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
            IMGUIModuleCleanup();
        }

        // Builds a style whose values differ from a new one's in several places: plain fields, a
        // flag, an offset reached through its wrapper, and a state colour written straight into
        // the native record. The colour parts are binary fractions, so ExpectRead can compare them
        // exactly.
        static Ref<ScriptStyle> Styled(const char* name, int32_t fontSize)
        {
            Ref<ScriptStyle> style = New<ScriptStyle>();
            style->set_name(String::NewFromUTF8(name));
            style->set_fontSize(fontSize);
            style->set_wordWrap(true);
            style->get_margin()->set_top(3);
            Record(style).states[kGUIStyleHover].textColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1);
            return style;
        }

        // Element 1 and the field missing stay null on purpose; the tests check what each kind of
        // transfer makes of them.
        static Ref<StyleHolder> Fill()
        {
            Ref<StyleHolder> holder = New<StyleHolder>();
            holder->style = Styled("one", 12);
            holder->styles = Array<Ref<ScriptStyle>>::New(3);
            holder->styles->Set(0, Styled("first", 14));
            holder->styles->Set(2, Styled("third", 16));
            return holder;
        }

        static Bytes Write(const Ref<StyleHolder>& holder)
        {
            return WriteWith([&](StreamedWriter& writer) { TransferScriptObjectStreamedWrite(writer, Ptr(holder), StyleHolder::StaticClass(), nullptr); });
        }

        // Makes the type tree of a filled holder. The type tree's table is put together here from
        // the built-in entries for type trees and the structural transfers of the streamed write,
        // so the tree follows the same layout as Write's bytes.
        static TypeTree GenerateTree(const Ref<StyleHolder>& holder)
        {
            ScriptTypeTransferTable table;
            SetScriptBuiltinEntries(table, GetTypeTreeBuiltinTransfers());
            SetStreamedScriptStructuralTransfers(kScriptTransferStreamedWrite, table);
            table.nestedArrayTransfer = nullptr;
            // The table is a local, so the registration is taken back below before the function
            // returns.
            RegisterScriptTypeTransferTable(kScriptTransferTypeTree, &table);
            TypeTree tree;
            TypeTreeGenerator generator(tree, 0, nullptr, 0);
            // The root field wraps the holder's own fields; the safe reader test opens a field of
            // the same name and type before it reads.
            generator.BeginField("Base", "StyleHolder", nullptr, 0);
            TransferScriptObjectTypeTree(generator, Ptr(holder), StyleHolder::StaticClass(), nullptr);
            generator.EndField();
            RegisterScriptTypeTransferTable(kScriptTransferTypeTree, nullptr);
            return tree;
        }

        // Checks what Styled and Fill put in, and is shared by the streamed, safe and JSON tests.
        // Its ASSERTs leave only this function, so the caller's later checks still run.
        static void ExpectRead(const Ref<StyleHolder>& read)
        {
            ASSERT_FALSE(read->style.IsNull());
            EXPECT_EQ("one", std::string(ScriptStringToUTF8(read->style->get_name()).c_str()));
            EXPECT_EQ(12, read->style->get_fontSize());
            EXPECT_TRUE(read->style->get_wordWrap());
            EXPECT_EQ(3, Record(read->style).offsets[kGUIStyleMargin].top);
            EXPECT_EQ(0.75f, Record(read->style).states[kGUIStyleHover].textColor.b);
            ASSERT_EQ(3, read->styles->GetLength());
            EXPECT_EQ(14, read->styles->Get(0)->get_fontSize());
            EXPECT_EQ(0, read->styles->Get(1)->get_fontSize()) << "a null element is read as a default style";
            EXPECT_EQ(16, read->styles->Get(2)->get_fontSize());
        }

        // These two members are built before SetUp and destroyed after TearDown, so they span the
        // manager's whole life and the tables that tests register.
        SavedScriptTypeTransferTables m_SavedTables;
        RunningMonoManagerRestorer m_Running;
        MonoManager* m_Manager = nullptr;
    };

    // Writes once, swaps a copy of the bytes with the help of the type tree, and reads both forms
    // back. It covers the tree as well, since a swap led by a wrong tree would fail or spoil the
    // values.
    TEST_F(GUIStyleData, StylesRoundTripThroughTheStreamsInBothByteOrders)
    {
        // The style's row must be in the table before anything is read; it is there because SetUp
        // starts the module ahead of the manager.
        ASSERT_EQ(kScriptBuiltinTypeCount, GetScriptTypeTransferTable(kScriptTransferStreamedRead)->entries.size());
        const Ref<StyleHolder> written = Fill();
        const Bytes bytes = Write(written);
        EXPECT_TRUE(written->missing.IsNull()) << "a null style is written as a new style's value and stays null";
        Bytes swapped = bytes;
        ASSERT_TRUE(SwapObjectDataToBigEndian(GenerateTree(written), swapped.data(), swapped.size())) << "the tree describes the stream exactly";
        for (bool bigEndian : { false, true })
        {
            SCOPED_TRACE(bigEndian ? "swapped" : "native");
            Ref<StyleHolder> read = New<StyleHolder>();
            if (bigEndian)
                ReadWith<SwappedStreamedReader>(swapped, [&](SwappedStreamedReader& reader) {
                    TransferScriptObjectSwappedRead(reader, Ptr(read), StyleHolder::StaticClass(), nullptr);
                }, kTransferSwapEndianess);
            else
                ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { TransferScriptObjectStreamedRead(reader, Ptr(read), StyleHolder::StaticClass(), nullptr); });
            ExpectRead(read);
            EXPECT_FALSE(read->missing.IsNull()) << "reading a default style creates the object";
            // The bytes match although missing was null when written and is an object now: a null
            // style is written with the values of a new one, so both give the same stream.
            EXPECT_EQ(bytes, Write(read));
        }
    }

    // Pins the names, types and order of the serialized style. Data already saved is matched
    // against these, so a change here is a change of format.
    TEST_F(GUIStyleData, TheTreeNamesTheStylesFieldsInOrder)
    {
        const TypeTree tree = GenerateTree(Fill());
        const TypeTreeIterator style = tree.Root().FindChild("style");
        ASSERT_FALSE(style.IsNull());
        EXPECT_STREQ("GUIStyle", style.Type());
        std::vector<std::string> fields;
        // Walks the direct children only, so a state counts as one entry and its background and
        // colour are looked up separately below.
        for (TypeTreeIterator child = style.Children(); !child.IsNull(); child = child.Next())
            fields.push_back(std::string(child.Name()) + ":" + child.Type());
        // The name, eight states, four offsets and thirteen further fields make 26 entries. The
        // offsets come as border, margin, padding, overflow, the order of their indices in the
        // record. The clip offset isn't among the fields, so it isn't saved.
        EXPECT_EQ((std::vector<std::string>{ "m_Name:string", "m_Normal:GUIStyleState", "m_Hover:GUIStyleState", "m_Active:GUIStyleState",
                      "m_Focused:GUIStyleState", "m_OnNormal:GUIStyleState", "m_OnHover:GUIStyleState", "m_OnActive:GUIStyleState",
                      "m_OnFocused:GUIStyleState", "m_Border:RectOffset", "m_Margin:RectOffset", "m_Padding:RectOffset", "m_Overflow:RectOffset",
                      "m_Font:PPtr<Font>", "m_FontSize:int", "m_FontStyle:int", "m_Alignment:int", "m_WordWrap:bool", "m_RichText:bool",
                      "m_TextClipping:int", "m_ImagePosition:int", "m_ContentOffset:Vector2f", "m_FixedWidth:float", "m_FixedHeight:float",
                      "m_StretchWidth:bool", "m_StretchHeight:bool" }),
            fields);
        // The dotted path goes down through the state to its own field.
        const TypeTreeIterator background = style.FindChild("m_Normal.m_Background");
        ASSERT_FALSE(background.IsNull());
        EXPECT_STREQ("PPtr<Texture2D>", background.Type());
        EXPECT_STREQ("ColorRGBA", style.FindChild("m_Normal.m_TextColor").Type());
        EXPECT_STREQ("vector", tree.Root().FindChild("styles").Type());
    }

    // Reads through the tree instead of by position, then walks the references of the written
    // holder. The two halves share only Fill's data.
    TEST_F(GUIStyleData, TheSafeReaderBuildsEachStylesWrappersAndRemappingVisitsNineReferences)
    {
        const Ref<StyleHolder> written = Fill();
        const TypeTree tree = GenerateTree(written);
        Ref<StyleHolder> read = New<StyleHolder>();
        SafeReadWith(tree, Write(written), [&](SafeReader& reader) {
            reader.BeginField("Base", "StyleHolder", nullptr, false);
            TransferScriptObjectSafeRead(reader, Ptr(read), StyleHolder::StaticClass(), nullptr);
            reader.EndField();
        });
        ExpectRead(read);
        // Element 1 was null when written, so this also covers a style that came into being during
        // the read.
        for (const Ref<ScriptStyle>& style : { read->style, read->styles->Get(0), read->styles->Get(1) })
        {
            EXPECT_FALSE(style->m_Normal.IsNull()) << "the state wrappers are made after the read";
            EXPECT_FALSE(style->m_OnFocused.IsNull());
        }

        CountingFunctor functor;
        PPtrRemapper remapper(0, true);
        remapper.SetGenerateIDFunctor(&functor);
        // The walk runs on the written holder because it still has its nulls; the read one has had
        // them filled. It isn't a plain look at the data: it leaves new styles in the places that
        // were null.
        TransferScriptObjectRemapPPtrs(remapper, Ptr(written), StyleHolder::StaticClass(), nullptr);
        // Each style holds nine references: the backgrounds of its eight states and its font. Five
        // styles give 45, whether or not a reference is set.
        EXPECT_EQ(9 * 5, functor.count) << "the style, the one made for the null field, and the array's three elements";
        EXPECT_FALSE(written->missing.IsNull()) << "a null field gets its object";
        ASSERT_FALSE(written->styles->Get(1).IsNull()) << "written back, a null element becomes a default style";
        EXPECT_EQ(0, written->styles->Get(1)->get_fontSize());
        EXPECT_EQ(16, written->styles->Get(2)->get_fontSize());
    }

    // The same data as text. No type tree is needed here, as values are found by their names.
    TEST_F(GUIStyleData, StylesRoundTripThroughJson)
    {
        // The module is started and its tables registered before the first write.
        JsonModuleInitialize();
        RegisterJsonScriptTransferTables();
        const Ref<StyleHolder> written = Fill();
        const std::string text = JsonScriptTransferTests::WriteScriptObjectJson(Ptr(written), StyleHolder::StaticClass());
        Ref<StyleHolder> read = New<StyleHolder>();
        JsonScriptTransferTests::ReadScriptObjectJson(text, Ptr(read), StyleHolder::StaticClass());
        // The module is stopped before the checks, so they depend only on the script objects that
        // were read.
        JsonModuleCleanup();
        ExpectRead(read);
        EXPECT_FALSE(read->style->m_Hover.IsNull()) << "the state wrappers are made after the read";
        EXPECT_NE(text.find("\"m_Name\":\"one\""), std::string::npos) << text;
    }
}

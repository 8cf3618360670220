// Script fields of every built-in row, their arrays and lists, nested
// classes and structs, an enum, references and nulls, written with the
// streamed writer and read back in both byte orders through the registered
// tables and the entry points.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Runtime/Scripting/ScriptBuiltinKinds.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Scripting/ScriptTypeTransferTablesTestSupport.h"
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/PropertyName.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/Gradient.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace ScriptBuiltinRoundTrip
{
    using TarvoEngine::Bounds;
    using TarvoEngine::Color;
    using TarvoEngine::Color32;
    using TarvoEngine::LayerMask;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::PropertyName;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Rect;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;
    using TarvoEngine::Vector4;
    // Script-side classes; the native ones of the same name are written with a leading :: in this
    // file.
    typedef TarvoEngine::Transform ScriptTransform;
    typedef TarvoEngine::Object ScriptEngineObject;
    // Used for the class declarations, the registration and the manager's image list, which must
    // all name the same image.
    constexpr const char* kImage = "BuiltinRoundTripTests.dll";

    // On is 7 and not 1, so a reader that stored an index or a flag in place of the number would
    // be noticed.
    enum class Mode : int32_t { Off = 0, On = 7 };

    // Held by value in Everything, so it covers a nested struct with a built-in struct inside it.
    struct Inner
    {
        TARVO_STRUCT_NAMED(Inner, "Inner", "Tests", kImage)
        int16_t small = 0;
        Vector2 point;
    };

    // Held through a reference, so reading has to create it before its own string and array can be
    // filled.
    class Node : public ScriptObject
    {
        TARVO_CLASS_NAMED(Node, ScriptObject, "Node", "Tests", kImage)
    public:
        Ref<String> name;
        Ref<Array<int32_t>> values;
    };

    // One field for each case under test. The registration below lists the fields in this same
    // order, and the run tests depend on which of them are neighbours.
    class Everything : public ScriptObject
    {
        TARVO_CLASS_NAMED(Everything, ScriptObject, "Everything", "Tests", kImage)
    public:
        int32_t i32 = 0;
        bool flag = false;
        float single = 0;
        Ref<String> text;
        // Starts the plain run of v3, v2, rotation and color: 12 + 8 + 16 + 16 = 52 bytes. A field
        // put between them, or a new order, changes the numbers that the run test expects.
        Vector3 v3;
        Vector2 v2;
        Quaternion rotation;
        Color color;
        // Follows the run but is not part of it: the run test expects exactly four commands.
        Bounds bounds;
        uint8_t byte = 0;
        int16_t i16 = 0;
        int64_t i64 = 0;
        char16_t letter = 0;
        Vector4 v4;
        Rect rect;
        Matrix4x4 matrix;
        Color32 color32;
        LayerMask mask;
        PropertyName property;
        int8_t sbyte = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        double number = 0;
        Ref<ScriptTransform> target;
        // Fill leaves this null, as it does nullText, nullInts and nullCurve. The reference reads
        // back as null, while the other three read back as empty or default objects.
        Ref<ScriptEngineObject> nothing;
        Ref<String> nullText;
        Ref<Array<int32_t>> ints;
        Ref<Array<bool>> flags;
        Ref<Array<Ref<String>>> texts;
        Ref<Array<Vector3>> points;
        Ref<Array<int16_t>> shorts;
        Ref<Array<double>> doubles;
        Ref<Array<Color32>> colors;
        Ref<Array<Matrix4x4>> matrices;
        Ref<Array<Ref<ScriptTransform>>> targets;
        Ref<Array<int32_t>> nullInts;
        Ref<List<float>> floatList;
        Ref<List<Ref<String>>> textList;
        Ref<List<Ref<ScriptEngineObject>>> objectList;
        Inner inner;
        Ref<Node> node;
        Mode mode = Mode::Off;
        Ref<TarvoEngine::AnimationCurve> curve;
        Ref<TarvoEngine::AnimationCurve> nullCurve;
        Ref<TarvoEngine::Gradient> gradient;
        Ref<TarvoEngine::RectOffset> offsets;
        // Wrapper objects as array elements, one set and one null.
        Ref<Array<Ref<TarvoEngine::RectOffset>>> offsetArray;
    };

    // The registration runs once per process, but its error count is kept and checked on each
    // call, so every test of the fixture reports a failed registration and not just the first.
    void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Mode>("Tests", "Mode").Value("Off", Mode::Off).Value("On", Mode::On);
            // Marked serializable, as are Node and Everything, since their fields are to be
            // transferred and not just their type known.
            r.Class<Inner>("Tests", "Inner").Serializable().TARVO_FIELD(Inner, small, kFieldPublic).TARVO_FIELD(Inner, point, kFieldPublic);
            r.Class<Node>("Tests", "Node").Serializable().TARVO_FIELD(Node, name, kFieldPublic).TARVO_FIELD(Node, values, kFieldPublic);
            r.Class<Everything>("Tests", "Everything").Serializable()
                .TARVO_FIELD(Everything, i32, kFieldPublic).TARVO_FIELD(Everything, flag, kFieldPublic).TARVO_FIELD(Everything, single, kFieldPublic)
                .TARVO_FIELD(Everything, text, kFieldPublic).TARVO_FIELD(Everything, v3, kFieldPublic).TARVO_FIELD(Everything, v2, kFieldPublic)
                .TARVO_FIELD(Everything, rotation, kFieldPublic).TARVO_FIELD(Everything, color, kFieldPublic).TARVO_FIELD(Everything, bounds, kFieldPublic)
                .TARVO_FIELD(Everything, byte, kFieldPublic).TARVO_FIELD(Everything, i16, kFieldPublic).TARVO_FIELD(Everything, i64, kFieldPublic)
                .TARVO_FIELD(Everything, letter, kFieldPublic).TARVO_FIELD(Everything, v4, kFieldPublic).TARVO_FIELD(Everything, rect, kFieldPublic)
                .TARVO_FIELD(Everything, matrix, kFieldPublic).TARVO_FIELD(Everything, color32, kFieldPublic).TARVO_FIELD(Everything, mask, kFieldPublic)
                .TARVO_FIELD(Everything, property, kFieldPublic).TARVO_FIELD(Everything, sbyte, kFieldPublic).TARVO_FIELD(Everything, u16, kFieldPublic)
                .TARVO_FIELD(Everything, u32, kFieldPublic).TARVO_FIELD(Everything, u64, kFieldPublic).TARVO_FIELD(Everything, number, kFieldPublic)
                .TARVO_FIELD(Everything, target, kFieldPublic).TARVO_FIELD(Everything, nothing, kFieldPublic).TARVO_FIELD(Everything, nullText, kFieldPublic)
                .TARVO_FIELD(Everything, ints, kFieldPublic).TARVO_FIELD(Everything, flags, kFieldPublic).TARVO_FIELD(Everything, texts, kFieldPublic)
                .TARVO_FIELD(Everything, points, kFieldPublic).TARVO_FIELD(Everything, shorts, kFieldPublic).TARVO_FIELD(Everything, doubles, kFieldPublic)
                .TARVO_FIELD(Everything, colors, kFieldPublic).TARVO_FIELD(Everything, matrices, kFieldPublic).TARVO_FIELD(Everything, targets, kFieldPublic)
                .TARVO_FIELD(Everything, nullInts, kFieldPublic).TARVO_FIELD(Everything, floatList, kFieldPublic)
                .TARVO_FIELD(Everything, textList, kFieldPublic).TARVO_FIELD(Everything, objectList, kFieldPublic)
                .TARVO_FIELD(Everything, inner, kFieldPublic).TARVO_FIELD(Everything, node, kFieldPublic).TARVO_FIELD(Everything, mode, kFieldPublic)
                .TARVO_FIELD(Everything, curve, kFieldPublic).TARVO_FIELD(Everything, nullCurve, kFieldPublic)
                .TARVO_FIELD(Everything, gradient, kFieldPublic).TARVO_FIELD(Everything, offsets, kFieldPublic)
                .TARVO_FIELD(Everything, offsetArray, kFieldPublic);
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // A new wrapper with its native value, as a field would get one.
    template<class T>
    Ref<T> Made() { return Ref<T>::FromObject(ToScriptObject(CreateDefaultScriptObject(T::StaticClass()))); }

    template<class T>
    ScriptingObjectPtr Ptr(const Ref<T>& object) { return ToScriptingObject(object.GetObject()); }

    // Goes from a native object to its script object, the reverse of reading a wrapper's m_Ptr.
    template<class T>
    Ref<T> WrapperOf(::Object* object) { return Ref<T>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object))); }

    class ScriptBuiltinRoundTripTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The classes come first because the manager is then given their image by name.
            EnsureRegistered();
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage });
            ASSERT_NE(nullptr, m_Manager);
            // Gives the reference fields a live native object, so that they can be resolved again
            // on reading.
            m_GameObject = CreateGameObject("Target", { "Transform" });
            ASSERT_NE(nullptr, m_GameObject);
        }
        // Runs even when an assertion in SetUp failed, hence the null checks.
        void TearDown() override
        {
            if (m_GameObject != nullptr)
                DestroyGameObject(*m_GameObject);
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // Gives nearly every field a value that differs from a new object's, so that a field
        // skipped by a reader shows up. Four fields and some array elements stay null on purpose.
        Ref<Everything> Fill()
        {
            Ref<Everything> e = New<Everything>();
            // The same transform goes into target, targets[1] and objectList[0], which lets the
            // tests compare script objects by identity.
            Ref<ScriptTransform> transform = WrapperOf<ScriptTransform>(m_GameObject->FindComponentOfType(&TypeRecords::Transform));
            e->i32 = -123456;
            e->flag = true;
            e->single = 1.5f;
            // Five characters but six bytes in UTF-8, so a character count used as a byte count
            // would cut the text short.
            e->text = String::NewFromUTF8("h\xC3\xA9llo");
            e->v3 = { 1, 2, 3 };
            e->v2 = { 4, 5 };
            e->rotation = { 0.5f, -0.5f, 0.5f, -0.5f };
            e->color = { 0.1f, 0.2f, 0.3f, 0.4f };
            e->bounds.m_Center = { 1, 1, 1 };
            e->bounds.m_Extents = { 2, 3, 4 };
            // Above 127: read as a signed byte it would become -56.
            e->byte = 200;
            e->i16 = -300;
            // Needs more than 32 bits, so losing the upper half would change it.
            e->i64 = -(int64_t(1) << 40);
            // Outside ASCII, and its two bytes differ, so a wrong byte order shows.
            e->letter = u'\u00E9';
            e->v4 = { 6, 7, 8, 9 };
            e->rect = { 10, 11, 12, 13 };
            // Walks the matrix as 16 floats in a row from m00, which get 1 to 16. As all differ,
            // swapped elements would be noticed.
            float* m = &e->matrix.m00;
            for (int i = 0; i < 16; ++i)
                m[i] = float(i + 1);
            e->color32 = { 1, 2, 3, 4 };
            // Bits 0, 8 and 31 are set. The top bit makes the stored int32_t negative, and it must
            // survive as a bit.
            e->mask.m_Mask = int32_t(0x80000101u);
            e->property.id = 42;
            e->sbyte = -5;
            // Above the signed range: as an int16_t this would be -5536.
            e->u16 = 60000;
            // Also above the signed range: as an int32_t this would be -294967296.
            e->u32 = 4000000000u;
            e->u64 = 1ull << 60;
            e->number = 3.25;
            e->target = transform;
            e->ints = Array<int32_t>::New(3);
            // Gives -1, 99 and 199.
            for (int i = 0; i < 3; ++i)
                (*e->ints)[i] = i * 100 - 1;
            // Five one-byte elements, a length that is no multiple of four, with only index 3 set
            // so that a shifted read is seen.
            e->flags = Array<bool>::New(5);
            (*e->flags)[3] = true;
            // Element 1 stays null between two set strings; it is written like an empty one.
            e->texts = Array<Ref<String>>::New(3);
            e->texts->Set(0, String::NewFromUTF8("a"));
            e->texts->Set(2, String::NewFromUTF8("ccc"));
            e->points = Array<Vector3>::New(2);
            (*e->points)[1] = { 7, 8, 9 };
            // Three two-byte elements make 6 bytes, again no multiple of four.
            e->shorts = Array<int16_t>::New(3);
            (*e->shorts)[2] = -2;
            e->doubles = Array<double>::New(1);
            (*e->doubles)[0] = -0.125;
            e->colors = Array<Color32>::New(2);
            (*e->colors)[1] = { 9, 8, 7, 6 };
            e->matrices = Array<Matrix4x4>::New(1);
            (*e->matrices)[0].m01 = 5;
            // Element 0 stays null, so a null reference comes before a live one.
            e->targets = Array<Ref<ScriptTransform>>::New(2);
            e->targets->Set(1, transform);
            e->floatList = New<List<float>>();
            e->floatList->Add(2.5f);
            e->textList = New<List<Ref<String>>>();
            e->textList->Add(String::NewFromUTF8("listed"));
            e->objectList = New<List<Ref<ScriptEngineObject>>>();
            // A transform in a list whose element type is the base class, followed by a null
            // element.
            e->objectList->Add(Ref<ScriptEngineObject>(transform));
            e->objectList->Add(Ref<ScriptEngineObject>());
            e->inner.small = 17;
            e->inner.point = { -1, -2 };
            e->node = New<Node>();
            e->node->name = String::NewFromUTF8("node");
            e->node->values = Array<int32_t>::New(1);
            (*e->node->values)[0] = 55;
            e->mode = Mode::On;
            // The native curve already exists behind m_Ptr after this, which is why keys can be
            // assigned to it directly. The gradient and the offsets below work the same way.
            e->curve = Made<TarvoEngine::AnimationCurve>();
            ::Keyframe keys[2] = { ::Keyframe(0.0f, 1.0f), ::Keyframe(2.0f, 5.0f) };
            // The end pointer is exclusive, so both keys go in. The test later looks for the
            // second one's value, 5.
            reinterpret_cast<::AnimationCurve*>(e->curve->m_Ptr)->Assign(keys, keys + 2);
            e->gradient = Made<TarvoEngine::Gradient>();
            reinterpret_cast<::Gradient*>(e->gradient->m_Ptr)->SetMode(kGradientModeFixed);
            e->offsets = Made<TarvoEngine::RectOffset>();
            reinterpret_cast<::RectOffset*>(e->offsets->m_Ptr)->bottom = 9;
            e->offsetArray = Array<Ref<TarvoEngine::RectOffset>>::New(2);
            // Shares the wrapper of the offsets field. Element 1 stays null and comes back as a
            // new object.
            e->offsetArray->Set(0, e->offsets);
            return e;
        }

        // Also the tests' way to compare two objects: equal bytes mean that every transferred
        // field agrees, with no list of fields to keep up to date.
        static Bytes Write(const Ref<Everything>& e)
        {
            return WriteWith([&](StreamedWriter& writer) { TransferScriptObjectStreamedWrite(writer, Ptr(e), Everything::StaticClass(), nullptr); });
        }

        // The class's tree from the type-tree kind's entries; the streamed
        // writer's structural functions stand in for the type-tree kind's
        // (its class has no arrays of classes).
        static TypeTree GenerateTree(const Ref<Everything>& e)
        {
            ScriptTypeTransferTable table;
            // Fills the built-in rows first; the structural functions, which handle nested values,
            // are added to the same table next.
            SetScriptBuiltinEntries(table, GetTypeTreeBuiltinTransfers());
            SetStreamedScriptStructuralTransfers(kScriptTransferStreamedWrite, table);
            // Cleared after the structural functions are set, as that call is what may have filled
            // it.
            table.nestedArrayTransfer = nullptr;
            RegisterScriptTypeTransferTable(kScriptTransferTypeTree, &table);
            TypeTree tree;
            TypeTreeGenerator generator(tree, 0, nullptr, 0);
            // The object's fields need a root node around them, closed by EndField once the
            // transfer is done.
            generator.BeginField("Base", "Everything", nullptr, 0);
            TransferScriptObjectTypeTree(generator, Ptr(e), Everything::StaticClass(), nullptr);
            generator.EndField();
            // The registered pointer refers to the local table above, so it must be taken out
            // before the function returns.
            RegisterScriptTypeTransferTable(kScriptTransferTypeTree, nullptr);
            return tree;
        }

        // The JSON tables registered by the tests go when the fixture does.

        SavedScriptTypeTransferTables m_SavedTables;

        // Destroyed with the fixture and therefore after TearDown has destroyed m_Manager.
        RunningMonoManagerRestorer m_Running;

        // Both objects belong to the fixture and stay null until SetUp has made them.
        MonoManager* m_Manager = nullptr;
        ::GameObject* m_GameObject = nullptr;
    };

    // Writes once, makes the big-endian stream by swapping a copy with the help of the type tree,
    // then reads each stream into a new object. The tree is thus tested as well: a node that does
    // not fit the stream would spoil the swap.
    TEST_F(ScriptBuiltinRoundTripTest, EveryRowRoundTripsInBothByteOrders)
    {
        const Ref<Everything> written = Fill();
        const Bytes bytes = Write(written);
        EXPECT_TRUE(written->nullCurve == nullptr) << "writing leaves a null curve null";
        // Guards against a writer that skips fields, since two nearly empty streams would compare
        // equal below.
        ASSERT_GT(bytes.size(), 400u);
        // The swap works in place, and the original bytes are still needed for the native read and
        // the comparison.
        Bytes swapped = bytes;
        const TypeTree tree = GenerateTree(written);
        ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size())) << "the type tree describes the stream exactly";

        for (bool bigEndian : { false, true })
        {
            SCOPED_TRACE(bigEndian ? "kind 2" : "kind 1");
            // A new object for each byte order, so that values from the first read cannot hide a
            // failure of the second.
            Ref<Everything> read = New<Everything>();
            if (bigEndian)
                ReadWith<SwappedStreamedReader>(swapped, [&](SwappedStreamedReader& reader) {
                    TransferScriptObjectSwappedRead(reader, Ptr(read), Everything::StaticClass(), nullptr);
                    // Reading beyond the end only sets a state that has to be asked for; the
                    // transfer itself returns normally.
                    EXPECT_FALSE(reader.GetCachedReader().IsOutOfBounds());
                }, kTransferSwapEndianess);
            else
                ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
                    TransferScriptObjectStreamedRead(reader, Ptr(read), Everything::StaticClass(), nullptr);
                    EXPECT_FALSE(reader.GetCachedReader().IsOutOfBounds());
                });
            // Holds although the read object is not the same in every field: a null string, array
            // or curve was written as an empty or default one, and that is what the read object
            // now has.
            EXPECT_EQ(bytes, Write(read)) << "written again, the read object gives the same bytes";

            EXPECT_EQ(-123456, read->i32);
            // Compares the raw bytes, so all 16 elements must match exactly.
            EXPECT_EQ(0, std::memcmp(&written->matrix, &read->matrix, sizeof(Matrix4x4)));
            EXPECT_EQ(u'\u00E9', read->letter);
            EXPECT_EQ(uint64_t(1) << 60, read->u64);
            EXPECT_EQ(3.25, read->number);
            EXPECT_EQ(Mode::On, read->mode);
            EXPECT_EQ(42, read->property.id);
            EXPECT_EQ(int32_t(0x80000101u), read->mask.m_Mask);
            // Compares addresses: the stored reference must lead back to the very script object
            // that was written.
            EXPECT_EQ(written->target.GetObject(), read->target.GetObject());
            EXPECT_TRUE(read->nothing == nullptr);
            ASSERT_TRUE(read->nullText != nullptr) << "a null string is written as an empty one";
            EXPECT_EQ(0, read->nullText->GetLength());
            ASSERT_TRUE(read->texts != nullptr);
            // This element was null when written.
            EXPECT_EQ(0, read->texts->Get(1)->GetLength());
            ASSERT_TRUE(read->nullInts != nullptr);
            EXPECT_EQ(0, read->nullInts->GetLength());
            EXPECT_EQ(written->target.GetObject(), read->targets->Get(1).GetObject());
            ASSERT_EQ(2, read->objectList->get_Count());
            EXPECT_TRUE(read->objectList->get_Item(1) == nullptr);
            // Reaches through the nested struct into its own built-in struct, and to the last
            // float of it.
            EXPECT_EQ(-2.0f, read->inner.point.y);
            ASSERT_TRUE(read->node != nullptr);
            EXPECT_EQ(55, (*read->node->values)[0]);
            ASSERT_TRUE(read->curve != nullptr);
            EXPECT_EQ(5.0f, reinterpret_cast<::AnimationCurve*>(read->curve->m_Ptr)->GetKey(1).value);
            EXPECT_TRUE(read->nullCurve != nullptr) << "reading a default curve creates the object";
            EXPECT_EQ(kGradientModeFixed, reinterpret_cast<::Gradient*>(read->gradient->m_Ptr)->GetMode());
            EXPECT_EQ(9, reinterpret_cast<::RectOffset*>(read->offsetArray->Get(0)->m_Ptr)->bottom);
            EXPECT_TRUE(read->offsetArray->Get(1) != nullptr) << "a null element is read as a new object";
        }
    }

    // v3, v2, rotation and color lie back to back and read as one run in
    // native order; a stream that ends inside the run still gives the fields
    // before the end, as reading them one by one does.
    TEST_F(ScriptBuiltinRoundTripTest, APlainFieldRunReadsAtOnceAndFieldByFieldWhereTheStreamEnds)
    {
        // Builds the command list by hand, as nothing in the read object would show whether the
        // fields were joined into a run.
        ScriptCommandBuildContext context;
        context.klass = Everything::StaticClass();
        context.registry = &GetEngineScriptClasses();
        // The key and the table must belong to the same kind; only the streamed read is looked at
        // here.
        context.key = kScriptTransferStreamedRead;
        context.table = GetScriptTypeTransferTable(kScriptTransferStreamedRead);
        ASSERT_NE(nullptr, context.table);
        ScriptTransferCommandList list;
        BuildScriptTransferCommands(context, list, nullptr, false);
        const ScriptTransferCommand* head = nullptr;
        // Finds the command of v3, the run's first field, which carries the totals for the whole
        // run.
        for (const ScriptTransferCommand& command : list.commands)
            if (command.descriptor.name != nullptr && std::strcmp(command.descriptor.name, "v3") == 0)
                head = &command;
        ASSERT_NE(nullptr, head);
        // The four commands are v3, v2, rotation and color, 52 bytes together.
        EXPECT_EQ(4u, head->descriptor.plainRunCommands);
        EXPECT_EQ(12u + 8u + 16u + 16u, head->descriptor.plainRunBytes);
        // The head's own transfer has been replaced by the table's run function, which reads all
        // four fields at once.
        EXPECT_EQ(context.table->plainRunTransfer, head->transfer);

        const Ref<Everything> written = Fill();
        Bytes bytes = Write(written);
        // The bytes of v2 as Fill sets it. Searching for them gives the cut position without
        // assuming how long the earlier fields are.
        const float v2[2] = { 4, 5 };
        const auto found = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(v2), reinterpret_cast<const uint8_t*>(v2) + sizeof(v2));
        ASSERT_NE(bytes.end(), found);
        // Keeps v2.x and drops v2.y, so the stream ends 12 + 4 = 16 bytes into the 52-byte run.
        bytes.resize(size_t(found - bytes.begin()) + sizeof(float));
        Ref<Everything> read = New<Everything>();
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) {
            TransferScriptObjectStreamedRead(reader, Ptr(read), Everything::StaticClass(), nullptr);
            EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
        });
        // Lies before the run and must not be affected by the cut.
        EXPECT_EQ(-123456, read->i32);
        EXPECT_EQ(3.0f, read->v3.z) << "the run's first field lies before the end";
        EXPECT_EQ(4.0f, read->v2.x);
        EXPECT_EQ(0.0f, read->v2.y) << "past the end";
        // Written as 0.4, so zero shows that the last field of the run was not filled from beyond
        // the end.
        EXPECT_EQ(0.0f, read->color.a);
    }

    // Started at each 4-byte step of a block, the object's plain-field run
    // (52 bytes) straddles the source's block edge at every point; a run
    // crossing an edge inside the range is still read whole, and must give
    // the bytes reading its fields one by one gives.
    TEST_F(ScriptBuiltinRoundTripTest, APlainFieldRunAcrossABlockEdgeReadsAsItsFields)
    {
        const Ref<Everything> written = Fill();
        const Bytes bytes = Write(written);
        // With steps of four bytes the object's own four-byte alignment is the same at every
        // start.
        for (uint64_t start = 0; start < MemoryCacheReader::kBlockSize; start += 4)
        {
            SCOPED_TRACE(start);
            dynamic_array<uint8_t> data(kMemDefault);
            // The filler in front of the object is not zero, so a read from too early a position
            // gives wrong values and not harmless zeros.
            data.resize_initialized(size_t(start) + bytes.size(), 0xEE);
            std::memcpy(data.data() + start, bytes.data(), bytes.size());
            MemoryCacheReader source(data);
            StreamedReader reader(0, kMemDefault);
            // Limits the reader to the object's bytes, from start up to but not including start +
            // bytes.size().
            reader.GetCachedReader().InitRead(source, start, bytes.size());
            Ref<Everything> read = New<Everything>();
            TransferScriptObjectStreamedRead(reader, Ptr(read), Everything::StaticClass(), nullptr);
            EXPECT_FALSE(reader.GetCachedReader().IsOutOfBounds());
            // The position counts from the beginning of the source and not of the object, hence
            // the added start.
            EXPECT_EQ(start + bytes.size(), reader.GetCachedReader().End());
            // Covers the run and every field after it, which would be shifted if the run had moved
            // the reader by a wrong amount.
            EXPECT_EQ(bytes, Write(read));
        }
    }

    // Takes the same filled object through JSON text and checks the result with the streamed
    // writer, so the two formats are held to the same values and the same treatment of nulls.
    TEST_F(ScriptBuiltinRoundTripTest, EveryRowRoundTripsThroughJson)
    {
        // The module and its tables must be in place before the first write and stay until the
        // read is done.
        JsonModuleInitialize();
        RegisterJsonScriptTransferTables();
        const Ref<Everything> written = Fill();
        const std::string text = JsonScriptTransferTests::WriteScriptObjectJson(Ptr(written), Everything::StaticClass());
        EXPECT_TRUE(written->nullCurve == nullptr) << "writing leaves a null curve null";
        Ref<Everything> read = New<Everything>();
        JsonScriptTransferTests::ReadScriptObjectJson(text, Ptr(read), Everything::StaticClass());
        // The checks below need only the finished text and the streamed tables, so the module can
        // go already.
        JsonModuleCleanup();

        // The text is added to the message because differing bytes alone would not tell which
        // field went wrong.
        EXPECT_EQ(Write(written), Write(read)) << "the values read give the same stream as the values written\n" << text;
        EXPECT_EQ(written->target.GetObject(), read->target.GetObject());
        EXPECT_EQ(written->text->ToUTF8(), read->text->ToUTF8());
        EXPECT_TRUE(read->nullCurve != nullptr) << "reading a default curve creates the object";
        // The searches are literal, so they also fix the compact form, with no blank after a colon
        // or comma.
        EXPECT_NE(text.find("\"flag\":true"), std::string::npos) << "a bool is a JSON flag";
        EXPECT_NE(text.find("\"byte\":200"), std::string::npos) << "a byte is a number";
        EXPECT_NE(text.find("\"color32\":{\"r\":1,\"g\":2,\"b\":3,\"a\":4}"), std::string::npos) << "an 8-bit colour has four channels";
        EXPECT_NE(text.find("\"nullInts\":[]"), std::string::npos) << "a null array is an empty one";
    }
}

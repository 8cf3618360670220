/*
 * Runs script objects through the JSON command lists of a real transfer cache and checks the text
 * written or the fields left behind. The fixture registers the script types, hooks up the JSON
 * module and then loads a scripting manager, whose after-load fills the tables the lists depend
 * on. Write and Read take a typed Ref and pass the object with its class to the support helpers,
 * which build a fresh cache for each call. Several tests are tables of input and expected values,
 * run on a new object per row so that no row sees what another left.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Json/JsonScriptKinds.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Runtime/Scripting/ScriptTransferRunTestSupport.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Scripting/ScriptTypeTransferTablesTestSupport.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Tests/Support/LogSink.h"

namespace JsonScriptTransferTests
{
    using ScriptTransferRunTests::Item;
    using ScriptTransferRunTests::Listener;
    using ScriptTransferRunTests::Record;
    using TarvoEngine::Vector3;
    constexpr const char* kImage = "JsonTransferTests.dll";

    // A nested value with a single field. Its former name belongs to the struct's own
    // registration, which lets the rename test check lookups below the top level.
    struct Point
    {
        TARVO_STRUCT_NAMED(Point, "Point", "Tests", kImage)
        int32_t x = 0;
    };

    // Covers the different ways a member can be held: a plain number, an engine struct, an array,
    // a list, wrappers of native objects, a string, a nested struct and an object reference. The
    // Ref fields start null, and the tests use that to see what reading and writing do with nulls.
    class Fields : public ScriptObject
    {
        TARVO_CLASS_NAMED(Fields, ScriptObject, "Fields", "Tests", kImage)
    public:
        int32_t count = 0;
        Vector3 v3;
        Ref<Array<int32_t>> ints;
        Ref<List<float>> floats;
        Ref<TarvoEngine::AnimationCurve> curve;
        Ref<TarvoEngine::RectOffset> offsets;
        Ref<String> text;
        Point point;
        Ref<TarvoEngine::Transform> target;
    };

    void EnsureRegistered()
    {
        // A function-local static runs the registration once per process, although SetUp calls
        // this for each test. The error count is kept, so a failed registration fails every test
        // that follows and not just the first.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            // The last argument is the name the field had before: a JSON member "oldX" can fill x,
            // and "total" below can fill count.
            r.Class<Point>("Tests", "Point").Serializable().Field("x", &Point::x, kFieldPublic, FormerlySerializedAs{ "oldX" });
            r.Class<Fields>("Tests", "Fields").Serializable()
                .Field("count", &Fields::count, kFieldPublic, FormerlySerializedAs{ "total" })
                .TARVO_FIELD(Fields, v3, kFieldPublic).TARVO_FIELD(Fields, ints, kFieldPublic).TARVO_FIELD(Fields, floats, kFieldPublic)
                .TARVO_FIELD(Fields, curve, kFieldPublic).TARVO_FIELD(Fields, offsets, kFieldPublic).TARVO_FIELD(Fields, text, kFieldPublic)
                .TARVO_FIELD(Fields, point, kFieldPublic).TARVO_FIELD(Fields, target, kFieldPublic);
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    template<class T>
    ScriptingObjectPtr Ptr(const Ref<T>& object) { return ToScriptingObject(object.GetObject()); }

    // The class comes from the Ref's static type T and not from the object, so an object of a
    // derived class would be written with T's command list.
    template<class T>
    std::string Write(const Ref<T>& object, uint32_t options = 0) { return WriteScriptObjectJson(Ptr(object), T::StaticClass(), options); }

    template<class T>
    void Read(const std::string& text, const Ref<T>& object, uint32_t options = 0) { ReadScriptObjectJson(text, Ptr(object), T::StaticClass(), options); }

    // m_Ptr of the script curve holds the address of the native one. Nothing is checked here, so
    // the Ref must not be null; the tests assert that first where a read had to create the curve.
    const ::AnimationCurve& NativeCurve(const Ref<TarvoEngine::AnimationCurve>& curve) { return *reinterpret_cast<::AnimationCurve*>(curve->m_Ptr); }

    class JsonScriptTransfer : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order matters. The types come first because the manager is given their images to
            // load, and the module must be hooked in before that load, because its tables are
            // filled by the after-load callback.
            EnsureRegistered();
            ScriptTransferRunTests::EnsureRegistered();
            // The module hooks the scripting manager's after-load.
            JsonModuleInitialize();
            m_Manager = ProduceMonoManager({ "TarvoEngine.dll", kImage, ScriptTransferRunTests::kImage });
            ASSERT_NE(nullptr, m_Manager);
        }
        void TearDown() override
        {
            // googletest calls TearDown even when SetUp stopped at its assertion, hence the null
            // check on the manager. The cleanup pairs with the initialise in SetUp, so the
            // module's hooks don't carry over into the next test.
            JsonModuleCleanup();
            if (m_Manager != nullptr)
                DestroySingleObject(m_Manager);
        }

        // The JSON tables registered by the tests go when the fixture does.

        SavedScriptTypeTransferTables m_SavedTables;

        RunningMonoManagerRestorer m_Running;

        MonoManager* m_Manager = nullptr;
    };

    TEST_F(JsonScriptTransfer, TheModuleRegistersBothTablesAndCachesTheirListsLast)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        const EngineScriptClasses& registry = GetEngineScriptClasses();
        for (ScriptTransferKind kind : { kScriptTransferJsonRead, kScriptTransferJsonWrite })
        {
            const ScriptTypeTransferTable* table = GetScriptTypeTransferTable(kind);
            ASSERT_NE(nullptr, table);
            // The loop below compares by index, so it also proves that the one entry left out is
            // the last of the built-in list: a gap in the middle would shift the later entries and
            // fail.
            ASSERT_EQ(kScriptBuiltinTypeCount - 1, table->entries.size()) << "no immediate-mode GUI, so no GUI style entry";
            for (size_t i = 0; i < table->entries.size(); ++i)
            {
                EXPECT_EQ(GetScriptBuiltinClass(kScriptBuiltinTypes[i], corlib, registry), table->entries[i].klass) << i;
                EXPECT_EQ(kScriptBuiltinTypes[i].metaFlags, table->entries[i].metaFlags) << i;
            }
            // Boolean shares Byte's functions, Char UInt16's.
            EXPECT_EQ(table->entries[1].transfer, table->entries[9].transfer);
            EXPECT_EQ(table->entries[12].arrayTransfer, table->entries[23].arrayTransfer);
            EXPECT_NE(nullptr, table->objectReference.transfer);
            EXPECT_NE(nullptr, table->nestedArrayTransfer);
        }

        bool reported = false;
        ScriptTransferCache* cache = CreateScriptTransferCache(Fields::StaticClass(), reported);
        ASSERT_GE(cache->count, 4);
        // The indices count back from the end, so with a count of 4 these are slots 2 and 3. The
        // module's extension builds the read list before the write list, which puts the write list
        // last.
        EXPECT_EQ(kScriptTransferJsonRead, cache->slots[cache->count - 2].key);
        EXPECT_EQ(kScriptTransferJsonWrite, cache->slots[cache->count - 1].key);
        DestroyScriptTransferCache(cache);

        // Every after-load rebuilds them; cleanup unhooks both.
        const uint32_t hooked = GetGlobalCallbacks().didLoadScriptAssemblies.GetNumRegistered();
        JsonModuleCleanup();
        // The module has one after-load callback, so the count must drop by exactly one.
        EXPECT_EQ(hooked - 1, GetGlobalCallbacks().didLoadScriptAssemblies.GetNumRegistered());
        // A cache built now must not end with the write list, as the extension that adds it is
        // gone. The previous cache can't show this, because its lists were built while the
        // extension was registered.
        cache = CreateScriptTransferCache(Fields::StaticClass(), reported);
        EXPECT_NE(kScriptTransferJsonWrite, cache->slots[cache->count - 1].key);
        DestroyScriptTransferCache(cache);
        // Hooked up again so that the cleanup in TearDown finds the callbacks it unregisters.
        JsonModuleInitialize();
    }

    TEST_F(JsonScriptTransfer, MembersOfAnotherKindFollowTheFieldType)
    {
        // Holds the state expected after the text has been read over the starting state: length of
        // ints, whether an error must be logged, number of curve keys and v3.x.
        struct ReadCase
        {
            const char* text;
            int32_t ints;
            bool logs;
            int32_t curveKeys;
            float x;
        };
        // Starting state: three ints, a curve with one key, x = 5.
        const ReadCase cases[] = {
            { "{}", 3, false, 1, 5 },
            { "{\"ints\": 1}", 0, true, 1, 5 },
            { "{\"ints\": null}", 0, false, 1, 5 },
            { "{\"ints\": [4, 5]}", 2, false, 1, 5 },
            { "{\"curve\": 1, \"v3\": 1}", 3, false, 0, 5 },
            { "{\"curve\": {}, \"v3\": {\"x\": 2}}", 3, false, 0, 2 },
        };
        // A number or null in place of an array empties ints. A number for the curve drops its
        // key, while a number for v3 leaves x at 5. An empty object also resets the curve to no
        // keys.
        for (const ReadCase& c : cases)
        {
            SCOPED_TRACE(c.text);
            LogCapture capture;
            Ref<Fields> fields = New<Fields>();
            fields->ints = Array<int32_t>::New(3);
            fields->v3 = { 5, 6, 7 };
            fields->curve = Ref<TarvoEngine::AnimationCurve>::FromObject(ToScriptObject(CreateDefaultScriptObject(TarvoEngine::AnimationCurve::StaticClass())));
            // The added key tells a curve that was reset (0 keys) from one that was left alone (1
            // key).
            reinterpret_cast<::AnimationCurve*>(fields->curve->m_Ptr)->AddKey(::Keyframe(1, 1));
            // Compared by address below, so that an array swapped for another of the same length
            // would be noticed.
            const ScriptObject* before = fields->ints.GetObject();
            Read(c.text, fields);
            ASSERT_TRUE(fields->ints != nullptr);
            EXPECT_EQ(c.ints, fields->ints->GetLength());
            EXPECT_EQ(c.ints == 3, fields->ints.GetObject() == before) << "the array is replaced only when its length changes";
            EXPECT_EQ(c.curveKeys, NativeCurve(fields->curve).GetKeyCount());
            EXPECT_EQ(c.x, fields->v3.x);
            // Holds for every row: reading {"x": 2} over (5, 6, 7) changes x to 2 and leaves y at
            // 6, since a member missing from a nested object keeps its value.
            EXPECT_EQ(6.0f, fields->v3.y);
            // Only rows with logs set are checked for a message; the other rows don't assert that
            // the log stayed empty.
            if (c.logs)
            {
                EXPECT_TRUE(capture.ExpectMessage("Unexpected node type.", kLogTypeError));
            }
        }

        // An empty object into a null curve field makes a default curve.
        Ref<Fields> empty = New<Fields>();
        // Here the curve starts null, unlike in the rows above, so the read has to create the
        // object before it can fill it.
        Read("{\"curve\": {}, \"text\": null}", empty);
        ASSERT_TRUE(empty->curve != nullptr);
        EXPECT_EQ(0, NativeCurve(empty->curve).GetKeyCount());
        EXPECT_EQ(2, NativeCurve(empty->curve).GetPreInfinity());
        EXPECT_EQ(2, NativeCurve(empty->curve).GetPostInfinity());
        EXPECT_EQ(4, NativeCurve(empty->curve).GetRotationOrder());
        ASSERT_TRUE(empty->text != nullptr) << "a null member gives an empty string, not null";
        EXPECT_EQ(0, empty->text->GetLength());
        EXPECT_TRUE(empty->offsets == nullptr) << "an absent member leaves the field";
    }

    TEST_F(JsonScriptTransfer, NullFieldsAreWrittenAsNewValuesAndStayNull)
    {
        Ref<Fields> fields = New<Fields>();
        const std::string text = Write(fields);
        // Each null takes the shape of a new value of its type: [] for the array and the list,
        // four zeros for the offsets, an empty string for the text and zero IDs for the reference.
        // Searching for fragments keeps the test independent of the order of the fields.
        EXPECT_NE(text.find("\"ints\":[]"), std::string::npos) << text;
        EXPECT_NE(text.find("\"floats\":[]"), std::string::npos) << text;
        EXPECT_NE(text.find("\"offsets\":{\"m_Left\":0,\"m_Right\":0,\"m_Top\":0,\"m_Bottom\":0}"), std::string::npos) << text;
        EXPECT_NE(text.find("\"text\":\"\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"target\":{\"m_FileID\":0,\"m_PathID\":0}"), std::string::npos) << text;
        // The writer needs substitute values for the nulls but must not store them in the object,
        // or writing would change what it writes.
        EXPECT_TRUE(fields->ints == nullptr);
        EXPECT_TRUE(fields->floats == nullptr);
        EXPECT_TRUE(fields->offsets == nullptr);
    }

    TEST_F(JsonScriptTransfer, FormerNamesAreFoundAtTheTopAndInNestedValues)
    {
        struct RenameCase
        {
            const char* text;
            int32_t count;
            int32_t x;
        };
        const RenameCase cases[] = {
            { "{\"total\": 4, \"point\": {\"oldX\": 9}}", 4, 9 },
            { "{\"total\": 4, \"count\": 5, \"point\": {\"oldX\": 9, \"x\": 8}}", 5, 8 },
            { "{\"point\": {\"total\": 9}, \"oldX\": 4}", 0, 0 },
        };
        // In the first row only the former names are present, and they are used. In the second
        // both names are present and the current one wins, giving 5 and 8 instead of 4 and 9. In
        // the third each former name stands at the wrong level, so neither matches and both fields
        // stay 0.
        for (const RenameCase& c : cases)
        {
            Ref<Fields> fields = New<Fields>();
            Read(c.text, fields);
            EXPECT_EQ(c.count, fields->count) << c.text;
            EXPECT_EQ(c.x, fields->point.x) << c.text;
        }
    }

    TEST_F(JsonScriptTransfer, NestedClassesAndTheirArraysAreObjects)
    {
        Ref<Record> written = New<Record>();
        written->count = 3;
        written->items = New<List<Ref<Item>>>();
        // Adds a null element. It is written as a new Item with value 7, so the null doesn't
        // survive the round trip and the list read back holds a real object.
        written->items->Add(Ref<Item>());
        written->pairs = Array<ScriptTransferRunTests::Pair>::New(2);
        (*written->pairs)[1].leaf.value = 8;
        written->pair.first = 6;
        const std::string text = Write(written);
        EXPECT_NE(text.find("\"item\":{\"value\":7}"), std::string::npos) << "a null class field is written as a new object: " << text;
        EXPECT_NE(text.find("\"items\":[{\"value\":7}]"), std::string::npos) << text;
        EXPECT_NE(text.find("\"pairs\":[{\"first\":0,\"leaf\":{\"value\":0}},{\"first\":0,\"leaf\":{\"value\":8}}]"), std::string::npos) << text;

        Ref<Record> read = New<Record>();
        // Starts with five elements, so the length of 2 checked below can only come from the text.
        read->pairs = Array<ScriptTransferRunTests::Pair>::New(5);
        Read(text, read);
        EXPECT_EQ(3, read->count);
        EXPECT_EQ(6, read->pair.first);
        ASSERT_TRUE(read->pairs != nullptr);
        ASSERT_EQ(2, read->pairs->GetLength()) << "a new array of the stored length";
        EXPECT_EQ(8, (*read->pairs)[1].leaf.value);
        ASSERT_TRUE(read->items != nullptr);
        ASSERT_EQ(1, read->items->get_Count());
        EXPECT_EQ(7, read->items->get_Item(0)->value);

        // Two empty objects into a null array make two default elements; an
        // absent member still creates the null class field.
        Ref<Record> defaults = New<Record>();
        Read("{\"items\": [{}, {}], \"pairs\": {}}", defaults);
        ASSERT_TRUE(defaults->items != nullptr);
        ASSERT_EQ(2, defaults->items->get_Count());
        // 7 is the value a new Item holds, so the elements were constructed and not merely
        // zero-filled.
        EXPECT_EQ(7, defaults->items->get_Item(1)->value);
        ASSERT_TRUE(defaults->item != nullptr);
        ASSERT_TRUE(defaults->pairs != nullptr);
        EXPECT_EQ(0, defaults->pairs->GetLength()) << "a member of another kind gives an empty array";
    }

    TEST_F(JsonScriptTransfer, CallbacksRunOnTheirSideUnlessSkipped)
    {
        struct CallbackCase
        {
            bool writing;
            uint32_t options;
            int32_t before;
            int32_t after;
        };
        // Writing runs the before callback once and reading the after callback once; the skip
        // option brings both to 0. Each row also expects 0 for the opposite side, so a callback
        // run in the wrong direction fails.
        const CallbackCase cases[] = {
            { true, 0, 1, 0 },
            { true, kTransferSkipScriptSerializationCallbacks, 0, 0 },
            { false, 0, 0, 1 },
            { false, kTransferSkipScriptSerializationCallbacks, 0, 0 },
        };
        for (const CallbackCase& c : cases)
        {
            Ref<Listener> listener = New<Listener>();
            if (c.writing)
                Write(listener, c.options);
            else
                Read("{\"count\": 4}", listener, c.options);
            EXPECT_EQ(c.before, listener->before);
            EXPECT_EQ(c.after, listener->after);
            if (!c.writing && c.after == 1)
            {
                // 4 is the value in the text; a callback run before the fields were read could not
                // have seen it.
                EXPECT_EQ(4, listener->seenOnAfter) << "after the fields";
            }
        }
    }

    TEST_F(JsonScriptTransfer, ReferencesAreInstanceIDsOfTheFieldsClass)
    {
        ::GameObject* gameObject = CreateGameObject("Target", { "Transform" });
        ASSERT_NE(nullptr, gameObject);
        ::Object* transform = gameObject->FindComponentOfType(&TypeRecords::Transform);
        Ref<Fields> fields = New<Fields>();
        fields->target = Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(transform)));
        const std::string text = Write(fields);
        // A reference is written as the object's instance ID in m_FileID with m_PathID 0, so
        // reading it back relies on the transform still being alive under that ID.
        const std::string expected = "\"target\":{\"m_FileID\":" + std::to_string(transform->GetInstanceID()) + ",\"m_PathID\":0}";
        EXPECT_NE(text.find(expected), std::string::npos) << text;

        Ref<Fields> read = New<Fields>();
        Read(text, read);
        // Addresses are compared: the ID has to lead back to the very same wrapper.
        EXPECT_EQ(fields->target.GetObject(), read->target.GetObject());

        // An object of another class is refused and the field set to null.
        LogCapture capture(LogCapture::kAllowErrors);
        // The ID is valid but belongs to the GameObject, while the field takes a Transform. The
        // target is still set from the read above, so null afterwards shows that a refusal clears
        // the field and doesn't just skip it.
        Read("{\"target\": {\"m_FileID\": " + std::to_string(gameObject->GetInstanceID()) + "}}", read);
        EXPECT_TRUE(read->target == nullptr);
        EXPECT_FALSE(capture.GetMessages().empty());
        // Goes last, because the wrapper and both IDs used above depend on the live object.
        DestroyGameObject(*gameObject);
    }
}

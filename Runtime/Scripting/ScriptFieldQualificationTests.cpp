/*
 * Checks the field rules against small script classes registered for the purpose, and the registry
 * of transfer tables beside them. The classes are entered into the metadata once by
 * EnsureRegistered, which has to run before a test looks up their fields. The first test asks
 * about single fields through Qualifies, each with a list of its own. The depth test instead
 * builds a chain of walk infos by hand and shares one list between calls, because the flag in that
 * list is part of what it checks.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptFieldQualification.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Scripting/ScriptTypeTransferTablesTestSupport.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"

namespace
{
    constexpr const char* kImage = "TransferTests.dll";

    // Has fields for the different rules. Apart from hidden, the ones meant to be refused are
    // registered as public, so that visibility cannot be the reason for the refusal.
    class Qualified : public ScriptObject
    {
        TARVO_CLASS_NAMED(Qualified, ScriptObject, "Qualified", "Tests", kImage)
    public:
        int32_t open = 0, marked = 0, hidden = 0, readOnly = 0, notSerialized = 0, dotted = 0;
        Ref<Action<>> callback;
        Ref<Dictionary<int32_t, int32_t>> table;
        Ref<Qualified> self;
        static int32_t s_Shared;
        static int32_t s_Constant;
    };
    int32_t Qualified::s_Shared = 0;
    int32_t Qualified::s_Constant = 0;

    // The private field has no SerializeField of its own, so only the attribute on the class can
    // let it through.
    class AllPrivate : public ScriptObject
    {
        TARVO_CLASS_NAMED(AllPrivate, ScriptObject, "AllPrivate", "", kImage)
    public:
        int32_t hidden = 0;
    };

    // Holds itself just as Qualified does, but derives from the engine's Object, which lifts the
    // refusal of own-class fields.
    class SelfReferencing : public TarvoEngine::Object
    {
        TARVO_CLASS_NAMED(SelfReferencing, TarvoEngine::Object, "SelfReferencing", "Tests", kImage)
    public:
        Ref<SelfReferencing> self;
    };

    void EnsureRegistered()
    {
        // A function-local static is initialized once per process, so each test can call this
        // without registering the classes again. The error count is kept and checked on every
        // call.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Qualified>("Tests", "Qualified")
                .Serializable()
                .Field("open", &Qualified::open, kFieldPublic)
                .Field("marked", &Qualified::marked, kFieldPrivate, SerializeField{})
                .Field("hidden", &Qualified::hidden, kFieldPrivate)
                .Field("readOnly", &Qualified::readOnly, kFieldPublic | kFieldInitOnly)
                .Field("notSerialized", &Qualified::notSerialized, kFieldPublic | kFieldNotSerialized)
                .Field("a.b", &Qualified::dotted, kFieldPublic)
                .Field("callback", &Qualified::callback, kFieldPublic)
                .Field("table", &Qualified::table, kFieldPublic)
                .Field("self", &Qualified::self, kFieldPublic)
                .Field("shared", &Qualified::s_Shared, kFieldPublic)
                .Field("constant", &Qualified::s_Constant, kFieldPublic | kFieldLiteral);
            r.Class<AllPrivate>("", "AllPrivate").Serializable().Attributes(SerializePrivateVariables{})
                .Field("hidden", &AllPrivate::hidden, kFieldPrivate);
            r.Class<SelfReferencing>("Tests", "SelfReferencing").Field("self", &SelfReferencing::self, kFieldPublic);
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // Asks about one field with a fresh list and no parent, so that an earlier depth warning
    // cannot influence the answer.
    bool Qualifies(const ScriptClass* klass, const char* name, int32_t depth = 0)
    {
        const EngineScriptClasses& registry = GetEngineScriptClasses();
        const ScriptFieldInfo* field = Scripting::GetFieldByName(klass, name);
        // ASSERT_NE returns without a value and so cannot be used in a function returning bool;
        // hence the expectation followed by an explicit return.
        EXPECT_NE(nullptr, field) << name;
        if (field == nullptr)
            return false;
        ScriptTransferCommandList list;
        ScriptFieldWalkInfo info = MakeScriptFieldWalkInfo(field, kScriptTransferStreamedRead, depth, registry, nullptr);
        // A leftover value is planted here to show that it is cleared for refused fields as well
        // as for accepted ones.
        info.metaFlags = 0x100;
        const bool accepted = ShouldTransferScriptField(list, klass, depth, info, registry);
        EXPECT_EQ(0u, info.metaFlags) << "meta flags start from 0 for every field";
        return accepted;
    }

    TEST(ScriptFieldQualification, VisibilityAttributesAndFieldKinds)
    {
        EnsureRegistered();
        struct Case { const ScriptClass* klass; const char* field; bool transferred; };
        // The accepted cases cover each way in: public access, SerializeField on the field, the
        // attribute on the class, and the engine Object exception for a class that holds itself.
        const Case cases[] = {
            { Qualified::StaticClass(), "open", true },
            { Qualified::StaticClass(), "marked", true },
            { AllPrivate::StaticClass(), "hidden", true },
            { Qualified::StaticClass(), "hidden", false },
            { Qualified::StaticClass(), "readOnly", false },
            { Qualified::StaticClass(), "notSerialized", false },
            { Qualified::StaticClass(), "constant", false },
            { Qualified::StaticClass(), "shared", false },
            { Qualified::StaticClass(), "a.b", false },
            { Qualified::StaticClass(), "callback", false },
            { Qualified::StaticClass(), "table", false },
            { Qualified::StaticClass(), "self", false },
            { SelfReferencing::StaticClass(), "self", true },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.transferred, Qualifies(c.klass, c.field)) << Scripting::GetClassName(c.klass) << "." << c.field;
    }

    TEST(ScriptFieldQualification, DepthLimitRefusesNestingFieldsWithOneWarning)
    {
        EnsureRegistered();
        const EngineScriptClasses& registry = GetEngineScriptClasses();
        const ScriptClass* klass = Qualified::StaticClass();
        const ScriptFieldInfo* self = Scripting::GetFieldByName(klass, "self");
        const ScriptFieldInfo* open = Scripting::GetFieldByName(klass, "open");
        ASSERT_NE(nullptr, self);
        ASSERT_NE(nullptr, open);

        // A field of another class stands in for the nesting chain's fields.
        const ScriptFieldInfo* nesting = Scripting::GetFieldByName(SelfReferencing::StaticClass(), "self");
        ASSERT_NE(nullptr, nesting);
        // Has to exist before the first refusal, since the warnings are both matched by text and
        // counted at the end.
        LogCapture capture;
        ScriptTransferCommandList list;
        // The chain is outer at depth 6, inner at 7 and deep at 8, linked by the parent pointers.
        // Outer is a plain int field, which is enough because the warning only needs its path.
        ScriptFieldWalkInfo outer = MakeScriptFieldWalkInfo(open, kScriptTransferStreamedRead, 6, registry, nullptr);
        ScriptFieldWalkInfo inner = MakeScriptFieldWalkInfo(nesting, kScriptTransferStreamedRead, 7, registry, &outer);
        ScriptFieldWalkInfo deep = MakeScriptFieldWalkInfo(nesting, kScriptTransferStreamedRead, 8, registry, &inner);
        EXPECT_TRUE(ShouldTransferScriptField(list, SelfReferencing::StaticClass(), 7, inner, registry)) << "depth 7 compiles";
        EXPECT_FALSE(ShouldTransferScriptField(list, SelfReferencing::StaticClass(), 8, deep, registry)) << "depth 8 refuses a class field";
        EXPECT_TRUE(list.depthWarningReported);
        // The hierarchy ends after three lines because outer has no parent. The limit in the text
        // is 8 - 1 = 7, the last depth at which a class field is accepted.
        ASSERT_TRUE(capture.ExpectMessage("Serialization depth limit 7 exceeded at 'Tests::SelfReferencing.self'. There may be an object "
            "composition cycle in one or more of your serialized classes.\n\nSerialization hierarchy:\n"
            "8: Tests::SelfReferencing.self\n7: Tests::SelfReferencing.self\n6: Tests::Qualified.open\n", kLogTypeWarning));

        // Depth 9 is refused too, but the list's flag is already set, so this call logs nothing.
        ScriptFieldWalkInfo again = MakeScriptFieldWalkInfo(nesting, kScriptTransferStreamedRead, 9, registry, &inner);
        EXPECT_FALSE(ShouldTransferScriptField(list, SelfReferencing::StaticClass(), 9, again, registry));
        ScriptFieldWalkInfo primitive = MakeScriptFieldWalkInfo(open, kScriptTransferStreamedRead, 8, registry, &inner);
        EXPECT_TRUE(ShouldTransferScriptField(list, klass, 8, primitive, registry)) << "primitives compile at any depth";
        // Depth comes before visibility: a private class field at the limit still warns.
        ScriptTransferCommandList fresh;
        // The info is put together by hand. The field is swapped for one declared by
        // SelfReferencing, while fieldClass stays Qualified. With self left in place the two
        // classes would be equal, and the own-class rule would refuse the field before the depth
        // test, without a warning.
        ScriptFieldWalkInfo hiddenDeep = MakeScriptFieldWalkInfo(self, kScriptTransferStreamedRead, 8, registry, nullptr);
        hiddenDeep.attributes = kFieldPrivate;
        hiddenDeep.field = nesting;
        hiddenDeep.fieldClass = Qualified::StaticClass();
        EXPECT_FALSE(ShouldTransferScriptField(fresh, SelfReferencing::StaticClass(), 8, hiddenDeep, registry));
        EXPECT_TRUE(fresh.depthWarningReported);
        int32_t warnings = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. One warning comes from list and one from fresh, which makes 2.
        for (const CapturedLogMessage& message : capture.GetMessages())
            warnings += message.message.rfind("Serialization depth limit", 0) == 0 ? 1 : 0;
        EXPECT_EQ(2, warnings) << "once per list: the first list's second refusal adds none";
    }

    TEST(ScriptTypeTransferTables, RegistryGrowsAndAnswersByKindByte)
    {
        // The scripting manager's own tables come back afterwards.
        const SavedScriptTypeTransferTables saved;
        // Declared after saved and therefore destroyed before the manager's tables are put back.
        ScriptTypeTransferTable table;
        EXPECT_EQ(nullptr, GetScriptTypeTransferTable(kScriptTransferJsonRead)) << "an unregistered kind has no table";
        RegisterScriptTypeTransferTable(kScriptTransferRemapPPtrs, &table);
        EXPECT_EQ(&table, GetScriptTypeTransferTable(kScriptTransferRemapPPtrsKey)) << "the references-only byte is ignored";
        // The slot for kind 4 was never registered; a lookup there must give null and not a stray
        // pointer.
        EXPECT_EQ(nullptr, GetScriptTypeTransferTable(ScriptTransferKey(4))) << "slots grown below it stay empty";
        // Registering null empties the slot. The registry holds the table's address and this table
        // is local, so it is taken out before the test ends.
        RegisterScriptTypeTransferTable(kScriptTransferRemapPPtrs, nullptr);
        EXPECT_EQ(nullptr, GetScriptTypeTransferTable(kScriptTransferRemapPPtrs));
    }
}

// Registration helpers (names from the members, message methods, the
// serializable-member check), attribute arguments and method lookup through
// the class chain.
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Passed both to the class macros and to ScriptRegistration, so the classes and their
    // registration name the same image.
    constexpr const char* kImage = "RegistrationHelperTests.dll";

    // Update, Start and OnTriggerEnter2D are left to MessageMethods() in the registration, while
    // NotAMessage has to be registered by hand.
    class MessageBase : public ScriptObject
    {
        TARVO_CLASS_NAMED(MessageBase, ScriptObject, "MessageBase", "Tests", kImage)
    public:
        void Update() {}
        void Start() {}
        void OnTriggerEnter2D(const Ref<ScriptObject>&) {}
        void NotAMessage() {}
    };

    // Redeclares only Update, so a search from here must stop at this class for Update and go on
    // to MessageBase for Start.
    class MessageDerived : public MessageBase
    {
        TARVO_CLASS_NAMED(MessageDerived, MessageBase, "MessageDerived", "Tests", kImage)
    public:
        void Update() {}
    };

    // Declares no methods, so whatever a search from here finds comes from a base class.
    class MessageLeaf : public MessageDerived
    {
        TARVO_CLASS_NAMED(MessageLeaf, MessageDerived, "MessageLeaf", "Tests", kImage)
    };

    class RequireThree : public Attribute
    {
        TARVO_CLASS_NAMED(RequireThree, Attribute, "RequireThree", "Tests", kImage)
    };

    class RangeLike : public Attribute
    {
        TARVO_CLASS_NAMED(RangeLike, Attribute, "RangeLike", "Tests", kImage)
    };

    enum class Mood
    {
        Calm = 3
    };

    // Each Ref member takes its own way through the startup check: m_Registered and m_Skipped are
    // registered fields, m_Cache is marked NotSerialized, and m_Forgotten is in neither group, so
    // it is the one reported. Its offset, 32, is part of the expected message, so a change of
    // layout here must be followed there.
    class SerializableHolder : public ScriptObject
    {
        TARVO_CLASS_NAMED(SerializableHolder, ScriptObject, "SerializableHolder", "Tests", kImage)
    public:
        Ref<String> m_Registered;  // 16
        float m_Speed = 0;          // 24
        Ref<String> m_Forgotten;   // 32
        Ref<String> m_Cache;       // 40
        Ref<String> m_Skipped;     // 48
    };

    // An abstract class has no reference map of its own: its registered
    // member must still not count against the class below it.
    class AbstractHolder : public ScriptObject
    {
        TARVO_CLASS_NAMED(AbstractHolder, ScriptObject, "AbstractHolder", "Tests", kImage)
    public:
        virtual void Run() = 0;
        Ref<String> m_Base;        // 16
    };

    // m_Lost lies past the end of AbstractHolder and is not registered, so the check reports it at
    // offset 24. The class has no registered field of its own, which gives the wording "before
    // every registered field".
    class ConcreteHolder : public AbstractHolder
    {
        TARVO_CLASS_NAMED(ConcreteHolder, AbstractHolder, "ConcreteHolder", "Tests", kImage)
    public:
        void Run() override {}
        Ref<String> m_Lost;        // 24
    };

    // Registers on the first call and keeps the error count, so each test's SetUp can call it
    // without registering the classes again.
    int32_t EnsureHelperClassesRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<MessageBase>("Tests", "MessageBase").MessageMethods().TARVO_METHOD(MessageBase, NotAMessage);
            r.Class<MessageDerived>("Tests", "MessageDerived").MessageMethods();
            r.Class<MessageLeaf>("Tests", "MessageLeaf").MessageMethods();
            r.Class<RequireThree>("Tests", "RequireThree");
            r.Class<RangeLike>("Tests", "RangeLike");
            // The attribute tags are built as temporaries: Named() is callable only on an rvalue
            // and returns the tag as one, so the calls chain inside the argument list.
            r.Class<SerializableHolder>("Tests", "SerializableHolder")
                .Serializable()
                .Attributes(AttributeWith<RequireThree>(TypeOf<Node>(), TypeOf<String>(), TypeOf<Unrelated>()))
                .TARVO_FIELD(SerializableHolder, m_Registered, kFieldPublic)
                .TARVO_FIELD(SerializableHolder, m_Speed, kFieldPublic,
                    AttributeWith<RangeLike>(0.5f, 10.0).Named("order", 3).Named("label", "Speed").Named("snap", true).Named("mood", Mood::Calm))
                .NotSerialized(&SerializableHolder::m_Cache)
                .TARVO_FIELD(SerializableHolder, m_Skipped, kFieldPrivate | kFieldNotSerialized);
            r.Class<AbstractHolder>("Tests", "AbstractHolder").Serializable().TARVO_FIELD(AbstractHolder, m_Base, kFieldPrivate);
            r.Class<ConcreteHolder>("Tests", "ConcreteHolder").Serializable();
            return r.GetErrorCount();
        }();
        return s_Errors;
    }

    class RegistrationHelpersTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            // A fatal failure in SetUp makes googletest skip the test body, so no test looks up
            // classes whose registration had errors.
            ASSERT_EQ(0, EnsureHelperClassesRegistered());
        }
    };

    struct MessageLookupCase
    {
        // A function rather than a class pointer, so StaticClass() runs only when the loop reaches
        // the case.
        const ScriptClass* (*klass)();
        const char* name;
        const ScriptClass* (*declaredBy)(); // null: not found
        // Chooses FindOwnMethod, which ignores base classes, over FindMethod, which climbs the
        // parent chain.
        bool ownOnly;
    };

    TEST_F(RegistrationHelpersTest, MessageMethodsAreFoundThroughTheClassChainMostDerivedFirst)
    {
        // MessageLeaf with Update shows both sides: the chain search gives MessageDerived's
        // method, the nearest one, and the own search gives null as MessageLeaf declares nothing.
        const MessageLookupCase cases[] = {
            { &MessageLeaf::StaticClass, "Update", &MessageDerived::StaticClass, false },
            { &MessageLeaf::StaticClass, "Start", &MessageBase::StaticClass, false },
            { &MessageLeaf::StaticClass, "OnTriggerEnter2D", &MessageBase::StaticClass, false },
            { &MessageDerived::StaticClass, "Update", &MessageDerived::StaticClass, false },
            { &MessageBase::StaticClass, "Update", &MessageBase::StaticClass, false },
            { &MessageLeaf::StaticClass, "NotAMessage", &MessageBase::StaticClass, false },
            { &MessageLeaf::StaticClass, "Update", nullptr, true },
            { &MessageDerived::StaticClass, "Start", nullptr, true },
            { &MessageBase::StaticClass, "Awake", nullptr, false },
        };
        for (const MessageLookupCase& c : cases)
        {
            // The -1 leaves the parameter count open: the same call finds Update with no parameter
            // and OnTriggerEnter2D with one.
            const ScriptMethodInfo* method = c.ownOnly ? ScriptLookup::FindOwnMethod(c.klass(), c.name, -1)
                                                       : ScriptLookup::FindMethod(c.klass(), c.name, -1);
            const std::string label = std::string(c.klass()->name) + "." + c.name;
            if (c.declaredBy == nullptr)
            {
                EXPECT_EQ(nullptr, method) << label;
                continue;
            }
            ASSERT_NE(nullptr, method) << label;
            EXPECT_EQ(c.declaredBy(), method->declaringClass) << label;
        }
        EXPECT_EQ(1, ScriptLookup::FindOwnMethod(MessageBase::StaticClass(), "OnTriggerEnter2D", -1)->GetParameterCount());
        // One method means that MessageMethods() did not also record the Start and
        // OnTriggerEnter2D that MessageDerived inherits.
        EXPECT_EQ(1u, GetMetadata(MessageDerived::StaticClass())->methods.size()) << "only what the class itself declares";
    }

    TEST_F(RegistrationHelpersTest, AttributeArgumentsRoundTripThroughTheMetadata)
    {
        const ScriptClassMetadata* metadata = GetMetadata(SerializableHolder::StaticClass());
        ASSERT_EQ(1u, metadata->customAttributes.size());
        const ScriptAttributeRecord& required = *metadata->customAttributes[0];
        EXPECT_EQ(RequireThree::StaticClass(), required.attributeClass);
        // The same order as the TypeOf arguments in the registration, since AttributeWith appends
        // its values from left to right.
        const ScriptClass* types[] = { Node::StaticClass(), String::StaticClass(), Unrelated::StaticClass() };
        ASSERT_EQ(3u, required.arguments.size());
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(kAttributeArgumentType, required.arguments[i].kind);
            EXPECT_EQ(types[i], required.arguments[i].type);
        }
        EXPECT_TRUE(required.namedArguments.empty());

        const ScriptFieldInfo* speed = ScriptLookup::FindField(SerializableHolder::StaticClass(), "m_Speed");
        ASSERT_NE(nullptr, speed);
        ASSERT_EQ(1u, speed->customAttributes.size());
        const ScriptAttributeRecord& range = *speed->customAttributes[0];
        ASSERT_EQ(2u, range.arguments.size());
        EXPECT_EQ(kAttributeArgumentFloat, range.arguments[0].kind);
        // Exact comparison works as 0.5 has an exact binary form and survives widening from float
        // to double; a value such as 0.1f would not equal 0.1.
        EXPECT_EQ(0.5, range.arguments[0].number);
        EXPECT_EQ(10.0, range.arguments[1].number);
        const ScriptAttributeArgument* order = FindNamedAttributeArgument(range, "order");
        ASSERT_NE(nullptr, order);
        EXPECT_EQ(kAttributeArgumentInt, order->kind);
        EXPECT_EQ(3, order->integer);
        EXPECT_STREQ("Speed", FindNamedAttributeArgument(range, "label")->text);
        // bool counts as an integral type in C++, so this value reaches flag only because
        // MakeScriptAttributeArgument tests for bool before it tests for integers.
        EXPECT_TRUE(FindNamedAttributeArgument(range, "snap")->flag);
        // Mood::Calm is stored as its numeric value 3, by a cast to int64_t.
        EXPECT_EQ(3, FindNamedAttributeArgument(range, "mood")->integer);
        EXPECT_EQ(nullptr, FindNamedAttributeArgument(range, "missing"));
    }

    TEST_F(RegistrationHelpersTest, MemberMacrosTakeTheNameFromTheMember)
    {
        EXPECT_NE(nullptr, ScriptLookup::FindField(SerializableHolder::StaticClass(), "m_Registered"));
        EXPECT_EQ(16, ScriptLookup::FindField(SerializableHolder::StaticClass(), "m_Registered")->offset);
        EXPECT_NE(nullptr, ScriptLookup::FindOwnMethod(MessageBase::StaticClass(), "NotAMessage", 0));
    }

    TEST_F(RegistrationHelpersTest, TheStartupCheckReportsAnUnregisteredSerializableRefMember)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        const int32_t reported = CheckSerializableReferenceMembers();
        // Offset 32 is m_Forgotten. The registered fields lie at 16, 24 and 48, so the last one
        // before it is m_Speed at 24.
        EXPECT_TRUE(capture.ExpectMessage("Serializable script class Tests.SerializableHolder: the member at offset 32, after field m_Speed, "
                                          "is a Ref that is neither a registered field nor marked NotSerialized",
            kLogTypeError));
        EXPECT_TRUE(capture.ExpectMessage("Serializable script class Tests.ConcreteHolder: the member at offset 24, before every registered field, "
                                          "is a Ref that is neither a registered field nor marked NotSerialized",
            kLogTypeError));
        // The expectations above show that the two messages exist; the counts show that there is
        // no second one for either class.
        int32_t aboutHolder = 0;
        int32_t aboutConcrete = 0;
        for (const CapturedLogMessage& message : capture.GetMessages())
        {
            aboutHolder += message.message.find("SerializableHolder") != std::string::npos ? 1 : 0;
            aboutConcrete += message.message.find("ConcreteHolder") != std::string::npos ? 1 : 0;
            EXPECT_EQ(std::string::npos, message.message.find("class System.")) << "the base library passes: " << message.message;
        }
        EXPECT_EQ(1, aboutHolder) << "the registered, the NotSerialized and the not-serialized field pass";
        EXPECT_EQ(1, aboutConcrete) << "the abstract base's registered field passes";
        // The check covers all images, so the total also depends on what else the process has
        // registered.
        EXPECT_GE(reported, 1);
    }
}

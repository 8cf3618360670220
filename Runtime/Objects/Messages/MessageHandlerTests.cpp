// A private handler over private classes and private copies of the engine's
// messages: numbering and registration write into the records they touch,
// so the engine's own records never take part here.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The engine's messages by index, written out apart from their
    // declaration table.
    const char* const kMessagesInIndexOrder[] = {
        "OnAnimatorIK", "OnAnimatorMove", "OnCollisionEnter", "OnCollisionEnter2D", "OnCollisionExit",
        "OnCollisionExit2D", "OnCollisionStay", "OnCollisionStay2D", "OnDidVelocityChange", "OnTransformChanged",
        "OnTriggerStay", "OnWillRenderObject", "ForceRecreateCollider", "OnAnimatorMoveBuiltin", "OnApplicationFocus",
        "OnApplicationPause", "OnApplicationQuit", "OnBecameInvisible", "OnBecameVisible",
        "OnBeforeTransformParentChanged", "OnCanvasGroupChanged", "OnCanvasHierarchyChanged",
        "OnCompositeColliderAdded", "OnCompositeColliderRemoved", "OnConnectedToServer", "OnControllerColliderHit",
        "OnDidAddComponent", "OnDidDeleteMotion", "OnDidModifyAnimatorController", "OnDidModifyAvatar",
        "OnDidModifyMesh", "OnDidModifyMeshBounds", "OnDidModifyMeshDelete", "OnDidModifyMotion",
        "OnDidModifyOverrideClip", "OnDidRemoveComponent", "OnDisconnectedFromMasterServer",
        "OnDisconnectedFromServer", "OnFailedToConnect", "OnFailedToConnectToMasterServer", "OnJointBreak",
        "OnJointBreak2D", "OnLayersChanged", "OnLevelWasLoaded", "OnMasterServerEvent", "OnMeshFilterChanged",
        "OnParticleCollision", "OnParticleTrigger", "OnPlayerConnected", "OnPlayerDisconnected", "OnPostRender",
        "OnPreCull", "OnPreRender", "OnRectTransformDimensionsChange", "OnRectTransformRemoved",
        "OnServerInitialized", "OnSetPolygon2D", "OnSpriteTilingPropertyChange", "OnTerrainChanged",
        "OnTransformChildrenChanged", "OnTransformParentChanged", "OnTriggerEnter", "OnTriggerEnter2D",
        "OnTriggerExit", "OnTriggerExit2D", "OnTriggerStay2D",
    };
    // Derived from the array, so a name added above moves this count along. With the names listed
    // here it is 66, which makes 65 the last valid index.
    constexpr size_t kMessageCount = sizeof(kMessagesInIndexOrder) / sizeof(kMessagesInIndexOrder[0]);
    // The first twelve names, OnAnimatorIK through OnWillRenderObject, are the fast ones. The
    // alphabet starts again after them: ForceRecreateCollider at index 12 would otherwise sort
    // ahead of every fast message.
    constexpr int32_t kFastMessageCount = 12;

    // One private record for each row of the engine's message list, held as members so that a test
    // can name a message directly. The MessageList is given their addresses, so this struct has to
    // outlive any handler that still uses the list.
    struct PrivateEngineMessages
    {
// The member and its text both come from the same macro argument, so m_Engine.OnLayersChanged is
// sure to carry the name "OnLayersChanged".
#define TARVO_PRIVATE_MESSAGE(name, options, parameterType, parameterClassName) \
        MessageIdentifier name{ #name, options, parameterType, parameterClassName };
        TARVO_ENGINE_MESSAGE_LIST(TARVO_PRIVATE_MESSAGE)
#undef TARVO_PRIVATE_MESSAGE

        // Backwards, so that numbering has to sort.
        void RegisterReversed(MessageList& list)
        {
// Picks the first column of a row and drops the others through the variadic part. The comma it
// leaves behind separates the array elements, and a trailing one is legal in an initializer list.
#define TARVO_MESSAGE_ADDRESS(name, ...) &name,
            MessageIdentifier* all[] = { TARVO_ENGINE_MESSAGE_LIST(TARVO_MESSAGE_ADDRESS) };
#undef TARVO_MESSAGE_ADDRESS
            // The test reads i before the decrement, so the body sees 65 down to 0 for 66 records
            // and the loop ends without using a wrapped unsigned index.
            for (size_t i = sizeof(all) / sizeof(all[0]); i-- > 0;)
                RegisterMessageIdentifier(*all[i], list);
        }
    };

    // Tells the recording handlers apart in the expectations. kNoHandler is what Send returns when
    // nothing ran, so it is not given to a handler.
    enum HandlerTag { kNoHandler, kBaseHandler, kDerivedHandler, kReplacedHandler, kDefaultHandler };

    // One run of a RecordCall handler, with the arguments it was given, so that Send can check
    // that the dispatch passed them through unchanged.
    struct Call
    {
        int tag;
        Object* receiver;
        int32_t messageIndex;
        // The integer payload of the message data; Send puts 77 there and expects it back.
        int32_t value;
    };
    // Handlers and queries are plain function pointers without a context argument, so what they
    // record has to live outside the fixture.
    std::vector<Call> s_Calls;
    std::vector<int32_t> s_Queries;
    // What AnswerQuery returns next. SetUp does not reset it, so a test that depends on the answer
    // sets it before each call.
    bool s_QueryAnswer = false;

    // The tag is a template argument because the function pointer type has no room for it. Each
    // tag gives a function of its own with the signature of MessageHandlerFunction.
    template<int Tag>
    void RecordCall(Object* receiver, int32_t messageIndex, const MessageData& data)
    {
        s_Calls.push_back(Call{ Tag, receiver, messageIndex, data.value.intValue });
    }

    // Stands in for a script component's query. Besides answering, it notes which message was
    // asked about, so a test can tell a "no" from the query apart from a query that was never
    // made.
    bool AnswerQuery(Object*, int32_t messageIndex, const MessageData& data)
    {
        // WillHandleMessage takes no message data from its caller, so the query is expected to get
        // empty data: no type, no value bits and no script object.
        EXPECT_EQ(nullptr, data.type);
        EXPECT_EQ(0u, data.value.bits);
        EXPECT_EQ(nullptr, data.scriptObject);
        s_Queries.push_back(messageIndex);
        return s_QueryAnswer;
    }

    // Root
    //   Base > Derived > DerivedMore
    //   Other
    //   Script > ScriptChild
    class MessageHandlerTests : public ::testing::Test
    {
    protected:
        // Members are built in the order of their declaration, not of this list. The table comes
        // before the registry that is built on it, and the message list before the handler, which
        // keeps a reference to it.
        MessageHandlerTests() : m_Table(), m_Registry(m_Table), m_Handler(m_Messages) {}

        void SetUp() override
        {
            // The recordings are global and outlast a fixture, so entries from an earlier test
            // would otherwise still be there.
            s_Calls.clear();
            s_Queries.clear();
            Register(m_Root, "Root", 0, nullptr);
            // Most derived class first, so a base is named by address before its own registration.
            // The type table has to sort out the hierarchy whatever the order of arrival.
            Register(m_DerivedMore, "DerivedMore", 1002, &m_Derived);
            Register(m_Derived, "Derived", 1001, &m_Base);
            Register(m_Base, "Base", 1000, &m_Root);
            Register(m_ScriptChild, "ScriptChild", 1004, &m_Script);
            Register(m_Script, "Script", 1003, &m_Root);
            Register(m_Other, "Other", 1005, &m_Root);
            // Has to come before Initialize, which takes its class range from the index range of
            // the root record. Until then the records have no runtime type index to look up.
            m_Registry.BuildTypeTable();
            m_Engine.RegisterReversed(m_Messages);
            // No message is expected of this capture, since the engine's own definitions should
            // not conflict. It lives until SetUp returns, so it covers the numbering but not the
            // body of a test.
            LogCapture noConflicts;
            // Numbers the messages but resolves nothing. Each test registers its handlers first
            // and then calls ResolveCallbacks itself.
            m_Handler.Initialize(m_Registry, m_Root);
        }

        void Register(TypeRecord& destination, const char* name, int32_t classID, const TypeRecord* base)
        {
            TypeRegistration registration = {};
            // The runtime type index starts as undefined because numbering the classes is the work
            // of BuildTypeTable. Tests read the result from the destination record, one of the
            // fixture's members.
            registration.record = TypeRecord{ base, nullptr, name, "", classID, 8, kUndefinedRuntimeTypeIndex, 0, false, false, false };
            registration.destination = &destination;
            m_Registry.RegisterType(registration);
        }

        bool Has(const TypeRecord& type, const MessageIdentifier& message) const
        {
            // Asks the bitset, as a sender would, so the answer is false for every class until
            // ResolveCallbacks has run.
            return m_Handler.HasMessageCallback(type.runtimeTypeIndex, message);
        }

        // Sends through the class's entry and returns the tag of the handler
        // that ran (kNoHandler for none).
        int Send(const TypeRecord& type, const MessageIdentifier& message)
        {
            // Goes straight to the entry and does not look at the class's bit. Has and Send
            // therefore check two separate results of ResolveCallbacks, and a default handler can
            // run here for a message whose bit is clear.
            const MessageHandlerEntry* entry = m_Handler.GetClassEntry(type.runtimeTypeIndex);
            // EXPECT rather than ASSERT, because the fatal macros of Google Test can only be used
            // in functions that return void. The explicit null test below does the early exit
            // instead.
            EXPECT_NE(nullptr, entry) << type.className;
            if (entry == nullptr)
                return kNoHandler;
            MessageData data = {};
            data.value.intValue = 77;
            // Drops the calls of earlier sends, so that the count below speaks of this send alone.
            s_Calls.clear();
            MessageHandler::HandleMessage(*entry, m_Receiver, message.messageIndex, data);
            if (s_Calls.empty())
                return kNoHandler;
            EXPECT_EQ(1u, s_Calls.size());
            EXPECT_EQ(m_Receiver, s_Calls[0].receiver);
            EXPECT_EQ(message.messageIndex, s_Calls[0].messageIndex);
            EXPECT_EQ(77, s_Calls[0].value);
            return s_Calls[0].tag;
        }

        // The fixture owns the records and each test gets fresh ones. They must stay in place once
        // registered, since bases and registrations refer to them by address.
        TypeRecord m_Root = MakeUnregisteredTypeRecord(), m_Base = MakeUnregisteredTypeRecord(),
            m_Derived = MakeUnregisteredTypeRecord(), m_DerivedMore = MakeUnregisteredTypeRecord(),
            m_Script = MakeUnregisteredTypeRecord(), m_ScriptChild = MakeUnregisteredTypeRecord(),
            m_Other = MakeUnregisteredTypeRecord();
        // Declared ahead of the registry, and the messages ahead of the handler, so that each is
        // built before and destroyed after the object that refers to it.
        RuntimeTypeTable m_Table;
        TypeRegistry m_Registry;
        MessageList m_Messages;
        PrivateEngineMessages m_Engine;
        MessageHandler m_Handler;
        // Just a recognizable non-null address. No Object exists there, so a handler used in these
        // tests may store or compare the pointer but must not read through it.
        Object* const m_Receiver = reinterpret_cast<Object*>(&m_Table);
    };
}

TEST_F(MessageHandlerTests, NumbersFastMessagesFirstThenByName)
{
    // Fatal, because the loop below indexes the list up to kMessageCount.
    ASSERT_EQ(kMessageCount, m_Messages.identifiers.size());
    for (size_t index = 0; index < kMessageCount; ++index)
    {
        const MessageIdentifier& message = *m_Messages.identifiers[index];
        EXPECT_STREQ(kMessagesInIndexOrder[index], message.name);
        EXPECT_EQ(static_cast<int32_t>(index), message.messageIndex) << message.name;
        // Checks both directions: indexes 0 to 11 must have the fast option, and from 12 on no
        // message may have it.
        EXPECT_EQ(static_cast<int32_t>(index) < kFastMessageCount, message.HasOption(kFastMessage)) << message.name;
    }
    EXPECT_EQ(kFastMessageCount, m_Messages.fastMessageCount);
    EXPECT_EQ(12, m_Engine.ForceRecreateCollider.messageIndex);
}

// Works without the fixture, on the list that the program's start-up has numbered, and only reads
// it. The private lists of the other tests leave these indexes alone.
TEST(EngineMessagesTests, TheProcessWideListIsNumberedAtStartUp)
{
    for (size_t index = 0; index < kMessageCount; ++index)
    {
        const MessageIdentifier* message = GetMessageByIndex(static_cast<int32_t>(index));
        ASSERT_NE(nullptr, message) << index;
        EXPECT_STREQ(kMessagesInIndexOrder[index], message->name);
    }
    // Both ends of the range: -1 lies before the first message and 66 is the first index past the
    // last one.
    EXPECT_EQ(nullptr, GetMessageByIndex(-1));
    EXPECT_EQ(nullptr, GetMessageByIndex(static_cast<int32_t>(kMessageCount)));
    EXPECT_EQ(kFastMessageCount, GetFastMessageCount());
    EXPECT_EQ(9, EngineMessages::OnTransformChanged.messageIndex);
    // Records without a registrar stay placeholders.
    EXPECT_STREQ("[UNREGISTERED]", EngineMessages::OnJointBreak2D.parameterType->className);
    // Compared by address, since unregistered placeholders share one class name and the name could
    // not tell two of them apart.
    EXPECT_EQ(&MessageParameterTypes::CompositeCollider2D, EngineMessages::OnCompositeColliderRemoved.parameterType);
}

// Registers OnShared twice with OnAlone in between and varies the second definition. A conflict is
// reported but drops nothing: three records go in and three get an index.
TEST_F(MessageHandlerTests, ConflictingDefinitionsAreReportedAndAllNumbered)
{
    const char* const definitions = "There are conflicting definitions of the message: OnShared. The parameter of one "
        "message has to be the same across all definitions of that message.";
    const char* const options = "There are conflicting options of the message: OnShared";
    // What the second definition of OnShared looks like and which reports it should cause, against
    // a first one with options 1, an int parameter and no parameter class.
    const struct
    {
        const char* description;
        int32_t options;
        const TypeRecord* parameterType;
        const char* parameterClassName;
        // Parameter type and parameter class count separately but share one text. A float instead
        // of an int gives one report; a null type together with "NetworkPlayer" gives two
        // identical ones.
        int definitionReports;
        bool optionsReport;
    } cases[] = {
        { "same definition", 1, &TypeRecords::Int, nullptr, 0, false },
        { "other options, fast", 9, &TypeRecords::Int, nullptr, 0, true },
        { "other parameter type", 1, &TypeRecords::Float, nullptr, 1, false },
        { "other parameter class", 1, &TypeRecords::Int, "NetworkPlayer", 1, false },
        { "everything differs", 0, nullptr, "NetworkPlayer", 2, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        // New records for every case, because numbering writes the index into them.
        MessageIdentifier first("OnShared", 1, &TypeRecords::Int), alone("OnAlone", 1),
            second("OnShared", c.options, c.parameterType, c.parameterClassName);
        MessageList list;
        RegisterMessageIdentifier(first, list);
        RegisterMessageIdentifier(alone, list);
        RegisterMessageIdentifier(second, list);
        MessageHandler handler(list);
        // Opened before Initialize so that it sees the reports. The expected ones are listed
        // afterwards, and the "same definition" case lists none.
        LogCapture capture;
        handler.Initialize(m_Registry, m_Root);
        for (int i = 0; i < c.definitionReports; ++i)
            capture.ExpectMessage(definitions, kLogTypeError);
        if (c.optionsReport)
            capture.ExpectMessage(options, kLogTypeError);

        ASSERT_EQ(3u, list.identifiers.size());
        const bool secondIsFast = (c.options & kFastMessage) != 0;
        EXPECT_EQ(secondIsFast ? 1 : 0, list.fastMessageCount);
        // Fast messages come first. With options 9 the second OnShared takes 0, OnAlone 1 and the
        // first OnShared 2. Otherwise OnAlone takes 0 and the two equal names follow in the order
        // they were registered, 1 and 2.
        EXPECT_EQ(secondIsFast ? 0 : 2, second.messageIndex);
        EXPECT_EQ(secondIsFast ? 1 : 0, alone.messageIndex);
        EXPECT_NE(first.messageIndex, second.messageIndex);
        // The indexes 0, 1 and 2 add up to 3. As the other two are fixed above, this pins the
        // first OnShared to 2 in the fast case and to 1 in the others.
        EXPECT_EQ(3, first.messageIndex + second.messageIndex + alone.messageIndex);
    }
}

TEST_F(MessageHandlerTests, AHandlerExpectingAnotherParameterTypeIsReportedAndExcluded)
{
    // Builds the expected report, with the handler's type before the message's. The class appears
    // as its runtime type index, so this can only be called once the type table is built.
    const auto mismatch = [&](const char* message, const char* handlerType, const char* messageType) {
        return std::string(Format("The message: %s in the class with type index: %d uses a parameter type that is "
            "different from the message's parameter type: %s != %s.", message, static_cast<int>(m_Other.runtimeTypeIndex),
            handlerType, messageType).c_str());
    };
    // A handler passes when it expects any type or exactly the message's type. OnLayersChanged has
    // no parameter, so a handler that wants an int is refused there, and the report prints the
    // missing type as "null".
    const struct
    {
        const MessageIdentifier* message;
        const TypeRecord* expects;
        bool handled;
        std::string report;
    } cases[] = {
        { &m_Engine.OnTransformChanged, &TypeRecords::Int, true, "" },
        { &m_Engine.OnTransformChanged, nullptr, true, "" },
        { &m_Engine.OnTransformChanged, &TypeRecords::Float, false, mismatch("OnTransformChanged", "float", "int") },
        { &m_Engine.OnLayersChanged, &TypeRecords::Int, false, mismatch("OnLayersChanged", "int", "null") },
        // Placeholders that never register still differ by address.
        { &m_Engine.OnCompositeColliderAdded, &MessageParameterTypes::CompositeCollider2D, true, "" },
        { &m_Engine.OnCompositeColliderAdded, &MessageParameterTypes::Joint2D, false,
            mismatch("OnCompositeColliderAdded", "[UNREGISTERED]", "[UNREGISTERED]") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.message->name << " expecting " << (c.expects ? c.expects->className : "any"));
        // A handler of its own for each case, so that no registration carries over. Initializing
        // it sorts and numbers the shared list again, which is in order already and keeps its
        // indexes.
        MessageHandler handler(m_Messages);
        handler.Initialize(m_Registry, m_Root);
        handler.RegisterMessageCallback(m_Other, *c.message, &RecordCall<kBaseHandler>, c.expects);
        // Opened only after the registration: the parameter types are compared in
        // ResolveCallbacks, and that is where the report appears.
        LogCapture capture;
        handler.ResolveCallbacks();
        if (!c.report.empty())
            capture.ExpectMessage(c.report, kLogTypeError);
        // Goes through all messages, not just the one of the case, so a bit set for the wrong
        // index fails too. A refused handler must leave the class with no bit at all.
        for (const MessageIdentifier* message : m_Messages.identifiers)
            EXPECT_EQ(message == c.message && c.handled, handler.HasMessageCallback(m_Other.runtimeTypeIndex, *message)) << message->name;
    }
}

TEST_F(MessageHandlerTests, ClassesInheritTheirNearestBasesHandlersAndTheirOwnWin)
{
    const MessageIdentifier& layers = m_Engine.OnLayersChanged;
    const MessageIdentifier& added = m_Engine.OnDidAddComponent;
    const MessageIdentifier& meshFilter = m_Engine.OnMeshFilterChanged;
    // Derived first: registration order does not matter; the later of two
    // registrations for one class and message replaces the earlier.
    m_Handler.RegisterMessageCallback(m_Derived, added, &RecordCall<kDerivedHandler>, m_Engine.OnDidAddComponent.parameterType);
    // Registered on Derived alone, to show that handlers pass down the hierarchy and not up: Base
    // must stay without it.
    m_Handler.RegisterMessageCallback(m_Derived, meshFilter, &RecordCall<kDerivedHandler>, nullptr);
    // Overwritten by the next registration, so kReplacedHandler appears in none of the
    // expectations below.
    m_Handler.RegisterMessageCallback(m_Base, layers, &RecordCall<kReplacedHandler>, nullptr);
    m_Handler.RegisterMessageCallback(m_Base, layers, &RecordCall<kBaseHandler>, nullptr);
    m_Handler.RegisterMessageCallback(m_Base, added, &RecordCall<kBaseHandler>, nullptr);
    m_Handler.ResolveCallbacks();

    // The tag expected for each class and message. DerivedMore registers nothing: it gets layers
    // from Base by way of Derived, and added from Derived, the nearer of the two bases that have
    // it.
    const struct
    {
        const TypeRecord* type;
        int layers;
        int added;
        int meshFilter;
    } cases[] = {
        { &m_Root, kNoHandler, kNoHandler, kNoHandler },
        { &m_Base, kBaseHandler, kBaseHandler, kNoHandler },
        { &m_Derived, kBaseHandler, kDerivedHandler, kDerivedHandler },
        { &m_DerivedMore, kBaseHandler, kDerivedHandler, kDerivedHandler },
        { &m_Other, kNoHandler, kNoHandler, kNoHandler },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type->className);
        const std::pair<const MessageIdentifier*, int> expected[] = { { &layers, c.layers }, { &added, c.added }, { &meshFilter, c.meshFilter } };
        for (const auto& [message, tag] : expected)
        {
            // The bit and the dispatch are checked side by side, since a sender relies on the bit
            // to skip a class that has no handler.
            EXPECT_EQ(tag != kNoHandler, Has(*c.type, *message)) << message->name;
            EXPECT_EQ(tag, Send(*c.type, *message)) << message->name;
        }
        int handled = 0;
        for (const MessageIdentifier* message : m_Messages.identifiers)
            handled += Has(*c.type, *message) ? 1 : 0;
        // Each comparison counts as 0 or 1, so Base must have 2 bits in total and Derived 3. A
        // stray bit for any other message would make the count too high.
        EXPECT_EQ((c.layers != kNoHandler) + (c.added != kNoHandler) + (c.meshFilter != kNoHandler), handled);
    }
}

TEST_F(MessageHandlerTests, TheDefaultHandlerCoversEveryScriptMessageAndNoOther)
{
    // Set on Script only; ScriptChild is expected to inherit the pair.
    m_Handler.SetDefaultHandlers(m_Script, &RecordCall<kDefaultHandler>, &AnswerQuery);
    m_Handler.RegisterMessageCallback(m_ScriptChild, m_Engine.OnLayersChanged, &RecordCall<kDerivedHandler>, nullptr);
    m_Handler.ResolveCallbacks();

    for (const MessageIdentifier* message : m_Messages.identifiers)
    {
        SCOPED_TRACE(message->name);
        // A default handler turns on the bits of messages with the kSendToScripts option and no
        // others. Setting them all would make senders call script components for messages that are
        // not meant for scripts.
        const bool forScripts = message->HasOption(kSendToScripts);
        EXPECT_EQ(forScripts, Has(m_Script, *message));
        // OnLayersChanged is not a script message, so its bit comes from the child's own handler.
        // That handler adds to the inherited default and does not replace it.
        EXPECT_EQ(forScripts || message == &m_Engine.OnLayersChanged, Has(m_ScriptChild, *message));
        EXPECT_FALSE(Has(m_Root, *message));
        EXPECT_FALSE(Has(m_Other, *message));
    }
}

TEST_F(MessageHandlerTests, HandleMessageFallsBackToTheDefaultHandler)
{
    m_Handler.SetDefaultHandlers(m_Script, &RecordCall<kDefaultHandler>, &AnswerQuery);
    m_Handler.RegisterMessageCallback(m_ScriptChild, m_Engine.OnLayersChanged, &RecordCall<kDerivedHandler>, nullptr);
    m_Handler.ResolveCallbacks();
    // Keeps the cases below meaningful. Handlers are stored by message index, so one at
    // OnLayersChanged (42) leaves an empty slot at OnApplicationPause (15), while OnTriggerStay2D
    // (65) lies beyond it. In another order they would no longer reach those two branches.
    ASSERT_LT(m_Engine.OnApplicationPause.messageIndex, m_Engine.OnLayersChanged.messageIndex);
    ASSERT_GT(m_Engine.OnTriggerStay2D.messageIndex, m_Engine.OnLayersChanged.messageIndex);

    // HandleMessage does not look at the script option: Script runs its default handler for
    // OnLayersChanged although its bit for that message is clear. Filtering is left to the sender.
    // Other has an entry but no handler of either kind, so nothing runs.
    const struct
    {
        const TypeRecord* type;
        const MessageIdentifier* message;
        int tag;
    } cases[] = {
        { &m_ScriptChild, &m_Engine.OnLayersChanged, kDerivedHandler },
        { &m_ScriptChild, &m_Engine.OnApplicationPause, kDefaultHandler }, // empty slot
        { &m_ScriptChild, &m_Engine.OnTriggerStay2D, kDefaultHandler },    // past the handler vector
        { &m_Script, &m_Engine.OnLayersChanged, kDefaultHandler },         // no handler vector at all
        { &m_Other, &m_Engine.OnLayersChanged, kNoHandler },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tag, Send(*c.type, *c.message)) << c.type->className << " " << c.message->name;
}

TEST_F(MessageHandlerTests, WillHandleMessageAsksTheDefaultQueryOnlyForScriptMessages)
{
    m_Handler.SetDefaultHandlers(m_Script, &RecordCall<kDefaultHandler>, &AnswerQuery);
    m_Handler.RegisterMessageCallback(m_ScriptChild, m_Engine.OnLayersChanged, &RecordCall<kDerivedHandler>, nullptr);
    m_Handler.ResolveCallbacks();
    // GetClassEntry returns null before ResolveCallbacks, so these may only be dereferenced after
    // it. The references point into the handler's class table and are good until Cleanup.
    const MessageHandlerEntry& script = *m_Handler.GetClassEntry(m_Script.runtimeTypeIndex);
    const MessageHandlerEntry& child = *m_Handler.GetClassEntry(m_ScriptChild.runtimeTypeIndex);
    const MessageHandlerEntry& other = *m_Handler.GetClassEntry(m_Other.runtimeTypeIndex);

    // Where the query must not be asked, its answer is set to the opposite of the expected result.
    // A result that came from the query after all would then show up in the return value as well
    // as in s_Queries.
    const struct
    {
        const MessageHandlerEntry* entry;
        const MessageIdentifier* message;
        // What AnswerQuery would return if it were asked.
        bool answer;
        bool expected;
        bool asked;
    } cases[] = {
        { &script, &m_Engine.OnApplicationPause, true, true, true },
        { &script, &m_Engine.OnApplicationPause, false, false, true },
        { &script, &m_Engine.OnLayersChanged, true, false, false },
        { &child, &m_Engine.OnLayersChanged, false, true, false },
        { &child, &m_Engine.OnApplicationQuit, true, true, true },
        { &other, &m_Engine.OnApplicationQuit, true, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message->name);
        s_Queries.clear();
        s_QueryAnswer = c.answer;
        EXPECT_EQ(c.expected, MessageHandler::WillHandleMessage(*c.entry, m_Receiver, *c.message));
        // Compares the whole record, so a query made twice or for another index fails as well as
        // one that is missing.
        EXPECT_EQ(c.asked ? std::vector<int32_t>{ c.message->messageIndex } : std::vector<int32_t>{}, s_Queries);
    }
}

TEST_F(MessageHandlerTests, NothingIsHandedOutBeforeResolveCallbacks)
{
    m_Handler.RegisterMessageCallback(m_Base, m_Engine.OnLayersChanged, &RecordCall<kBaseHandler>, nullptr);
    // The registration has been accepted, but neither the entry nor the bit may show before the
    // bases' handlers are merged in.
    EXPECT_EQ(nullptr, m_Handler.GetClassEntry(m_Base.runtimeTypeIndex));
    EXPECT_FALSE(Has(m_Base, m_Engine.OnLayersChanged));

    m_Handler.ResolveCallbacks();
    // The root record spans all classes of this registry, so the class table has as many entries
    // as the type table. Indexes run from 0, which makes m_Table.count the first one outside.
    EXPECT_EQ(static_cast<int32_t>(m_Table.count), m_Handler.GetClassCount());
    EXPECT_EQ(static_cast<int32_t>(kMessageCount), m_Handler.GetMessageCount());
    EXPECT_TRUE(Has(m_Base, m_Engine.OnLayersChanged));
    // Outside the class table, or a message this handler never numbered.
    EXPECT_EQ(nullptr, m_Handler.GetClassEntry(m_Table.count));
    EXPECT_FALSE(m_Handler.HasMessageCallback(m_Table.count, m_Engine.OnLayersChanged));
    // Has the name of a numbered message but was never registered. Lookups go by messageIndex and
    // not by name, so it has to be turned down although Base handles the real OnLayersChanged.
    MessageIdentifier unnumbered("OnLayersChanged", 0);
    EXPECT_FALSE(Has(m_Base, unnumbered));

    m_Handler.Cleanup();
    EXPECT_EQ(nullptr, m_Handler.GetClassEntry(m_Base.runtimeTypeIndex));
    EXPECT_FALSE(Has(m_Base, m_Engine.OnLayersChanged));
}

// Each refused registration is reported and leaves the handler as it was.
TEST_F(MessageHandlerTests, RefusesClassesAndMessagesItDidNotNumber)
{
    TypeRecord stranger = MakeUnregisteredTypeRecord(1234);
    MessageIdentifier unnumbered("OnLayersChanged", 0);
    // Shares the message list that m_Handler has numbered but never gets its own Initialize, so it
    // knows no classes and must refuse even Base with a numbered message.
    MessageHandler uninitialized(m_Messages);
    {
        LogCapture capture;
        m_Handler.RegisterMessageCallback(stranger, m_Engine.OnLayersChanged, &RecordCall<kBaseHandler>, nullptr);
        m_Handler.RegisterMessageCallback(m_Base, unnumbered, &RecordCall<kBaseHandler>, nullptr);
        // No message is involved in this call, so the report names "(none)" in its place.
        m_Handler.SetDefaultHandlers(stranger, &RecordCall<kDefaultHandler>, nullptr);
        uninitialized.RegisterMessageCallback(m_Base, m_Engine.OnLayersChanged, &RecordCall<kBaseHandler>, nullptr);
        capture.ExpectMessage("MessageHandler::RegisterMessageCallback: the class [UNREGISTERED] or the message "
            "OnLayersChanged is not numbered by this message handler.", kLogTypeError);
        capture.ExpectMessage("MessageHandler::RegisterMessageCallback: the class Base or the message "
            "OnLayersChanged is not numbered by this message handler.", kLogTypeError);
        capture.ExpectMessage("MessageHandler::SetDefaultHandlers: the class [UNREGISTERED] or the message "
            "(none) is not numbered by this message handler.", kLogTypeError);
        // Same text as the second report, but this one comes from the handler that was not
        // initialized. Both must appear.
        capture.ExpectMessage("MessageHandler::RegisterMessageCallback: the class Base or the message "
            "OnLayersChanged is not numbered by this message handler.", kLogTypeError);
    }
    m_Handler.ResolveCallbacks();
    // None of the refused calls created an entry, so the class table is still empty after
    // ResolveCallbacks. A single accepted registration would give it the size of the type table.
    EXPECT_EQ(0, m_Handler.GetClassCount());
}

// A class's bit turned off at run time hides that class alone from senders,
// inherited or not, and turning it on again restores it.
TEST_F(MessageHandlerTests, ARunTimeBitChangeAffectsOnlyThatClassAndMessage)
{
    const MessageIdentifier& layers = m_Engine.OnLayersChanged;
    const MessageIdentifier& added = m_Engine.OnDidAddComponent;
    // Both handlers sit on Base, so the bits that Derived and DerivedMore have for them are
    // inherited.
    m_Handler.RegisterMessageCallback(m_Base, layers, &RecordCall<kBaseHandler>, nullptr);
    m_Handler.RegisterMessageCallback(m_Base, added, &RecordCall<kBaseHandler>, nullptr);
    m_Handler.ResolveCallbacks();

    // Turns one bit, at type index + class count x message index. With the seven classes of SetUp
    // and OnLayersChanged at 42, the bits of that message are 294 to 300, one for each class.
    m_Handler.SetMessageCallbackEnabled(m_Derived.runtimeTypeIndex, layers, false);
    EXPECT_FALSE(Has(m_Derived, layers));
    EXPECT_TRUE(Has(m_Derived, added));
    EXPECT_TRUE(Has(m_Base, layers));
    // Inheritance was worked out once in ResolveCallbacks. DerivedMore has its own bit by now and
    // does not follow a later change to its base.
    EXPECT_TRUE(Has(m_DerivedMore, layers));
    // The handler stayed in the class entry while the bit was off, which is how the call can tell
    // that there is something to turn on again.
    m_Handler.SetMessageCallbackEnabled(m_Derived.runtimeTypeIndex, layers, true);
    EXPECT_TRUE(Has(m_Derived, layers));
    // A class without a handler is never turned on.
    m_Handler.SetMessageCallbackEnabled(m_Other.runtimeTypeIndex, layers, true);
    EXPECT_FALSE(Has(m_Other, layers));
    // Outside the table: nothing changes, nothing breaks.
    m_Handler.SetMessageCallbackEnabled(0xFFFFu, layers, false);
    // Base does handle a message of this name, but the temporary record has no number, so the call
    // must not reach the bit of the real one.
    m_Handler.SetMessageCallbackEnabled(m_Base.runtimeTypeIndex, MessageIdentifier("OnLayersChanged", 0), false);
    EXPECT_TRUE(Has(m_Base, layers));
}

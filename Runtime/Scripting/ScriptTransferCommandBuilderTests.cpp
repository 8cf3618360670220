/*
 * Checks compiled command lists against the expected order of names, transfers and sub-command
 * counts. The tests build a list from a script class and a key, then compare it entry by entry or
 * walk it by index. Log captures cover the messages that compiling is meant to produce.
 */
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferTestSupport.h"

namespace
{
    using namespace ScriptTransferTests;
    using ScriptTransferCommandBuilderTest = ScriptTransferFixture;

    // The expected list is flat. Both "inners" and "inner" are headers with a count of 2, and the
    // value and target that follow each of them are their sub-commands. The last target belongs to
    // the outer class again.
    TEST_F(ScriptTransferCommandBuilderTest, CompilesBasesFieldsArraysAndNestedClasses)
    {
        LogCapture capture;
        const ScriptTransferCommandList list = Build(Holder::StaticClass(), kScriptTransferStreamedRead);
        ExpectCommands(list, {
            { "baseValue", &Int32Transfer, nullptr, 0 },
            { "count", &Int32Transfer, nullptr, 0 },
            { "numbers", &ArrayAccessor, &Int32ArrayTransfer, 0 },
            { "list", &ArrayAccessor, &Int32ArrayTransfer, 0 },
            { "inners", &ArrayAccessor, &NestedArrayTransfer, 2 },
            { "value", &Int32Transfer, nullptr, 0 },
            { "target", &ReferenceTransfer, nullptr, 0 },
            { "inner", &NestedObjectTransfer, nullptr, 2 },
            { "value", &Int32Transfer, nullptr, 0 },
            { "target", &ReferenceTransfer, nullptr, 0 },
            { "narrow", &ByteTransfer, nullptr, 0 },
            { "target", &ReferenceTransfer, nullptr, 0 },
        });
        // The indexed checks below would read past the end of a shorter list, so the size is
        // asserted and not merely expected.
        ASSERT_EQ(12u, list.commands.size());
        EXPECT_STREQ("Inner", list.commands[4].descriptor.elementClassName);
        EXPECT_EQ(Inner::StaticClass(), list.commands[4].descriptor.elementClass);
        EXPECT_EQ(GetCorlibScriptClasses().int32, list.commands[3].descriptor.elementClass) << "a list's element class is its items'";
        // The 64-bit enum field leaves just this error behind; no command in the list above
        // carries its name.
        EXPECT_TRUE(capture.ExpectMessage("Unsupported enum type 'Tests.Wide' used for field 'wide' in class 'Holder'", kLogTypeError));
    }

    // The dictionary base ends the climb, so its internal fields do not show up before the class's
    // own.
    TEST_F(ScriptTransferCommandBuilderTest, ClassDerivedFromDictionaryContributesOnlyItsOwnFields)
    {
        ExpectCommands(Build(Table::StaticClass(), kScriptTransferStreamedRead), { { "own", &Int32Transfer, nullptr, 0 } });
    }

    // Integers and bytes drop out, which takes the header counts from 2 to 1. The headers
    // themselves remain because a reference still follows them.
    TEST_F(ScriptTransferCommandBuilderTest, ReferencesOnlyKeyKeepsReferencesAndTheHeadersAroundThem)
    {
        LogCapture capture(LogCapture::kAllowErrors);
        ExpectCommands(Build(Holder::StaticClass(), kScriptTransferRemapPPtrsKey), {
            { "inners", &ArrayAccessor, &NestedArrayTransfer, 1 },
            { "target", &ReferenceTransfer, nullptr, 0 },
            { "inner", &NestedObjectTransfer, nullptr, 1 },
            { "target", &ReferenceTransfer, nullptr, 0 },
            { "target", &ReferenceTransfer, nullptr, 0 },
        });
    }

    // The full key gives before, two fields and after, 4 commands in all. The references-only key
    // loses both fields but keeps the callbacks, because they are emitted without consulting the
    // key.
    TEST_F(ScriptTransferCommandBuilderTest, CallbackCommandsFrameTheWalkOutsideBasePassesInEveryKey)
    {
        const ScriptMethodInfo* before = Scripting::GetMethodByName(Receiver::StaticClass(), "OnBeforeSerialize", 0);
        const ScriptMethodInfo* after = Scripting::GetMethodByName(Receiver::StaticClass(), "OnAfterDeserialize", 0);
        ASSERT_NE(nullptr, before);
        ASSERT_NE(nullptr, after);
        for (ScriptTransferKey key : { ScriptTransferKey(kScriptTransferStreamedRead), kScriptTransferRemapPPtrsKey })
        {
            const ScriptTransferCommandList list = Build(DerivedReceiver::StaticClass(), key);
            const bool referencesOnly = IsReferencesOnlyKey(key);
            ASSERT_EQ(referencesOnly ? 2u : 4u, list.commands.size()) << "one pair of callbacks, none from the base pass";
            const ScriptTransferCommand& first = list.commands[0];
            const ScriptTransferCommand& last = list.commands[list.commands.size() - 1];
            EXPECT_EQ(&CallbackTransfer, first.transfer);
            // The methods were looked up on the base class, yet the list was built for the derived
            // one, so this also checks that inherited implementations are found.
            EXPECT_EQ(before, first.callbackMethod);
            EXPECT_EQ(1, first.isBefore);
            // A callback command describes no field, which tells it apart from the field commands
            // between the pair.
            EXPECT_EQ(nullptr, first.descriptor.field);
            EXPECT_EQ(after, last.callbackMethod);
            EXPECT_EQ(1, last.isAfter);
            if (!referencesOnly)
            {
                EXPECT_STREQ("received", list.commands[1].descriptor.name) << "base fields first";
                EXPECT_STREQ("derived", list.commands[2].descriptor.name);
            }
        }
    }

    // The two classes contain each other, so without the limit the build would not end. Nine
    // values and eight headers make the 17 commands.
    TEST_F(ScriptTransferCommandBuilderTest, NestingChainStopsAtTheDepthLimitWithOneWarning)
    {
        LogCapture capture;
        const ScriptTransferCommandList list = Build(ChainA::StaticClass(), kScriptTransferStreamedRead);
        EXPECT_TRUE(list.depthWarningReported);
        // Depths 0-8 each keep their value; the headers of depths 0-7 nest them.
        ASSERT_EQ(17u, list.commands.size());
        // Values sit at even indices and headers at odd ones. The bound i + 1 leaves out the final
        // value, which has no header behind it.
        for (size_t i = 0; i + 1 < list.commands.size(); i += 2)
        {
            EXPECT_STREQ("value", list.commands[i].descriptor.name) << i;
            EXPECT_EQ(&NestedObjectTransfer, list.commands[i + 1].transfer) << i;
            // A header covers everything after itself: the one at index 1 counts 17 - 0 - 2 = 15
            // commands, the one at index 15 counts 1.
            EXPECT_EQ(list.commands.size() - i - 2, list.commands[i + 1].descriptor.subCommandCount) << i;
        }
        std::string hierarchy;
        // The hierarchy is listed from the deepest field outwards. Even depths belong to ChainA
        // and odd ones to ChainB, so it starts with 8 and ChainA and ends with 0 and ChainA.
        for (int number = 8; number >= 0; --number)
            hierarchy += std::to_string(number) + (number % 2 == 0 ? ": Tests::ChainA.next\n" : ": Tests::ChainB.next\n");
        EXPECT_TRUE(capture.ExpectMessage("Serialization depth limit 7 exceeded at 'Tests::ChainA.next'. There may be an object composition "
            "cycle in one or more of your serialized classes.\n\nSerialization hierarchy:\n" + hierarchy, kLogTypeWarning));
        int32_t warnings = 0;
        for (const CapturedLogMessage& message : capture.GetMessages())
            warnings += message.type == kLogTypeWarning ? 1 : 0;
        // ExpectMessage shows that the warning is there; counting shows that it was not repeated
        // while the nested builds unwound.
        EXPECT_EQ(1, warnings);
    }

    // Each rejected class fails for a different reason, so the image, base library and flag
    // conditions are covered one by one.
    TEST_F(ScriptTransferCommandBuilderTest, SerializableClassesComeFromLoadedScriptImages)
    {
        EXPECT_TRUE(IsSerializableScriptClass(Holder::StaticClass()));
        EXPECT_FALSE(IsSerializableScriptClass(Unloaded::StaticClass())) << "its image is not loaded";
        EXPECT_FALSE(IsSerializableScriptClass(GetCorlibScriptClasses().string)) << "corlib";
        EXPECT_FALSE(IsSerializableScriptClass(TarvoEngine::Object::StaticClass())) << "not marked serializable";
    }
}

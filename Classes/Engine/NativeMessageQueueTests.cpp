// Queued native messages: lookup by name, the console lines of missing
// objects and receivers, messages queued during delivery, and the
// conversion of arguments with its nesting limit.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Engine/NativeMessageQueue.h"
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
typedef Array<Ref<ScriptObject> > ObjectArray;

// Undoes the reinterpret_cast with which the converter returns its objects. The caller has to name
// the type that matches the argument's kind.
template<class T>
Ref<T> As(ScriptingObjectPtr object)
{
    return Ref<T>::FromObject(reinterpret_cast<ScriptObject*>(object));
}

// The same for array elements, which are already held in a Ref.
template<class T>
Ref<T> As(const Ref<ScriptObject>& object)
{
    return Ref<T>::FromObject(object.GetObject());
}

// "Receiver" has a receiver for every method; "Spawn" queues one more
// message while it is delivered.
class RecordingBridge : public InstalledTestScriptingBridge
{
public:
    // Records every call before deciding the result, so "Silent" appears in delivered although it
    // returns false and causes the console line about a missing receiver.
    bool SendMessage(Object& gameObject, const char* methodName, ScriptingObjectPtr argument) override
    {
        delivered.push_back(std::string(gameObject.GetName()) + "." + methodName);
        lastArgument = argument;
        // Runs inside DispatchQueuedMessages, with the queue's mutex held by this thread.
        if (std::string(methodName) == "Spawn")
            GetNativeMessageQueue().Push("Receiver", "Spawned", MessageArgument());
        return std::string(gameObject.GetName()) == "Receiver";
    }

    std::vector<std::string> delivered;
    ScriptingObjectPtr lastArgument = nullptr;
};

class NativeMessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Conversion creates script objects, so the runtime must be up before a message is
        // dispatched.
        ScriptRuntime::Initialize("Tests");
        // Delivery looks objects up by name, so these two are built and activated. "Ghost" is left
        // out on purpose, to serve as the missing object.
        for (const char* name : { "Receiver", "Silent" })
        {
            GameObject* gameObject = objects.MakeGameObject(name);
            TestGameObjects::BuildHierarchy(*gameObject);
            gameObject->Activate();
        }
    }

    // Members are destroyed in reverse order: the bridge goes first, then the objects, and the
    // scene roots last.
    TestSceneRoots scenes;
    TestGameObjects objects;
    RecordingBridge bridge;
};

TEST_F(NativeMessageQueueTest, EveryMessageIsTriedInOrderAndTheQueueEmpties)
{
    NativeMessageQueue& queue = GetNativeMessageQueue();
    queue.Push("Ghost", "Hello", MessageArgument::Integer(1));
    queue.Push("Silent", "Hello", MessageArgument());
    // Null names are delivered as empty ones, hence the two spaces in the expected "object  not
    // found!".
    queue.Push(nullptr, nullptr, MessageArgument());
    queue.Push("Receiver", "Spawn", MessageArgument::String("text", 4));
    // Four messages are waiting at this point. "Ghost" and the empty name fail the lookup and
    // never reach the bridge; "Silent" and "Receiver" do, and "Spawn" adds a fifth message. That
    // makes three recorded deliveries and three console lines.
    ConsoleCapture console;
    DispatchQueuedMessages(queue);

    EXPECT_EQ("SendMessage: object Ghost not found!\n"
              "SendMessage: object Silent does not have receiver for function Hello!\n"
              "SendMessage: object  not found!\n",
        console.Text());
    // The message queued while "Spawn" was delivered arrives in the same run.
    EXPECT_EQ((std::vector<std::string>{ "Silent.Hello", "Receiver.Spawn", "Receiver.Spawned" }), bridge.delivered);
    EXPECT_TRUE(queue.GetMessages().empty());
    // A second run over the emptied queue must deliver nothing, so the count stays at 3.
    DispatchQueuedMessages(queue);
    EXPECT_EQ(3u, bridge.delivered.size());
}

TEST_F(NativeMessageQueueTest, ThePlayerLoopStepDeliversTheProcessQueue)
{
    PlayerLoopFunction& step = GetPlayerLoopCallbacks().steps[kPlayerLoopDispatchQueuedMessagesSlot];
    // The slot table is shared by the whole process, so the former step is kept and put back once
    // the installed one has run.
    const PlayerLoopFunction previous = step;
    InstallQueuedMessagesStep();
    ASSERT_NE(nullptr, step);
    GetNativeMessageQueue().Push("Receiver", "Hello", MessageArgument::Float(1.0f));
    step();
    step = previous;
    EXPECT_EQ((std::vector<std::string>{ "Receiver.Hello" }), bridge.delivered);
    EXPECT_TRUE(GetNativeMessageQueue().GetMessages().empty());
}

TEST_F(NativeMessageQueueTest, ArgumentsBecomeBoxesStringsAndObjectArrays)
{
    // The integer and the float own no memory and need no DestroyMessageArgument; the text and the
    // list below do.
    MessageArgument integer = MessageArgument::Integer(-7);
    ASSERT_NE(nullptr, ConvertMessageArgument(integer));
    EXPECT_EQ(-7, As<Box<int32_t> >(ConvertMessageArgument(integer))->GetValue());
    MessageArgument single = MessageArgument::Float(2.5f);
    EXPECT_EQ(2.5f, As<Box<float> >(ConvertMessageArgument(single))->GetValue());
    // The byte length counts, not a terminator.
    MessageArgument text = MessageArgument::String("h\xC3\xA9llo!", 6);
    // The 6 bytes are h, the two bytes of the accented letter, l, l and o. The exclamation mark is
    // the seventh and is cut off.
    EXPECT_STREQ("h\xC3\xA9llo", As<String>(ConvertMessageArgument(text))->ToUTF8().c_str());
    MessageArgument none;
    EXPECT_EQ(nullptr, ConvertMessageArgument(none));

    // Fresh elements own nothing, so they can be overwritten without being destroyed first.
    // Element 1 stays without a kind and must arrive as null, whereas element 2, a string made
    // from null text, must arrive as an empty string object.
    MessageArgument list = MessageArgument::Array(3);
    list.arrayElements[0] = MessageArgument::Integer(4);
    list.arrayElements[2] = MessageArgument::String(nullptr, 0);
    Ref<ObjectArray> array = As<ObjectArray>(ConvertMessageArgument(list));
    ASSERT_EQ(3, array->GetLength());
    EXPECT_EQ(4, As<Box<int32_t> >((*array)[0])->GetValue());
    EXPECT_EQ(nullptr, (*array)[1].GetObject());
    EXPECT_EQ(0, As<String>((*array)[2])->GetLength());
    // Frees the elements along with the array, so they must not be destroyed one by one.
    DestroyMessageArgument(list);
    DestroyMessageArgument(text);
}

TEST_F(NativeMessageQueueTest, ElevenNestedArraysArriveWithTheInnermostLevelNull)
{
    // Level 1 is the outermost array; level 11 holds an integer.
    MessageArgument outer = MessageArgument::Array(1);
    MessageArgument* level = &outer;
    // Ten passes add levels 2 to 11 below the outermost array, each as the single element of the
    // one above.
    for (int i = 2; i <= 11; ++i)
    {
        level->arrayElements[0] = MessageArgument::Array(1);
        level = &level->arrayElements[0];
    }
    level->arrayElements[0] = MessageArgument::Integer(5);

    Ref<ObjectArray> array = As<ObjectArray>(ConvertMessageArgument(outer));
    // Starts at level 1 and steps down nine times, so array is level 10 when the loop ends. That
    // level is the tenth conversion, the last one allowed; its element, level 11, is refused and
    // the integer inside is never converted.
    for (int i = 1; i < 10; ++i)
    {
        ASSERT_NE(nullptr, array.GetObject()) << "level " << i;
        array = As<ObjectArray>((*array)[0]);
    }
    ASSERT_NE(nullptr, array.GetObject()) << "level 10";
    EXPECT_EQ(nullptr, (*array)[0].GetObject());
    DestroyMessageArgument(outer);
    // Every level lowered the counter again, the refused one too.
    MessageArgument integer = MessageArgument::Integer(1);
    // If a refused or finished level had left the counter raised, it would no longer start from 0,
    // and repeated conversions would end in null even for a plain integer.
    EXPECT_NE(nullptr, ConvertMessageArgument(integer));
}
}

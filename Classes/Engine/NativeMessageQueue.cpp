/*
 * Carries messages from native code to script objects by name. Push copies the names and appends
 * under the mutex; the installed player-loop step later runs DispatchQueuedMessages, which finds
 * each object, converts the argument to a script value and calls the scripting bridge. Queued
 * messages own their names and argument trees until the whole run has been delivered, and are then
 * destroyed together. Argument conversion recurses through arrays and shares one depth counter.
 */
#include "Classes/Engine/NativeMessageQueue.h"
#include <cstring>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"

namespace
{
    // Allocates one byte more than length for the terminator, so 4 bytes of text take 5. Returns
    // null when the allocation fails; Deliver then treats a name as empty, and String records a
    // length of 0.
    char* CopyText(const char* text, size_t length)
    {
        char* copy = static_cast<char*>(MallocWithLabel(length + 1, 1, kMemString, kAllocateOptionNone, __FILE__, __LINE__));
        if (copy == nullptr)
            return nullptr;
        if (length != 0)
            memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    }

    void DestroyMessage(QueuedMessage& message)
    {
        FreeWithLabel(message.objectName, kMemString);
        FreeWithLabel(message.methodName, kMemString);
        DestroyMessageArgument(message.argument);
    }

    ScriptingObjectPtr AsScriptingObject(ScriptObject* object)
    {
        return reinterpret_cast<ScriptingObjectPtr>(object);
    }

    // Raised on entry of every conversion, lowered on every way out.
    int32_t s_ConversionDepth = 0;
    // Counts every conversion in progress, the leaf included: an integer inside ten nested arrays
    // is the eleventh and becomes null. The counter is a plain global, so conversions must stay on
    // one thread.
    const int32_t kMaxConversionDepth = 10;

    struct ConversionDepth
    {
        ConversionDepth() { ++s_ConversionDepth; }
        ~ConversionDepth() { --s_ConversionDepth; }
    };

    // Failures are only printed, never returned, so one undeliverable message does not stop those
    // behind it. The object is looked up before the argument is converted, which spares creating
    // script objects for a missing target.
    void Deliver(const QueuedMessage& message)
    {
        const char* objectName = message.objectName != nullptr ? message.objectName : "";
        const char* methodName = message.methodName != nullptr ? message.methodName : "";
        GameObject* gameObject = GameObject::Find(objectName);
        if (gameObject == nullptr)
        {
            PrintToConsole("SendMessage: object %s not found!\n", objectName);
            return;
        }
        const ScriptingObjectPtr argument = ConvertMessageArgument(message.argument);
        ScriptingBridge* bridge = GetScriptingBridge();
        if (bridge == nullptr || !bridge->SendMessage(*gameObject, methodName, argument))
            PrintToConsole("SendMessage: object %s does not have receiver for function %s!\n", objectName, methodName);
    }
}

MessageArgument MessageArgument::Integer(int32_t value)
{
    MessageArgument argument;
    argument.kind = kMessageArgumentInteger;
    argument.intValue = value;
    return argument;
}

MessageArgument MessageArgument::Float(float value)
{
    MessageArgument argument;
    argument.kind = kMessageArgumentFloat;
    argument.floatValue = value;
    return argument;
}

MessageArgument MessageArgument::String(const char* text, int32_t length)
{
    MessageArgument argument;
    argument.kind = kMessageArgumentString;
    if (text == nullptr || length < 0)
        return argument;
    argument.stringValue = CopyText(text, size_t(length));
    // Length and pointer stay consistent: without a copy the length is 0, and conversion yields an
    // empty string.
    argument.stringLength = argument.stringValue != nullptr ? length : 0;
    return argument;
}

MessageArgument MessageArgument::Array(int32_t count)
{
    MessageArgument argument;
    argument.kind = kMessageArgumentArray;
    if (count <= 0)
        return argument;
    argument.arrayElements = static_cast<MessageArgument*>(
        MallocWithLabel(sizeof(MessageArgument) * size_t(count), alignof(MessageArgument), kMemString, kAllocateOptionNone, __FILE__, __LINE__));
    if (argument.arrayElements == nullptr)
        return argument;
    // The memory is raw, so each element is constructed in place before arrayCount is set.
    // DestroyMessageArgument walks arrayCount elements and must never meet an unconstructed one.
    for (int32_t i = 0; i < count; ++i)
        new (&argument.arrayElements[i]) MessageArgument();
    argument.arrayCount = count;
    return argument;
}

void DestroyMessageArgument(MessageArgument& argument)
{
    FreeWithLabel(argument.stringValue, kMemString);
    for (int32_t i = 0; i < argument.arrayCount; ++i)
        DestroyMessageArgument(argument.arrayElements[i]);
    FreeWithLabel(argument.arrayElements, kMemString);
    // Resetting to the default leaves null pointers and a count of 0, so destroying the same
    // object again does not reach the freed memory. Other plain copies of the argument still hold
    // the old pointers.
    argument = MessageArgument();
}

NativeMessageQueue::~NativeMessageQueue()
{
    for (QueuedMessage& message : m_Messages)
        DestroyMessage(message);
}

void NativeMessageQueue::Push(const char* objectName, const char* methodName, MessageArgument argument)
{
    // The names are copied before the lock is taken, keeping that work out of the locked section.
    // The argument is copied member by member without its text or elements, so the caller must not
    // destroy it after the call.
    QueuedMessage message = { objectName != nullptr ? CopyText(objectName, strlen(objectName)) : nullptr,
        methodName != nullptr ? CopyText(methodName, strlen(methodName)) : nullptr, argument };
    ScopedMutexLock lock(m_Mutex);
    m_Messages.push_back(message);
}

NativeMessageQueue& GetNativeMessageQueue()
{
    // Initialisation of a local static is thread-safe, so the first Push may come from any thread.
    // Only the pointer is static, so the queue's destructor does not run at exit.
    static NativeMessageQueue* s_Queue = new (kMemString, alignof(NativeMessageQueue), __FILE__, __LINE__) NativeMessageQueue();
    return *s_Queue;
}

void DispatchQueuedMessages(NativeMessageQueue& queue)
{
    // A receiver may call Push on this same thread while the lock is held, so the mutex has to
    // allow re-entry by its owner. Other threads wait in Push until the run ends.
    ScopedMutexLock lock(queue.GetMutex());
    dynamic_array<QueuedMessage>& messages = queue.GetMessages();
    // The bounds are read again after every delivery: a message queued by a
    // receiver is delivered in this run.
    for (size_t i = 0; i < messages.size(); ++i)
    {
        // A copy, not a reference: a Push during delivery can make the array grow and move its
        // elements. The text and elements stay owned by the queue's entry, which is destroyed only
        // after the loop.
        const QueuedMessage message = messages[i];
        Deliver(message);
    }
    for (size_t i = messages.size(); i-- > 0;)
        DestroyMessage(messages[i]);
    messages.clear();
}

static void DispatchQueuedMessagesStep()
{
    DispatchQueuedMessages(GetNativeMessageQueue());
}

void InstallQueuedMessagesStep()
{
    // Replaces whatever the slot held before.
    GetPlayerLoopCallbacks().steps[kPlayerLoopDispatchQueuedMessagesSlot] = &DispatchQueuedMessagesStep;
}

ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument)
{
    ConversionDepth depth;
    // The depth object already exists here, so its destructor lowers the counter on this return
    // too.
    if (s_ConversionDepth > kMaxConversionDepth)
        return nullptr;
    switch (argument.kind)
    {
        case kMessageArgumentInteger:
            return AsScriptingObject(Box<int32_t>::New(argument.intValue).GetObject());
        case kMessageArgumentFloat:
            return AsScriptingObject(Box<float>::New(argument.floatValue).GetObject());
        case kMessageArgumentString:
            return AsScriptingObject(String::NewFromUTF8(argument.stringValue != nullptr ? argument.stringValue : "", size_t(argument.stringLength)).GetObject());
        case kMessageArgumentArray:
        {
            Ref<Array<Ref<ScriptObject> > > array = Array<Ref<ScriptObject> >::New(argument.arrayCount);
            // Elements of no kind, or nested too deep, convert to null and still take their place,
            // so indices match the native array.
            for (int32_t i = 0; i < argument.arrayCount; ++i)
                array->Set(i, Ref<ScriptObject>::FromObject(reinterpret_cast<ScriptObject*>(ConvertMessageArgument(argument.arrayElements[i]))));
            return AsScriptingObject(array.GetObject());
        }
        default:
            return nullptr;
    }
}

#pragma once
// Messages that native code outside the script layer hands the game: an
// object name, a method name and one argument. They wait in the queue until
// the player loop delivers them on the main thread through the script
// SendMessage.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

enum MessageArgumentKind : int32_t
{
    kMessageArgumentNone = 0,
    kMessageArgumentInteger = 2,
    kMessageArgumentFloat = 3,
    kMessageArgumentString = 4,
    kMessageArgumentArray = 5
};

// A tagged value; array elements are arguments again. Owns its text and
// elements (label kMemString).
struct MessageArgument
{
    int32_t kind = kMessageArgumentNone;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    int32_t stringLength = 0;
    char* stringValue = nullptr;
    int32_t arrayCount = 0;
    MessageArgument* arrayElements = nullptr;

    static MessageArgument Integer(int32_t value);
    static MessageArgument Float(float value);
    // A copy of the bytes; null text is the empty text.
    static MessageArgument String(const char* text, int32_t length);
    // count elements of no kind, to be filled; a negative count gives none.
    static MessageArgument Array(int32_t count);
};

// Frees the text and the elements, recursively.
void DestroyMessageArgument(MessageArgument& argument);

struct QueuedMessage
{
    // Owned copies; null stands for the empty name.
    char* objectName;
    char* methodName;
    MessageArgument argument;
};

class NativeMessageQueue
{
public:
    NativeMessageQueue() : m_Messages(kMemString) {}
    ~NativeMessageQueue();
    NativeMessageQueue(const NativeMessageQueue&) = delete;
    NativeMessageQueue& operator=(const NativeMessageQueue&) = delete;

    // Any thread: copies the names and takes the argument over.
    void Push(const char* objectName, const char* methodName, MessageArgument argument);

    Mutex& GetMutex() { return m_Mutex; }
    // Only under the mutex.
    dynamic_array<QueuedMessage>& GetMessages() { return m_Messages; }

private:
    Mutex m_Mutex;
    dynamic_array<QueuedMessage> m_Messages;
};

// Created on first use, kept for the rest of the process.
NativeMessageQueue& GetNativeMessageQueue();
// Main thread, holding the queue's mutex throughout: delivers every message
// in order, including those queued meanwhile, then empties the queue.
void DispatchQueuedMessages(NativeMessageQueue& queue);
// Stores the delivery of the process's queue as the player-loop step after
// rendering preparation.
void InstallQueuedMessagesStep();
// The script value of an argument: boxed Int32 and Single, a string, or an
// object array of converted elements; null for other kinds and for levels
// nested more than 10 deep.
ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument);

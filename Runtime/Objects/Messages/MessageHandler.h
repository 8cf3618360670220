#pragma once
// Dispatch of engine messages to the classes that handle them. Classes
// register handlers from their initialize hooks; ResolveCallbacks then gives
// every class its bases' handlers and builds one bit per (class, message), so
// a sender skips a component that does not handle a message without a call.
// No message may be sent before ResolveCallbacks: until then no class entry
// is handed out and no bit is set.
//
// The engine uses one process-wide instance over the process-wide message
// list (GetMessageHandler); tests build private ones over private lists and
// registries.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Objects/Messages/DynamicBitset.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class Object;
class TypeRegistry;

typedef void (*MessageHandlerFunction)(Object* receiver, int32_t messageIndex, const MessageData& data);
// Whether the receiver would handle the message through its default handler.
typedef bool (*MessageQueryFunction)(Object* receiver, int32_t messageIndex, const MessageData& data);

template<class T>
using MessageHandlerVector = std::vector<T, stl_allocator<T, kMemPermanent> >;

// The handlers of one class, indexed by message index.
struct MessageHandlerEntry
{
    // Null where the class has no handler of its own or inherited.
    MessageHandlerVector<MessageHandlerFunction> handlers;
    // The parameter type each handler expects (null: any).
    MessageHandlerVector<const TypeRecord*> handlerParameterTypes;
    // Called for messages without a specific handler.
    MessageHandlerFunction defaultHandler = nullptr;
    MessageQueryFunction defaultQuery = nullptr;
};

class MessageHandler
{
public:
    explicit MessageHandler(MessageList& messages);
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // After the type table is built: checks the message list for
    // conflicting definitions, sorts it (fast messages first, then by name)
    // and numbers it. root is Object's record; its index range bounds the
    // class table.
    void Initialize(TypeRegistry& registry, const TypeRecord& root);

    // A later registration for the same class and message replaces the
    // earlier. parameterType is what the handler expects (null: any).
    void RegisterMessageCallback(const TypeRecord& classType, const MessageIdentifier& message,
        MessageHandlerFunction handler, const TypeRecord* parameterType);
    // Script components: one handler for every message without a specific
    // handler, and the query that tells whether it would act.
    void SetDefaultHandlers(const TypeRecord& classType, MessageHandlerFunction handler, MessageQueryFunction query);

    // After the class post-initialize hooks: inheritance and the bitset.
    // From here on the tables are read-only, but for the bits that
    // SetMessageCallbackEnabled turns.
    void ResolveCallbacks();

    // Whether the class of that runtime type index handles the message.
    // Inline: a sender asks it for every component of the receiver.
    bool HasMessageCallback(uint32_t typeIndex, const MessageIdentifier& message) const
    {
        if (typeIndex >= static_cast<uint32_t>(m_ClassCount) || message.messageIndex < 0 || message.messageIndex >= m_MessageCount)
            return false;
        return m_Supported.test(typeIndex + static_cast<size_t>(m_ClassCount) * static_cast<size_t>(message.messageIndex));
    }
    // After ResolveCallbacks: clears the class's bit for the message, so
    // that senders skip every object of that class, or sets it again when
    // the class handles the message. Main thread, between sends; nothing for
    // a type or message outside the table.
    void SetMessageCallbackEnabled(uint32_t typeIndex, const MessageIdentifier& message, bool enabled);
    // The class's entry for HandleMessage and WillHandleMessage; null before
    // ResolveCallbacks and for types outside the class table.
    const MessageHandlerEntry* GetClassEntry(uint32_t typeIndex) const;

    // The entry's handler for the index, else its default handler.
    static void HandleMessage(const MessageHandlerEntry& entry, Object* receiver, int32_t messageIndex, const MessageData& data);
    static bool WillHandleMessage(const MessageHandlerEntry& entry, Object* receiver, const MessageIdentifier& message);

    // At shutdown, before the class cleanup hooks.
    void Cleanup();

    int32_t GetClassCount() const { return m_ClassCount; }
    int32_t GetMessageCount() const { return m_MessageCount; }

private:
    bool IsRegistrable(const TypeRecord& classType, const MessageIdentifier* message, const char* operation) const;
    MessageHandlerEntry& GetOrCreateEntry(const TypeRecord& classType);
    void ReportConflicts() const;
    void SortAndNumber();
    void InheritFromBases();
    bool Handles(const MessageHandlerEntry& entry, uint32_t typeIndex, const MessageIdentifier& message) const;

    MessageList& m_Messages;
    TypeRegistry* m_Registry;
    const TypeRecord* m_Root;
    // Bit (type index + class count x message index).
    dynamic_bitset m_Supported;
    // Indexed by runtime type index.
    MessageHandlerVector<MessageHandlerEntry> m_ClassEntries;
    int32_t m_ClassCount;
    int32_t m_MessageCount;
};

// The process-wide handler over the process-wide message list. The object
// model's start-up creates it and numbers the messages right after the type
// table is built (InitializeMessageHandler), resolves it after the class
// post-initialize hooks, and cleans it up at shutdown (CleanupMessageHandler).
void InitializeMessageHandler();
void CleanupMessageHandler();
// Valid between InitializeMessageHandler and CleanupMessageHandler.
MessageHandler& GetMessageHandler();
// The object's native dispatch: only when its class handles the message.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, const MessageData& data);

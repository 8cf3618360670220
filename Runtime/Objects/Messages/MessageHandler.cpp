/*
 * Decides which classes receive which messages and calls their handlers. Initialize checks and
 * numbers the message list, handlers are then registered per class, and ResolveCallbacks copies
 * handlers down from the bases and records one bit per class and message. SendMessageToObject
 * tests that bit before it looks up the class entry, where a specific handler goes before the
 * default one. Entries are indexed by runtime type index and their handler arrays by messageIndex,
 * so both numberings must stay fixed from registration until Cleanup.
 */
#include "Runtime/Objects/Messages/MessageHandler.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

MessageHandler::MessageHandler(MessageList& messages)
    : m_Messages(messages), m_Registry(nullptr), m_Root(nullptr), m_Supported(kMemPermanent), m_ClassCount(0), m_MessageCount(0)
{
}

static bool SameParameterClassName(const char* a, const char* b)
{
    // strcmp needs two real strings, so a null matches only another null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return strcmp(a, b) == 0;
}

// Every later identifier of a name is compared with the first one of that
// name; all of them stay in the list.
void MessageHandler::ReportConflicts() const
{
    const dynamic_array<MessageIdentifier*>& identifiers = m_Messages.identifiers;
    for (size_t later = 0; later < identifiers.size(); ++later)
    {
        const MessageIdentifier& message = *identifiers[later];
        for (size_t first = 0; first < later; ++first)
        {
            const MessageIdentifier& original = *identifiers[first];
            if (strcmp(original.name, message.name) != 0)
                continue;
            const core::string definitions = Format("There are conflicting definitions of the message: %s. The parameter of one message has to be the same across all definitions of that message.", message.name);
            if (original.parameterType != message.parameterType)
                ErrorString(definitions.c_str());
            if (!SameParameterClassName(original.parameterClassName, message.parameterClassName))
                ErrorString(definitions.c_str());
            if (original.options != message.options)
                ErrorString(Format("There are conflicting options of the message: %s", message.name).c_str());
            // Stopping at the first namesake means that, of three definitions with types X, Y and
            // Y, the third is compared with X only.
            break;
        }
    }
}

// Puts fast messages first and uses the position as messageIndex, so the indices below
// fastMessageCount are exactly the fast ones. OnWillRenderObject, which is fast, thus comes before
// ForceRecreateCollider although its name sorts later.
void MessageHandler::SortAndNumber()
{
    dynamic_array<MessageIdentifier*>& identifiers = m_Messages.identifiers;
    std::sort(identifiers.begin(), identifiers.end(), [](const MessageIdentifier* a, const MessageIdentifier* b) {
        const bool aFast = a->HasOption(kFastMessage);
        const bool bFast = b->HasOption(kFastMessage);
        if (aFast != bFast)
            return aFast;
        return strcmp(a->name, b->name) < 0;
    });
    int32_t fastCount = 0;
    for (size_t index = 0; index < identifiers.size(); ++index)
    {
        identifiers[index]->messageIndex = static_cast<int32_t>(index);
        if (identifiers[index]->HasOption(kFastMessage))
            ++fastCount;
    }
    m_Messages.fastMessageCount = fastCount;
}

void MessageHandler::Initialize(TypeRegistry& registry, const TypeRecord& root)
{
    // Only pointers are kept, so the registry and root must stay alive until Cleanup.
    m_Registry = &registry;
    m_Root = &root;
    // Conflicts are looked for before the sort, because std::sort does not keep the order of equal
    // names and the first definition could change.
    ReportConflicts();
    SortAndNumber();
}

// The record must sit at its own index in the table. The range test alone would accept a foreign
// or unnumbered record whose index happens to fall inside it.
static bool IsNumberedClass(const TypeRegistry& registry, const TypeRecord& type)
{
    const RuntimeTypeTable& table = registry.GetTypeTable();
    return type.runtimeTypeIndex < table.count && table.types[type.runtimeTypeIndex] == &type;
}

// Handlers attach only to classes of this handler's registry and to
// messages of its list, once both are numbered.
bool MessageHandler::IsRegistrable(const TypeRecord& classType, const MessageIdentifier* message, const char* operation) const
{
    bool known = m_Registry != nullptr && IsNumberedClass(*m_Registry, *m_Root) && IsNumberedClass(*m_Registry, classType);
    if (known && message != nullptr)
    {
        const dynamic_array<MessageIdentifier*>& identifiers = m_Messages.identifiers;
        known = message->messageIndex >= 0 && static_cast<size_t>(message->messageIndex) < identifiers.size() &&
            identifiers[message->messageIndex] == message;
    }
    if (!known)
        ErrorString(Format("%s: the class %s or the message %s is not numbered by this message handler.", operation,
            classType.className, message != nullptr ? message->name : "(none)").c_str());
    return known;
}

// The entries cover at least Object's whole hierarchy and the class itself.
MessageHandlerEntry& MessageHandler::GetOrCreateEntry(const TypeRecord& classType)
{
    // This takes descendantCount to include the root itself: index 0 with a count of 50 ends at
    // 49, so 50 entries are made even for a class with index 7.
    const size_t rootLast = m_Root->runtimeTypeIndex + m_Root->descendantCount - 1;
    const size_t needed = std::max<size_t>(classType.runtimeTypeIndex, rootLast) + 1;
    if (m_ClassEntries.size() < needed)
        m_ClassEntries.resize(needed);
    return m_ClassEntries[classType.runtimeTypeIndex];
}

// Stores the handler at the message's index, replacing an earlier one of the same class. A null
// parameterType accepts whatever the message carries. Call it before ResolveCallbacks, which sets
// the support bits and passes handlers to derived classes.
void MessageHandler::RegisterMessageCallback(const TypeRecord& classType, const MessageIdentifier& message,
    MessageHandlerFunction handler, const TypeRecord* parameterType)
{
    if (!IsRegistrable(classType, &message, "MessageHandler::RegisterMessageCallback"))
        return;
    MessageHandlerEntry& entry = GetOrCreateEntry(classType);
    const size_t index = static_cast<size_t>(message.messageIndex);
    // Both arrays grow together so that one index fits both. Index 7 in an empty entry makes eight
    // slots, and the null ones mean no specific handler.
    if (entry.handlers.size() <= index)
    {
        entry.handlers.resize(index + 1, nullptr);
        entry.handlerParameterTypes.resize(index + 1, nullptr);
    }
    entry.handlers[index] = handler;
    entry.handlerParameterTypes[index] = parameterType;
}

void MessageHandler::SetDefaultHandlers(const TypeRecord& classType, MessageHandlerFunction handler, MessageQueryFunction query)
{
    // The null message skips the message half of the check, since a default handler is tied to no
    // single message.
    if (!IsRegistrable(classType, nullptr, "MessageHandler::SetDefaultHandlers"))
        return;
    MessageHandlerEntry& entry = GetOrCreateEntry(classType);
    entry.defaultHandler = handler;
    entry.defaultQuery = query;
}

// Walks the entries by ascending type index: a base has a lower index than
// its derived classes, so the nearest base already carries its own bases'
// handlers when a class copies from it.
void MessageHandler::InheritFromBases()
{
    const RuntimeTypeTable& table = m_Registry->GetTypeTable();
    for (size_t index = 0; index < m_ClassEntries.size() && index < table.count; ++index)
    {
        MessageHandlerEntry& entry = m_ClassEntries[index];
        for (const TypeRecord* base = table.types[index]->base; base != nullptr; base = base->base)
        {
            // Passing over such a base keeps the lookup below inside m_ClassEntries and avoids
            // copying from an entry that is not finished yet.
            if (base->runtimeTypeIndex >= index)
                continue;
            const MessageHandlerEntry& inherited = m_ClassEntries[base->runtimeTypeIndex];
            if (entry.handlers.size() < inherited.handlers.size())
            {
                entry.handlers.resize(inherited.handlers.size(), nullptr);
                entry.handlerParameterTypes.resize(inherited.handlers.size(), nullptr);
            }
            for (size_t message = 0; message < inherited.handlers.size(); ++message)
            {
                // Only empty slots are filled, so a class's own handler wins over its base's, and
                // a near base wins over a far one. The parameter type moves along because Handles
                // tests the pair for the derived class too.
                if (entry.handlers[message] == nullptr && inherited.handlers[message] != nullptr)
                {
                    entry.handlers[message] = inherited.handlers[message];
                    entry.handlerParameterTypes[message] = inherited.handlerParameterTypes[message];
                }
            }
            // The query answers for its own handler, so the two go together.
            if (entry.defaultHandler == nullptr && inherited.defaultHandler != nullptr)
            {
                entry.defaultHandler = inherited.defaultHandler;
                entry.defaultQuery = inherited.defaultQuery;
            }
        }
    }
}

// A specific handler that expects another parameter type than the message
// carries is reported and excluded.
bool MessageHandler::Handles(const MessageHandlerEntry& entry, uint32_t typeIndex, const MessageIdentifier& message) const
{
    const size_t index = static_cast<size_t>(message.messageIndex);
    if (index < entry.handlers.size() && entry.handlers[index] != nullptr)
    {
        const TypeRecord* expected = entry.handlerParameterTypes[index];
        if (expected == nullptr || expected == message.parameterType)
            return true;
        ErrorString(Format("The message: %s in the class with type index: %d uses a parameter type that is different from the message's parameter type: %s != %s.",
            message.name, static_cast<int>(typeIndex), expected->className,
            message.parameterType != nullptr ? message.parameterType->className : "null").c_str());
        // There is no fallback to the default handler here, because HandleMessage would still pick
        // the specific one.
        return false;
    }
    // OnDidModifyMesh, with options 0, therefore reaches specific handlers only, even on a class
    // that has a default handler.
    return entry.defaultHandler != nullptr && message.HasOption(kSendToScripts);
}

void MessageHandler::ResolveCallbacks()
{
    if (m_Registry == nullptr)
    {
        ErrorString("MessageHandler::ResolveCallbacks: the message handler is not initialized.");
        return;
    }
    InheritFromBases();

    const dynamic_array<MessageIdentifier*>& identifiers = m_Messages.identifiers;
    const size_t classCount = m_ClassEntries.size();
    const size_t messageCount = identifiers.size();
    // With the counts at 0, a failed resize leaves GetClassEntry returning null and
    // SetMessageCallbackEnabled doing nothing.
    m_ClassCount = 0;
    m_MessageCount = 0;
    // Emptying the set makes every bit new and therefore clear; kept bits would sit at positions
    // computed with an old class count.
    m_Supported.clear_dealloc();
    if (!m_Supported.resize(classCount * messageCount, false))
        return;
    // The class index runs fastest: with 300 classes, class 5 and message 2 use bit 5 + 300 * 2 =
    // 605.
    for (size_t message = 0; message < messageCount; ++message)
        for (size_t type = 0; type < classCount; ++type)
            if (Handles(m_ClassEntries[type], static_cast<uint32_t>(type), *identifiers[message]))
                m_Supported.set(type + classCount * message, true);
    m_ClassCount = static_cast<int32_t>(classCount);
    m_MessageCount = static_cast<int32_t>(messageCount);
}

// Changes the bit of this one class; derived classes have their own. Before a successful
// ResolveCallbacks the counts are 0 and the call is ignored.
void MessageHandler::SetMessageCallbackEnabled(uint32_t typeIndex, const MessageIdentifier& message, bool enabled)
{
    if (typeIndex >= static_cast<uint32_t>(m_ClassCount) || message.messageIndex < 0 || message.messageIndex >= m_MessageCount)
        return;
    // Turning on gives back what ResolveCallbacks found: a class without a
    // handler for the message stays off.
    const bool handles = enabled && Handles(m_ClassEntries[typeIndex], typeIndex, message);
    m_Supported.set(typeIndex + static_cast<size_t>(m_ClassCount) * static_cast<size_t>(message.messageIndex), handles);
}

const MessageHandlerEntry* MessageHandler::GetClassEntry(uint32_t typeIndex) const
{
    return typeIndex < static_cast<uint32_t>(m_ClassCount) ? &m_ClassEntries[typeIndex] : nullptr;
}

// Calls at most one handler. It tests neither support bits, options nor parameter types, so a
// caller checks HasMessageCallback first, as SendMessageToObject does.
void MessageHandler::HandleMessage(const MessageHandlerEntry& entry, Object* receiver, int32_t messageIndex, const MessageData& data)
{
    if (messageIndex < 0)
        return;
    const size_t index = static_cast<size_t>(messageIndex);
    MessageHandlerFunction handler = index < entry.handlers.size() ? entry.handlers[index] : nullptr;
    if (handler == nullptr)
        handler = entry.defaultHandler;
    if (handler != nullptr)
        handler(receiver, messageIndex, data);
}

// Answers for one receiver, where the support bits answer for its whole class. Bits that were
// switched off and mismatched parameter types play no part here.
bool MessageHandler::WillHandleMessage(const MessageHandlerEntry& entry, Object* receiver, const MessageIdentifier& message)
{
    const int32_t messageIndex = message.messageIndex;
    if (messageIndex < 0)
        return false;
    const size_t index = static_cast<size_t>(messageIndex);
    if (index < entry.handlers.size() && entry.handlers[index] != nullptr)
        return true;
    if (entry.defaultHandler == nullptr || !message.HasOption(kSendToScripts))
        return false;
    // Without a query, the default handler is taken at its word.
    if (entry.defaultQuery == nullptr)
        return true;
    // The query sees zeroed data with a null type even when the message has a parameter, so it has
    // to decide from the receiver and index.
    MessageData empty = {};
    return entry.defaultQuery(receiver, messageIndex, empty);
}

void MessageHandler::Cleanup()
{
    m_Registry = nullptr;
    m_Root = nullptr;
    m_Supported.clear_dealloc();
    MessageHandlerVector<MessageHandlerEntry>().swap(m_ClassEntries);
    m_ClassCount = 0;
    m_MessageCount = 0;
}

static MessageHandler* s_MessageHandler = nullptr;

// Numbers the message list at once, so messages must have joined it before. A further call belongs
// after CleanupMessageHandler, because the pointer is overwritten.
void InitializeMessageHandler()
{
    s_MessageHandler = NewWithLabel<MessageHandler>(kMemPermanent, GetMessageList());
    s_MessageHandler->Initialize(GetTypeRegistry(), TypeRecords::Object);
}

void CleanupMessageHandler()
{
    if (s_MessageHandler == nullptr)
        return;
    s_MessageHandler->Cleanup();
    DeleteWithLabel(s_MessageHandler, kMemPermanent);
    s_MessageHandler = nullptr;
}

// Valid only between InitializeMessageHandler and CleanupMessageHandler; outside that span there
// is no handler to refer to.
MessageHandler& GetMessageHandler()
{
    return *s_MessageHandler;
}

// A message whose bit is clear for the receiver's class is dropped silently. data goes to the
// handler unchecked, so the sender must make its type match the message's.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, const MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const uint32_t typeIndex = receiver.GetRuntimeTypeIndex();
    if (!handler.HasMessageCallback(typeIndex, message))
        return;
    if (const MessageHandlerEntry* entry = handler.GetClassEntry(typeIndex))
        MessageHandler::HandleMessage(*entry, &receiver, message.messageIndex, data);
}

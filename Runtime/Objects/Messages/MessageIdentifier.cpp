/*
 * Builds the process-wide message list on first use, registers the callback that frees it, and
 * answers index and count queries from it.
 */
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

static MessageList* s_MessageList = nullptr;

static void FreeMessageList(void*)
{
    DeleteWithLabel(s_MessageList, kMemPermanent);
    // Back to null, so a later GetMessageList builds a new list instead of returning the freed
    // one.
    s_MessageList = nullptr;
}

MessageList& GetMessageList()
{
    if (s_MessageList == nullptr)
    {
        s_MessageList = NewWithLabel<MessageList>(kMemPermanent);
        AddInitAndCleanupCallbacks(nullptr, &FreeMessageList, 0);
    }
    return *s_MessageList;
}

void RegisterMessageIdentifier(MessageIdentifier& identifier, MessageList& list)
{
    list.identifiers.push_back(&identifier);
}

const MessageIdentifier* GetMessageByIndex(int32_t messageIndex)
{
    const MessageList& list = GetMessageList();
    // With 3 identifiers, 0 to 2 pass; 3 and -1, the index before numbering, give null.
    if (messageIndex < 0 || static_cast<size_t>(messageIndex) >= list.identifiers.size())
        return nullptr;
    return list.identifiers[messageIndex];
}

int32_t GetFastMessageCount()
{
    return GetMessageList().fastMessageCount;
}

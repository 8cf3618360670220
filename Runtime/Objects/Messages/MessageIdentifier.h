#pragma once
// Engine messages: named notifications that native code sends to the
// components of a game object. Each message is one MessageIdentifier record
// that joins a message list through RegisterMessageIdentifier; the message
// handler numbers the list once at start-up.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct TypeRecord;

enum MessageOptions : int32_t
{
    kNoMessageOptions = 0,
    // Also delivered to classes that handle it only through their default
    // handler (script components).
    kSendToScripts = 1 << 0,
    // Not delivered to script components that are disabled.
    kDontSendToDisabled = 1 << 2,
    // Numbered before all others, so that a script component can keep the
    // fast messages its script implements in a 32-bit mask.
    kFastMessage = 1 << 3
};

struct MessageIdentifier
{
    // Constant-initialised: the record joins no list until it is registered.
    constexpr MessageIdentifier(const char* name_, int32_t options_, const TypeRecord* parameterType_ = nullptr,
        const char* parameterClassName_ = nullptr)
        : name(name_), parameterClassName(parameterClassName_), messageIndex(-1), parameterType(parameterType_), options(options_) {}

    MessageIdentifier(const MessageIdentifier&) = delete;
    MessageIdentifier& operator=(const MessageIdentifier&) = delete;

    bool HasOption(MessageOptions option) const { return (options & option) != 0; }

    // Also the name of the script method that receives it.
    const char* name;
    // Script-side parameter type when it is no engine type (e.g.
    // "NetworkPlayer"); null otherwise.
    const char* parameterClassName;
    // Position after numbering; -1 until then.
    int32_t messageIndex;
    // Null for messages without parameter; compared by address.
    const TypeRecord* parameterType;
    int32_t options;
};

// The identifiers in registration order until they are numbered, then in
// index order.
struct MessageList
{
    MessageList() : identifiers(kMemDynamicArray), fastMessageCount(0) {}

    dynamic_array<MessageIdentifier*> identifiers;
    int32_t fastMessageCount;
};

// The process-wide list, created on first use and freed at exit by the
// cleanup walk.
MessageList& GetMessageList();
// Appends the identifier to a list (by default the process-wide one). The
// engine's messages join from RegisterEngineMessages.
void RegisterMessageIdentifier(MessageIdentifier& identifier, MessageList& list = GetMessageList());

// Of the process-wide list. Null for an index outside it.
const MessageIdentifier* GetMessageByIndex(int32_t messageIndex);
int32_t GetFastMessageCount();

#pragma once
// "TarvoEngine.Networking.PlayerConnection": the script end of the player
// connection. The engine looks its three static callbacks up at start-up;
// a message goes to the subscriptions registered for its message type, a
// connected or disconnected player to the connection events.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/TarvoEvent.h"

class ScriptRegistration;

namespace TarvoEngine::Networking::PlayerConnection
{
    constexpr const char* kPlayerConnectionNamespace = "TarvoEngine.Networking.PlayerConnection";

    class PlayerMessageArgs : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerMessageArgs, ScriptObject, "PlayerMessageArgs", kPlayerConnectionNamespace, kEngineImage)
    public:
        int32_t playerID = 0;
        // Null for a message without bytes.
        Ref<Array<uint8_t>> data;
    };

    class ConnectionEvent : public Events::TarvoEvent<int32_t>
    {
        TARVO_CLASS_NAMED(ConnectionEvent, Events::TarvoEvent<int32_t>, "ConnectionEvent", kPlayerConnectionNamespace, kEngineImage)
    };

    class PlayerMessageEvent : public Events::TarvoEvent<Ref<PlayerMessageArgs>>
    {
        TARVO_CLASS_NAMED(PlayerMessageEvent, Events::TarvoEvent<Ref<PlayerMessageArgs>>, "PlayerMessageEvent", kPlayerConnectionNamespace, kEngineImage)
    };

    // A message type's 128 bits, from its text: 32 hexadecimal digits, with
    // or without the hyphens after the 8th, 12th, 16th and 20th.
    struct MessageTypeID
    {
        uint64_t high = 0;
        uint64_t low = 0;
        bool operator==(const MessageTypeID& other) const { return high == other.high && low == other.low; }
        // False, with the ID zero, for any other text.
        static bool Parse(const Ref<String>& text, MessageTypeID& out);
    };

    class MessageSubscription : public ScriptObject
    {
        TARVO_CLASS_NAMED(MessageSubscription, ScriptObject, "MessageSubscription", kPlayerConnectionNamespace, kEngineImage)
    public:
        void Ctor() { messageEvent = New<PlayerMessageEvent>(); }
        // Parsed each time it is read; zero for a text that is no ID.
        MessageTypeID GetMessageTypeId() const;

        Ref<String> messageTypeId;
        int32_t subscriberCount = 0;
        Ref<PlayerMessageEvent> messageEvent;
    };

    class PlayerConnectionEvents : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerConnectionEvents, ScriptObject, "PlayerConnectionEvents", kPlayerConnectionNamespace, kEngineImage)
    public:
        void Ctor();
        // The subscriptions of the type, in list order, each invoked with
        // one argument object; none logs an error naming the type.
        void Dispatch(const MessageTypeID& messageType, const Ref<String>& messageTypeText, const Ref<Array<uint8_t>>& data, int32_t playerID);

        Ref<List<Ref<MessageSubscription>>> subscriptions;
        Ref<ConnectionEvent> connectEvent;
        Ref<ConnectionEvent> disconnectEvent;
    };

    class PlayerConnection : public ScriptableObject
    {
        TARVO_CLASS_NAMED(PlayerConnection, ScriptableObject, "PlayerConnection", kPlayerConnectionNamespace, kEngineImage)
    public:
        void Ctor();
        // Made (hide flags 61) when absent or its native object is gone.
        static Ref<PlayerConnection> get_instance();

        // A message of size bytes at data from the sender; size 0 gives null
        // data, a size past a signed length raises OverflowException.
        static void MessageCallbackInternal(intptr_t data, uint64_t size, uint64_t guid, const Ref<String>& messageTypeId);
        static void ConnectedCallbackInternal(int32_t playerID);
        static void DisconnectedCallback(int32_t playerID);

        Ref<PlayerConnectionEvents> events;
        // Every player reported connected, in order; leaving keeps them.
        Ref<List<int32_t>> connectedPlayers;

        static inline StaticRef<PlayerConnection> s_Instance;
    };
}

void RegisterPlayerConnectionScriptClasses(ScriptRegistration& r);

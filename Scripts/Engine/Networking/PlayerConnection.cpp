/*
 * Receives messages and connection changes from the engine and hands them to script listeners. A
 * message's bytes are copied into a script array and its type text is parsed to 128 bits, which
 * are then compared with each subscription's own parsed text. Connection changes skip that
 * matching and go straight to their event. All callbacks go through one shared instance, which is
 * made on demand, so a callback may arrive before any script has asked for it.
 */
#include "Scripts/Engine/Networking/PlayerConnection.h"

#include <cctype>
#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine::Networking::PlayerConnection
{
    namespace
    {
        // −1 for a character that is no hexadecimal digit.
        int HexDigit(char c)
        {
            // The character functions are undefined for negative values other than EOF, which a
            // plain char above 127 can be.
            const unsigned char u = static_cast<unsigned char>(c);
            if (!std::isxdigit(u))
                return -1;
            // Letters count from 10 in either case: 'F' is lowered to 'f', and 'f' - 'a' + 10 is
            // 15.
            return std::isdigit(u) ? c - '0' : std::tolower(u) - 'a' + 10;
        }
    } // namespace

    bool MessageTypeID::Parse(const Ref<String>& text, MessageTypeID& out)
    {
        // Cleared before any check, so each early return leaves the zero ID. The digits gather in
        // a separate value, and a text that fails halfway never shows in the output.
        out = MessageTypeID();
        if (text == nullptr)
            return false;
        const core::string utf8 = text->ToUTF8();
        // 36 characters are the 32 digits plus four hyphens; the length alone decides which form
        // is expected.
        const bool hyphens = utf8.size() == 36;
        if (!hyphens && utf8.size() != 32)
            return false;
        MessageTypeID parsed;
        int digits = 0;
        for (size_t i = 0; i < utf8.size(); ++i)
        {
            // These are character positions, counting the hyphens before them: digits 8, 12, 16
            // and 20 are followed by positions 8, 13, 18 and 23.
            if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23))
            {
                if (utf8[i] != '-')
                    return false;
                continue;
            }
            const int digit = HexDigit(utf8[i]);
            if (digit < 0)
                return false;
            // The first 16 digits fill the high half and the rest the low one. Each digit shifts
            // in four bits, so 16 of them fill 64 bits exactly, with the first digit topmost.
            uint64_t& half = digits < 16 ? parsed.high : parsed.low;
            half = (half << 4) | static_cast<uint64_t>(digit);
            ++digits;
        }
        out = parsed;
        return true;
    }

    MessageTypeID MessageSubscription::GetMessageTypeId() const
    {
        MessageTypeID id;
        // The result can be ignored, because Parse has already zeroed the ID when it fails.
        MessageTypeID::Parse(messageTypeId, id);
        return id;
    }

    void PlayerConnectionEvents::Ctor()
    {
        subscriptions = New<List<Ref<MessageSubscription>>>();
        connectEvent = New<ConnectionEvent>();
        disconnectEvent = New<ConnectionEvent>();
    }

    void PlayerConnectionEvents::Dispatch(const MessageTypeID& messageType, const Ref<String>& messageTypeText, const Ref<Array<uint8_t>>& data,
        int32_t playerID)
    {
        bool any = false;
        Ref<PlayerMessageArgs> arguments;
        // The count is read again on each pass, so a subscription that a listener appends during
        // the dispatch is also considered.
        for (int32_t i = 0; i < subscriptions->get_Count(); ++i)
        {
            const Ref<MessageSubscription> subscription = subscriptions->get_Item(i);
            if (subscription == nullptr || !(subscription->GetMessageTypeId() == messageType))
                continue;
            // The argument object is made at the first match and then shared, so a change made by
            // one listener is seen by the next. A matching subscription counts as handled even if
            // its event has no listeners.
            if (!any)
            {
                any = true;
                arguments = New<PlayerMessageArgs>();
                arguments->playerID = playerID;
                arguments->data = data;
            }
            // A subscription without its event raises NullReferenceException.
            subscription->messageEvent->Invoke(arguments);
        }
        if (!any)
        {
            // The log shows the text as it was sent, not the parsed ID; a null text is logged as
            // empty.
            const core::string text = messageTypeText != nullptr ? messageTypeText->ToUTF8() : core::string();
            Debug::LogError(String::NewFromUTF8((core::string("No handler is subscribed to the player connection message type ") + text).c_str()));
        }
    }

    void PlayerConnection::Ctor()
    {
        ScriptableObject::Ctor();
        events = New<PlayerConnectionEvents>();
        connectedPlayers = New<List<int32_t>>();
    }

    Ref<PlayerConnection> PlayerConnection::get_instance()
    {
        // The engine's equality also treats an object whose native side was destroyed as null. A
        // plain reference comparison would keep returning the dead instance.
        if (Object::op_Equality(s_Instance.Get(), nullptr))
        {
            Ref<PlayerConnection> instance = ScriptableObject::CreateInstance<PlayerConnection>();
            instance->set_hideFlags(HideFlags::HideAndDontSave);
            s_Instance = instance;
        }
        return s_Instance.Get();
    }

    void PlayerConnection::MessageCallbackInternal(intptr_t data, uint64_t size, uint64_t guid, const Ref<String>& messageTypeId)
    {
        Ref<Array<uint8_t>> bytes;
        // Stays null for an empty message, since taking the address of element 0 below needs at
        // least one element.
        if (size > 0)
        {
            // Array lengths are signed, so a larger size would turn negative in the cast.
            if (size > static_cast<uint64_t>(INT64_MAX))
                RaiseOverflowException();
            bytes = Array<uint8_t>::New(static_cast<int64_t>(size));
            std::memcpy(&(*bytes)[0], reinterpret_cast<const void*>(data), static_cast<size_t>(size));
        }
        MessageTypeID type;
        MessageTypeID::Parse(messageTypeId, type);
        // Only the low 32 bits of the sender's ID are kept: 0x100000007 arrives as player 7.
        get_instance()->events->Dispatch(type, messageTypeId, bytes, static_cast<int32_t>(guid));
    }

    void PlayerConnection::ConnectedCallbackInternal(int32_t playerID)
    {
        Ref<PlayerConnection> instance = get_instance();
        // Listed before the event is raised, so listeners already find the player there. Nothing
        // checks for duplicates: two reports of player 3 give two entries.
        instance->connectedPlayers->Add(playerID);
        instance->events->connectEvent->Invoke(playerID);
    }

    // Raises the event only and leaves connectedPlayers as it is.
    void PlayerConnection::DisconnectedCallback(int32_t playerID) { get_instance()->events->disconnectEvent->Invoke(playerID); }
}

void RegisterPlayerConnectionScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Networking::PlayerConnection;
    const char* ns = kPlayerConnectionNamespace;
    // The strings are the names scripts see and may differ from the C++ members, as playerId does
    // from playerID.
    r.Class<PlayerMessageArgs>(ns, "PlayerMessageArgs")
        .Field("playerId", &PlayerMessageArgs::playerID, kFieldPublic)
        .Field("data", &PlayerMessageArgs::data, kFieldPublic);
    r.Class<ConnectionEvent>(ns, "ConnectionEvent").Serializable();
    r.Class<PlayerMessageEvent>(ns, "PlayerMessageEvent").Serializable();
    r.Class<MessageSubscription>(ns, "MessageSubscription")
        .Serializable()
        .Field("m_messageTypeId", &MessageSubscription::messageTypeId, kFieldPrivate)
        .Field("subscriberCount", &MessageSubscription::subscriberCount, kFieldPublic)
        .Field("messageEvent", &MessageSubscription::messageEvent, kFieldPublic);
    r.Class<PlayerConnectionEvents>(ns, "PlayerConnectionEvents")
        .Serializable()
        .Field("subscriptions", &PlayerConnectionEvents::subscriptions, kFieldPublic)
        .Field("connectEvent", &PlayerConnectionEvents::connectEvent, kFieldPublic)
        .Field("disconnectEvent", &PlayerConnectionEvents::disconnectEvent, kFieldPublic);
    // The callbacks are private to scripts, but the engine looks them up at start-up, so they must
    // stay registered here.
    r.Class<PlayerConnection>(ns, "PlayerConnection")
        .Field("events", &PlayerConnection::events, kFieldPrivate)
        .Field("connectedPlayers", &PlayerConnection::connectedPlayers, kFieldPrivate)
        .TARVO_METHOD(PlayerConnection, get_instance)
        .TARVO_METHOD(PlayerConnection, MessageCallbackInternal, kMethodPrivate)
        .TARVO_METHOD(PlayerConnection, ConnectedCallbackInternal, kMethodPrivate)
        .TARVO_METHOD(PlayerConnection, DisconnectedCallback, kMethodPrivate);
}

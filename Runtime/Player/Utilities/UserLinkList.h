#pragma once
// Mutual links between animation assets and the objects that use them. A
// list belongs to an object and holds its links: to another list (each
// keeps the position of the reverse entry) or to a node, the one-way link
// of an object to the list of what it uses. Removing an entry moves the
// last one into its place.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;
struct MessageIdentifier;
struct MessageData;
class UserLinkList;

struct UserLinkNode
{
    explicit UserLinkNode(Object* owner) : owner(owner) {}
    ~UserLinkNode() { Clear(); }
    UserLinkNode(const UserLinkNode&) = delete;
    UserLinkNode& operator=(const UserLinkNode&) = delete;

    bool IsLinked() const { return list != nullptr; }
    // Removes its entry from its list; nothing when unlinked.
    void Clear();

    Object* owner;
    UserLinkList* list = nullptr;
    // Position of its entry in the list; -1 when unlinked.
    int32_t index = -1;
};

class UserLinkList
{
public:
    struct Entry
    {
        // The other list, or the UserLinkNode when backIndex is -1.
        void* peer;
        int32_t backIndex;
    };

    explicit UserLinkList(Object* owner) : m_Owner(owner), m_Entries(kMemBaseObject) {}
    ~UserLinkList() { Clear(); }
    UserLinkList(const UserLinkList&) = delete;
    UserLinkList& operator=(const UserLinkList&) = delete;

    // Links the two lists both ways.
    void AddUser(UserLinkList& other);
    // Moves the node (out of its current list) to the end of this one.
    void AddUserNode(UserLinkNode& node);
    // Unlinks every entry (nodes are told, peers lose the reverse entry),
    // then frees the array.
    void Clear();
    // To the owner of every entry's peer, last entry first, each through the
    // object's message dispatch; a handler that removes entries makes no
    // other entry miss the message or receive it twice.
    void SendMessage(const MessageIdentifier& message, const MessageData& data);
    void SendMessage(const MessageIdentifier& message);

    Object* GetOwner() const { return m_Owner; }
    size_t GetCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }
    // Moves the last entry into position and fixes its back reference.
    void RemoveAt(size_t position);

private:
    Object* PeerOwner(const Entry& entry) const;

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};

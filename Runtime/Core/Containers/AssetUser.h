#pragma once
// The users of an asset whose buffers others keep pointers to: the asset
// keeps them in an intrusive circular list and tells each one when it goes
// away, so the users drop their references before the asset's are gone.
#include <cstdint>

class AssetUser;

struct AssetUserNode
{
    AssetUserNode* previous;
    AssetUserNode* next;
    AssetUser* user;

    // A node linked to itself is in no list.
    bool IsLinked() const { return next != this; }
    void Unlink();
};

class AssetUser
{
public:
    AssetUser() : m_AssetNode{ &m_AssetNode, &m_AssetNode, this } {}
    virtual ~AssetUser() { m_AssetNode.Unlink(); }
    AssetUser(const AssetUser&) = delete;
    AssetUser& operator=(const AssetUser&) = delete;

    // The asset is going away: drop every reference into it.
    virtual void OnAssetDeleted() = 0;
    virtual void OnAssetChanged() {}

    AssetUserNode& GetAssetNode() { return m_AssetNode; }

private:
    AssetUserNode m_AssetNode;
};

enum AssetUserEvent : int32_t
{
    kAssetUserEventDeleted = 0,
    kAssetUserEventChanged = 1
};

class AssetUserList
{
public:
    AssetUserList() : m_Head{ &m_Head, &m_Head, nullptr } {}
    ~AssetUserList() { UnlinkAll(); }
    AssetUserList(const AssetUserList&) = delete;
    AssetUserList& operator=(const AssetUserList&) = delete;

    // Links the user at the head, unlinking it from any list first.
    void PushFront(AssetUser& user);
    // Every user from the first gets the event's operation (other events
    // call nothing); then every node is unlinked and the list left empty.
    void NotifyAll(int32_t event);
    bool IsEmpty() const { return m_Head.next == &m_Head; }
    int32_t GetCount() const;

private:
    void UnlinkAll();

    AssetUserNode m_Head;
};

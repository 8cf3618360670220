/*
 * Keeps links consistent from both ends while entries change places. An entry holds its peer and
 * the position of the reverse entry there, or -1 for a node, which stores its position itself;
 * each cast of a peer relies on that mark. RemoveAt fills a gap with the last entry and corrects
 * the position the other side holds.
 */
#include "Runtime/Player/Utilities/UserLinkList.h"
#include <algorithm>
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

void UserLinkNode::Clear()
{
    if (list != nullptr)
        list->RemoveAt(size_t(index));
    // RemoveAt does not touch the removed node's own fields.
    list = nullptr;
    index = -1;
}

void UserLinkList::AddUser(UserLinkList& other)
{
    // Taken before the push: with 2 entries here and 5 there, the new ones are {other, 5} and
    // {this, 2}.
    const int32_t ownCount = int32_t(m_Entries.size());
    m_Entries.push_back(Entry{ &other, int32_t(other.m_Entries.size()) });
    other.m_Entries.push_back(Entry{ this, ownCount });
}

void UserLinkList::AddUserNode(UserLinkNode& node)
{
    // Must precede reading the size below, since the node may already be in this list.
    node.Clear();
    node.list = this;
    node.index = int32_t(m_Entries.size());
    m_Entries.push_back(Entry{ &node, -1 });
}

void UserLinkList::RemoveAt(size_t position)
{
    if (position >= m_Entries.size())
        return;
    const size_t last = m_Entries.size() - 1;
    if (position != last)
    {
        const Entry moved = m_Entries[last];
        m_Entries[position] = moved;
        if (moved.backIndex == -1)
            static_cast<UserLinkNode*>(moved.peer)->index = int32_t(position);
        else
            static_cast<UserLinkList*>(moved.peer)->m_Entries[size_t(moved.backIndex)].backIndex = int32_t(position);
    }
    m_Entries.resize_uninitialized(last);
}

void UserLinkList::Clear()
{
    // A peer's RemoveAt may write a new backIndex into this array, so the entries stay until the
    // loop ends.
    for (const Entry& entry : m_Entries)
    {
        if (entry.backIndex == -1)
        {
            UserLinkNode& node = *static_cast<UserLinkNode*>(entry.peer);
            node.list = nullptr;
            node.index = -1;
        }
        else
            static_cast<UserLinkList*>(entry.peer)->RemoveAt(size_t(entry.backIndex));
    }
    m_Entries.clear_dealloc();
}

Object* UserLinkList::PeerOwner(const Entry& entry) const
{
    return entry.backIndex == -1 ? static_cast<UserLinkNode*>(entry.peer)->owner : static_cast<UserLinkList*>(entry.peer)->m_Owner;
}

void UserLinkList::SendMessage(const MessageIdentifier& message, const MessageData& data)
{
    size_t remaining = m_Entries.size();
    while (remaining > 0)
    {
        if (Object* owner = PeerOwner(m_Entries[remaining - 1]))
            SendMessageToObject(*owner, message, data);
        // The handler may have shortened the list, so the smaller bound keeps the next index
        // inside it.
        remaining = std::min(m_Entries.size(), remaining - 1);
    }
}

void UserLinkList::SendMessage(const MessageIdentifier& message)
{
    MessageData data = {};
    SendMessage(message, data);
}

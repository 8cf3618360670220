#include "Runtime/Core/Containers/AssetUser.h"

void AssetUserNode::Unlink()
{
    previous->next = next;
    next->previous = previous;
    previous = this;
    next = this;
}

void AssetUserList::PushFront(AssetUser& user)
{
    AssetUserNode& node = user.GetAssetNode();
    node.Unlink();
    node.previous = &m_Head;
    node.next = m_Head.next;
    m_Head.next->previous = &node;
    m_Head.next = &node;
}

void AssetUserList::NotifyAll(int32_t event)
{
    for (AssetUserNode* node = m_Head.next; node != &m_Head; node = node->next)
    {
        if (event == kAssetUserEventDeleted)
            node->user->OnAssetDeleted();
        else if (event == kAssetUserEventChanged)
            node->user->OnAssetChanged();
    }
    UnlinkAll();
}

int32_t AssetUserList::GetCount() const
{
    int32_t count = 0;
    for (const AssetUserNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

void AssetUserList::UnlinkAll()
{
    while (m_Head.next != &m_Head)
        m_Head.next->Unlink();
}

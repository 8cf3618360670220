/*
 * Makes a list of file handlers act as one, asking them from the last to the first so that later
 * members take precedence. Most calls stop at the first member that answers true. Properties such
 * as size, kind or modification time come from the first member that has the path, because another
 * member's answer would describe a different file. Enumeration goes on through the whole list and
 * merges the results.
 */
#include "Runtime/Files/HandlerChain.h"

// Members after the first success are not called, so an action such as a deletion is completed by
// one member only. An empty chain answers false.
template<class Ask>
bool HandlerChain::Any(Ask ask)
{
    // Counts from size down to 1 and indexes with i - 1, because an unsigned index can't drop
    // below zero to end the loop.
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (ask(*m_Handlers[i - 1]))
            return true;
    }
    return false;
}

FileSystemHandler* HandlerChain::MemberWithPath(FileSystemEntry& entry)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1]->Exists(entry))
            return m_Handlers[i - 1];
    }
    return nullptr;
}

bool HandlerChain::Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags)
{
    return Any([&](FileSystemHandler& h) { return h.Open(entry, mode, flags); });
}

uint64_t HandlerChain::Size(FileSystemEntry& entry)
{
    FileSystemHandler* member = MemberWithPath(entry);
    // A path no member has gives 0, the same as an empty file.
    return member != nullptr ? member->Size(entry) : 0;
}

bool HandlerChain::Handles(const char* path)
{
    return Any([&](FileSystemHandler& h) { return h.Handles(path); });
}

core::string HandlerChain::ToAbsolute(const char* path)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        core::string absolute = m_Handlers[i - 1]->ToAbsolute(path);
        // An unchanged path means the member has nothing to add, so the next is asked. If the last
        // member returns "f" and the one before it "/base/f", the result is "/base/f".
        if (!(absolute == path))
            return absolute;
    }
    return core::string(path);
}

bool HandlerChain::IsAbsolute(const char* path)
{
    return Any([&](FileSystemHandler& h) { return h.IsAbsolute(path); });
}

void HandlerChain::AttachEntry(FileSystemEntry& entry)
{
    // The entry is bound to the chain and not to a member, so each later call picks its member
    // afresh.
    entry.handler = this;
    entry.accessor = this;
}

bool HandlerChain::GetParent(const char* path, core::string& parent)
{
    return Any([&](FileSystemHandler& h) { return h.GetParent(path, parent); });
}

const char* HandlerChain::LastPathComponent(const char* path)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (const char* component = m_Handlers[i - 1]->LastPathComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsDirectory(FileSystemEntry& entry)
{
    FileSystemHandler* member = MemberWithPath(entry);
    // A file in a later member hides a directory of the same name in an earlier one; asking
    // through Any would let the earlier directory answer true.
    return member != nullptr && member->IsDirectory(entry);
}

bool HandlerChain::HasFlagBit2(FileSystemEntry& entry)
{
    FileSystemHandler* member = MemberWithPath(entry);
    return member != nullptr && member->HasFlagBit2(entry);
}

bool HandlerChain::IsSymLink(FileSystemEntry& entry)
{
    FileSystemHandler* member = MemberWithPath(entry);
    return member != nullptr && member->IsSymLink(entry);
}

FileDateTime HandlerChain::GetLastModified(FileSystemEntry& entry)
{
    FileSystemHandler* member = MemberWithPath(entry);
    return member != nullptr ? member->GetLastModified(entry) : FileDateTime();
}

bool HandlerChain::IsLocked(FileSystemEntry& entry)
{
    // Unlike the properties above, a lock seen by any member is enough.
    return Any([&](FileSystemHandler& h) { return h.IsLocked(entry); });
}

bool HandlerChain::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    return Any([&](FileSystemHandler& h) { return h.SetFlags(entry, mask, values); });
}

bool HandlerChain::CreateFile(FileSystemEntry& entry)
{
    return Any([&](FileSystemHandler& h) { return h.CreateFile(entry); });
}

bool HandlerChain::MakeDirectory(FileSystemEntry& entry)
{
    return Any([&](FileSystemHandler& h) { return h.MakeDirectory(entry); });
}

bool HandlerChain::Delete(FileSystemEntry& entry, bool recursive)
{
    return Any([&](FileSystemHandler& h) { return h.Delete(entry, recursive); });
}

bool HandlerChain::Canonicalize(FileSystemEntry& entry, FileSystemEntry& result)
{
    return Any([&](FileSystemHandler& h) { return h.Canonicalize(entry, result); });
}

bool HandlerChain::Lock(FileSystemEntry& entry, FileLockType type)
{
    return Any([&](FileSystemHandler& h) { return h.Lock(entry, type); });
}

bool HandlerChain::CopyFile(FileSystemEntry& from, FileSystemEntry& to)
{
    // One member has to manage both ends; a copy from one member to another is not attempted here.
    return Any([&](FileSystemHandler& h) { return h.CopyFile(from, to); });
}

bool HandlerChain::Rename(FileSystemEntry& from, FileSystemEntry& to)
{
    return Any([&](FileSystemHandler& h) { return h.Rename(from, to); });
}

bool HandlerChain::ExistsForMode(FileSystemEntry& entry, uint32_t mode)
{
    return Any([&](FileSystemHandler& h) { return h.ExistsForMode(entry, mode); });
}

bool HandlerChain::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter)
{
    // Every member is asked, so an item present in two members is listed twice.
    bool any = false;
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        // The call comes first in the loop, so it runs even after an earlier success. One member
        // that succeeds makes the whole answer true.
        if (m_Handlers[i - 1]->Enumerate(entry, items, recursive, cookie, filter))
            any = true;
    }
    return any;
}

bool HandlerChain::Exists(FileSystemEntry& entry)
{
    return Any([&](FileSystemHandler& h) { return h.Exists(entry); });
}

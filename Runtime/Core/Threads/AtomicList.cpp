/*
 * Each operation is one atomic step on the 128-bit pair of first node and tag, so the chain and
 * its version change together.
 */
#include "Runtime/Core/Threads/AtomicList.h"

AtomicNode* AtomicList::Clear(uint64_t newTag)
{
    return static_cast<AtomicNode*>(AtomicExchange128(&m_Top, MakeTaggedPointer(nullptr, newTag)).pointer);
}

bool AtomicList::Add(AtomicNode* first, AtomicNode* last, uint64_t expectedTag)
{
    TaggedPointer top = AtomicLoad128(&m_Top);
    do
    {
        // Checked again before each attempt, because another thread may have changed the version
        // since the last one.
        if (top.tag != expectedTag)
            return false;
        last->SetNext(static_cast<AtomicNode*>(top.pointer));
    }
    while (!AtomicCompareExchange128(&m_Top, top, MakeTaggedPointer(first, top.tag)));
    return true;
}

AtomicNode* AtomicList::TakeIfTag(AtomicNode* first, uint64_t tag)
{
    TaggedPointer expected = MakeTaggedPointer(first, tag);
    return AtomicCompareExchange128(&m_Top, expected, MakeTaggedPointer(nullptr, tag + 1)) ? first : nullptr;
}

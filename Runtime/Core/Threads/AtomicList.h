#pragma once
// Lock-free list of caller-owned nodes whose tag is a version number chosen
// by its user: adding requires the version to match, so entries never land in
// a list that has moved on.
#include "Runtime/Core/Threads/Atomic128.h"
#include "Runtime/Core/Threads/AtomicNode.h"

class AtomicList
{
public:
    void Init(AtomicNode* first, uint64_t tag) { AtomicStore128(&m_Top, first, tag); }
    // Empties the list under a new version; returns the old first node.
    AtomicNode* Clear(uint64_t newTag);
    // Links the chain first..last in front when the version is expectedTag
    // (the version is kept); false, with nothing changed, otherwise.
    bool Add(AtomicNode* first, AtomicNode* last, uint64_t expectedTag);
    // Takes the whole list when it is still {first, tag}, leaving {null,
    // tag + 1}; returns first on success and null on failure.
    AtomicNode* TakeIfTag(AtomicNode* first, uint64_t tag);

    AtomicNode* LoadFirst() { return static_cast<AtomicNode*>(AtomicLoad128(&m_Top).pointer); }
    uint64_t LoadTag() { return AtomicLoad128(&m_Top).tag; }

private:
    AtomicTaggedPointer m_Top;
};

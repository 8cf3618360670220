#pragma once
// A handle to a playable-graph object: a pooled node and the node's version
// when the handle was taken. Destroying the object bumps the node's version,
// so every copy of the handle turns invalid at once, and a reused node never
// answers to an old handle.
#include <cstdint>

struct PlayableHandleNode
{
    int32_t version = 1;
    void* target = nullptr;
};

struct PlayableHandle
{
    PlayableHandleNode* m_Handle = nullptr;
    int32_t m_Version = 0;

    bool IsValid() const { return m_Handle != nullptr && m_Handle->version == m_Version; }
};

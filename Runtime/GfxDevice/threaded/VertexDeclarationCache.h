#pragma once
// Maps vertex channel layouts to the declarations a device made for them,
// making each once. Lookups may come from several threads: the main map is
// read without a lock and only changes in MergePending and Clear, which run
// when nothing looks up; new declarations go into the pending map under the
// mutex, so two threads asking for one new layout get one declaration.
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

struct VertexLayoutLess
{
    bool operator()(const VertexChannelLayout& a, const VertexChannelLayout& b) const
    {
        return memcmp(&a, &b, sizeof(VertexChannelLayout)) < 0;
    }
};

class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    // A derived cache calls Clear in its own destructor, while its
    // DestroyVertexDeclaration still exists.
    virtual ~VertexDeclarationCache() = default;
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    // Null only when the device's CreateVertexDeclaration answers null.
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout);
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

    // Both run only while no lookup is in flight.
    void MergePending();
    void Clear();

private:
    typedef std::pair<const VertexChannelLayout, VertexDeclaration*> Entry;
    typedef std::map<VertexChannelLayout, VertexDeclaration*, VertexLayoutLess, stl_allocator<Entry, kMemVertexData>> Map;

    Map m_Main;
    Map m_Pending;
    Mutex m_Mutex;
};

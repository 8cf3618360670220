#pragma once
// Memory owned by a script object whose contents the collector cannot
// describe (coroutine frames, delegate closures): every word of it is
// treated as a possible reference.
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"

class OpaqueBlock : public ScriptObject
{
public:
    static const ScriptClass* StaticClass();
    static Ref<OpaqueBlock> New(size_t byteCount);

    size_t GetSize() const { return m_Size; }
    // 16-byte aligned, zeroed at allocation.
    void* GetData() { return reinterpret_cast<char*>(this) + 32; }

private:
    size_t m_Size;
};

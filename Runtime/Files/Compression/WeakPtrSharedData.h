#pragma once
// The control block a weak pointer and its target share: a reference count
// and the label the block is freed under. Each kind of weak-pointer target
// derives its own block, which answers with the target (null once the
// target is gone).
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

class WeakPtrSharedData : public ThreadSharedObject
{
public:
    MemoryLabel GetLabel() const { return m_Label; }
    // The last release frees the block under its label.
    void Release() { ThreadSharedObject::Release(m_Label); }
    virtual void* GetTarget() const = 0;

protected:
    explicit WeakPtrSharedData(MemoryLabel label) : m_Label(label) {}

private:
    MemoryLabel m_Label;
};

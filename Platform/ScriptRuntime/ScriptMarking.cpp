#include "Platform/ScriptRuntime/ScriptMarking.h"

#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include <cstdlib>
#include "Runtime/Core/Logging/LogAssert.h"

ScriptMarker::ScriptMarker(Observer observer, void* context)
    : m_Stack(kMemGarbageCollector), m_Observer(observer), m_Context(context)
{
}

void ScriptMarker::MarkAndPush(ScriptObject* object)
{
    if (object == nullptr || !ScriptHeap::Mark(object))
        return;
    const size_t depth = m_Stack.size();
    m_Stack.push_back(object);
    if (m_Stack.size() == depth)
    {
        // An object marked but never traced would free what it reaches.
        LogMessage("The collector could not grow its mark stack", 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
        abort();
    }
    if (m_Observer != nullptr)
        m_Observer(object, m_Context);
}

// Stacks hold poisoned red zones and blocks hold anything: read them raw.
__attribute__((no_sanitize("address"))) void ScriptMarker::ScanConservatively(const char* low, const char* high)
{
    const uintptr_t first = (reinterpret_cast<uintptr_t>(low) + sizeof(void*) - 1) & ~(sizeof(void*) - 1);
    for (uintptr_t p = first; p + sizeof(void*) <= reinterpret_cast<uintptr_t>(high); p += sizeof(void*))
    {
        const void* word = *reinterpret_cast<const void* const*>(p);
        if (ScriptObject* object = ScriptHeap::FindObject(word))
            MarkAndPush(object);
    }
}

// Objects leave the stack through a short queue and are fetched from memory
// when they enter it: tracing them in stack order would wait on one cache
// miss at a time along each chain of references.
void ScriptMarker::Drain()
{
    constexpr size_t kQueueLength = 16;
    ScriptObject* queue[kQueueLength];
    size_t head = 0;
    size_t count = 0;
    for (;;)
    {
        while (count < kQueueLength && !m_Stack.empty())
        {
            ScriptObject* object = m_Stack.back();
            m_Stack.pop_back();
            __builtin_prefetch(object);
            queue[(head + count) % kQueueLength] = object;
            ++count;
        }
        if (count == 0)
            return;
        ScriptObject* object = queue[head];
        head = (head + 1) % kQueueLength;
        --count;
        Trace(object);
    }
}

void ScriptMarker::Trace(ScriptObject* object)
{
    const ScriptClass* klass = object->GetClass();
    char* base = reinterpret_cast<char*>(object);
    if (klass->IsArray())
    {
        ArrayBase* array = static_cast<ArrayBase*>(object);
        const ScriptClass* elementClass = klass->elementClass;
        const size_t length = static_cast<size_t>(array->GetLength());
        char* elements = array->GetElements();
        if (!elementClass->IsValueType())
        {
            for (size_t i = 0; i < length; ++i)
                MarkAndPush(reinterpret_cast<ScriptObject**>(elements)[i]);
        }
        else if (elementClass->HasReferences())
        {
            // Offsets count as boxed; unboxed elements start 16 bytes earlier.
            for (size_t i = 0; i < length; ++i)
                for (int32_t offset : elementClass->referenceOffsets)
                    MarkAndPush(*reinterpret_cast<ScriptObject**>(elements + i * klass->elementSize + offset - 16));
        }
        return;
    }
    if (klass->HasFlag(kScriptClassConservative))
    {
        ScanConservatively(base + sizeof(ScriptObject), base + ScriptHeap::GetSlotSize(object));
        return;
    }
    for (int32_t offset : klass->referenceOffsets)
        MarkAndPush(*reinterpret_cast<ScriptObject**>(base + offset));
}

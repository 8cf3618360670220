#pragma once
// Test helper: runs one body on several engine Threads at once and joins them.
#include <memory>
#include "Runtime/Core/Threads/Thread.h"

template<class Body>
void RunOnThreads(int count, Body body)
{
    struct Context
    {
        Body* body;
        int index;
    };
    std::unique_ptr<Thread[]> threads(new Thread[count]);
    std::unique_ptr<Context[]> contexts(new Context[count]);
    for (int i = 0; i < count; ++i)
    {
        contexts[i] = Context{ &body, i };
        threads[i].Run([](void* data) -> void* {
            Context* context = static_cast<Context*>(data);
            (*context->body)(context->index);
            return nullptr;
        }, &contexts[i]);
    }
    for (int i = 0; i < count; ++i)
        threads[i].WaitForExit(false);
}

#pragma once
// Test helpers: one body on several engine Threads at once, joined; and a
// bound on how long a body that waits may take.
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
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

// Runs the body on the calling thread. A body still waiting after the given
// seconds has threads stuck for good, so the test cannot go on: the process
// names the test and the wait, and stops, which fails the run with a
// message instead of hanging it.
template<class Body>
void FinishWithin(double seconds, const char* what, Body body)
{
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (finishedSignal.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished; }))
            return;
        fprintf(stderr, "%s.%s: %s did not finish within %.0f s\n", test != nullptr ? test->test_suite_name() : "", test != nullptr ? test->name() : "",
            what, seconds);
        fflush(stderr);
        abort();
    });
    body();
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    finishedSignal.notify_one();
    watchdog.join();
}

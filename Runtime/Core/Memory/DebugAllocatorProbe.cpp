// A small process for the debug allocator's tests: started with
// "-debugallocator [mode]", it starts the engine's memory and performs one
// action. "check" verifies the debug set-up and exits 0 when it holds; the
// other actions touch memory they must not and exit 0 only if that did not
// fault.
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CommandLine.h"

static bool Expect(bool condition, const char* what)
{
    if (!condition)
        fprintf(stderr, "debug allocator probe: %s\n", what);
    return condition;
}

static bool CheckDebugSetUp()
{
    MemoryManager& manager = GetMemoryManager();
    bool ok = true;
    for (int label = 0; label < kMemLabelCount; ++label)
        ok &= Expect(strcmp(manager.GetAllocator(static_cast<MemoryLabel>(label))->GetName(), "ALLOC_DEBUG") == 0, "every built-in label goes to ALLOC_DEBUG");
    BaseAllocator* debug = manager.GetAllocator(kMemDefault);
    void* temp = MallocWithLabel(100, 16, kMemTempAlloc);
    ok &= Expect(manager.FindOwningAllocator(temp) == debug, "TempAlloc passes on to TempOverflow");
    FreeWithLabel(temp, kMemTempAlloc);

    void* fromNew = ::operator new(0);
    ok &= Expect(debug->GetPtrSize(fromNew) == 4, "operator new(0) asks for 4 bytes");
    ::operator delete(fromNew);
    void* fromNothrowNew = ::operator new(0, std::nothrow);
    ok &= Expect(debug->GetPtrSize(fromNothrowNew) == 1, "nothrow operator new(0) asks for 1 byte");
    ::operator delete(fromNothrowNew);

    // A size that is a multiple of the alignment ends right at the guard page.
    const long page = sysconf(_SC_PAGESIZE);
    for (size_t alignment : {16, 64, 256})
    {
        char* p = static_cast<char*>(MallocWithLabel(alignment * 3, alignment, kMemString));
        ok &= Expect(reinterpret_cast<uintptr_t>(p) % alignment == 0, "aligned");
        ok &= Expect(reinterpret_cast<uintptr_t>(p + alignment * 3) % page == 0, "the block ends at the guard page");
        FreeWithLabel(p, kMemString);
    }
    return ok;
}

int main(int argc, char** argv)
{
    SetMainThreadID(GetCurrentThreadID());
    SetupCommandLine(argc, const_cast<const char**>(argv));
    MemoryManager::InitializeMainThreadAllocators();
    if (argc < 2)
        return 2;
    if (strcmp(argv[1], "check") == 0)
        return CheckDebugSetUp() ? 0 : 1;

    volatile char* block = static_cast<volatile char*>(MallocWithLabel(64, 16, kMemDefault));
    if (strcmp(argv[1], "write-past-end") == 0)
        block[64] = 1;
    else if (strcmp(argv[1], "read-past-end") == 0)
        (void)block[64];
    else if (strcmp(argv[1], "write-after-free") == 0)
    {
        FreeWithLabel(const_cast<char*>(block), kMemDefault);
        block[0] = 1;
    }
    else
        return 2;
    return 0;
}

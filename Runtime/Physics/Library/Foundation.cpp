/*
 * Keeps the single foundation and routes the layer's memory and error reports through the two
 * callbacks it was given. CreateFoundation builds it in memory from the caller's allocator and
 * publishes it in s_Foundation. From then on AllocateObject, FreeObject and ReportError reach the
 * callbacks through that pointer; without it they do nothing, and AllocateObject returns null.
 */
#include <cstdarg>
#include <cstdio>
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{
namespace
{
struct FoundationImpl final : Foundation
{
    // Both callbacks are held by reference, so they must outlive the foundation.
    FoundationImpl(AllocatorCallback& inAllocator, ErrorCallback& inErrors) : allocator(inAllocator), errors(inErrors) {}
    AllocatorCallback& allocator;
    ErrorCallback& errors;
    std::atomic<uint32_t> errorMask{kErrorMaskAll};
};

FoundationImpl* s_Foundation = nullptr;

FoundationImpl& Impl(Foundation& foundation) { return static_cast<FoundationImpl&>(foundation); }
const FoundationImpl& Impl(const Foundation& foundation) { return static_cast<const FoundationImpl&>(foundation); }
}

Foundation* CreateFoundation(AllocatorCallback& allocator, ErrorCallback& errorCallback)
{
    if (s_Foundation != nullptr)
    {
        // Failures here go straight to the callback passed in: ReportError would use the existing
        // foundation's callback, or none at all, and would apply its mask.
        errorCallback.reportError(kErrorInvalidOperation, "CreateFoundation: a foundation already exists.", __FILE__, __LINE__);
        return nullptr;
    }
    if (!PrepareBullet())
    {
        errorCallback.reportError(kErrorInternal, "CreateFoundation: the physics engine's number layout does not match this build.", __FILE__, __LINE__);
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(FoundationImpl), "Foundation", __FILE__, __LINE__);
    if (memory == nullptr)
    {
        errorCallback.reportError(kErrorOutOfMemory, "CreateFoundation: out of memory.", __FILE__, __LINE__);
        return nullptr;
    }
    s_Foundation = new (memory) FoundationImpl(allocator, errorCallback);
    return s_Foundation;
}

Foundation* GetFoundation()
{
    return s_Foundation;
}

void Foundation::setErrorLevel(uint32_t mask)
{
    // Relaxed order is enough because the mask stands alone and publishes no other data.
    Impl(*this).errorMask.store(mask, std::memory_order_relaxed);
}

uint32_t Foundation::getErrorLevel() const
{
    return Impl(*this).errorMask.load(std::memory_order_relaxed);
}

AllocatorCallback& Foundation::getAllocator() const
{
    return Impl(*this).allocator;
}

ErrorCallback& Foundation::getErrorCallback() const
{
    return Impl(*this).errors;
}

void Foundation::release()
{
    FoundationImpl* self = &Impl(*this);
    // Taken out first, because the destructor ends the object that holds the reference, and its
    // memory can only go back afterwards.
    AllocatorCallback& allocator = self->allocator;
    self->~FoundationImpl();
    allocator.deallocate(self);
    if (s_Foundation == self)
        s_Foundation = nullptr;
}

void ReportError(uint32_t code, const char* file, int line, const char* format, ...)
{
    FoundationImpl* foundation = s_Foundation;
    // The mask is tested before formatting, so a masked report costs no text work.
    if (foundation == nullptr || (foundation->errorMask.load(std::memory_order_relaxed) & code) == 0)
        return;
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 characters and the terminator.
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    foundation->errors.reportError(code, message, file, line);
}

void* AllocateObject(size_t size, const char* typeName)
{
    if (s_Foundation == nullptr)
        return nullptr;
    void* memory = s_Foundation->allocator.allocate(size, typeName, __FILE__, __LINE__);
    if (memory == nullptr)
        ReportError(kErrorOutOfMemory, __FILE__, __LINE__, "%s: out of memory.", typeName);
    return memory;
}

void FreeObject(void* pointer)
{
    if (pointer != nullptr && s_Foundation != nullptr)
        s_Foundation->allocator.deallocate(pointer);
}

}

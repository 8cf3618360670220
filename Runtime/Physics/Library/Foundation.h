#pragma once
// The library's foundation: the caller's allocator and error callback and the
// error-level mask that decides which codes reach the callback. One
// foundation exists at a time; every other library object is made after it
// and released before it.
#include <cstddef>
#include <cstdint>

namespace PhysicsLib
{

// Memory for the layer's own objects. Blocks must be 16-byte aligned.
class AllocatorCallback
{
public:
    virtual ~AllocatorCallback() {}
    virtual void* allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

class ErrorCallback
{
public:
    virtual ~ErrorCallback() {}
    virtual void reportError(uint32_t code, const char* message, const char* file, int line) = 0;
};

class Foundation
{
public:
    void setErrorLevel(uint32_t mask);
    uint32_t getErrorLevel() const;
    AllocatorCallback& getAllocator() const;
    ErrorCallback& getErrorCallback() const;
    void release();

protected:
    Foundation() = default;
    ~Foundation() = default;
};

// Null, with nothing created, when a foundation already exists or when the
// physics engine under the layer was built with another number layout than
// the layer expects (reported as an internal error through errorCallback).
Foundation* CreateFoundation(AllocatorCallback& allocator, ErrorCallback& errorCallback);
Foundation* GetFoundation();

// Reports through the foundation's callback when its code is in the mask.
void ReportError(uint32_t code, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

}

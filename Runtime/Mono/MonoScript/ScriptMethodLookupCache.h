#pragma once
// The main thread's cache of method lookups by name (sending messages,
// invoking and starting coroutines by name): per class and name the method
// found in the class and its bases, misses included. It is keyed on the
// class and a 32-bit hash of the name, and keeps the name too: two names of
// one hash must not answer each other, so the second one is looked up
// without the cache.
#include <cstddef>
#include <cstdint>
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"

class ScriptMethodLookupCache
{
public:
    // A name with its length and hash, worked out once for a lookup in
    // several classes (a message sent to every component).
    struct Name
    {
        explicit Name(const char* text);
        // text holds length bytes and its terminator (a caller that knows
        // the length saves counting it).
        Name(const char* text, size_t length);

        const char* text;
        size_t length;
        uint32_t hash;
    };

    // 32 buckets.
    ScriptMethodLookupCache();
    ~ScriptMethodLookupCache();
    ScriptMethodLookupCache(const ScriptMethodLookupCache&) = delete;
    ScriptMethodLookupCache& operator=(const ScriptMethodLookupCache&) = delete;

    // The cached answer, else the instance method of that name in the class
    // or its bases (any parameter count), stored with flag 1 before it is
    // returned.
    ScriptingMethod FindMethod(const ScriptClass* klass, const char* name);
    ScriptingMethod FindMethod(const ScriptClass* klass, const Name& name);
    // Back to 32 empty buckets.
    void Clear();

    size_t GetEntryCount() const;
    size_t GetBucketCount() const;

    // The hash of a name (xxHash32 with the cache's seed).
    static uint32_t HashName(const char* name);

private:
    struct Table;

    // The miss, out of line: a hit then needs no stack frame.
    [[gnu::noinline]] ScriptingMethod LookUpAndKeep(const ScriptClass* klass, const Name& name);

    Table* m_Table;
};

// The cache of the running engine; null outside start-up to shutdown.
// Inline: every message sent by name asks for it.
extern ScriptMethodLookupCache* g_ScriptMethodLookupCache;
inline ScriptMethodLookupCache* GetScriptMethodLookupCache()
{
    return g_ScriptMethodLookupCache;
}
// Made at start-up and cleared whenever the script class caches are rebuilt;
// freed at shutdown.
void CreateScriptMethodLookupCache();
void DestroyScriptMethodLookupCache();

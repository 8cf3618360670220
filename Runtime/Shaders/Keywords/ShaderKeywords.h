#pragma once
// Shader keywords: names that select compiled program variants, registered
// once per process and handled as bits of a 256-bit set. The first 32
// indices are fixed builtin keywords.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Shaders/PropertyNames/InternedText.h"

enum { kMaxShaderKeywords = 256, kBuiltinShaderKeywordCount = 32 };

// Keyword i is bit (i mod 64) of word (i / 64). Copied by value.
struct ShaderKeywordSet
{
    uint64_t words[4] = { 0, 0, 0, 0 };

    bool IsEnabled(int32_t index) const { return (words[index >> 6] >> (index & 63)) & 1u; }
    void Enable(int32_t index) { words[index >> 6] |= uint64_t(1) << (index & 63); }
    void Disable(int32_t index) { words[index >> 6] &= ~(uint64_t(1) << (index & 63)); }
    // Written out: the loop form was compiled as a counted loop of loads
    // and stores, several times the four ORs.
    void Union(const ShaderKeywordSet& other)
    {
        words[0] |= other.words[0];
        words[1] |= other.words[1];
        words[2] |= other.words[2];
        words[3] |= other.words[3];
    }
    int32_t Count() const
    {
        return __builtin_popcountll(words[0]) + __builtin_popcountll(words[1]) + __builtin_popcountll(words[2]) + __builtin_popcountll(words[3]);
    }
    bool IsEmpty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] && words[3] == other.words[3];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }
};

typedef std::vector<core::string, stl_allocator<core::string, kMemShader> > KeywordNameList;

// One keyword registry: name → dense index, case-sensitive, at most 256
// names. The engine uses one process-wide instance (the functions below);
// tests make their own. Any thread may look up or register.
class ShaderKeywordRegistry
{
public:
    // Registers the 32 builtin keywords at indices 0-31.
    ShaderKeywordRegistry();
    ~ShaderKeywordRegistry();
    ShaderKeywordRegistry(const ShaderKeywordRegistry&) = delete;
    ShaderKeywordRegistry& operator=(const ShaderKeywordRegistry&) = delete;

    // The name's index, registering a new name. When all 256 are taken, a new
    // name is not registered: the overflow error is logged once and the
    // answer is 255, with *registered false so that callers never mistake it
    // for the keyword that owns 255. registered may be null.
    int32_t GetKeywordIndex(const char* name, bool* registered = nullptr);
    // The name with that index, "" when none has it; valid while the registry
    // lives.
    const char* GetKeywordName(int32_t index);
    // Bits of a space-separated list; empty pieces add nothing, and neither
    // does a name the registry could not take.
    ShaderKeywordSet KeywordSetFromString(const char* text, size_t length);
    // Names of the set bits, sorted by unsigned bytes (shorter first on a
    // common prefix).
    KeywordNameList KeywordSetToNames(const ShaderKeywordSet& set);

    int32_t GetCount();

    // The process-wide instance, made and destroyed by the shader module.
    static void Create();
    static void Destroy();
    static ShaderKeywordRegistry* Get();

private:
    typedef std::map<const char*, int32_t, InternedTextLess, stl_allocator<std::pair<const char* const, int32_t>, kMemShader> > KeywordMap;

    void LogOverflow(const char* name);

    KeywordMap m_Map;
    ReadWriteSpinLock m_Lock;
};

// The process-wide registry's operations.
int32_t GetKeywordIndex(const char* name);
const char* GetKeywordName(int32_t index);
ShaderKeywordSet KeywordSetFromString(const core::string& text);
KeywordNameList KeywordSetToNames(const ShaderKeywordSet& set);
// The names joined with single spaces; "" for none.
core::string JoinKeywordNames(const KeywordNameList& names);

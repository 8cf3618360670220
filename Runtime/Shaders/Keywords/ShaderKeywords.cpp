/*
 * Maps keyword names to dense indices and converts between space-separated text, bit sets and
 * sorted name lists. A registry owns a copy of each name and keeps it until it is destroyed, so
 * indices and name pointers stay stable. Lookups share a read lock, and only a new name takes the
 * write lock. Parsing and listing go through the same two lookups, and the free functions at the
 * end forward to the process-wide instance, which Create must have made first.
 */
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/ReadLockScope.h"

namespace
{
// The position is the index, so SPOT is 0 and EDITOR_VISUALIZATION is 31. Inserting or moving a
// name renumbers the ones after it.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_DEPTH", "SHADOWS_SCREEN",
    "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_ON",
    "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_ON", "LIGHTMAP_SHADOW_MIXING", "SHADOWS_SHADOWMASK", "FOG_LINEAR",
    "FOG_EXP", "FOG_EXP2", "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "TARVO_HDR_ON",
    "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE", "INSTANCING_ON", "PROCEDURAL_INSTANCING_ON",
    "TARVO_SINGLE_PASS_STEREO", "ETC1_EXTERNAL_ALPHA", "STEREO_INSTANCING_ON", "STEREO_MULTIVIEW_ON",
    "EDITOR_VISUALIZATION"
};

// Texts shorter than this (with their terminator) are split on the stack.
const size_t kStackSplitBytes = 2000;

ShaderKeywordRegistry* s_Registry = nullptr;

// Unsigned bytes over the common length, the shorter first on a common prefix.
bool KeywordNameLess(const core::string& a, const core::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    // memcmp compares as unsigned bytes, so bytes from 0x80 up sort after ASCII. On a tie the
    // length decides, which puts "a" before "ab".
    const int order = memcmp(a.c_str(), b.c_str(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}
}

ShaderKeywordRegistry::ShaderKeywordRegistry()
{
    // The map starts empty and each new name takes the current size as its index, so the loop
    // hands out 0 to 31 in table order.
    for (const char* name : kBuiltinKeywords)
        GetKeywordIndex(name);
}

ShaderKeywordRegistry::~ShaderKeywordRegistry()
{
    // The keys are copies owned by the registry, so they are freed here; the map itself releases
    // only its nodes.
    for (KeywordMap::iterator it = m_Map.begin(); it != m_Map.end(); ++it)
        FreeInternedText(const_cast<char*>(it->first));
}

int32_t ShaderKeywordRegistry::GetKeywordIndex(const char* name, bool* registered)
{
    if (registered != nullptr)
        *registered = true;
    {
        // Known names are answered under the shared lock. The scope ends before the write lock is
        // taken below, since a thread still holding the read lock would block its own write.
        ReadLockScope read(m_Lock);
        KeywordMap::const_iterator it = m_Map.find(name);
        if (it != m_Map.end())
            return it->second;
        if (m_Map.size() >= kMaxShaderKeywords)
        {
            LogOverflow(name);
            if (registered != nullptr)
                *registered = false;
            return kMaxShaderKeywords - 1;
        }
    }
    // The copy is made between the two locks, which keeps the allocation out of the exclusive
    // section.
    char* copy = CopyInternedText(name);
    ReadWriteSpinLock::ScopedWrite write = m_Lock.LockWrite();
    // The map may have changed since the read lock was released, so both the search and the size
    // check are repeated. Without the second search the same name could end up with two indices or
    // leak its copy.
    KeywordMap::const_iterator it = m_Map.find(name);
    if (it != m_Map.end() || copy == nullptr || m_Map.size() >= kMaxShaderKeywords)
    {
        // Another thread registered it, or took the last index, meanwhile.
        FreeInternedText(copy);
        if (it != m_Map.end())
            return it->second;
        if (registered != nullptr)
            *registered = false;
        return kMaxShaderKeywords - 1;
    }
    // No entry is ever removed, so the size before the insertion is the next free index.
    const int32_t index = static_cast<int32_t>(m_Map.size());
    m_Map.emplace(copy, index);
    return index;
}

void ShaderKeywordRegistry::LogOverflow(const char* name)
{
    // Called under the read lock: the walk sees a stable map.
    core::string message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\n"
        "You will have to delete some shaders or make them use less keywords.\n"
        "Keywords used in project now:",
        static_cast<int>(kMaxShaderKeywords), name);
    for (KeywordMap::const_iterator it = m_Map.begin(); it != m_Map.end(); ++it)
    {
        message.append(" ", 1);
        message.append(it->first, strlen(it->first));
    }
    LogMessageOnce(message, kLogModeError, 0);
}

const char* ShaderKeywordRegistry::GetKeywordName(int32_t index)
{
    ReadLockScope read(m_Lock);
    // The map is ordered by name, so finding an index means walking it. The returned pointer
    // outlasts the lock because entries stay until destruction.
    for (KeywordMap::const_iterator it = m_Map.begin(); it != m_Map.end(); ++it)
    {
        if (it->second == index)
            return it->first;
    }
    return "";
}

ShaderKeywordSet ShaderKeywordRegistry::KeywordSetFromString(const char* text, size_t length)
{
    ShaderKeywordSet set;
    char stackBuffer[kStackSplitBytes];
    char* buffer = stackBuffer;
    // The extra byte is for the terminator: 1999 characters still fit on the stack, 2000 do not.
    // Sized for the whole text, the buffer holds any single piece of it.
    if (length + 1 > kStackSplitBytes)
    {
        buffer = static_cast<char*>(MallocWithLabel(length + 1, 1, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        if (buffer == nullptr)
            return set;
    }
    size_t start = 0;
    // The last piece ends at length and moves start to length + 1, which ends the loop. Two spaces
    // in a row give end == start, and the empty piece is skipped.
    while (start <= length)
    {
        size_t end = start;
        while (end < length && text[end] != ' ')
            ++end;
        if (end > start)
        {
            memcpy(buffer, text + start, end - start);
            buffer[end - start] = '\0';
            bool registered;
            const int32_t index = GetKeywordIndex(buffer, &registered);
            // A refused name comes back as 255, and enabling that bit would switch on the
            // unrelated keyword that owns it.
            if (registered)
                set.Enable(index);
        }
        start = end + 1;
    }
    if (buffer != stackBuffer)
        FreeWithLabel(buffer, kMemTempAlloc);
    return set;
}

KeywordNameList ShaderKeywordRegistry::KeywordSetToNames(const ShaderKeywordSet& set)
{
    KeywordNameList names;
    names.reserve(static_cast<size_t>(set.Count()));
    for (int32_t i = 0; i < kMaxShaderKeywords; ++i)
    {
        if (set.IsEnabled(i))
            names.emplace_back(GetKeywordName(i));
    }
    // Bits come out in index order, which depends on when names were registered. Sorting makes the
    // list the same for any registration order.
    std::sort(names.begin(), names.end(), KeywordNameLess);
    return names;
}

int32_t ShaderKeywordRegistry::GetCount()
{
    ReadLockScope read(m_Lock);
    return static_cast<int32_t>(m_Map.size());
}

void ShaderKeywordRegistry::Create()
{
    if (s_Registry == nullptr)
        s_Registry = NewWithLabel<ShaderKeywordRegistry>(kMemShader);
}

void ShaderKeywordRegistry::Destroy()
{
    DeleteWithLabel(s_Registry, kMemShader);
    // Clearing the pointer lets a later Create build a new registry.
    s_Registry = nullptr;
}

ShaderKeywordRegistry* ShaderKeywordRegistry::Get()
{
    return s_Registry;
}

int32_t GetKeywordIndex(const char* name)
{
    return s_Registry->GetKeywordIndex(name);
}

const char* GetKeywordName(int32_t index)
{
    return s_Registry->GetKeywordName(index);
}

ShaderKeywordSet KeywordSetFromString(const core::string& text)
{
    return s_Registry->KeywordSetFromString(text.c_str(), text.size());
}

KeywordNameList KeywordSetToNames(const ShaderKeywordSet& set)
{
    return s_Registry->KeywordSetToNames(set);
}

core::string JoinKeywordNames(const KeywordNameList& names)
{
    size_t bytes = 0;
    // Counts one separator per name, one more than is needed: "a" and "ab" reserve 5 for the 4
    // characters of "a ab".
    for (const core::string& name : names)
        bytes += name.size() + 1;
    core::string joined;
    joined.reserve(bytes);
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i != 0)
            joined.append(" ", 1);
        joined.append(names[i].c_str(), names[i].size());
    }
    return joined;
}

/*
 * Holds the process-wide table of internal calls, from full name to a heap-allocated entry, behind
 * one mutex. Register adds entries, Override changes one in place, and Resolve hands out its
 * address for an ICall to keep. Lookups that accept a parameter list go through FindByFullName,
 * whose probes each take the lock themselves, so its callers arrive without holding it. Signatures
 * are compared by id, and their text serves error messages alone.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    typedef OpenHashMap<const char*, const InternalCallEntry*, StringKeyHash, StringKeyEqual, kMemScriptingNativeRuntime> EntryMap;

    // Entries are never freed: ICalls keep pointers to them.
    struct Registry
    {
        // Null marks a vacant slot, so it has to be set before the map is first used and cannot be
        // a name. Register turns a null name away before it touches the map.
        Registry() { entries.set_empty_key(nullptr); }
        Mutex mutex;
        EntryMap entries;
        std::atomic<uint64_t> resolutions{0};
    };

    Registry& GetRegistry()
    {
        // Created on first use, so a registration that runs during static initialisation finds it
        // ready whatever the order of source files. Nothing deletes it, so it also stays usable
        // while the process exits.
        static Registry* s_Registry = NewWithLabel<Registry>(kMemScriptingNativeRuntime);
        return *s_Registry;
    }

    const InternalCallEntry* Find(Registry& registry, const char* name)
    {
        ScopedMutexLock lock(registry.mutex);
        EntryMap::const_iterator found = registry.entries.find(name);
        return found != registry.entries.end() ? found->second : nullptr;
    }

    // By the full string, then by the part before "(".
    const InternalCallEntry* FindByFullName(Registry& registry, const char* text)
    {
        const InternalCallEntry* entry = Find(registry, text);
        // "A::B(System.Int32)" is tried whole, then as "A::B". An exact entry therefore wins over
        // a bare one. The reverse does not work: asking for "A::B" does not find an entry
        // registered with its parameter list.
        if (const char* parameters = strchr(text, '('); entry == nullptr && parameters != nullptr)
            entry = Find(registry, core::string(text, static_cast<size_t>(parameters - text)).c_str());
        return entry;
    }

    char* CopyName(const char* name)
    {
        const size_t length = strlen(name);
        // The extra byte takes the terminator. The copy serves as the map key, so it has to live
        // as long as the entry, whatever the caller does with its own string.
        char* copy = static_cast<char*>(MallocWithLabel(length + 1, 1, kMemScriptingNativeRuntime));
        memcpy(copy, name, length + 1);
        return copy;
    }

    // One spelling whichever compiler named the type: compilers differ only
    // in a space before the parameter list.
    core::string SignatureText(const InternalCallSignature& signature)
    {
        core::string text;
        const std::string_view name = signature.name;
        text.reserve(name.size());
        // Drops a space only when "(" follows it: "int (int, int)" becomes "int(int, int)", and
        // the space after the comma stays.
        for (size_t i = 0; i < name.size(); ++i)
            if (!(name[i] == ' ' && i + 1 < name.size() && name[i + 1] == '('))
                text.push_back(name[i]);
        return text;
    }

    [[noreturn]] void RaiseMissing(const core::string& message)
    {
        Raise(New<MissingMethodException>(String::NewFromUTF8(message.c_str())));
    }
}

namespace InternalCalls
{
    bool Register(const char* fullName, const InternalCallSignature& signature, InternalCallFunction function, InternalCallFunction caller,
        bool takesNormalForms)
    {
        if (fullName == nullptr || function == nullptr)
        {
            ErrorString("An internal call needs a name and a function");
            return false;
        }
        Registry& registry = GetRegistry();
        ScopedMutexLock lock(registry.mutex);
        // Looks for the exact text, without falling back to the part before "(", so "A::B" and
        // "A::B(System.Int32)" can be registered side by side.
        EntryMap::const_iterator found = registry.entries.find(fullName);
        if (found != registry.entries.end())
        {
            const InternalCallEntry* existing = found->second;
            // Registration code may run again without harm, but both the function and the
            // signature must match. Otherwise the first entry stays and the caller gets false.
            if (existing->function == function && existing->signature.id == signature.id)
                return true;
            ErrorString((core::string("Internal call registered twice: ") + fullName).c_str());
            return false;
        }
        InternalCallEntry* entry = NewWithLabel<InternalCallEntry>(kMemScriptingNativeRuntime);
        *entry = InternalCallEntry{CopyName(fullName), signature, function, caller, takesNormalForms};
        // The key is the entry's own copy of the name, not fullName, because the map stores just
        // the pointer.
        registry.entries.insert({entry->name, entry});
        return true;
    }

    bool Override(const char* fullName, const InternalCallSignature& signature, InternalCallFunction function, InternalCallFunction caller,
        bool takesNormalForms)
    {
        // The entry Resolve finds for the name, so that a double named with
        // its parameter list reaches calls already resolved to the entry
        // registered without one.
        Registry& registry = GetRegistry();
        const InternalCallEntry* found = fullName != nullptr ? FindByFullName(registry, fullName) : nullptr;
        if (found != nullptr && found->signature.id == signature.id && function != nullptr)
        {
            // The entry stays where resolved calls point; only its function
            // changes.
            ScopedMutexLock lock(registry.mutex);
            // Register allocated the entry as a non-const object, so writing through the cast is
            // well defined.
            InternalCallEntry* entry = const_cast<InternalCallEntry*>(found);
            entry->function = function;
            // The caller and the flag describe the type of the function and must change with it. A
            // double taking const Ref<T>& in place of one taking ScriptObject* would otherwise be
            // called as the wrong type.
            entry->caller = caller;
            entry->takesNormalForms = takesNormalForms;
            return true;
        }
        return Register(fullName, signature, function, caller, takesNormalForms);
    }

    const InternalCallEntry* Resolve(const char* fullName, const InternalCallSignature& signature)
    {
        Registry& registry = GetRegistry();
        // Counted before the lookup, so failed resolutions count too. Relaxed order is enough
        // because no other data depends on the counter.
        registry.resolutions.fetch_add(1, std::memory_order_relaxed);
        const char* text = fullName != nullptr ? fullName : "";
        const InternalCallEntry* entry = FindByFullName(registry, text);
        if (entry == nullptr)
            RaiseMissing(text);
        // Ids are equal for Ref<T>, const Ref<T>& and T*, so a binding and its ICall may spell a
        // reference differently and still match here.
        if (entry->signature.id != signature.id)
        {
            RaiseMissing(core::string("Internal call ") + text + " is registered as " + SignatureText(entry->signature) +
                " but called as " + SignatureText(signature));
        }
        return entry;
    }

    bool IsRegistered(const char* fullName)
    {
        return fullName != nullptr && FindByFullName(GetRegistry(), fullName) != nullptr;
    }

    void ForEach(void (*visit)(const InternalCallEntry& entry, void* context), void* context)
    {
        Registry& registry = GetRegistry();
        // The pointers are copied under the lock and visited after it is released, so visit may
        // call back into functions that take the same mutex. They stay valid because entries are
        // not freed. An entry registered during the visits is not seen.
        dynamic_array<const InternalCallEntry*> entries(kMemScriptingNativeRuntime);
        {
            ScopedMutexLock lock(registry.mutex);
            for (EntryMap::const_iterator it = registry.entries.begin(); it != registry.entries.end(); ++it)
                entries.push_back(it->second);
        }
        for (const InternalCallEntry* entry : entries)
            visit(*entry, context);
    }

    uint64_t GetResolutionCount()
    {
        return GetRegistry().resolutions.load(std::memory_order_relaxed);
    }
}

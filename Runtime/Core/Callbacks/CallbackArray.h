#pragma once
// A fixed-capacity list of plain function pointers fired in registration
// order. No allocation and no lock, so arrays can live in static storage, be
// filled from static initialisers and be fired on hot paths. Registration,
// unregistration and invocation are unsynchronised.
#include <cstdint>
#include "Runtime/Core/Logging/LogAssert.h"

enum { kMaxCallback = 64 };

template<class... Args>
class CallbackArray
{
public:
    typedef void (*CallbackFunction)(Args...);
    typedef void (*CallbackFunctionWithUserData)(const void* userData, Args...);

    constexpr CallbackArray() = default;

    // Stores the plain callback when it is non-null, else the one taking user
    // data; the user data is kept (and compared by Unregister) either way.
    void Register(CallbackFunction callback, CallbackFunctionWithUserData callbackWithUserData = nullptr, const void* userData = nullptr)
    {
        if (m_Count == kMaxCallback)
        {
            LogMessage("Callback registration failed. Increase kMaxCallback.", 0, "", 0, kLogModeGraveError, 0, 0, nullptr);
            return;
        }
        Entry& entry = m_Entries[m_Count];
        entry.withUserData = callback == nullptr;
        entry.function = callback != nullptr ? reinterpret_cast<AnyFunction>(callback) : reinterpret_cast<AnyFunction>(callbackWithUserData);
        entry.userData = userData;
        ++m_Count;
    }

    void Unregister(CallbackFunction callback, const void* userData = nullptr) { UnregisterFunction(reinterpret_cast<AnyFunction>(callback), userData); }
    void Unregister(CallbackFunctionWithUserData callback, const void* userData) { UnregisterFunction(reinterpret_cast<AnyFunction>(callback), userData); }

    // Walks by index and re-reads the count after every call: callbacks
    // registered meanwhile run in the same pass, and a callback that removes
    // itself (or an earlier entry) makes the walk skip the entry that moved
    // into the freed place.
    void Invoke(Args... args)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            if (entry.withUserData)
                reinterpret_cast<CallbackFunctionWithUserData>(entry.function)(entry.userData, args...);
            else
                reinterpret_cast<CallbackFunction>(entry.function)(args...);
        }
    }

    uint32_t GetNumRegistered() const { return m_Count; }
    bool AnyRegistered() const { return m_Count != 0; }

private:
    typedef void (*AnyFunction)();

    struct Entry
    {
        AnyFunction function = nullptr;
        const void* userData = nullptr;
        bool withUserData = false;
    };

    void UnregisterFunction(AnyFunction function, const void* userData)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Entries[i].function != function || m_Entries[i].userData != userData)
                continue;
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Entries[j - 1] = m_Entries[j];
            --m_Count;
            m_Entries[m_Count] = Entry();
            return;
        }
    }

    Entry m_Entries[kMaxCallback] = {};
    uint32_t m_Count = 0;
};

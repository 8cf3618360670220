#pragma once
// Internal calls: native functions engine modules register by full name
// ("Namespace.Class::Method" or with its parameter list) from their
// registration functions before scripts run, and script code calls through
// an ICall that resolves its name on first use and caches the result.
#include <atomic>
#include "Platform/ScriptRuntime/InternalCalls/InternalCallSignature.h"

typedef void (*InternalCallFunction)();

struct InternalCallEntry
{
    const char* name;
    InternalCallSignature signature;
    InternalCallFunction function;
    // Calls function as its registered type, arguments in their normal forms.
    InternalCallFunction caller;
    // True when function's registered type is already its normal form (every
    // reference a ScriptObject*): script code calls it without the caller.
    // A test double put in function's place has the same type.
    bool takesNormalForms;
};

namespace InternalCalls
{
    // False (and an error is logged) when the name is taken by another
    // function or signature; registering the same one again does nothing.
    bool Register(const char* fullName, const InternalCallSignature& signature, InternalCallFunction function, InternalCallFunction caller,
        bool takesNormalForms);

    // For test doubles: puts the function in place of the one Resolve finds
    // under the name, when it has the same signature (calls resolved before
    // use the new one), or registers it; false, logged, for another
    // signature.
    bool Override(const char* fullName, const InternalCallSignature& signature, InternalCallFunction function, InternalCallFunction caller,
        bool takesNormalForms);

    // By the full string, then by the part before "(". Raises
    // MissingMethodException naming the full string when absent, or naming
    // both signatures when the registered one differs.
    const InternalCallEntry* Resolve(const char* fullName, const InternalCallSignature& signature);

    // Whether Resolve would find a call under the name (by the full string,
    // then by the part before "("), whatever its signature; raises nothing.
    bool IsRegistered(const char* fullName);

    // Every registered call, in no particular order (visit may resolve).
    void ForEach(void (*visit)(const InternalCallEntry& entry, void* context), void* context);

    // How many times Resolve ran; every ICall resolves once.
    uint64_t GetResolutionCount();
}

namespace InternalCallSignatures
{
    template<class F>
    struct Caller;

    template<class R, class... A>
    struct Caller<R(A...)>
    {
        static typename Normal<R>::Type Call(InternalCallFunction function, typename Normal<A>::Type... args)
        {
            R (*typed)(A...) = reinterpret_cast<R (*)(A...)>(function);
            if constexpr (std::is_void_v<R>)
                typed(Normal<A>::From(args)...);
            else
                return Normal<R>::To(typed(Normal<A>::From(args)...));
        }
    };
}

template<class R, class... A>
bool RegisterInternalCall(const char* fullName, R (*function)(A...))
{
    using Caller = InternalCallSignatures::Caller<R(A...)>;
    return InternalCalls::Register(fullName, InternalCallSignatureOf<R(A...)>(), reinterpret_cast<InternalCallFunction>(function),
        reinterpret_cast<InternalCallFunction>(&Caller::Call), InternalCallSignatures::kIsNormalFunction<R(A...)>);
}

template<class R, class... A>
bool OverrideInternalCall(const char* fullName, R (*function)(A...))
{
    using Caller = InternalCallSignatures::Caller<R(A...)>;
    return InternalCalls::Override(fullName, InternalCallSignatureOf<R(A...)>(), reinterpret_cast<InternalCallFunction>(function),
        reinterpret_cast<InternalCallFunction>(&Caller::Call), InternalCallSignatures::kIsNormalFunction<R(A...)>);
}

// Script code's side: static ICall<void(Ref<Transform>, Vector3*)> s{"..."}.
// A reference parameter takes a Ref or, in a script class's own methods, the
// object pointer itself: s(this, &position) makes no Ref.
template<class F>
class ICall;

template<class R, class... A>
class ICall<R(A...)>
{
public:
    explicit constexpr ICall(const char* fullName) : m_FullName(fullName), m_Entry(nullptr) {}
    ICall(const ICall&) = delete;
    ICall& operator=(const ICall&) = delete;

    R operator()(typename InternalCallSignatures::Argument<A>::Type... args) const
    {
        using namespace InternalCallSignatures;
        const InternalCallEntry* entry = m_Entry.load(std::memory_order_acquire);
        if (__builtin_expect(entry == nullptr, 0))
            return ResolveAndCall(args...);
        // Most bindings are written in the normal forms: calling them
        // directly spares a call through the caller on every use.
        if (entry->takesNormalForms)
        {
            using NormalFunction = typename Normal<R>::Type (*)(typename Normal<A>::Type...);
            NormalFunction function = reinterpret_cast<NormalFunction>(entry->function);
            if constexpr (std::is_void_v<R>)
                return function(Argument<A>::To(args)...);
            else
                return Normal<R>::From(function(Argument<A>::To(args)...));
        }
        using NormalCaller = typename Normal<R>::Type (*)(InternalCallFunction, typename Normal<A>::Type...);
        NormalCaller caller = reinterpret_cast<NormalCaller>(entry->caller);
        if constexpr (std::is_void_v<R>)
            caller(entry->function, Argument<A>::To(args)...);
        else
            return Normal<R>::From(caller(entry->function, Argument<A>::To(args)...));
    }

private:
    // The first call, out of line: the calls after it then need no stack
    // frame of their own, only the entry's loads and a jump.
    [[gnu::noinline]] R ResolveAndCall(typename InternalCallSignatures::Argument<A>::Type... args) const
    {
        // Racing threads resolve to the same entry.
        m_Entry.store(InternalCalls::Resolve(m_FullName, InternalCallSignatureOf<R(A...)>()), std::memory_order_release);
        return (*this)(args...);
    }

    const char* m_FullName;
    mutable std::atomic<const InternalCallEntry*> m_Entry;
};

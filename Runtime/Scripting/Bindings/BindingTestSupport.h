#pragma once
// Calling internal calls from tests as script code does, and reading the
// script exception a call raises.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"

// One call of the internal call of that name with the signature F.
template<class F, class... A>
auto CallInternal(const char* name, A&&... args)
{
    ICall<F> call{ name };
    return call(std::forward<A>(args)...);
}

// Internal calls answered by test doubles for the scope: each registered
// function comes back at its end, the last double first, so two doubles of
// one call (a fixture's and its base's) unwind to the registered function.
class ScopedInternalCallDoubles
{
public:
    ScopedInternalCallDoubles() = default;
    ~ScopedInternalCallDoubles()
    {
        for (auto saved = m_Saved.rbegin(); saved != m_Saved.rend(); ++saved)
            InternalCalls::Override(saved->name, saved->signature, saved->function, saved->caller, saved->takesNormalForms);
    }
    ScopedInternalCallDoubles(const ScopedInternalCallDoubles&) = delete;
    ScopedInternalCallDoubles& operator=(const ScopedInternalCallDoubles&) = delete;

    template<class R, class... A>
    ScopedInternalCallDoubles& Add(const char* name, R (*function)(A...))
    {
        m_Saved.push_back(*InternalCalls::Resolve(name, InternalCallSignatureOf<R(A...)>()));
        EXPECT_TRUE(OverrideInternalCall(name, function)) << name;
        return *this;
    }

private:
    std::vector<InternalCallEntry> m_Saved;
};

// One internal call answered by a test double for the scope.
template<class F>
class ScopedInternalCallDouble;

template<class R, class... A>
class ScopedInternalCallDouble<R(A...)>
{
public:
    ScopedInternalCallDouble(const char* name, R (*function)(A...)) { m_Double.Add(name, function); }

private:
    ScopedInternalCallDoubles m_Double;
};

// The exception script code around body would catch: "<none>" when none,
// else "Namespace.Class: message".
template<class Body>
std::string RaisedBy(Body body)
{
    std::string raised = "<none>";
    try
    {
        body();
    }
    catch (Exception* exception)
    {
        const Ref<String> message = exception->GetMessage();
        raised = std::string(exception->GetClass()->nameSpace) + "." + exception->GetClass()->name + ": " +
            (message.IsNull() ? "" : ScriptStringToUTF8(message).c_str());
    }
    ScriptRuntime::SetExceptionInFlight(nullptr);
    return raised;
}

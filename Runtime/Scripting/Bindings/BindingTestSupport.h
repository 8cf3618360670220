#pragma once
// Calling internal calls from tests as script code does, and reading the
// script exception a call raises.
#include <gtest/gtest.h>
#include <string>
#include <utility>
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

// An internal call answered by a test double for the scope; the registered
// function comes back at its end.
template<class F>
class ScopedInternalCallDouble;

template<class R, class... A>
class ScopedInternalCallDouble<R(A...)>
{
public:
    ScopedInternalCallDouble(const char* name, R (*function)(A...))
        : m_Name(name), m_Saved(*InternalCalls::Resolve(name, InternalCallSignatureOf<R(A...)>()))
    {
        EXPECT_TRUE(OverrideInternalCall(name, function)) << name;
    }
    ~ScopedInternalCallDouble() { InternalCalls::Override(m_Name, m_Saved.signature, m_Saved.function, m_Saved.caller, m_Saved.takesNormalForms); }
    ScopedInternalCallDouble(const ScopedInternalCallDouble&) = delete;
    ScopedInternalCallDouble& operator=(const ScopedInternalCallDouble&) = delete;

private:
    const char* m_Name;
    const InternalCallEntry m_Saved;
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

#pragma once
// The domain's UnhandledException event for script code: its argument and
// handler classes, and subscribing a handler, which stays subscribed (and
// alive) for the rest of the run.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

// "System.UnhandledExceptionEventArgs".
class UnhandledExceptionEventArgs : public ScriptObject
{
    TARVO_CLASS_NAMED(UnhandledExceptionEventArgs, ScriptObject, "UnhandledExceptionEventArgs", "System", kCorlibImageName)
public:
    void Ctor(const Ref<ScriptObject>& exception, bool isTerminating)
    {
        m_Exception = exception;
        m_IsTerminating = isTerminating;
    }
    // Usually an exception; script code may have thrown another object.
    Ref<ScriptObject> get_ExceptionObject() const { return m_Exception; }
    bool get_IsTerminating() const { return m_IsTerminating; }

private:
    Ref<ScriptObject> m_Exception;
    bool m_IsTerminating = false;
};

// "System.UnhandledExceptionEventHandler" (sender, arguments); the sender
// is null: there is one domain.
class UnhandledExceptionEventHandler
    : public DelegateOf<UnhandledExceptionEventHandler, void(Ref<ScriptObject>, Ref<UnhandledExceptionEventArgs>)>
{
    TARVO_CLASS_NAMED(UnhandledExceptionEventHandler, MulticastDelegate, "UnhandledExceptionEventHandler", "System", kCorlibImageName)
};

// "System.AppDomain".
class AppDomain : public ScriptObject
{
    TARVO_CLASS_NAMED(AppDomain, ScriptObject, "AppDomain", "System", kCorlibImageName)
public:
    // Runs handler for every exception that escapes a thread entry, on that
    // thread. A null handler raises ArgumentNullException. What the handler
    // throws is logged and goes no further.
    static void add_UnhandledException(const Ref<UnhandledExceptionEventHandler>& handler);
};

class ScriptRegistration;
void RegisterAppDomainScriptClasses(ScriptRegistration& r);

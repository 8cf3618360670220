/*
 * Turns exceptions thrown by script methods into log entries and supplies script stack traces for
 * native log entries. LogException gets the text and traces through StackTraceUtility, has the
 * trace cleaned, then sends one record to the log. Those utility calls are script invocations too,
 * and what they throw is logged by the same LogException. The per-thread depth count ends that
 * circle: while it is above zero, an exception is only described.
 */
#include "Runtime/Mono/ScriptExceptionLogging.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // How deep this thread is in extracting or cleaning a trace. An exception
    // logged meanwhile is described without calling StackTraceUtility again,
    // which may be what keeps throwing.
    thread_local int32_t t_ProcessingDepth = 0;

    // Holds the depth up for its lifetime, so an early return lowers it again as well. Scopes
    // nest: extraction takes the depth to 1 and the cleaning it starts takes it to 2. A copy would
    // lower the count without having raised it, hence the deleted copy operations.
    struct ProcessingScope
    {
        ProcessingScope() { ++t_ProcessingDepth; }
        ~ProcessingScope() { --t_ProcessingDepth; }
        ProcessingScope(const ProcessingScope&) = delete;
        ProcessingScope& operator=(const ProcessingScope&) = delete;
    };

    bool s_ProjectFolderSet = false;

    const ScriptMethodInfo* StackTraceMethod(EngineScriptClassEntry entry)
    {
        const EngineScriptClasses* registry = FindEngineScriptClasses();
        return registry != nullptr ? registry->Method(entry) : nullptr;
    }

    // out becomes the text the invocation returns; on a throw the console
    // gets failureLine and out stays.
    void InvokeForText(ScriptInvocation& invocation, const char* failureLine, core::string& out)
    {
        // Taking the exception here doesn't silence the invocation: while its logException is set,
        // Invoke logs the throw too and the console line comes on top. A null result without a
        // throw makes out empty.
        ScriptingObjectPtr thrown = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&thrown);
        if (thrown != nullptr)
            PrintToConsole("%s", failureLine);
        else
            out = Scripting::StringToUTF8(result);
    }

    const char* ClassNameOf(ScriptingObjectPtr object) { return Scripting::GetClassName(Scripting::GetObjectClass(object)); }
}

namespace Scripting
{
    void ExtractExceptionStrings(ScriptingObjectPtr exception, ExceptionLogStrings& strings)
    {
        ProcessingScope scope;
        ScriptingObjectPtr message = nullptr;
        ScriptingObjectPtr trace = nullptr;
        if (const ScriptMethodInfo* extract = StackTraceMethod(kEngineScript_StackTraceUtility_ExtractStringFromExceptionInternal))
        {
            ScriptInvocation invocation(extract);
            invocation.AddObject(exception);
            invocation.AddRef(&message);
            invocation.AddRef(&trace);
            ScriptingObjectPtr thrown = nullptr;
            invocation.Invoke(&thrown);
            if (thrown != nullptr)
            {
                // Invoke has already logged the second exception by now, so this is an additional
                // entry.
                ErrorString(Format("Couldn't extract exception string from exception (another exception of class '%s' was thrown while processing the stack trace)",
                    ClassNameOf(thrown)).c_str());
                return;
            }
        }
        // Without a message, as when the extract method is missing, the caller's text stays, while
        // everything below is overwritten in any case.
        if (message != nullptr)
            strings.message = StringToUTF8(message);
        strings.fullStackTrace = trace != nullptr ? StringToUTF8(trace) : core::string();
        // The raw trace goes in first because cleaning leaves its output alone when it is missing
        // or fails; the entry then shows the raw trace instead of a stale one.
        strings.stackTrace = strings.fullStackTrace;
        PostprocessStackTrace(strings.fullStackTrace.c_str(), strings.stackTrace);
        strings.errorNum = 0;
        strings.line = -1;
        strings.file = kExceptionFileText;
    }

    void LogException(ScriptingObjectPtr exception, int32_t instanceID, const char* prefix)
    {
        ExceptionLogStrings strings;
        if (t_ProcessingDepth > 0)
            strings.message = DescribeScriptException(ToScriptObject(exception));
        else
            ExtractExceptionStrings(exception, strings);
        if (prefix != nullptr)
            strings.message = core::string(prefix) + strings.message;
        // The record holds bare pointers into strings, so strings must stay alive and unchanged
        // until OutputLogMessage returns.
        const LogMessageRecord record = {strings.message.c_str(), strings.stackTrace.c_str(), strings.fullStackTrace.c_str(), strings.errorNum,
            strings.file.c_str(), strings.line, kLogModeScriptException | kLogModeScriptError, instanceID, 0, nullptr};
        OutputLogMessage(record);
    }

    void RunDefaultConstructorAndLog(ScriptingObjectPtr object)
    {
        ScriptingObjectPtr thrown = nullptr;
        RunDefaultConstructor(object, &thrown);
        if (thrown != nullptr)
            LogException(thrown, 0);
    }

    void PostprocessStackTrace(const char* trace, core::string& out)
    {
        ProcessingScope scope;
        if (!s_ProjectFolderSet)
        {
            // Set before the invocation, so a nested pass through here during that call doesn't
            // start another one. The attempt is made once, whether or not it succeeds.
            s_ProjectFolderSet = true;
            if (const ScriptMethodInfo* setFolder = StackTraceMethod(kEngineScript_StackTraceUtility_SetProjectFolder))
            {
                ScriptInvocation invocation(setFolder);
                invocation.AddString(kProjectFolderPlaceholder);
                invocation.Invoke();
            }
        }
        const ScriptMethodInfo* postprocess = StackTraceMethod(kEngineScript_StackTraceUtility_PostprocessStacktrace);
        if (postprocess == nullptr)
            return;
        ScriptInvocation invocation(postprocess);
        invocation.AddString(trace != nullptr ? trace : "");
        invocation.AddBool(true);
        InvokeForText(invocation, "Failed to postprocess stacktrace\n", out);
    }

    void LogStackTraceHook(const core::string& message, core::string& strippedStackTrace, core::string& stackTrace, int32_t errorNum,
        core::string& file, int32_t* line, int32_t mode, int32_t instanceID)
    {
        (void)message;
        (void)errorNum;
        (void)instanceID;
        // A thread with no current script thread isn't attached to the runtime, so it must leave
        // before the access scope and any script call.
        if ((mode & kLogModeNoStackTrace) != 0 || ScriptRuntime::GetCurrentThread() == nullptr)
            return;
        // An attached loading thread logs outside its access scopes too;
        // reading its script stack there would itself be reported, and that
        // report would come back here.
        ScriptAccessScope access;
        const ScriptClass* utility = FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "StackTraceUtility");
        const ScriptMethodInfo* extract = utility != nullptr ? GetMethodByName(utility, "ExtractStackTrace", 0) : nullptr;
        if (extract == nullptr)
            return;
        ScriptInvocation invocation(extract);
        // An entry logged for a failure here could ask this hook for a trace again, so the failure
        // goes to the console only.
        invocation.logException = false;
        InvokeForText(invocation, "Failed to extract the script stack trace of a log message\n", stackTrace);
        if (stackTrace.empty())
            return;
        if ((mode & kLogModeNoScriptFileLine) == 0)
            stackTrace = Format("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line != nullptr ? *line : 0);
        PostprocessStackTrace(stackTrace.c_str(), strippedStackTrace);
    }
}

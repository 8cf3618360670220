#pragma once
// Test access to what the engine logs. One permanent log-message callback,
// registered before any thread starts, feeds the innermost open LogCapture.
// Callbacks are never registered or removed while other threads may log.
#include <string>
#include <vector>
#include "Runtime/Core/Logging/LogType.h"

struct CapturedLogMessage
{
    std::string message;
    std::string strippedStackTrace;
    LogType type;
    bool isMainThread;
};

// Collects the messages logged (on any thread) while it is open. Scopes nest:
// only the innermost one collects. With kFailOnUnexpectedErrors, every error,
// assert or exception that no ExpectMessage call claimed fails the test when
// the scope closes.
class LogCapture
{
public:
    enum Policy { kAllowErrors, kFailOnUnexpectedErrors };

    explicit LogCapture(Policy policy = kFailOnUnexpectedErrors);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLogMessage> GetMessages() const;
    // Claims the first unclaimed message of this text and type; fails the
    // test (and returns false) when there is none.
    bool ExpectMessage(const std::string& text, LogType type);
    void Clear();

private:
    friend void RecordCapturedLogMessage(const char* message, const char* stackTrace, LogType type, bool isMainThread);

    Policy m_Policy;
    LogCapture* m_Outer;
    std::vector<CapturedLogMessage> m_Messages;
    std::vector<bool> m_Claimed;
};

// Registers the permanent callback; StartEngineForTests calls it once.
void RegisterTestLogSink();

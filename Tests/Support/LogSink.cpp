/*
 * Routes each logged message to the innermost open LogCapture and lets tests claim the ones they
 * expect. Scopes form a chain through m_Outer with s_Innermost as its head, so they must close in
 * the reverse order of opening. The chain and the scopes' lists are only touched under
 * s_SinkMutex, since messages can arrive from other threads.
 */
#include "Tests/Support/LogSink.h"
#include <gtest/gtest.h>
#include <mutex>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

// Guards the open-scope chain and every scope's contents.
static std::mutex s_SinkMutex;
static LogCapture* s_Innermost = nullptr;

void RecordCapturedLogMessage(const char* message, const char* stackTrace, LogType type, bool isMainThread)
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    if (s_Innermost == nullptr)
        return;
    s_Innermost->m_Messages.push_back(CapturedLogMessage{ message, stackTrace, type, isMainThread });
    // m_Claimed runs parallel to m_Messages, index for index, so the two must grow and clear
    // together under one lock.
    s_Innermost->m_Claimed.push_back(false);
}

void RegisterTestLogSink()
{
    GetGlobalCallbacks().logMessage.Register(&RecordCapturedLogMessage);
}

LogCapture::LogCapture(Policy policy) : m_Policy(policy)
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    m_Outer = s_Innermost;
    s_Innermost = this;
}

static bool IsErrorKind(LogType type)
{
    return type == kLogTypeError || type == kLogTypeAssert || type == kLogTypeException;
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    // Unlinked before the policy check, so that a kAllowErrors scope also hands collection back to
    // the outer one.
    s_Innermost = m_Outer;
    if (m_Policy != kFailOnUnexpectedErrors)
        return;
    for (size_t i = 0; i < m_Messages.size(); ++i)
        if (!m_Claimed[i] && IsErrorKind(m_Messages[i].type))
            ADD_FAILURE() << "Unexpected log message of type " << m_Messages[i].type << ": " << m_Messages[i].message;
}

std::vector<CapturedLogMessage> LogCapture::GetMessages() const
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    return m_Messages;
}

bool LogCapture::ExpectMessage(const std::string& text, LogType type)
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    for (size_t i = 0; i < m_Messages.size(); ++i)
    {
        if (!m_Claimed[i] && m_Messages[i].type == type && m_Messages[i].message == text)
        {
            // A claim uses up one message, so a text logged twice needs two calls.
            m_Claimed[i] = true;
            return true;
        }
    }
    ADD_FAILURE() << "Expected log message of type " << type << " not logged: " << text;
    return false;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(s_SinkMutex);
    m_Messages.clear();
    m_Claimed.clear();
}

#pragma once
// Captures console lines through the console hook for the length of a scope,
// exactly as formatted. Main-thread tests only: the hook is process-wide.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Core/Logging/Console.h"

struct CapturedConsoleLine
{
    int category;
    std::string text;
};

class ConsoleCapture
{
public:
    // passOn: what the hook answers; true lets lines reach standard output too.
    explicit ConsoleCapture(bool passOn = false)
    {
        State() = { passOn, {} };
        SetConsoleHook(&Hook);
    }
    ~ConsoleCapture() { SetConsoleHook(nullptr); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<CapturedConsoleLine>& Lines() const { return State().lines; }
    std::string Text() const
    {
        std::string all;
        for (const CapturedConsoleLine& line : State().lines)
            all += line.text;
        return all;
    }

private:
    struct Captured
    {
        bool passOn;
        std::vector<CapturedConsoleLine> lines;
    };

    static Captured& State()
    {
        static Captured captured;
        return captured;
    }

    static bool Hook(int category, const char* format, va_list args)
    {
        va_list measure;
        va_copy(measure, args);
        const int length = vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        vsnprintf(text.data(), text.size() + 1, format, args);
        State().lines.push_back({ category, text });
        return State().passOn;
    }
};

/*
 * Times nested sections with one shared stopwatch and a stack of the sections still open. The
 * outermost BeginSection restarts the watch, and each section stores the reading at its start, so
 * its time is a difference of two readings. EndSection builds the text and passes it to the
 * enclosing section or, at the bottom of the stack, to the log. Begin and end calls have to pair
 * up, innermost first.
 */
#include "Scripts/Kits/TileMap/Utilities/TimingLog.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TileMapKit
{
    namespace
    {
    }

    void TimingLog::StaticCtor()
    {
        s_Stopwatch = New<Stopwatch>();
        s_Sections = New<Stack<Ref<TimingSection>>>();
    }

    int32_t TimingLog::get_Depth()
    {
        EnsureClassInitialized<TimingLog>();
        return s_Sections->get_Count();
    }

    void TimingLog::BeginSection(const Ref<String>& name)
    {
        EnsureClassInitialized<TimingLog>();
        if (s_Sections->get_Count() == 0)
        {
            TarvoEngine::Debug::Log(String::NewFromUTF8(KitTexts::kTimingStart));
            // Start alone would carry on from the time of the previous outermost section.
            s_Stopwatch->Reset();
            s_Stopwatch->Start();
        }
        s_Sections->Push(New<TimingSection>(name, s_Stopwatch->get_ElapsedMilliseconds()));
    }

    Ref<String> TimingLog::EndSection(int32_t count)
    {
        EnsureClassInitialized<TimingLog>();
        // Popping first makes the count below tell whether this was the outermost section, and
        // leaves its parent on top for Peek.
        Ref<TimingSection> section = s_Sections->Pop();
        const int64_t elapsed = s_Stopwatch->get_ElapsedMilliseconds() - section->start;
        Ref<StringBuilder> line = New<StringBuilder>();
        // 30 ms over 4 items gives 7.5; the cast keeps the fraction. A count of 0 or less takes
        // the plain form, so nothing is divided by zero.
        if (count > 1)
            line->AppendFormat(String::NewFromUTF8(KitTexts::kTimingSectionPerItem), section->name, elapsed, static_cast<double>(elapsed) / count);
        else
            line->AppendFormat(String::NewFromUTF8(KitTexts::kTimingSection), section->name, elapsed);
        const Ref<String> lineBreak = String::NewFromUTF8(KitTexts::kTimingLineBreak);
        const Ref<String> indentedBreak = Strings::Concat(lineBreak, String::NewFromUTF8(KitTexts::kTimingIndent));
        // An inner text may itself have several lines, so its breaks are indented as well. A
        // section two levels down is indented once by each section around it.
        for (Ref<String> inner : section->lines)
            line->Append(indentedBreak)->Append(Strings::Replace(inner, lineBreak, indentedBreak));
        Ref<String> text = line->ToString();
        if (s_Sections->get_Count() == 0)
        {
            TarvoEngine::Debug::Log(text);
            TarvoEngine::Debug::Log(Strings::Format(String::NewFromUTF8(KitTexts::kTimingTotal), s_Stopwatch->get_ElapsedMilliseconds()));
            s_Stopwatch->Stop();
        }
        else
            s_Sections->Peek()->lines->Add(text);
        return text;
    }

    void TimingLog::AddLine(const Ref<String>& text)
    {
        EnsureClassInitialized<TimingLog>();
        if (s_Sections->get_Count() == 0)
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kTimingNoSection)));
        s_Sections->Peek()->lines->Add(text);
    }
}

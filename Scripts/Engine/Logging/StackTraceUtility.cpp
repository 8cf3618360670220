/*
 * Builds script stack traces as text and rewrites such text into a more readable form.
 * FormatStackTrace turns a StackTrace into lines and serves both ExtractStackTrace and
 * ExtractStringFromExceptionInternal. PostprocessStacktrace works on the finished text, dropping
 * lines and passing the rest through CleanLine. The two halves agree through the shared constants
 * in ScriptTexts, so a change to the line format has to suit both. The project folder is the one
 * piece of state, kept with forward slashes and cut from paths in both halves.
 */
#include "Scripts/Engine/Logging/StackTraceUtility.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    namespace
    {
        namespace Texts = ScriptTexts;

        Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

        bool StartsWithText(const Ref<String>& s, const char* prefix) { return Strings::StartsWith(s, Text(prefix)); }

        // The engine's logging and trace classes: their frames add nothing to
        // where an entry came from.
        bool IsEngineInternalClass(const ScriptClass* klass)
        {
            // The namespace has to match too, so a game's own class named Debug keeps its
            // location.
            if (strcmp(klass->nameSpace, "TarvoEngine") != 0)
                return false;
            for (const char* name : Texts::kEngineInternalClasses)
                if (strcmp(klass->name, name) == 0)
                    return true;
            return false;
        }

        // "TarvoEngine.Debug:Log(Object)" and the like.
        bool IsEngineInternalLine(const Ref<String>& line)
        {
            // FormatStackTrace gives these classes no location, so their lines finish with the
            // parameter list.
            if (!Strings::EndsWith(line, Text(Texts::kEngineInternalEnd)))
                return false;
            for (const char* name : Texts::kEngineInternalClasses)
            {
                // Including the separator after the class name keeps "TarvoEngine.Debug:" from
                // matching a longer name such as DebugLogHandler.
                const Ref<String> start = Strings::Concat(Text("TarvoEngine"), Text(Texts::kNamespaceSeparator), Text(name), Text(Texts::kTypeMethodSeparator));
                if (Strings::StartsWith(line, start))
                    return true;
            }
            return false;
        }

        // Finds a marker anywhere in the line, not just at its start.
        bool ContainsSkippedMarker(const Ref<String>& line)
        {
            for (const char* marker : Texts::kSkippedMarkers)
                if (Strings::Contains(line, Text(marker)))
                    return true;
            return false;
        }

        // "Type" or "Type: message" (a blank message is left out).
        Ref<String> ExceptionText(const Ref<::Exception>& exception)
        {
            // The bare class name, without its namespace, as in "ArgumentException: inner".
            const Ref<String> typeName = Text(exception->GetClass()->name);
            const Ref<String> message = exception->GetMessage();
            // Trimming is for this test alone; a message with any text is appended as it stands.
            if (message.IsNull() || Strings::Trim(message)->GetLength() == 0)
                return typeName;
            return Strings::Concat(typeName, Text(Texts::kExceptionMessageSeparator), message);
        }

        // Writes one frame without a location or line break, such as
        // "Tests.TraceProbe:Hook(Int32)".
        void AppendFrame(const Ref<StringBuilder>& builder, const ScriptMethodInfo* method)
        {
            const ScriptClass* klass = method->declaringClass;
            // A class without a namespace gets no leading separator.
            if (klass->nameSpace != nullptr && klass->nameSpace[0] != '\0')
                builder->Append(Text(klass->nameSpace))->Append(Text(Texts::kNamespaceSeparator));
            builder->Append(Text(klass->name))->Append(Text(Texts::kTypeMethodSeparator))->Append(Text(method->name))->Append(Text(Texts::kParametersOpen));
            for (int32_t i = 0; i < method->GetParameterCount(); ++i)
            {
                if (i > 0)
                    builder->Append(Text(Texts::kParameterSeparator));
                builder->Append(Text(method->parameters[i].type->name));
            }
            builder->Append(Text(Texts::kParametersClose));
        }
    }

    // Starts with an empty string, not null, so the length checks on the folder work before
    // SetProjectFolder has been called.
    void StackTraceUtility::StaticCtor() { s_ProjectFolder = String::NewFromUTF8(""); }

    Ref<String> StackTraceUtility::ProjectFolder()
    {
        EnsureClassInitialized<StackTraceUtility>();
        return s_ProjectFolder.Get();
    }

    void StackTraceUtility::SetProjectFolder(const Ref<String>& folder)
    {
        // Initialization has to come before the store; if it ran later, StaticCtor would replace
        // the stored folder with the empty string.
        EnsureClassInitialized<StackTraceUtility>();
        // The folder is cut from paths exactly as given, so it should end with a slash: with
        // "C:/work/game/" a path becomes "Assets/e.cpp", without the last slash "/Assets/e.cpp".
        s_ProjectFolder = Strings::Replace(folder, Text(Texts::kFolderReplaced), Text(Texts::kFolderReplacement));
    }

    Ref<String> StackTraceUtility::ExtractStackTrace()
    {
        // This body's frame is always the innermost one: an invocation's that
        // it completes, or its own when script code calls it.
        TARVO_SCRIPT_FRAME();
        // The 1 skips this body's own frame, so the text begins with the caller.
        return FormatStackTrace(New<StackTrace>(1));
    }

    // Writes one line per usable frame, in the trace's order, and ends each with a line break. A
    // trace without usable frames gives an empty string.
    Ref<String> StackTraceUtility::FormatStackTrace(const Ref<StackTrace>& trace)
    {
        const Ref<String> projectFolder = ProjectFolder();
        Ref<StringBuilder> builder = New<StringBuilder>(255);
        for (int32_t i = 0; i < trace->GetFrameCount(); ++i)
        {
            const ScriptMethodInfo* method = trace->GetMethod(i);
            // AppendFrame reads both the method and its class, so a frame lacking either is left
            // out.
            if (method == nullptr || method->declaringClass == nullptr)
                continue;
            AppendFrame(builder, method);
            Ref<String> file = trace->GetFileName(i);
            // A frame with no known file, or of an engine logging class, keeps its name and
            // parameters but gets no location.
            if (!file.IsNull() && !IsEngineInternalClass(method->declaringClass))
            {
                // Slashes are unified before the comparison because the stored folder has forward
                // slashes; a path with backslashes would not match it.
                file = Strings::Replace(file, Text(Texts::kFolderReplaced), Text(Texts::kFolderReplacement));
                if (projectFolder->GetLength() > 0 && Strings::StartsWith(file, projectFolder))
                    file = Strings::Substring(file, projectFolder->GetLength());
                builder->Append(Text(Texts::kLocationOpen))
                    ->Append(file)
                    ->Append(Text(Texts::kTypeMethodSeparator))
                    ->Append(trace->GetFileLineNumber(i))
                    ->Append(Text(Texts::kLocationClose));
            }
            builder->AppendLine();
        }
        return builder->ToString();
    }

    // Walks from the given exception inwards, collecting messages in one text and frames in
    // another. Both references are assigned at the very end, so they keep their old values when
    // the argument is rejected.
    void StackTraceUtility::ExtractStringFromExceptionInternal(const Ref<ScriptObject>& exceptionObject, Ref<String>& message, Ref<String>& stackTrace)
    {
        // The cast gives null for an object of another type as well, so one check covers both bad
        // inputs.
        const Ref<::Exception> exception = As<::Exception>(exceptionObject);
        if (exception.IsNull())
            Raise(New<ArgumentException>(Text(Texts::kNotAnExceptionMessage)));
        const Ref<String> ownTrace = FormatStackTrace(New<StackTrace>(exception));
        Ref<StringBuilder> builder = New<StringBuilder>(ownTrace->GetLength() > 0 ? 2 * ownTrace->GetLength() : 512);
        Ref<String> text;
        for (Ref<::Exception> current = exception; !current.IsNull(); current = current->GetInnerException())
        {
            const Ref<String> currentText = ExceptionText(current);
            // A null text marks the first pass, where the trace formatted above is reused and no
            // heading line is written.
            if (text.IsNull())
            {
                text = currentText;
                builder->Append(ownTrace);
                continue;
            }
            // Grows to, for example, "InvalidOperationException: outer ---> ArgumentException:
            // inner".
            text = Strings::Concat(text, Text(Texts::kExceptionChainSeparator), currentText);
            builder->Append(Text(Texts::kInnerExceptionLine))->AppendLine(currentText)->Append(FormatStackTrace(New<StackTrace>(current)));
        }
        message = text;
        // The 0 skips no frames, so the current stack begins with the extraction itself.
        // PostprocessStacktrace stops at that line when stripping.
        stackTrace = Strings::Concat(builder->ToString(), FormatStackTrace(New<StackTrace>(0)));
    }

    // Tests the start of the line, so "System.Array:Sort()" matches and "Game.Systems:Run()" does
    // not.
    bool StackTraceUtility::IsSystemFrame(const Ref<String>& line)
    {
        for (const char* prefix : Texts::kSystemPrefixes)
            if (StartsWithText(line, prefix))
                return true;
        return false;
    }

    // Rewrites one trimmed line step by step. "at Game.C:D() [0x0001] in <Game\C.cpp:3>" loses "at
    // ", then the offset, then the closing ">", has its backslash turned, and ends as "Game.C:D()
    // (at Game/C.cpp:3)".
    Ref<String> StackTraceUtility::CleanLine(Ref<String> line)
    {
        // The 3 is the length of the prefix "at " and has to change together with it.
        if (StartsWithText(line, Texts::kFramePrefix))
            line = Strings::Substring(line, 3);
        const int32_t offsetStart = Strings::IndexOf(line, Text(Texts::kOffsetOpen));
        if (offsetStart >= 0)
        {
            // The search starts at the opening mark, so an earlier closing mark is ignored.
            // Without a closing mark the line stays whole.
            const int32_t offsetEnd = Strings::IndexOf(line, Text(Texts::kOffsetClose), offsetStart);
            if (offsetEnd >= 0)
                line = Strings::Concat(Strings::Substring(line, 0, offsetStart), Strings::Substring(line, offsetEnd + 1));
        }
        const Ref<String> locationClose = Text(Texts::kLocationClose);
        if (Strings::EndsWith(line, locationClose))
            line = Strings::Substring(line, 0, line->GetLength() - locationClose->GetLength());
        // The project folder's own replacement also makes every backslash "/".
        line = Strings::Replace(line, Text(Texts::kFolderReplaced), Text(Texts::kFolderReplacement));
        const Ref<String> projectFolder = ProjectFolder();
        // Here the path sits inside the line, so the folder is replaced wherever it occurs instead
        // of being cut from the start. This must follow the slash replacement, as the stored
        // folder has forward slashes.
        if (projectFolder->GetLength() > 0)
            line = Strings::Replace(line, projectFolder, Ref<String>());
        const Ref<String> locationOpen = Text(Texts::kLocationOpen);
        // Takes the last opening mark, since the location is the final part of a frame line.
        const int32_t location = Strings::LastIndexOf(line, locationOpen);
        if (location >= 0)
            line = Strings::Concat(Strings::Substring(line, 0, location), Text(Texts::kCleanLocationOpen), Strings::Substring(line, location + locationOpen->GetLength()),
                Text(Texts::kCleanLocationClose));
        return line;
    }

    // Filters the text line by line and keeps the order of what remains. Null gives an empty
    // string, and each line kept ends with a line break, the last one included.
    Ref<String> StackTraceUtility::PostprocessStacktrace(const Ref<String>& text, bool strip)
    {
        if (text.IsNull())
            return Text("");
        Ref<Array<Ref<String>>> lines = Strings::Split(text, u'\n');
        const int32_t count = lines->GetLength();
        // All lines are trimmed before the main loop because it also looks ahead at the next line.
        for (int32_t i = 0; i < count; ++i)
            lines->Set(i, Strings::Trim(lines->Get(i)));
        Ref<StringBuilder> builder = New<StringBuilder>(text->GetLength());
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<String> line = lines->Get(i);
            if (line->GetLength() == 0 || StartsWithText(line, "\n") || StartsWithText(line, Texts::kSkippedLinePrefix))
                continue;
            if (strip)
            {
                // Ends the whole trace, not just this line: what follows is the stack of the code
                // that asked for the extraction.
                if (StartsWithText(line, Texts::kStopLinePrefix))
                    break;
                // The last line has no successor to look at, so it skips this step and keeps its
                // location. In List`1:Sort, Array:Sort, Game.A:B the first is dropped and the
                // second loses its location.
                if (IsSystemFrame(line) && i < count - 1)
                {
                    // Of a run of base-library frames only the outermost
                    // stays, without its location.
                    if (IsSystemFrame(lines->Get(i + 1)))
                        continue;
                    const int32_t location = Strings::IndexOf(line, Text(Texts::kLocationOpen));
                    if (location >= 0)
                        line = Strings::Substring(line, 0, location);
                }
            }
            // Marked lines go in both modes, whereas the engine's logging frames go just when
            // stripping.
            if (ContainsSkippedMarker(line) || (strip && IsEngineInternalLine(line)))
                continue;
            builder->Append(CleanLine(line))->AppendLine();
        }
        return builder->ToString();
    }
}

/*
 * Checks what reaches the hook and what reaches the real standard output. ConsoleCapture records
 * the hook's side as category and text, while StdoutCapture redirects the process's output
 * descriptor to a temporary file. The first test nests both to compare the two sides; the others
 * look at the captured console lines alone.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include "Runtime/Core/Logging/Console.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Sends standard output to a temporary file for the scope and reads it back.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text buffered earlier must leave before the descriptor changes, or it would end up in
        // the temporary file.
        fflush(stdout);
        m_File = tmpfile();
        // The duplicate keeps the original output open after dup2 replaces it, so that Restore can
        // put it back.
        m_Saved = dup(STDOUT_FILENO);
        dup2(fileno(m_File), STDOUT_FILENO);
    }
    ~StdoutCapture() { Restore(); }

    std::string Finish()
    {
        // Restoring flushes what is still buffered into the file, so it has to come before the
        // read. The redirected descriptor shares its file position with m_File, which is why the
        // rewind is needed too.
        Restore();
        std::string text;
        rewind(m_File);
        for (int c; (c = fgetc(m_File)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore()
    {
        // A value of -1 marks the output as already restored, which makes the destructor harmless
        // after Finish.
        if (m_Saved < 0)
            return;
        fflush(stdout);
        dup2(m_Saved, STDOUT_FILENO);
        close(m_Saved);
        m_Saved = -1;
    }

    FILE* m_File;
    int m_Saved;
};

TEST(Console, HookDecidesWhetherStandardOutputGetsTheLineToo)
{
    for (const bool passOn : { true, false })
    {
        SCOPED_TRACE(passOn ? "hook returns true" : "hook returns false");
        StdoutCapture out;
        {
            ConsoleCapture console(passOn);
            PrintToConsole("value %d %s\n", 7, "seven");
            PrintWarningToConsole("warned\n");
            ASSERT_EQ(2u, console.Lines().size());
            EXPECT_EQ(kConsoleCategoryPlain, console.Lines()[0].category);
            EXPECT_EQ("value 7 seven\n", console.Lines()[0].text);
            EXPECT_EQ(kConsoleCategoryWarning, console.Lines()[1].category);
        }
        // The inner scope has ended, so the hook capture is gone before the file is read.
        EXPECT_EQ(passOn ? "value 7 seven\nwarned\n" : "", out.Finish());
    }
}

TEST(Console, PrintersUseTheirCategories)
{
    ConsoleCapture console;
    PrintErrorToConsole("e");
    PrintAssertToConsole("a");
    PrintWarningToConsole("w");
    PrintLogToConsole("l");
    PrintToConsole("p");
    const int expected[] = { kConsoleCategoryError, kConsoleCategoryAssert, kConsoleCategoryWarning, kConsoleCategoryLog, kConsoleCategoryPlain };
    // A fatal check, since the loop below indexes five lines.
    ASSERT_EQ(5u, console.Lines().size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], console.Lines()[i].category);
}

struct LongTextCase
{
    const char* name;
    std::string text;
    int maxLineLength;
    std::vector<std::string> lines;
};

TEST(Console, LongTextPrintsLineByLine)
{
    // In the first case 3000 characters split into 1023, 1023 and 954. A cut adds a line feed to
    // the output but consumes nothing from the text.
    const LongTextCase cases[] = {
        { "long line cut at 1023", std::string(3000, 'x'), -1,
            { std::string(1023, 'x') + "\n", std::string(1023, 'x') + "\n", std::string(954, 'x') + "\n" } },
        { "blank lines and CR/LF runs print nothing", "\r\n\nfirst\r\n\r\n\n\rsecond\n\n", -1, { "first\n", "second\n" } },
        { "cut continues right after the cut", "abcdefg\nhi", 3, { "abc\n", "def\n", "g\n", "hi\n" } },
        { "only line breaks", "\n\r\n", -1, {} },
        { "zero length prints nothing", "abc", 0, {} },
    };
    for (const LongTextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        PrintLongTextToConsole(c.text.c_str(), c.maxLineLength);
        std::vector<std::string> lines;
        for (const CapturedConsoleLine& line : console.Lines())
        {
            EXPECT_EQ(kConsoleCategoryPlain, line.category);
            lines.push_back(line.text);
        }
        EXPECT_EQ(c.lines, lines);
    }
}
}

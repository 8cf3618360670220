// Standard output goes to /dev/null while one is open, so that log
// benchmarks measure the log path and not the terminal.
#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

class StdoutToDevNull
{
public:
    StdoutToDevNull()
    {
        fflush(stdout);
        m_Saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~StdoutToDevNull()
    {
        fflush(stdout);
        dup2(m_Saved, STDOUT_FILENO);
        close(m_Saved);
    }
    StdoutToDevNull(const StdoutToDevNull&) = delete;
    StdoutToDevNull& operator=(const StdoutToDevNull&) = delete;

private:
    int m_Saved;
};

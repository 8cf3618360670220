/*
 * Finds a program relative to the running executable through the /proc/self/exe link, so the
 * working directory does not matter.
 */
#include "Tests/Support/BuiltProgram.h"
#include <climits>
#include <unistd.h>

std::string BuiltProgramPath(const char* pathFromTestProgram)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
    const size_t slash = path.rfind('/');
    // Keeps the slash, so "/b/t/Tests" becomes "/b/t/"; without a slash, or after a failed
    // readlink, nothing remains.
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    return path + pathFromTestProgram;
}

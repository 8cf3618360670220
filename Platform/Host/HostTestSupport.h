#pragma once
// A folder under /tmp for one test, removed with everything in it.
#include <cstdlib>
#include <string>

struct TemporaryFolder
{
    std::string path;
    TemporaryFolder()
    {
        char pattern[] = "/tmp/tarvo-host-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    ~TemporaryFolder() { (void)system(("rm -rf '" + path + "'").c_str()); }
    std::string File(const char* name) const { return path + "/" + name; }
};

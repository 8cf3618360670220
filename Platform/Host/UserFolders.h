#pragma once
// The application's folders on this machine: the bundle (the folder holding
// "Data"), the user's documents, library and caches folders. Each is computed
// once per process and kept; null when the environment gives none.
//
// Without redirection: the bundle is the executable's folder; documents and
// library live under $XDG_DATA_HOME/tarvo3d (default ~/.local/share/tarvo3d),
// caches under $XDG_CACHE_HOME/tarvo3d (default ~/.cache/tarvo3d).
// TARVO_HOME_OVERRIDE=<root> redirects all four into <root>: Bundle,
// Documents, Library, Library/Caches. Tests set it before the first query.
#include "Runtime/Core/Strings/CoreString.h"

constexpr const char* kUserFoldersOverrideVariable = "TARVO_HOME_OVERRIDE";

const char* GetBundlePath();
const char* GetDocumentsPath();
const char* GetLibraryPath();
const char* GetCachesPath();

// The environment the folders are computed from (null: unset).
struct UserFolderEnvironment
{
    const char* overrideRoot;
    const char* home;
    const char* xdgDataHome;
    const char* xdgCacheHome;
    const char* executableFolder;
};

struct UserFolders
{
    core::string bundle;
    core::string documents;
    core::string library;
    core::string caches;
};

// The pure rule behind the getters; an empty string stands for none.
UserFolders ComputeUserFolders(const UserFolderEnvironment& environment);

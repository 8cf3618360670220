/*
 * Opens the movie libraries at run time and fills a table of function pointers that the rest of
 * the player calls through. LoadMediaCalls and Media both go through GetLoadedMedia, which does
 * the loading on first use and keeps either the calls or the reason they are unavailable. The
 * outcome is final for the process: a failure is not tried again.
 */
#include "Platform/Video/MediaLibrary.h"

#include <mutex>
#include "Runtime/Core/Utilities/RuntimeLibrary.h"

namespace
{
    // Expanded from the same list as kFileNames, so an index always matches its file name.
    enum MediaLibraryIndex
    {
#define TARVO_MEDIA_LIBRARY_INDEX(index, fileName) index,
        TARVO_MEDIA_LIBRARIES(TARVO_MEDIA_LIBRARY_INDEX)
#undef TARVO_MEDIA_LIBRARY_INDEX
        kMediaLibraryCount
    };

    struct LoadedMedia
    {
        MediaCalls calls;
        // Empty when every library and call was found.
        std::string failure;
    };

    void LoadInto(LoadedMedia& media)
    {
        static const char* const kFileNames[kMediaLibraryCount] = {
#define TARVO_MEDIA_LIBRARY_NAME(index, fileName) fileName,
            TARVO_MEDIA_LIBRARIES(TARVO_MEDIA_LIBRARY_NAME)
#undef TARVO_MEDIA_LIBRARY_NAME
        };
        void* libraries[kMediaLibraryCount] = {};
        for (int i = 0; i < kMediaLibraryCount; ++i)
        {
            libraries[i] = OpenRuntimeLibrary(kFileNames[i]);
            if (libraries[i] == nullptr)
            {
                media.failure = std::string("movie decoding is unavailable: ") + kFileNames[i] + " could not be loaded ("
                    + RuntimeLibraryError() + ")";
                // No call has been resolved yet at this point, so the whole table stays null.
                return;
            }
        }
// Expands to one lookup per call; after the first failure the others are skipped, so the message
// names the first missing call.
#define TARVO_MEDIA_RESOLVE(library, name)                                                                                       \
    if (media.failure.empty() && !ResolveRuntimeCall(libraries[library], #name, media.calls.name))                              \
        media.failure = std::string("movie decoding is unavailable: ") + kFileNames[library] + " has no " #name;
        TARVO_MEDIA_CALLS(TARVO_MEDIA_RESOLVE)
#undef TARVO_MEDIA_RESOLVE
    }

    LoadedMedia& GetLoadedMedia()
    {
        static LoadedMedia s_Media;
        static std::once_flag s_Once;
        // Threads that arrive during the loading wait here until it is done.
        std::call_once(s_Once, [] {
            LoadInto(s_Media);
            // Failures reach the caller as texts of ours; the library says nothing.
            if (s_Media.failure.empty())
                s_Media.calls.av_log_set_level(AV_LOG_QUIET);
        });
        return s_Media;
    }
}

bool LoadMediaCalls(std::string& error)
{
    const LoadedMedia& media = GetLoadedMedia();
    if (!media.failure.empty())
        error = media.failure;
    return media.failure.empty();
}

const MediaCalls& Media()
{
    return GetLoadedMedia().calls;
}

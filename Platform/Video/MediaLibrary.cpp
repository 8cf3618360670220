#include "Platform/Video/MediaLibrary.h"

#include "Runtime/Core/Utilities/RuntimeLibrary.h"

namespace
{
    enum MediaLibraryIndex
    {
#define TARVO_MEDIA_LIBRARY_INDEX(index, fileName) index,
        TARVO_MEDIA_LIBRARIES(TARVO_MEDIA_LIBRARY_INDEX)
#undef TARVO_MEDIA_LIBRARY_INDEX
        kMediaLibraryCount
    };

    void LoadMedia(MediaCalls& calls, std::string& failure)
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
                failure = std::string("movie decoding is unavailable: ") + kFileNames[i] + " could not be loaded (" + RuntimeLibraryError() + ")";
                return;
            }
        }
#define TARVO_MEDIA_RESOLVE(library, name)                                                    \
    if (failure.empty() && !ResolveRuntimeCall(libraries[library], #name, calls.name))        \
        failure = std::string("movie decoding is unavailable: ") + kFileNames[library] + " has no " #name;
        TARVO_MEDIA_CALLS(TARVO_MEDIA_RESOLVE)
#undef TARVO_MEDIA_RESOLVE
        // Failures reach the caller as texts of ours; the library says nothing.
        if (failure.empty())
            calls.av_log_set_level(AV_LOG_QUIET);
    }

    RuntimeCallTable<MediaCalls>& GetMediaTable()
    {
        static RuntimeCallTable<MediaCalls> s_Table(&LoadMedia);
        return s_Table;
    }
}

bool LoadMediaCalls(std::string& error)
{
    return GetMediaTable().Load(error);
}

const MediaCalls& Media()
{
    return GetMediaTable().Get();
}

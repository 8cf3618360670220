/*
 * Maps a label id to its printed name through a table built from the label list.
 */
#include "Runtime/Core/Memory/MemoryLabels.h"

// The id is dropped here, so a text's position must equal its id.
static const char* const kMemoryLabelNames[kMemLabelCount] = {
#define TARVO_MEMORY_LABEL_NAME(id, name, text) text,
    TARVO_MEMORY_LABEL_LIST(TARVO_MEMORY_LABEL_NAME)
#undef TARVO_MEMORY_LABEL_NAME
};

const char* GetMemoryLabelName(int32_t label)
{
    if (label >= 0 && label < kMemLabelCount)
        return kMemoryLabelNames[label];
    if (label >= kMemFirstCustomLabel && label < kMemLabelLimit)
        return "Custom";
    return "Invalid";
}

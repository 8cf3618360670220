/*
 * Keeps the installed translator in a plain static pointer that it neither owns nor deletes, so
 * whoever installs one must remove it before destroying it.
 */
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

static ReferenceTranslator* s_ReferenceTranslator = nullptr;

ReferenceTranslator* GetReferenceTranslator()
{
    return s_ReferenceTranslator;
}

void SetReferenceTranslator(ReferenceTranslator* translator)
{
    s_ReferenceTranslator = translator;
}

FileIDAndPathID TranslateInstanceIDToFileIDAndPathID(int32_t instanceID)
{
    return s_ReferenceTranslator != nullptr ? s_ReferenceTranslator->InstanceIDToFileIDAndPathID(instanceID) : FileIDAndPathID{ 0, 0 };
}

int32_t TranslateFileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID)
{
    // Tested first, so implementations are not asked about path ID 0 through here.
    if (pathID == 0 || s_ReferenceTranslator == nullptr)
        return 0;
    return s_ReferenceTranslator->FileIDAndPathIDToInstanceID(fileID, pathID);
}

#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

static PersistentManager* s_PersistentManager = nullptr;

namespace
{
    // References of the files the installed manager reads and writes: the
    // serialization passes translate through the manager's own conversions,
    // so there is one conversion path.
    class PersistentManagerReferenceTranslator : public ReferenceTranslator
    {
    public:
        FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID) override
        {
            return s_PersistentManager != nullptr ? s_PersistentManager->InstanceIDToLocalFileID(instanceID) : FileIDAndPathID{ 0, 0 };
        }
        int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override
        {
            return s_PersistentManager != nullptr ? s_PersistentManager->LocalFileIDToInstanceID(FileIDAndPathID{ fileID, pathID }) : 0;
        }
    };

    PersistentManagerReferenceTranslator s_ManagerTranslator;
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

void SetPersistentManager(PersistentManager* manager)
{
    s_PersistentManager = manager;
    if (manager != nullptr)
        SetReferenceTranslator(&s_ManagerTranslator);
    else if (GetReferenceTranslator() == &s_ManagerTranslator)
        SetReferenceTranslator(nullptr);
}

#pragma once
// The narrow interface through which serialization turns references into
// the (m_FileID, m_PathID) pairs of a serialized file and back, when a pass
// runs with kTransferReadWriteFromSerializedFile. The persistent manager
// implements it for the files it reads and writes; a writer that builds
// files itself installs its own while it writes. With none installed every
// reference translates to instance ID 0 and to the pair (0, 0).
#include <cstdint>
#include "Runtime/Serialization/PersistentManager.h"

class ReferenceTranslator
{
public:
    virtual ~ReferenceTranslator() = default;

    // The pair of the file being written.
    virtual FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID) = 0;
    // The instance ID of a reference of the file being read; 0 for one that
    // names nothing.
    virtual int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) = 0;
};

// Null until one is installed.
ReferenceTranslator* GetReferenceTranslator();
// Installs (or, with null, removes) the process-wide translator; main
// thread, while no serialization pass runs.
void SetReferenceTranslator(ReferenceTranslator* translator);

// Through the installed translator: (0, 0) and 0 without one. A pair whose
// m_PathID is 0 names no object.
FileIDAndPathID TranslateInstanceIDToFileIDAndPathID(int32_t instanceID);
int32_t TranslateFileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID);

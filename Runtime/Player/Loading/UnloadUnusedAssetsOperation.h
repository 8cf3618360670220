#pragma once
// UnloadUnusedAssetsOperation: closes the serialized files nothing uses on
// the loading thread, then runs the unused-asset collection on the main
// thread; the thread performs nothing else until the collection has run.
#include <cstdint>
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // label: the label the operation is allocated with; flags: passed to
    // the collection (non-zero: script references count as uses).
    UnloadUnusedAssetsOperation(MemoryLabel label, uint8_t flags) : PreloadManagerOperation(label), m_Flags(flags) {}

    void Perform() override;
    void IntegrateOnMainThread() override;
    bool CanPerformWhileIntegrating() override { return false; }

private:
    uint8_t m_Flags;
};

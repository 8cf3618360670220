#pragma once
// The seam to the procedural-material system: null until that system exists,
// and callers skip its steps.
class IProceduralMaterials
{
public:
    virtual ~IProceduralMaterials() = default;

    // True while texture generations are queued or running.
    virtual bool IsProcessing() const = 0;
    // The main thread's share of the work; stopping at shutdown.
    virtual void Update(bool stopping) = 0;
    // A scene load has started reading (raises the count of loads in
    // progress).
    virtual void AddLoadInProgress() = 0;
};

// Null while the system does not exist.
IProceduralMaterials* GetProceduralMaterials();
// Installs (or, with null, removes) the system; main thread.
void SetProceduralMaterials(IProceduralMaterials* materials);

// Blocks until the system's queue of texture generations is empty: on the
// main thread it runs the system's update before each check, and it sleeps
// 1 ms between checks.
void WaitForProceduralMaterials(IProceduralMaterials& materials);

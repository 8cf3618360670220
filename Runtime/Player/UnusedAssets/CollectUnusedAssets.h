#pragma once
// The unused-asset collection: deletes every object that nothing in the
// running game references any more, and reports on the console how many
// objects went and how long each phase took. Main thread, while no load
// runs.
void CollectUnusedAssets(bool includeScriptReferences);

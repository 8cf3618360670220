#pragma once
// The native targets of the panel manager's internal calls: the two share
// entry points (the script passes its PNG bytes with their length, checked
// against the array before the bytes are read) and the screenshot file's
// existence, removal and write.

// Register them; the start-up registration lists call it.
void RegisterShareBindings();

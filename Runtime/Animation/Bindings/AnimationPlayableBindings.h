#pragma once
// The clip playable's and the offset playable's internal calls, in table
// order. Every call checks its handle (an uncreated, null or deleted one
// raises) and the playable's class: a handle of another class raises
// ArgumentException naming the class the call expects.
void RegisterAnimationPlayableBindings();

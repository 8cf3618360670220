#pragma once
// The legacy animation's side of the network seam: a component's states as
// 12-byte records. Installed with the Animation class, removed with it.

void InstallAnimationStateNetworkProvider();
void RemoveAnimationStateNetworkProvider();

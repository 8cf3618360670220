#pragma once
// The coroutine wait for a yielded script WWW, given to the script bridge
// while the web-request module runs.
void InstallWWWCoroutineWait();
void RemoveWWWCoroutineWait();

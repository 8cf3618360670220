#pragma once
// The files module's start-up registrations: the shut-down clean-up of the
// asset-bundle file system. Engine start calls this once, on the main
// thread, before the init callbacks run.
void RegisterFilesModuleCallbacks();

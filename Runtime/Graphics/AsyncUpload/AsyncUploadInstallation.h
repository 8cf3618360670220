#pragma once
// Makes the asynchronous upload manager and installs it where textures,
// load operations and the device reach it; the reverse at clean-up.
void InstallAsyncUploadManager();
void UninstallAsyncUploadManager();

#pragma once
// The native side of the script AsyncOperation's and its two asset-bundle
// requests' internal calls. The receiver's first field is the native
// operation; a null receiver or a zero pointer raises NullReferenceException
// "GetRef", except in InternalDestroy, which then does nothing.

// Register them; the start-up registration lists call them.
void RegisterAsyncOperationBindings();
void RegisterAssetBundleRequestBindings();

#pragma once
// The native side of the game's file-backed preference store: its file
// operations (an atomic write, read, existence, delete, move) and its
// cipher (DES in CBC mode with PKCS #7 padding, in Base64), under the key
// the script gives as eight characters of one byte each.

// Register them; the start-up registration lists call it.
void RegisterFilePrefsBindings();

#pragma once
// The seam to the textures' asynchronous uploads: a load operation leaves a
// texture whose data is still being uploaded until its upload completes.
// Null until the texture module installs itself; loads then see no upload.
#include <cstdint>

class Object;

class ITextureUploads
{
public:
    virtual ~ITextureUploads() = default;

    // The pending upload of a texture (an object of class Texture or one
    // derived from it); false when its data has none.
    virtual bool GetPendingUpload(Object& texture, void*& upload, uint64_t& fence) = 0;
    virtual bool IsUploadDone(void* upload, uint64_t fence) = 0;
};

// Null until the texture module installs itself.
ITextureUploads* GetTextureUploads();
// Installs (or, with null, removes) the interface; main thread.
void SetTextureUploads(ITextureUploads* uploads);

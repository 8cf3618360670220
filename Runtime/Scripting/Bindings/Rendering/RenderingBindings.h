#pragma once
// The native side of the script rendering classes' internal calls, one
// registration per class; the start-up registration lists call them.
void RegisterCameraBindings();
void RegisterSpriteBindings();
void RegisterMeshBindings();
void RegisterMeshFilterBindings();
void RegisterRendererBindings();
void RegisterMaterialBindings();
void RegisterMaterialPropertyBindings();
void RegisterShaderBindings();
void RegisterTextureBindings();
void RegisterGraphicsBindings();
void RegisterGLBindings();

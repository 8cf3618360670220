#pragma once
// What sprite renderers answer to the lower layers that cannot see them:
// rectangle transforms sizing themselves after a sibling renderer's sprite,
// and colliders following its tiling. Installed while the class lives.
void InstallSpriteRendererSeams();
void RemoveSpriteRendererSeams();

#pragma once

// Qt Quick packs small images into one texture atlas, sized by default to the window rounded up
// to a power of two (1024 × 1024, 4 MiB, for the 600 × 800 window) and allocated whole when the
// first image is drawn. Our screens draw only a few small icons and one logo, so a 256 × 256
// atlas holds them; larger images get a texture of their own size. Nothing drawn changes.
// Leaves a size chosen in the environment alone. Sets the environment: call it before the
// application object, while no other thread runs.
void limitTextureAtlasSize();

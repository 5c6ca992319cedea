// The density the game draws at in a browser. SDL sizes the canvas's backing store as its CSS
// size times this, and asks again on every resize, so a rotation or a zoom keeps both in step.
mergeInto(LibraryManager.library, {
  // The device's own density, lowered where the backing store would pass kMostPixels, and never
  // below one backing pixel to a CSS pixel. What a frame costs that grows with the backing store
  // is the GPU's filling of it (the game's own work per frame is the same at every density):
  // 3 million pixels is a phone of 390x844 points at density 3, which a phone's GPU fills at
  // 60 frames a second; larger stores (tablets, big phones at density 3.5 or 4, desktop pages
  // on dense screens) draw at that cost, not more. The game reads the result back through SDL
  // as the output's size and lays its screens out on it.
  emscripten_get_device_pixel_ratio: function() {
    var kMostPixels = 3000000;
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio > 0) ? devicePixelRatio : 1;
    var canvas = Module['canvas'];
    if (!canvas) return device;
    var box = canvas.getBoundingClientRect();
    var area = box.width * box.height;
    if (!(area > 0) || area * device * device <= kMostPixels) return device;
    return Math.max(1, Math.sqrt(kMostPixels / area));
  },
});

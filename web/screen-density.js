// The density the game draws at in a browser. SDL sizes the canvas's backing store as its CSS
// size times this, and reads it again on every resize, so a rotation or a zoom keeps both in step.
mergeInto(LibraryManager.library, {
  // The device's own density, lowered where the backing store would hold more pixels than a
  // frame can fill in time. The game reads
  // the result back through SDL as the output's size, and lays itself out on that.
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio > 0) ? devicePixelRatio : 1;
    var canvas = Module['canvas'];
    var most = (typeof whirlwoodMaxPixelsTrial == 'number') ? whirlwoodMaxPixelsTrial : 3000000;
    if (!canvas) return device;
    var box = canvas.getBoundingClientRect();
    var area = box.width * box.height;
    if (!(area > 0) || area * device * device <= most) return device;
    return Math.max(1, Math.sqrt(most / area));
  },
});

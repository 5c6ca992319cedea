/*
 * Fits a 9:16 view into an output of another shape and converts points between world, view and
 * pixels. Fit works out the rectangles once; the conversions then only read them, going through
 * view coordinates, which run from 0 to 1 with y up, while pixels count y downwards.
 */
#include "engine/render/ViewMapping.h"

#include <cmath>

namespace engine {

ViewMapping ViewMapping::Fit(int outputWidth, int outputHeight, CameraView camera) {
    ViewMapping m;
    m.outputWidth = outputWidth > 0 ? outputWidth : 0;
    m.outputHeight = outputHeight > 0 ? outputHeight : 0;
    m.camera = camera;
    if (m.outputWidth == 0 || m.outputHeight == 0) return m;
    // Compared in integers so that an exact 9:16 output (720x1280, 1080x1920) has no bars at all.
    if (static_cast<long long>(m.outputWidth) * 16 > static_cast<long long>(m.outputHeight) * 9) {
        m.viewHeight = m.outputHeight;
        // A 1920x1080 output gives 607.5, rounded to a view 608 wide, with a bar of 656 on either
        // side.
        m.viewWidth = static_cast<int>(std::lround(m.outputHeight * 9.0 / 16.0));
    } else {
        m.viewWidth = m.outputWidth;
        m.viewHeight = static_cast<int>(std::lround(m.outputWidth * 16.0 / 9.0));
    }
    if (m.viewWidth > m.outputWidth) m.viewWidth = m.outputWidth;
    if (m.viewHeight > m.outputHeight) m.viewHeight = m.outputHeight;
    m.viewX = (m.outputWidth - m.viewWidth) / 2;
    m.viewY = (m.outputHeight - m.viewHeight) / 2;
    // Portrait and square outputs let the fill area reach over the bars; a landscape one keeps it
    // to the view.
    const bool portrait = m.outputWidth <= m.outputHeight;
    m.fillX = portrait ? 0 : m.viewX;
    m.fillY = portrait ? 0 : m.viewY;
    m.fillWidth = portrait ? m.outputWidth : m.viewWidth;
    m.fillHeight = portrait ? m.outputHeight : m.viewHeight;
    return m;
}

ViewMapping ViewMapping::KeptToView() const {
    ViewMapping m = *this;
    m.fillX = viewX;
    m.fillY = viewY;
    m.fillWidth = viewWidth;
    m.fillHeight = viewHeight;
    return m;
}

Vector2 ViewMapping::ViewToPixel(Vector2 view) const {
    return {static_cast<float>(viewX) + view.x * static_cast<float>(viewWidth),
            static_cast<float>(viewY) + (1.0f - view.y) * static_cast<float>(viewHeight)};
}

Vector2 ViewMapping::PixelToView(Vector2 pixel) const {
    // With no view there is no size to divide by, so its middle is the answer.
    if (Empty()) return {0.5f, 0.5f};
    return {(pixel.x - static_cast<float>(viewX)) / static_cast<float>(viewWidth),
            1.0f - (pixel.y - static_cast<float>(viewY)) / static_cast<float>(viewHeight)};
}

bool ViewMapping::ContainsPixel(Vector2 pixel) const {
    // The right and bottom edges are outside: a view 608 wide at x 656 ends before 1264.
    return pixel.x >= static_cast<float>(viewX) && pixel.x < static_cast<float>(viewX + viewWidth) &&
           pixel.y >= static_cast<float>(viewY) && pixel.y < static_cast<float>(viewY + viewHeight);
}

Vector2 ViewMapping::WorldToPixel(Vector3 world) const {
    return ViewToPixel(camera.WorldToViewport(world).XY());
}

Vector3 ViewMapping::PixelToWorld(Vector2 pixel, float z) const {
    Vector2 v = PixelToView(pixel);
    return camera.ViewportToWorld({v.x, v.y, z});
}

float ViewMapping::PixelsPerUnit() const {
    // The camera's full height spans the view's: a half height of 5 over 1280 pixels gives 128
    // pixels a unit.
    float h = 2.0f * camera.HalfHeight();
    return h > 0.0f ? static_cast<float>(viewHeight) / h : 0.0f;
}

}  // namespace engine

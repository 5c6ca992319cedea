#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
void Say(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}
}  // namespace

std::span<const uint8_t> Image::Rgba() const {
    if (!data_) return {};
    return data_->rgba;
}

Image Image::FromRgba(int width, int height, std::vector<uint8_t> rgba, std::string* error) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        Say(error, "an image needs a size from 1 to " + std::to_string(kLargestSide) + " pixels a side");
        return {};
    }
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != bytes) {
        Say(error, "an image of " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                       std::to_string(bytes) + " bytes, not " + std::to_string(rgba.size()));
        return {};
    }
    auto data = std::make_shared<Data>();
    data->width = width;
    data->height = height;
    data->opaque = true;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            data->opaque = false;
            break;
        }
    }
    data->rgba = std::move(rgba);
    data->id = NextId();
    Image image;
    image.data_ = std::move(data);
    return image;
}

Image Image::FromPng(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Say(error, "cannot read the picture " + file.string() + " (" + IMG_GetError() + ")");
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Say(error, "cannot convert the picture " + file.string() + " (" + SDL_GetError() + ")");
        return {};
    }
    Image image;
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= kLargestSide && rgba->h <= kLargestSide) {
        std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* from =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            std::copy(from, from + row,
                      pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
        }
        image = FromRgba(rgba->w, rgba->h, std::move(pixels), error);
    } else {
        Say(error, "the picture " + file.string() + " is too large");
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine

#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top, and its PNG file form.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace View {

// What the view cannot do: no video driver, no OpenGL 3.3 context, no font, a file it cannot
// read or write. The message says which.
class ViewError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, the top row first

    Picture() = default;
    Picture(int w, int h)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    const std::uint8_t* at(int x, int y) const { return &rgba[Offset(x, y)]; }
    std::uint8_t* at(int x, int y) { return &rgba[Offset(x, y)]; }
    // Coordinates are in the picture, so none is negative.
    std::size_t Offset(int x, int y) const {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return (row + static_cast<std::size_t>(x)) * 4;
    }
};

// Throws ViewError naming the file when it cannot be written or read.
void WritePng(const Picture& picture, const std::filesystem::path& path);
Picture ReadPng(const std::filesystem::path& path);

// How far two pictures of one size are apart: pixels whose largest channel difference is above
// `threshold`, and a picture of the differences (those pixels red over a faded copy of `a`).
struct PictureDifference {
    long long pixelsOff = 0;
    long long pixels = 0;
    Picture diff;
    double fractionOff() const {
        return pixels > 0 ? static_cast<double>(pixelsOff) / static_cast<double>(pixels) : 1.0;
    }
};
// Pictures of different sizes differ in every pixel.
PictureDifference Compare(const Picture& a, const Picture& b, int threshold);

}  // namespace View

/*
 * Reads and writes PNG files through libpng's simplified API and measures how far two pictures
 * differ. Both directions use tightly packed RGBA bytes, which matches Picture's layout, so the
 * pixel buffer is passed without a copy.
 */
#include "view/picture.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace View {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void WritePng(const Picture& picture, const std::filesystem::path& path) {
    // The unique_ptr closes the file on each way out, including the throw below.
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) throw ViewError("cannot write the picture '" + path.string() + "'");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // A stride of 0 tells libpng that the rows are packed, with the top row first.
    if (!png_image_write_to_stdio(&image, file.get(), 0, picture.rgba.data(), 0, nullptr))
        throw ViewError("cannot write the picture '" + path.string() + "': " + image.message);
}

Picture ReadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw ViewError("cannot read the picture '" + path.string() + "': " + image.message);
    // Begin-read fills in the file's own format; overriding it makes finish-read convert to four
    // bytes per pixel, the size the buffer is allocated for.
    image.format = PNG_FORMAT_RGBA;
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        // The message lives inside the struct itself, so it can still be read after the free.
        png_image_free(&image);
        throw ViewError("cannot read the picture '" + path.string() + "': " + image.message);
    }
    return picture;
}

PictureDifference Compare(const Picture& a, const Picture& b, int threshold) {
    PictureDifference d;
    d.diff = Picture(a.width, a.height);
    d.pixels = static_cast<long long>(a.width) * a.height;
    // Differing sizes leave the difference picture at a's size, all zero.
    if (a.width != b.width || a.height != b.height) {
        d.pixelsOff = d.pixels;
        return d;
    }
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
            std::uint8_t* o = d.diff.at(x, y);
            // A difference equal to the threshold is accepted: with a threshold of 8, 8 passes and
            // 9 counts. Alpha is compared along with the colours.
            if (worst > threshold) {
                ++d.pixelsOff;
                o[0] = 255, o[1] = 0, o[2] = 0;
            } else {
                // A quarter of the brightness, so 200 becomes 50 and the red stands out.
                for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(p[c] / 4);
            }
            o[3] = 255;
        }
    return d;
}

}  // namespace View

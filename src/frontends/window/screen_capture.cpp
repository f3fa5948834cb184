#include "frontends/window/screen_capture.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "plot/screen_picture.hpp"

namespace wavesynth {

namespace {

// Names tried in one second before giving up: more presses than a person
// makes.
constexpr int namesTried = 100;

// Writes the picture to the file, open for writing; the reason it failed,
// empty when it did not.
std::string writePicture(std::FILE* file, const IndexedImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(standardPalette.size());
    errno = 0;
    const int written =
        png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, standardPaletteRgb.data());
    const int writeError = std::ferror(file) != 0 ? errno : 0;
    std::string reason;
    if (written == 0) reason = writeError != 0 ? std::strerror(writeError) : png.message;
    png_image_free(&png);
    return reason;
}

}  // namespace

std::string capturedName(const std::tm& local, int nth) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Written whole by snprintf: GCC 12 warns wrongly of a string made by
    // adding "-" to a number's (-Wrestrict).
    char name[64];
    if (nth > 1)
        std::snprintf(name, sizeof name, "wavesynth-%s-%d.png", stamp, nth);
    else
        std::snprintf(name, sizeof name, "wavesynth-%s.png", stamp);
    return name;
}

CaptureResult captureScreen(const DisplaySurface& surface, const std::filesystem::path& folder,
                            std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    CaptureResult result;
    int fd = -1;
    std::filesystem::path path;
    for (int nth = 1; fd < 0; ++nth) {
        result.name = capturedName(local, nth);
        path = folder / result.name;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || nth == namesTried)) {
            result.reason = std::strerror(errno);
            return result;
        }
    }
    std::FILE* const file = ::fdopen(fd, "wb");
    if (!file) {
        result.reason = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return result;
    }
    result.reason = writePicture(file, screenImage(surface));
    if (std::fclose(file) != 0 && result.reason.empty()) result.reason = std::strerror(errno);
    if (!result.reason.empty()) {
        ::unlink(path.c_str());
        return result;
    }
    result.saved = true;
    return result;
}

}  // namespace wavesynth

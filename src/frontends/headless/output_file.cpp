/*
 * Writes the bytes to a temporary file in the target's own folder, so that the rename stays within
 * one folder and replaces the target in one step. A failed write, close or rename removes the
 * temporary file and ends in a DumpError.
 */
#include "frontends/headless/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frontends/headless/screen_dump.hpp"

namespace wavesynth {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int error) {
    throw DumpError(path.string() + ": " + std::strerror(error));
}

}  // namespace

void writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL refuses a name already taken: for out.json, .out.json-0.tmp gives way to
    // .out.json-1.tmp, up to attempt 100. Another error ends the search at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict)
        // of strings added together.
        std::string name(".");
        name.append(path.filename().string()).append("-");
        name.append(std::to_string(attempt)).append(".tmp");
        temp = folder / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) fail(path, errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC is reported for it. The value is saved
            // first because close and unlink may change errno.
            const int error = got < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            fail(path, error);
        }
        written += static_cast<std::size_t>(got);
    }
    // A close can report a write error that came late; the rename is then not tried and the old
    // file stays.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail(path, error);
    }
}

}  // namespace wavesynth

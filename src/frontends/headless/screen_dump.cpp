#include "frontends/headless/screen_dump.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/state_json.hpp"
#include "frontends/png/png_file.hpp"

// Where the C library has no exchanging rename (the runner built for
// Node.js), every rename replaces.
#if !defined(RENAME_EXCHANGE)
#define RENAME_EXCHANGE (1U << 1)
static int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif

namespace wavesynth {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& path, std::string_view what, int error) {
    throw DumpError(path.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

// Counts the steps of one dump and tells the one a test wants failed.
class FaultPlan {
public:
    explicit FaultPlan(std::optional<DumpFault> fault) : fault_(fault) {}

    // The error this step fails with, or 0 when it is to be carried out.
    int next(DumpFault::Step step) {
        if (!fault_ || fault_->step != step) return 0;
        return ++taken_ == fault_->ordinal ? fault_->error : 0;
    }

private:
    std::optional<DumpFault> fault_;
    int taken_ = 0;
};

// One file of the dump: a new file beside its final name, written through
// stdio, every write and the close checked. Whatever stands at the
// temporary name when it goes is removed: the unfinished file, or after an
// exchange the file it replaced.
class DumpFile {
public:
    DumpFile(fs::path finalPath, FaultPlan& faults)
        : final_(std::move(finalPath)), faults_(faults) {
        if (const int error = faults_.next(DumpFault::Step::Open))
            fail(final_, "cannot write", error);
        std::string hidden = ".";
        hidden.append(final_.filename().string()).append(".").append(std::to_string(::getpid()));
        for (int attempt = 0; fd_ < 0; ++attempt) {
            temp_ = final_.parent_path() / (hidden + "-" + std::to_string(attempt) + ".tmp");
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) fail(final_, "cannot write", errno);
        }
        stream_ = fopencookie(this, "w", {nullptr, &DumpFile::write, nullptr, &DumpFile::close});
        if (!stream_) {
            const int error = errno;
            ::close(fd_);
            ::unlink(temp_.c_str());
            fail(final_, "cannot write", error);
        }
    }
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;
    ~DumpFile() {
        if (stream_) std::fclose(stream_);
        ::unlink(temp_.c_str());
    }

    std::FILE* stream() { return stream_; }
    const fs::path& finalPath() const { return final_; }
    const fs::path& tempPath() const { return temp_; }

    // Closes the file. Throws DumpError when a write or the close failed,
    // or with the writer's own reason when it gave up.
    void finish(const char* gaveUp = nullptr) {
        const bool writeFailed = std::ferror(stream_) != 0;
        const bool closeFailed = std::fclose(stream_) != 0;
        stream_ = nullptr;
        if (error_ != 0) fail(final_, "cannot write", error_);
        if (gaveUp) throw DumpError(final_.string() + ": cannot write: " + gaveUp);
        if (writeFailed || closeFailed) fail(final_, "cannot write", EIO);
    }

private:
    static ssize_t write(void* cookie, const char* data, std::size_t size) {
        auto& file = *static_cast<DumpFile*>(cookie);
        if (const int error = file.faults_.next(DumpFault::Step::Write)) return file.refuse(error);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(file.fd_, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return file.refuse(n < 0 ? errno : EIO);
            done += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    static int close(void* cookie) {
        auto& file = *static_cast<DumpFile*>(cookie);
        const int error = file.faults_.next(DumpFault::Step::Close);
        if (::close(file.fd_) != 0 && file.error_ == 0) file.error_ = errno;
        if (error != 0 && file.error_ == 0) file.error_ = error;
        return file.error_ == 0 ? 0 : -1;
    }

    // stdio takes a short count as a failed write.
    ssize_t refuse(int error) {
        if (error_ == 0) error_ = error;
        errno = error;
        return 0;
    }

    fs::path final_;
    fs::path temp_;
    FaultPlan& faults_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int error_ = 0;  // of the first write or close that failed
};

template <typename Write>
void writeWhole(DumpFile& file, Write&& write) {
    try {
        write(file.stream());
    } catch (const std::runtime_error& e) {
        file.finish(e.what());
    }
    file.finish();
}

// How a file went into place, so that it can be taken back out.
enum class Placed {
    Exchanged,  // with what stood there, which now stands at the temporary name
    New,        // nothing stood there
    Replaced,   // over what stood there, on a file system that cannot exchange
};

void takeBack(const DumpFile& file, Placed placed) {
    const char* temp = file.tempPath().c_str();
    const char* final = file.finalPath().c_str();
    if (placed == Placed::Exchanged) ::renameat2(AT_FDCWD, temp, AT_FDCWD, final, RENAME_EXCHANGE);
    if (placed == Placed::New) ::rename(final, temp);
}

// Renames every file into place, or none: a failure puts back what the
// earlier renames replaced.
void placeAll(std::span<DumpFile* const> files, FaultPlan& faults) {
    std::vector<Placed> done;
    for (DumpFile* file : files) {
        const char* temp = file->tempPath().c_str();
        const char* final = file->finalPath().c_str();
        int error = faults.next(DumpFault::Step::Rename);
        if (error == 0) {
            if (::renameat2(AT_FDCWD, temp, AT_FDCWD, final, RENAME_EXCHANGE) == 0) {
                done.push_back(Placed::Exchanged);
                continue;
            }
            error = errno;
            const bool nothingThere = error == ENOENT;
            if (nothingThere || error == EINVAL || error == ENOSYS || error == ENOTSUP) {
                if (::rename(temp, final) == 0) {
                    done.push_back(nothingThere ? Placed::New : Placed::Replaced);
                    continue;
                }
                error = errno;
            }
        }
        for (std::size_t i = done.size(); i-- > 0;) takeBack(*files[i], done[i]);
        fail(file->finalPath(), "cannot replace", error);
    }
}

void writePicture(DumpFile& file, const DisplaySurface& surface, int pictureScale) {
    writeWhole(file, [&](std::FILE* out) {
        // The graphics screen as it is needs no picture of its own: the
        // raster is one.
        if (pictureScale <= 1 && surface.mode() == ScreenMode::Graphics)
            writePng(out, DisplaySurface::width, DisplaySurface::height, surface.raster().data());
        else
            writePng(out, magnified(screenImage(surface), pictureScale));
    });
}

void refuseFolderAt(const fs::path& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        fail(path, "cannot replace", EISDIR);
}

}  // namespace

void writeScreenPicture(const fs::path& path, const DisplaySurface& surface, int pictureScale) {
    refuseFolderAt(path);
    FaultPlan faults(std::nullopt);
    DumpFile picture(path, faults);
    writePicture(picture, surface, pictureScale);
    const std::array<DumpFile*, 1> files = {&picture};
    placeAll(files, faults);
}

void writeOutputFile(const fs::path& path, std::string_view bytes) {
    refuseFolderAt(path);
    FaultPlan faults(std::nullopt);
    DumpFile file(path, faults);
    writeWhole(file, [&](std::FILE* out) { std::fwrite(bytes.data(), 1, bytes.size(), out); });
    const std::array<DumpFile*, 1> files = {&file};
    placeAll(files, faults);
}

void writeScreenDump(const fs::path& folder, const DisplaySurface& surface,
                     const RunOutcome& outcome, std::optional<DumpFault> fault, int pictureScale) {
    std::error_code madeError;
    fs::create_directories(folder, madeError);
    if (madeError) fail(folder, "cannot make the folder", madeError.value());
    // A folder at a final name would be found only at the renames, with a
    // file or two already replaced.
    const std::array<fs::path, 3> paths = {folder / "screen.txt", folder / "screen.png",
                                           folder / "state.json"};
    for (const fs::path& path : paths) refuseFolderAt(path);

    FaultPlan faults(fault);
    DumpFile text(paths[0], faults);
    writeWhole(text, [&](std::FILE* out) {
        const std::string cells = screenText(surface);
        std::fwrite(cells.data(), 1, cells.size(), out);
    });
    DumpFile picture(paths[1], faults);
    writePicture(picture, surface, pictureScale);
    DumpFile state(paths[2], faults);
    writeWhole(state, [&](std::FILE* out) { writeStateJson(out, surface, outcome); });
    const std::array<DumpFile*, 3> files = {&text, &picture, &state};
    placeAll(files, faults);
}

}  // namespace wavesynth

#include "frontends/recording/recording_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "pc/key_script.hpp"

namespace wavesynth {

namespace {

int openForWriting(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
    return fd;
}

}  // namespace

KeyScriptRecorder::KeyScriptRecorder(const std::filesystem::path& path)
    : KeyScriptRecorder(openForWriting(path)) {}

KeyScriptRecorder::KeyScriptRecorder(int fd) : fd_(fd) {
    struct stat status {};
    rewritable_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    if (rewritable_) {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        rewritable_ = at >= 0;
        start_ = end_ = at >= 0 ? at : 0;
    }
}

KeyScriptRecorder::~KeyScriptRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

bool KeyScriptRecorder::write(const std::string& text, std::int64_t at) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = rewritable_
                              ? ::pwrite(fd_, text.data() + done, text.size() - done,
                                         static_cast<off_t>(at + static_cast<std::int64_t>(done)))
                              : ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void KeyScriptRecorder::add(Key key) {
    if (error_) return;
    if (!rewritable_) {
        const std::string text = keyScriptText(key);
        if (write(text, end_)) end_ += static_cast<std::int64_t>(text.size());
        return;
    }
    const auto from = static_cast<std::int64_t>(script_.add(key));
    const std::string& text = script_.text();
    if (write(text.substr(static_cast<std::size_t>(from)), start_ + from))
        end_ = start_ + static_cast<std::int64_t>(text.size());
}

Key RecordingHost::nextKey(CursorShape cursor) {
    const Key key = inner_.nextKey(cursor);
    recorder_.add(key);
    return key;
}

}  // namespace wavesynth

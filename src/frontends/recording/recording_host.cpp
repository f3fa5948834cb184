#include "frontends/recording/recording_host.hpp"

#include <fcntl.h>
#include <signal.h>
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

// A key whose run is written {Name*N}: one that does not stand as a
// character of its own.
bool runsAsName(Key key) {
    const std::string text = keyScriptText(key);
    return text.size() > 1 && text.front() == '{';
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
        end_ = at >= 0 ? at : 0;
    }
}

KeyScriptRecorder::~KeyScriptRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

bool KeyScriptRecorder::write(std::string_view text, std::int64_t at) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = rewritable_
                              ? ::pwrite(fd_, text.data() + done, text.size() - done,
                                         static_cast<off_t>(at + static_cast<std::int64_t>(done)))
                              : ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!error_) error_ = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool KeyScriptRecorder::cutBackTo(std::int64_t length) {
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

void KeyScriptRecorder::add(Key key) {
    if (error_) return;
    if (!rewritable_) {
        // A pipe or a terminal: a key's few bytes go in one write, whole or
        // not at all.
        write(keyScriptText(key), end_);
        return;
    }
    // No signal ends the process between the writes of one key, so that the
    // file is a whole script however the run ends.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    if (runCount_ > 0 && key == runKey_ && runCount_ < maxKeyRepeat) {
        extendRun();
    } else {
        const std::string text = keyScriptText(key);
        if (write(text, end_)) {
            runStart_ = end_;
            end_ += static_cast<std::int64_t>(text.size());
            runKey_ = key;
            runCount_ = runsAsName(key) ? 1 : 0;
        } else {
            cutBackTo(end_);  // a part written (the disk filled) is taken away
        }
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The run's text only grows ({Left} to {Left*2} ...). What it grows by is
// written first, past the end, and taken away again where that fails; only
// then is the text written over the old in place, which takes no more room.
void KeyScriptRecorder::extendRun() {
    const std::string old = keyScriptText(runKey_, runCount_);
    const std::string text = keyScriptText(runKey_, runCount_ + 1);
    const std::string_view grown = std::string_view(text).substr(old.size());
    if (!write(grown, end_)) {
        cutBackTo(end_);
        return;
    }
    if (!write(std::string_view(text).substr(0, old.size()), runStart_)) {
        // The old text back, or else the run taken out: the keys before it
        // stay a whole script.
        if (!write(old, runStart_) || !cutBackTo(end_)) cutBackTo(runStart_);
        return;
    }
    ++runCount_;
    end_ = runStart_ + static_cast<std::int64_t>(text.size());
}

Key RecordingHost::nextKey(CursorShape cursor) {
    const Key key = inner_.nextKey(cursor);
    recorder_.add(key);
    return key;
}

}  // namespace wavesynth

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
    // Only the last run's text can be rewritten by the next key.
    const std::size_t tailAt = script_.lastRunStart();
    const std::string oldTail = script_.text().substr(tailAt);
    const std::size_t from = script_.add(key);
    writeGrowth(oldTail, tailAt, from);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The script's text from `from` on is new or rewritten (oldTail is what stood
// from tailAt on before), and a run's text only grows ({Left} to {Left*2} ...).
// What lies past the old end is written first and taken away again where that
// fails; only then is the text written over the old in place, which takes no
// more room.
void KeyScriptRecorder::writeGrowth(std::string_view oldTail, std::size_t tailAt,
                                    std::size_t from) {
    const std::string_view text = script_.text();
    const std::size_t oldSize = tailAt + oldTail.size();
    const std::int64_t oldEnd = start_ + static_cast<std::int64_t>(oldSize);
    if (!write(text.substr(oldSize), oldEnd)) {
        cutBackTo(oldEnd);  // a part written (the disk filled) is taken away
        return;
    }
    const std::int64_t at = start_ + static_cast<std::int64_t>(from);
    if (!write(text.substr(from, oldSize - from), at)) {
        // The old text back, or else the run taken out: the keys before it
        // stay a whole script.
        if (!write(oldTail.substr(from - tailAt), at) || !cutBackTo(oldEnd)) cutBackTo(at);
        return;
    }
    end_ = start_ + static_cast<std::int64_t>(text.size());
}

Key RecordingHost::nextKey(CursorShape cursor) {
    const Key key = inner_.nextKey(cursor);
    recorder_.add(key);
    return key;
}

}  // namespace wavesynth

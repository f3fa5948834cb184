#pragma once

// While one lives, what the process writes to stderr goes nowhere. For
// looking for a device with SDL: the libraries under it tell of a missing
// display or sound card on stderr, over whatever the terminal shows, when
// the program only needs to know that there is none.

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace wavesynth {

class QuietErrors {
public:
    QuietErrors() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
#endif
    }
    ~QuietErrors() {
#if defined(__unix__) || defined(__APPLE__)
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
#endif
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_ = -1;
};

}  // namespace wavesynth

// The opening of the audio device on a thread of its own, whatever opens it.
#include <pthread.h>

#include <csignal>

#include "frontends/audio/tone_player.hpp"

namespace wavesynth {

void TonesOpening::start() {
    if (started_) return;
    started_ = true;
    if (!opener_.open) return;
    if (opener_.prepare) opener_.prepare();
    // Signals sent to the process are the frontend thread's: the opening's
    // thread, and the sound system's threads it starts, take none, so that a
    // stop or an end finds the frontend where it is (in the middle of a
    // write, say). A fault is still its own thread's.
    sigset_t sent, before;
    sigfillset(&sent);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigdelset(&sent, fault);
    pthread_sigmask(SIG_BLOCK, &sent, &before);
    opening_ = std::async(std::launch::async, opener_.open);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TonePlayer* TonesOpening::player() {
    start();
    if (opening_.valid()) {
        constexpr auto patience = std::chrono::milliseconds(500);
        const auto wait = waited_ ? std::chrono::milliseconds(0) : patience;
        waited_ = true;
        if (opening_.wait_for(wait) != std::future_status::ready) return nullptr;
        player_ = opening_.get();
    }
    return player_.get();
}

}  // namespace wavesynth

// The tones through SDL's audio, which needs no display: the terminal
// frontend sounds them as the window does.
#include "frontends/audio/tone_player.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "dialogue/bell_and_tones.hpp"
#include "sound/wave_sound.hpp"

namespace wavesynth {

namespace {

constexpr int wantedRate = 48000;
constexpr auto loudness = static_cast<std::int16_t>(toneLoudness * 32768);

class SdlTonePlayer final : public TonePlayer {
public:
    SdlTonePlayer() = default;
    ~SdlTonePlayer() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlTonePlayer(const SdlTonePlayer&) = delete;
    SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

    bool openDevice() {
        SDL_AudioSpec want{};
        want.freq = wantedRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;  // about 20 ms: a short latency, few wake-ups
        want.callback = &SdlTonePlayer::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device_ == 0) return false;
        rate_ = have.freq;
        // The device plays silence between tones, so that a tone starts
        // without the delay of waking it.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void start(int frequencyHz, double durationTicks, SoundUnder sound) override {
        const double seconds = toneSeconds(durationTicks);
        const bool audible = toneAudible(frequencyHz, rate_);
        Sound gone;
        SDL_LockAudioDevice(device_);
        samplesLeft_ = static_cast<long>(std::lround(seconds * rate_));
        step_ = audible ? static_cast<double>(frequencyHz) / rate_ : 0.0;
        phase_ = 0.0;
        // Under the same lock as the tone, so that the fade starts with its
        // first frame however late the next sound comes.
        if (sound == SoundUnder::FadedOut) gone = fadeOut();
        SDL_UnlockAudioDevice(device_);
        ends_ = std::chrono::steady_clock::now() + toneDuration(durationTicks);
    }

    std::chrono::steady_clock::time_point toneEnds() const override { return ends_; }

    void playSound(std::vector<std::int16_t> frames) override {
        Sound gone, replaced;
        SDL_LockAudioDevice(device_);
        gone = fadeOut();
        replaced = std::exchange(pending_, Sound{std::move(frames), 0});
        SDL_UnlockAudioDevice(device_);
        // The frames let go of are freed here, not on the audio thread.
    }

private:
    struct Sound {
        std::vector<std::int16_t> frames;
        double at = 0;  // the frame reached, between two of the device's
        bool ended() const { return !(at < static_cast<double>(frames.size())); }
        // The next frame at the device's rate (linear between the sound's
        // own where the rates differ).
        double next(double step) {
            const auto before = static_cast<std::size_t>(at);
            const double part = at - static_cast<double>(before);
            const double after = before + 1 < frames.size() ? frames[before + 1] : 0.0;
            const double value = frames[before] * (1 - part) + after * part;
            at += step;
            return value;
        }
    };

    // With the device locked: the sound playing starts fading out, and gives
    // the one that was fading before, if any, to be freed off the audio
    // thread.
    Sound fadeOut() {
        Sound gone;
        if (!sound_.ended()) {
            gone = std::exchange(fading_, std::move(sound_));
            fadeLeft_ = fadeLength();
        } else {
            gone = std::move(sound_);
        }
        sound_ = Sound{};
        return gone;
    }

    double fadeLength() const {
        return std::max(1.0, static_cast<double>(soundFadeFrames) * rate_ / soundFrameRateHz);
    }

    // On SDL's audio thread, with the device locked.
    static void SDLCALL fill(void* userdata, Uint8* stream, int length) {
        auto& self = *static_cast<SdlTonePlayer*>(userdata);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
        const double soundStep = static_cast<double>(soundFrameRateHz) / self.rate_;
        for (std::size_t i = 0; i < count; ++i) {
            double value = 0;
            if (self.samplesLeft_ > 0) {
                if (self.step_ != 0.0) {
                    value = self.phase_ < 0.5 ? loudness : -loudness;
                    self.phase_ += self.step_;
                    if (self.phase_ >= 1.0) self.phase_ -= 1.0;
                }
                --self.samplesLeft_;
            } else if (!self.pending_.frames.empty()) {
                std::swap(self.sound_, self.pending_);
                self.pending_.frames.clear();  // keeps its memory: nothing freed here
            }
            if (!self.fading_.ended() && self.fadeLeft_ > 0) {
                const double gain =
                    0.5 - 0.5 * std::cos(std::numbers::pi * self.fadeLeft_ / self.fadeLength());
                value += gain * self.fading_.next(soundStep);
                --self.fadeLeft_;
            }
            if (!self.sound_.ended()) value += self.sound_.next(soundStep);
            out[i] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
        }
    }

    SDL_AudioDeviceID device_ = 0;
    int rate_ = wantedRate;
    long samplesLeft_ = 0;
    double step_ = 0.0;  // cycles per sample
    double phase_ = 0.0;
    std::chrono::steady_clock::time_point ends_{};
    // The wave's sound: playing, cut short and fading out, waiting for the
    // tone to end.
    Sound sound_, fading_, pending_;
    double fadeLeft_ = 0;  // frames of the device
};

// ALSA, under SDL, tells of a missing sound card on standard error through
// its error handler ("cannot find card '0'" and seven lines more), over the
// terminal frontend's screen, when the program only needs to know that there
// is none: its handler is set to one that says nothing. The library is
// SDL's own, loaded with it (or here, for an SDL that would load it later),
// and stays loaded.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    void* const alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    const auto setHandler =
        reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsaError);
}

std::unique_ptr<TonePlayer> openSdlDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto player = std::make_unique<SdlTonePlayer>();
    if (!player->openDevice()) return nullptr;  // its destructor ends the audio subsystem
    return player;
}

// On the opening's thread, which ends with it.
std::unique_ptr<TonePlayer> openDevice() {
    quietAlsa();
    std::unique_ptr<TonePlayer> player = openSdlDevice();
    // What SDL keeps for a thread (the last error's message) it lets go of
    // by itself only for the threads it started.
    SDL_TLSCleanup();
    return player;
}

void ignoreSdlMessage(void*, int, SDL_LogPriority, const char*) {}

void prepareSdl() {
    // Ctrl+C belongs to the frontend: SDL is not to turn it into a quit
    // event. Set on the frontend's thread, not on the opening's, which is to
    // leave SDL's settings alone while the frontend's thread may read them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quietSdlLog();
}

}  // namespace

TonesOpening::Opener sdlTones() { return {prepareSdl, openDevice}; }

void quietSdlLog() { SDL_LogSetOutputFunction(&ignoreSdlMessage, nullptr); }

}  // namespace wavesynth

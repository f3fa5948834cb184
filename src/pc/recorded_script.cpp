#include "pc/recorded_script.hpp"

#include "pc/key_script.hpp"

namespace wavesynth {

namespace {

// A key whose run is written {Name*N}: one that does not stand as a
// character of its own.
bool runsAsName(Key key) {
    const std::string text = keyScriptText(key);
    return text.size() > 1 && text.front() == '{';
}

}  // namespace

std::size_t RecordedScript::add(Key key) {
    if (runCount_ > 0 && key == runKey_ && runCount_ < maxKeyRepeat) {
        text_.resize(runStart_);
        text_ += keyScriptText(key, ++runCount_);
        return runStart_;
    }
    runStart_ = text_.size();
    runKey_ = key;
    runCount_ = runsAsName(key) ? 1 : 0;
    text_ += keyScriptText(key);
    return runStart_;
}

}  // namespace wavesynth

#pragma once

// How the program talks to the user: the text screen's printing (plot/),
// and prompts and the reply line, numeric and letter replies, the key wait.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/host.hpp"
#include "dialogue/reply.hpp"
#include "model/numbers.hpp"
#include "plot/display_surface.hpp"
#include "plot/text_screen.hpp"

namespace wavesynth {

// Ctrl+C or Ctrl+Break while a reply was typed: the program ends at once,
// with exit status 0. Not a fault, so it has a type of its own.
struct BreakRequest {};

// The text screen, with the replies and the key waits of the host.
class Console : public TextScreen {
public:
    Console(DisplaySurface& surface, Host& host) : TextScreen(surface), host_(host) {}

    Host& host() { return host_; }

    // Writes the prompt as it stands, takes one reply line and gives its one
    // field; a reply that is not accepted is answered with "Redo from start"
    // and asked again.
    std::string readReply(std::string_view prompt);
    // The reply's value stored as a single; 0 gives the default when there is
    // one.
    Single numericReply(std::string_view prompt, std::optional<Single> defaultValue = {});
    // The reply with a to z upper-cased.
    std::string letterReply(std::string_view prompt);

    // Waits for one key press and gives its character; a key without one
    // gives 0 and keeps the second byte of its code for the next wait.
    std::uint8_t waitKey();
    // The keys typed ahead and a kept second byte are forgotten.
    void discardTypeAhead();

    // Starts a tone; a negative duration is refused.
    void beep(int frequencyHz, Single durationTicks);

private:
    std::string editReplyLine();

    Host& host_;
    std::optional<std::uint8_t> keptCode_;
};

}  // namespace wavesynth

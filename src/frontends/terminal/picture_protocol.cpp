/*
 * Settles how the graphics screen is drawn in two halves, with the terminal's replies arriving in
 * between. First the environment decides which questions are worth asking and they become one
 * string of bytes; later each parsed reply is folded into TerminalAnswers, and the final choice
 * weighs those answers against any explicit request. TerminalHost::ask waits on the attributes
 * flag set here, so that question has to go out last.
 */
#include "frontends/terminal/picture_protocol.hpp"

#include <algorithm>

namespace wavesynth {

namespace {

bool plausible(CellSize cell) {
    return cell.known() && cell.width <= largestCellSide && cell.height <= largestCellSide;
}

}  // namespace

CellSize cellOfArea(int pixelWidth, int pixelHeight, int columns, int rows) {
    // Refused before the divisions below, which a zero column or row count would break.
    if (pixelWidth <= 0 || pixelHeight <= 0 || columns <= 0 || rows <= 0) return {};
    // Whole-number division drops a border's spare pixels: 805 x 610 pixels for 80 x 25 cells
    // gives 10 x 24.
    const CellSize cell{pixelWidth / columns, pixelHeight / rows};
    return plausible(cell) ? cell : CellSize{};
}

std::optional<PictureProtocol> requestedPictures(std::optional<std::string_view> value) {
    // An empty optional equals no string, so an unset variable falls through to nullopt; matching
    // is exact, case included.
    if (value == "sixel") return PictureProtocol::Sixel;
    if (value == "kitty") return PictureProtocol::Kitty;
    if (value == "symbols") return PictureProtocol::Symbols;
    return std::nullopt;
}

PictureQuestions pictureQuestions(std::optional<PictureProtocol> requested, std::string_view term,
                                  bool inMultiplexer) {
    if (requested == PictureProtocol::Symbols) return {};
    // The Linux console, unless pictures were asked for all the same.
    if (!requested && term.starts_with("linux")) return {};
    const bool multiplexer =
        inMultiplexer || term.starts_with("screen") || term.starts_with("tmux");
    // With sixel requested, the answer could not alter the choice.
    const bool graphics = !multiplexer && requested != PictureProtocol::Sixel;
    return {.any = true, .graphics = graphics};
}

std::string questionBytes(const PictureQuestions& questions) {
    if (!questions.any) return {};
    std::string bytes;
    if (questions.graphics) {
        // A one-pixel picture, only checked, never kept or shown.
        bytes += "\x1b_Gi=" + std::to_string(graphicsQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    }
    bytes += "\x1b[16t\x1b[c";
    return bytes;
}

void TerminalAnswers::take(const TerminalReply& reply) {
    switch (reply.kind) {
    case TerminalReply::Kind::Attributes:
        // Set even for a malformed reply, so that the wait ends; only the sixel claim needs a
        // well-formed one.
        attributes = true;
        // Attribute 4: sixel graphics.
        sixel = reply.wellFormed &&
                std::find(reply.numbers.begin(), reply.numbers.end(), 4) != reply.numbers.end();
        break;
    case TerminalReply::Kind::CellSize:
        // A cell of 0, a sign, a padded figure or one beyond any cell: the
        // terminal's figures are not believed, and no picture is placed by
        // them.
        if (const CellSize size{reply.numbers[1], reply.numbers[0]};
            reply.wellFormed && plausible(size)) {
            cell = size;
        } else {
            // A cell accepted earlier stays, but this flag is not cleared by a later good reply.
            cellRefused = true;
        }
        break;
    case TerminalReply::Kind::Graphics:
        if (reply.id == graphicsQueryId) graphicsProtocol = reply.ok;
        break;
    case TerminalReply::Kind::Report:
    case TerminalReply::Kind::String: break;  // no question of these asked
    }
}

PictureProtocol choosePictures(std::optional<PictureProtocol> requested,
                               const TerminalAnswers& answers, CellSize cell) {
    if (requested) return *requested;
    // Comes before the protocol checks, so a size worked out from the window's pixels cannot
    // override the refusal.
    if (answers.cellRefused) return PictureProtocol::Symbols;
    if (answers.graphicsProtocol) return PictureProtocol::Kitty;
    if (answers.sixel && cell.known()) return PictureProtocol::Sixel;
    return PictureProtocol::Symbols;
}

}  // namespace wavesynth

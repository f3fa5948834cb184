#include "frontends/web/screen_reading.hpp"

#include <algorithm>
#include <utility>

#include "pc/charset.hpp"

namespace wavesynth {

namespace {

std::u32string decoded(std::string_view utf8) {
    std::u32string text;
    while (!utf8.empty()) {
        const Utf8Character c = decodeUtf8(utf8);
        text.push_back(c.valid ? c.value : U'\uFFFD');
        utf8.remove_prefix(c.length);
    }
    return text;
}

std::string encoded(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text) appendUtf8(utf8, c);
    return utf8;
}

// A character or text as a screen reader should say it: blanks alone would
// be said as nothing.
std::string spoken(std::u32string_view text) {
    if (text.empty()) return "blank";
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U' '; }))
        return text.size() == 1 ? "space" : std::to_string(text.size()) + " spaces";
    return encoded(text);
}

// A line as said: a cell of the picture that shows no character (U+FFFD in
// the screen's text, a trace crossing it) is no part of it.
std::string line(std::u32string_view text) {
    std::u32string kept;
    for (const char32_t c : text)
        if (c != U'\uFFFD') kept.push_back(c);
    while (!kept.empty() && kept.back() == U' ') kept.pop_back();
    return encoded(kept);
}

std::u32string_view from(const std::u32string& row, int column) {
    const auto at = static_cast<std::size_t>(std::max(column, 1) - 1);
    return at < row.size() ? std::u32string_view(row).substr(at) : std::u32string_view();
}

}  // namespace

std::vector<std::string> screenRows(const std::string& screenText) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < screenText.size()) {
        std::size_t end = screenText.find('\n', at);
        if (end == std::string::npos) end = screenText.size();
        std::string row = screenText.substr(at, end - at);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(std::move(row));
        at = end + 1;
    }
    return rows;
}

std::vector<std::string> ScreenReading::update(const std::vector<std::string>& rowsUtf8,
                                               TextCursor cursor, bool replyTyped) {
    std::vector<std::u32string> rows;
    for (const std::string& row : rowsUtf8) rows.push_back(decoded(row));
    const int count = static_cast<int>(rows.size());
    std::vector<std::string> said;

    // A screen of another size (the graph, the text screen again) is all new.
    std::vector<std::u32string> before = rows_;
    TextCursor was = cursor_;
    if (before.size() != rows.size()) {
        before.assign(rows.size(), std::u32string());
        was = {1, 1};
        typing_ = false;
    }

    const auto othersUnchanged = [&] {
        for (int i = 0; i < count; ++i)
            if (i + 1 != cursor.row &&
                rows[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)])
                return false;
        return true;
    };
    if (typing_ && replyTyped && cursor.row == replyRow_ && othersUnchanged()) {
        // The same reply, typed or edited: what was added to its end, or
        // else the whole reply as it now stands; a move alone, the
        // character the cursor reached.
        const auto& row = rows[static_cast<std::size_t>(cursor.row - 1)];
        const auto& old = before[static_cast<std::size_t>(cursor.row - 1)];
        const std::u32string_view reply = from(row, replyColumn_),
                                  oldReply = from(old, replyColumn_);
        if (reply != oldReply) {
            if (reply.size() > oldReply.size() && reply.substr(0, oldReply.size()) == oldReply &&
                cursor.column > was.column)
                said.push_back(spoken(reply.substr(oldReply.size())));
            else
                said.push_back(spoken(reply));
        } else if (cursor.column == was.column + 1 &&
                   static_cast<std::size_t>(cursor.column) > row.size() + 1) {
            said.push_back("space");  // a blank typed at the end, which the row does not keep
        } else if (cursor.column != was.column) {
            said.push_back(spoken(from(row, cursor.column).substr(0, 1)));
        }
    } else {
        // Lines written: the rows that differ from those before, after the
        // text scrolled up by the rows that make the most of them the same.
        int shift = 0, best = 0;
        for (int k = 0; k < count; ++k) {
            int same = 0;
            for (int i = 0; i + k < count; ++i) {
                const auto& row = rows[static_cast<std::size_t>(i)];
                same += !row.empty() && row == before[static_cast<std::size_t>(i + k)];
            }
            if (same > best) {
                shift = k;
                best = same;
            }
        }
        const auto previous = [&](int i) -> std::u32string {
            const int j = i + shift;
            return j < count ? before[static_cast<std::size_t>(j)] : std::u32string();
        };
        // The row written last, where the cursor is or the one it left by a
        // line end, is said last.
        const int last = cursor.column > 1 || cursor.row == 1 ? cursor.row : cursor.row - 1;
        std::vector<int> order;
        for (int i = 1; i <= count; ++i)
            if (i != last) order.push_back(i);
        if (last >= 1 && last <= count) order.push_back(last);
        for (const int row : order) {
            const auto& now = rows[static_cast<std::size_t>(row - 1)];
            const std::u32string old = previous(row - 1);
            if (now == old || now.empty()) continue;
            // On the row that was being written, only what came after it.
            if (row == was.row - shift && now.size() > old.size() &&
                now.substr(0, old.size()) == old) {
                said.push_back(spoken(now.substr(old.size())));
            } else if (std::string text = line(now); !text.empty()) {
                said.push_back(std::move(text));
            }
        }
        typing_ = replyTyped;
        replyRow_ = cursor.row;
        replyColumn_ = cursor.column;
    }
    if (!replyTyped) typing_ = false;
    rows_ = std::move(rows);
    cursor_ = cursor;
    return said;
}

}  // namespace wavesynth

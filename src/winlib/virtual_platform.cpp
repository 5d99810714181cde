/*
 * Plays both sides of a fake machine: a test queues input and presets state, and the Platform
 * overrides serve that state back to the library. The setup and override methods share the same
 * fields, so a cursor placed by setCursor is what readCursor reports, and setVideoMode wipes cells
 * written by setScreenText. Keys and mouse actions wait in script_, which consoleRead and
 * applyMouseSteps both pop from the front, so the order of pushing decides which of them can make
 * progress. Screen text enters through fromGlyphs as one byte per cell and leaves through text as
 * UTF-8.
 */
#include "winlib/virtual_platform.h"

#include "winlib/cp437.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// Reads one UTF-8 character from s at i (advancing i); a broken sequence gives U+FFFD.
char32_t nextUtf8(const std::string& s, size_t& i) {
    // The caller must make sure that i is inside s, because this byte is read unchecked.
    auto b = static_cast<uint8_t>(s[i++]);
    // Counts the continuation bytes that the lead byte announces; 80h to BFh can only continue a
    // character, so as a lead byte it gives -1.
    int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) {
        return 0xFFFD;
    }
    // The shift leaves just the payload bits of the lead byte. E2 96 88 has extra 2 and mask 0Fh,
    // so u goes 2h, 96h, 2588h.
    char32_t u = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it: C3 41 gives U+FFFD
        // and then 'A'.
        if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        u = (u << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
    }
    return u;
}

} // namespace

// The width is capped at 255 because readVideoMode reports it in one byte. cells_ is sized from
// cols_ and rows_, which works because both are declared before it. The BIOS byte holds the last
// row number, so 25 rows give 24, and 0 rows stay at 0.
VirtualPlatform::VirtualPlatform(uint16_t cols, uint16_t rows)
    : cols_(cols > 255 ? 255 : cols), rows_(rows), cells_(size_t(cols_) * rows_),
      biosRows_(static_cast<uint8_t>(rows > 0 ? rows - 1 : 0)) {}

std::string VirtualPlatform::fromGlyphs(const std::string& utf8) {
    // Built at the first call and kept until the program ends.
    static const auto* table = [] {
        auto* m = new std::unordered_map<char32_t, uint8_t>;
        // Later codes must not shadow the ordinary ASCII space.
        for (int c = 255; c >= 0; --c) {
            (*m)[kCp437Glyphs[c]] = static_cast<uint8_t>(c);
        }
        return m;
    }();
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        auto it = table->find(nextUtf8(utf8, i));
        out += it == table->end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

void VirtualPlatform::setScreenText(const std::vector<std::string>& lines, uint8_t attr) {
    for (int r = 0; r < rows_; ++r) {
        // Converting before indexing makes line.size() count cells instead of UTF-8 bytes. Surplus
        // lines and columns are dropped.
        std::string line = r < int(lines.size()) ? fromGlyphs(lines[size_t(r)]) : std::string();
        for (int c = 0; c < cols_; ++c) {
            uint8_t ch = c < int(line.size()) ? static_cast<uint8_t>(line[size_t(c)]) : ' ';
            setCell(c, r, Cell{ch, attr});
        }
    }
}

void VirtualPlatform::setCell(int col, int row, Cell c) {
    // Positions off the display are ignored, so callers need not clip.
    if (col >= 0 && col < cols_ && row >= 0 && row < rows_) {
        cells_[size_t(row) * cols_ + size_t(col)] = c;
    }
}

void VirtualPlatform::setCursor(uint8_t col, uint8_t row, uint8_t start, uint8_t end) {
    curCol_ = col;
    curRow_ = row;
    curStart_ = start;
    curEnd_ = end;
}

void VirtualPlatform::pushKey(uint16_t key) {
    script_.push_back({Step::Key, key, 0, 0});
}

void VirtualPlatform::pushKeys(const std::vector<uint16_t>& keys) {
    for (uint16_t k : keys) {
        pushKey(k);
    }
}

void VirtualPlatform::pushText(const std::string& text) {
    for (char c : text) {
        // The cast keeps a byte such as E9h at 00E9h; a signed char would widen it to FFE9h.
        pushKey(static_cast<uint8_t>(c));
    }
}

void VirtualPlatform::pushPress(uint16_t buttonBit, int col, int row) {
    script_.push_back({Step::Press, buttonBit, col, row});
}

void VirtualPlatform::pushRelease(uint16_t buttonBit, int col, int row) {
    script_.push_back({Step::Release, buttonBit, col, row});
}

void VirtualPlatform::pushMove(int col, int row) {
    script_.push_back({Step::Move, 0, col, row});
}

// The two steps sit next to each other in the queue, so one mouse query applies both before it
// answers.
void VirtualPlatform::pushClick(uint16_t buttonBit, int col, int row) {
    pushPress(buttonBit, col, row);
    pushRelease(buttonBit, col, row);
}

void VirtualPlatform::setTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
    // 1:02:03.04 becomes 62 minutes, 3723 seconds and then 372304 hundredths.
    time_ = ((uint32_t(hour) * 60 + minute) * 60 + second) * 100 + hundredths;
}

void VirtualPlatform::advanceTime(uint32_t hundredths) {
    // Wraps at midnight: one hundredth after 23:59:59.99, 8639999 becomes 0.
    time_ = (time_ + hundredths) % (24u * 60 * 60 * 100);
}

Cell VirtualPlatform::cell(int col, int row) const {
    // Off-display cells read as a default Cell, so text and attrText accept rectangles that hang
    // over the edge.
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return Cell{};
    }
    return cells_[size_t(row) * cols_ + size_t(col)];
}

std::string VirtualPlatform::rowText(int row) const {
    return text(0, row, cols_, 1);
}

std::string VirtualPlatform::text(int col, int row, int width, int height) const {
    std::string out;
    for (int r = row; r < row + height; ++r) {
        if (r > row) {
            out += '\n';
        }
        for (int c = col; c < col + width; ++c) {
            // One cell can add several bytes, so columns can't be found by indexing the result.
            out += cp437ToUtf8(cell(c, r).ch);
        }
    }
    return out;
}

std::string VirtualPlatform::attrText(int col, int row, int width, int height) const {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int r = row; r < row + height; ++r) {
        if (r > row) {
            out += '\n';
        }
        for (int c = col; c < col + width; ++c) {
            if (c > col) {
                out += ' ';
            }
            uint8_t a = cell(c, r).attr;
            // The high digit comes first, so attribute 1Fh is written as 1F.
            out += hex[a >> 4];
            out += hex[a & 15];
        }
    }
    return out;
}

bool VirtualPlatform::acquire(std::string& why) {
    // A refused attempt changes neither acquired_ nor the count.
    if (!acquireFailure_.empty()) {
        why = acquireFailure_;
        return false;
    }
    acquired_ = true;
    ++acquireCount_;
    return true;
}

void VirtualPlatform::release() {
    acquired_ = false;
    ++releaseCount_;
}

void VirtualPlatform::readVideoMode(uint8_t& mode, uint8_t& cols) {
    mode = mode_;
    cols = static_cast<uint8_t>(cols_);
}

bool VirtualPlatform::setVideoMode(uint8_t mode) {
    // Records every request, even for the mode already set; the display size stays as constructed.
    modesSet_.push_back(mode);
    mode_ = mode;
    for (Cell& c : cells_) {
        c = Cell{' ', 0x07};
    }
    return true;
}

void VirtualPlatform::setCursorShape(uint8_t start, uint8_t end) {
    curStart_ = start;
    curEnd_ = end;
}

void VirtualPlatform::setCursorPos(uint8_t col, uint8_t row) {
    curCol_ = col;
    curRow_ = row;
}

void VirtualPlatform::readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) {
    col = curCol_;
    row = curRow_;
    start = curStart_;
    end = curEnd_;
}

void VirtualPlatform::waitForInput() {
    ++waits_;
    if (onWait_) {
        // The callback may push script steps, which the next read or mouse query then finds.
        onWait_();
    }
}

bool VirtualPlatform::consoleRead(uint8_t& ch) {
    // The second half of an extended key comes before any look at the script, which may by now be
    // empty or have a mouse action in front.
    if (secondByte_) {
        secondByte_ = false;
        ch = pendingScan_;
        return true;
    }
    if (script_.empty()) {
        // Runs before the emptiness test below, so a key pushed by the callback is delivered by
        // this same read.
        if (onEnd_) {
            onEnd_();
        }
        // Counts only reads that stay empty after the callback; taking a key sets the count back
        // to 0.
        if (script_.empty() && ++emptyReads_ > 1000000) {
            std::fprintf(stderr, "virtual platform: waiting for a key after the script ended\n");
            std::abort();
        }
    }
    if (script_.empty() || script_.front().kind != Step::Key) {
        return false;
    }
    emptyReads_ = 0;
    uint16_t key = script_.front().value;
    script_.pop_front();
    // A nonzero low byte is the whole key and the high byte is dropped. 4800h has a zero low byte,
    // so it reads as 0 and then 48h.
    if ((key & 0xFF) != 0) {
        ch = static_cast<uint8_t>(key & 0xFF);
    } else {
        // An extended key: 0 now, the scan code at the next read.
        ch = 0;
        pendingScan_ = static_cast<uint8_t>(key >> 8);
        secondByte_ = true;
    }
    return true;
}

void VirtualPlatform::systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second,
                                 uint8_t& hundredths) {
    uint32_t t = time_;
    hundredths = static_cast<uint8_t>(t % 100);
    t /= 100;
    second = static_cast<uint8_t>(t % 60);
    t /= 60;
    minute = static_cast<uint8_t>(t % 60);
    hour = static_cast<uint8_t>(t / 60);
    // Stepping after the split means the caller gets the time from before the step.
    advanceTime(timeStep_);
}

void VirtualPlatform::applyMouseSteps() {
    while (!script_.empty() && script_.front().kind != Step::Key) {
        // Copied because pop_front destroys the element that a reference would point to.
        const Step s = script_.front();
        script_.pop_front();
        switch (s.kind) {
        case Step::Press:
            mouse_.press(s.value, s.col, s.row);
            break;
        case Step::Release:
            mouse_.release(s.value, s.col, s.row);
            break;
        default:
            mouse_.moveTo(s.col, s.row);
            break;
        }
    }
}

bool VirtualPlatform::mouseReset(uint16_t& buttons) {
    // Leaves queued mouse actions in the script; they wait for the next state, press or release
    // query.
    return mouse_.reset(buttons);
}

uint16_t VirtualPlatform::mouseState(int16_t& x, int16_t& y) {
    applyMouseSteps();
    return mouse_.state(x, y);
}

uint16_t VirtualPlatform::mousePressInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) {
    applyMouseSteps();
    return mouse_.pressInfo(button, count, x, y);
}

uint16_t VirtualPlatform::mouseReleaseInfo(uint16_t button, uint16_t& count, int16_t& x,
                                           int16_t& y) {
    applyMouseSteps();
    return mouse_.releaseInfo(button, count, x, y);
}

/*
 * Prepares one input for printing in three steps that must run in order: open, examine,
 * startReading. Opening fills in the shown name, date and time, or leaves an errno in openError,
 * after which examining does nothing. Examining settles the encoding from the first bytes, and
 * startReading turns that choice into a decoder, or into none for plain code-page bytes without
 * extra glyphs.
 */
#include "postscript/input_file.h"

#include "postscript/unicode_map.h"
#include "support/file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <time.h>

void InputFile::open(const char* name) {
    path = shownInputName(name);
    std::time_t when = 0;
    if (std::strcmp(name, kStdinName) == 0) {
        in.openStandardInput();
        when = std::time(nullptr);
        readOnce = true;
    } else if (!in.open(name)) {
        openError = errno;
        return;
    } else {
        struct stat st;
        if (::fstat(in.fd(), &st) != 0) {
            return;
        }
        when = st.st_mtime;
        readOnce = !S_ISREG(st.st_mode);
    }
    std::tm local{};
    localtime_r(&when, &local);
    // tm_year counts from 1900 and is negative before it, hence the second modulo: 2024 gives 124
    // and prints 24, 1895 gives -5 and prints 95.
    std::snprintf(dateText, sizeof dateText, "%d/%d/%02d", local.tm_mon + 1, local.tm_mday,
                  (local.tm_year % 100 + 100) % 100);
    std::snprintf(timeText, sizeof timeText, "%d:%02d", local.tm_hour, local.tm_min);
}

void InputFile::examine(EncodingSetting setting) {
    if (!in.isOpen()) {
        return;
    }
    size_t n = 0, bom = 0;
    bool whole = false;
    const char* block = in.firstBlock(n, whole);
    // UTF-16 text is full of NUL bytes; whatever the setting, it is not what looks binary.
    if (std::memchr(block, 0, n) != nullptr) {
        // This mark is thrown away; the call only asks whether the NULs come from UTF-16.
        size_t mark = 0;
        const TextEncoding detected = detectEncoding(EncodingSetting::Auto, block, n, whole, mark);
        looksBinary = detected != TextEncoding::Utf16Le && detected != TextEncoding::Utf16Be;
    }
    // Leaves encoding at its CodePage default and drops no byte-order mark, so those bytes stay in
    // the text.
    if (setting == EncodingSetting::CodePage) {
        return;
    }
    if (setting == EncodingSetting::Auto && !whole && !readOnce &&
        findNonAscii(block, block + n) == block + n) {
        // A regular file is judged by its first bytes that are not ASCII, wherever they lie:
        // a bounded look ahead, then the reading starts over.
        block = in.blockFromFirstNonAscii(n, whole);
        encoding = looksLikeUtf8(block, n, whole) ? TextEncoding::Utf8 : TextEncoding::CodePage;
        // No mark needs dropping here, since the first block was all ASCII.
        in.rewind();
        return;
    }
    encoding = detectEncoding(setting, block, n, whole, bom);
    charset = setting.charset;
    in.dropFirstBytes(bom);
}

void InputFile::startReading(int codePage, bool extraGlyphs, bool latinFont) {
    header = shownName(path.c_str(), codePage, latinFont);
    if (latinFont && encoding != TextEncoding::CodePage) {
        decoder.emplace(encoding, latinTable(), kLatinSubstitute, charset);
        in.setDecoder(&*decoder);
    } else if (encoding != TextEncoding::CodePage || extraGlyphs) {
        decoder.emplace(encoding, unicodeTable(codePage, extraGlyphs), kSubstituteByte, charset,
                        extraGlyphs ? catalogueFontCodes() : nullptr);
        in.setDecoder(&*decoder);
    }
}

// Compressed files print as their text, against the built program and files made by the
// real gzip, bzip2, xz and zstd: recognised by their first bytes (any name, standard input
// too), joined streams, and damaged data named in one line after what was read before it.
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::TempDir;

// Runs a shell command line in dir in which "$0" is the built quillet.
ProgramResult shell(const TempDir& dir, const std::string& command) {
    testsupport::ProgramSpec spec;
    spec.args = {"/bin/sh", "-c", command, QUILLET_EXE};
    spec.cwd = dir.path();
    spec.setEnv = {{"HOME", dir.path()}, {"PAPERSIZE", "letter"}};
    spec.unsetEnv = {"QUILLET_CODEPAGE", "QUILLET_ENCODING", "PAPERCONF", "XDG_CONFIG_HOME"};
    return testsupport::runProgram(spec);
}

// The document in out.ps without its creation date.
std::string document(const TempDir& dir) {
    std::string doc = readFile(dir.file("out.ps"));
    const size_t date = doc.find("%%CreationDate");
    return date == std::string::npos ? doc : doc.erase(date, doc.find('\n', date) - date);
}

// About 400 KB of text over many pages, with a form feed and accents in UTF-8, so that the
// unpacked text spans many reads; its letters are scrambled so that half of the compressed
// data holds whole blocks of it.
std::string sampleText() {
    std::string text;
    uint32_t seed = 12345;
    for (int i = 0; i < 6000; ++i) {
        text += "line " + std::to_string(i) + " caf\xC3\xA9 ";
        for (int k = 0; k < 50; ++k) {
            seed = seed * 1103515245 + 12345;
            text += static_cast<char>('a' + (seed >> 16) % 26);
        }
        text += i == 100 ? "\f\n" : "\n";
    }
    return text;
}

struct Format {
    const char* name;
    const char* compress; // the command that writes standard input compressed
};

const std::vector<Format> kFormats = {
    {"gzip", "gzip -c"}, {"bzip2", "bzip2 -1 -c"}, {"xz", "xz -c"}, {"zstd", "zstd -q -c"}};

TEST(CompressedInput, EachFormatPrintsAsItsText) {
    TempDir dir;
    dir.write("f.txt", sampleText());
    ProgramResult plain = shell(dir, "\"$0\" -h -oout.ps f.txt");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The header names the file and its time: the same name and time (touch -r) for every
    // run below.
    const std::string expected = document(dir);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(shell(dir, std::string(f.compress) + " f.txt > packed").status, 0);
        struct Run {
            const char* how;
            std::string command;
        };
        const std::vector<Run> runs = {
            // Told by the first bytes, whatever the name.
            {"named f.txt", "mv f.txt plain && cp packed f.txt && touch -r plain f.txt && \"$0\" "
                            "-h -oout.ps f.txt; "
                            "s=$?; mv plain f.txt; exit $s"},
            // Two streams one after the other are one text (pigz, cat a.gz b.gz).
            {"joined",
             "head -c 200000 f.txt > a && tail -c +200001 f.txt > b && " + std::string(f.compress) +
                 " a > joined && " + f.compress +
                 " b >> joined && mv f.txt plain && cp joined f.txt && touch -r plain f.txt && "
                 "\"$0\" -h -oout.ps f.txt; s=$?; mv plain f.txt; exit $s"},
        };
        for (const Run& run : runs) {
            ProgramResult r = shell(dir, run.command);
            EXPECT_EQ(r.status, 0) << run.how << ": " << r.err;
            EXPECT_EQ(r.err, "") << run.how;
            EXPECT_EQ(document(dir), expected) << run.how;
        }
        // Standard input too; its header says "stdin", so it is compared with the plain
        // text read the same way.
        ProgramResult piped = shell(dir, "\"$0\" -oout.ps - < packed");
        EXPECT_EQ(piped.status, 0) << piped.err;
        const std::string fromPipe = document(dir);
        shell(dir, "\"$0\" -oout.ps - < f.txt");
        EXPECT_EQ(fromPipe, document(dir));
        EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");
    }
}

TEST(CompressedInput, DamagedDataIsAnErrorAfterWhatWasReadBefore) {
    TempDir dir;
    dir.write("f.txt", sampleText());
    dir.write("a.txt", "the file before\n");
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(shell(dir, std::string(f.compress) + " f.txt > packed").status, 0);
        const std::string packed = readFile(dir.file("packed"));
        std::string flipped = packed;
        for (size_t i = packed.size() / 2; i < packed.size() / 2 + 64; ++i) {
            flipped[i] = static_cast<char>(~flipped[i]);
        }
        const std::string expectedErr =
            std::string("Could not read doc.") + f.name + ": damaged " + f.name + " data\n";
        for (const std::string& damaged : {packed.substr(0, packed.size() / 2), flipped}) {
            dir.write(std::string("doc.") + f.name, damaged);
            ProgramResult r = shell(dir, std::string("\"$0\" -oout.ps a.txt doc.") + f.name);
            EXPECT_EQ(r.status, 1);
            // The last line names the file; before it there may be notes about the text
            // the damaged data unpacked to.
            EXPECT_GE(r.err.size(), expectedErr.size());
            EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), expectedErr.size())),
                      expectedErr);
            // The text before the damage is printed, and the document is whole.
            const std::string doc = document(dir);
            EXPECT_NE(doc.find("(the file before)"), std::string::npos);
            EXPECT_NE(doc.find("(line 0 caf"), std::string::npos);
            EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");
        }
    }
}

TEST(CompressedInput, TextThatLooksLikeAMagicNumberStaysText) {
    TempDir dir;
    // "BZh" and a digit begin a bzip2 stream only with a block's magic after them.
    for (const std::string& text :
         std::vector<std::string>{"BZh9 is not bzip2\n", std::string("\x1F\x8B", 2) + "x\n"}) {
        dir.write("t.txt", text);
        ProgramResult r = shell(dir, "\"$0\" -oout.ps t.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(document(dir).find(text[0] == 'B' ? "(BZh9 is not bzip2)" : "x)out"),
                  std::string::npos);
    }
}

} // namespace

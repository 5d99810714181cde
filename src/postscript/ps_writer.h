#pragma once
// PostScriptWriter: the document as PostScript (DSC comments, the glyph font, a prolog of
// procedures, one page body per page), the form every printer and spooler takes.

#include "postscript/page_writer.h"
#include "postscript/ps_string.h"
#include "support/text_decoder.h"

class PostScriptWriter final : public DocumentWriter {
  public:
    using DocumentWriter::DocumentWriter;

    void beginDocument(const DocumentSettings& settings) override;
    void finishDocument(int32_t sheets) override;
    void beginPage(const PagePlace& place, const PageHeader* header) override;
    void grayBar() override;
    // Inline: pagination calls it for every short line.
    void line(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) override {
        static constexpr char kShow[] = "out\n";
        if (switches_ && hasFontSwitch(text, n)) {
            writeSwitchedLine(prefix, prefixLen, text, n);
            return;
        }
        writePaddedStringThen(out_, prefix, prefixLen, text, n, kShow, sizeof kShow - 1);
    }
    void plainLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) override {
        static constexpr char kShow[] = "out\n";
        writePaddedStringThen(out_, prefix, prefixLen, text, n, kShow, sizeof kShow - 1);
    }
    void switchedLine(const char* prefix, uint32_t prefixLen, const char* text,
                      uint32_t n) override {
        writeSwitchedLine(prefix, prefixLen, text, n);
    }
    // The columns in strings as line shows them, a bold one shown twice (0.05 of the font
    // size apart, so a reader takes the second for the same character), an underlined run
    // with a rule 0.15 of the font size below the base line.
    void markedLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n,
                    const unsigned char* marks) override;
    void blankLine() override;
    void beginLine(const char* prefix, uint32_t prefixLen) override;
    void lineText(const char* text, size_t n) override;
    void endLine() override;
    void endPage(const PagePlace& place, bool footer, bool sheetEnds) override;

  private:
    // A line whose text has font switches: its strings shown in turn, with a switch to the
    // font each switch byte chooses between them.
    void writeSwitchedLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n);
    // Bytes of a line with switches; lineOpen_ says whether a string is open.
    void writeSwitchedText(const char* text, size_t n);
    void writeHeaderComments(const DocumentSettings& settings);
    void writeProlog();
    void writeSetup(const DocumentSettings& settings);

    bool switches_ = false;  // lines carry font switches
    unsigned char font_ = 0; // the font the last switch chose
    bool lineOpen_ = false;  // a string of a line with switches is open
    bool lineMoved_ = false; // the line had a switch: it is at its start and ends with E
};

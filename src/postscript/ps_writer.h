#pragma once
// PostScriptWriter: the document as PostScript (DSC comments, the glyph font, a prolog of
// procedures, one page body per page), the form every printer and spooler takes.

#include "postscript/page_writer.h"
#include "postscript/ps_string.h"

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
        writePaddedStringThen(out_, prefix, prefixLen, text, n, kShow, sizeof kShow - 1);
    }
    void blankLine() override;
    void beginLine(const char* prefix, uint32_t prefixLen) override;
    void lineText(const char* text, size_t n) override;
    void endLine() override;
    void endPage(const PagePlace& place, bool footer, bool sheetEnds) override;

  private:
    void writeHeaderComments(const DocumentSettings& settings);
    void writeProlog();
    void writeSetup(const DocumentSettings& settings);
};

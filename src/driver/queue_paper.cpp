/*
 * Chooses the paper a print job is laid out on from the names a print server gives. readQueuePaper
 * turns a PPD into a default name and a table of sizes, which the caller hands to jobPaper. That
 * function tries the job's media items, then the queue's default, each through pageSizeNamed, and
 * falls back to the system's paper when neither yields a size. A size found this way goes through
 * paperForSize, which reduces it to a paper letter, with a note when the fit is not exact. Sizes
 * are in points throughout, and no state is kept between calls.
 */
#include "driver/queue_paper.h"

#include "options/system_paper.h"
#include "postscript/print_job.h"
#include "support/console.h"
#include "support/messages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>

namespace {

// The lengths are compared first because strncasecmp gets only one length and a string_view need
// not end in a NUL.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A PPD line's keyword value after "*Keyword:", blanks taken off; empty when the line is
// not that keyword.
std::string_view keywordValue(std::string_view line, std::string_view keyword) {
    // The colon must follow the keyword directly, so a longer keyword that merely begins with this
    // one is not taken for it.
    if (!startsWith(line, keyword) || line.size() <= keyword.size() ||
        line[keyword.size()] != ':') {
        return {};
    }
    std::string_view value = line.substr(keyword.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    // getline removes only the line feed, so a PPD with CRLF line ends still has a carriage return
    // here.
    while (!value.empty() && std::strchr(" \t\r", value.back()) != nullptr) {
        value.remove_suffix(1);
    }
    return value;
}

// "W H" (the value of a *PaperDimension, quotes taken off) as a size; false unless both are
// positive numbers.
bool parseDimension(std::string_view text, PageSize& size) {
    const std::string value(text);
    char* end = nullptr;
    size.width = std::strtod(value.c_str(), &end);
    const char* rest = end;
    size.height = std::strtod(rest, &end);
    // One test covers both numbers: if the first is missing, strtod leaves end at the start, the
    // second call fails at the same place and end equals rest. A closing quote after the height
    // just stops strtod.
    return end != rest && size.width > 0 && size.height > 0 && std::isfinite(size.width) &&
           std::isfinite(size.height);
}

// "WxH" followed by a unit: the size in points; false when it is no such size.
bool parseSizeWithUnit(std::string_view text, PageSize& size, double defaultUnit) {
    const std::string value(text);
    const char* start = value.c_str();
    char* end = nullptr;
    const double width = std::strtod(start, &end);
    if (end == start || *end != 'x') {
        return false;
    }
    const char* heightStart = end + 1;
    const double height = std::strtod(heightStart, &end);
    if (end == heightStart) {
        return false;
    }
    const std::string_view unit(end);
    // A defaultUnit of 0 makes the unit compulsory; any other value is the points per unit when
    // none is written.
    double points = defaultUnit;
    if (unit == "in") {
        points = 72;
    } else if (unit == "mm") {
        points = 72 / 25.4;
    } else if (unit == "cm") {
        points = 72 / 2.54;
    } else if (!unit.empty() || defaultUnit == 0) {
        return false;
    }
    // 210x297mm becomes 210 * 72 / 25.4 = 595.3 by 841.9 points. The size is stored before the
    // range check, so callers may use it only after true.
    size = {width * points, height * points};
    return width > 0 && height > 0 && std::isfinite(size.width) && std::isfinite(size.height);
}

struct QuilletPaper {
    char letter;
    PageSize size;
    const char* name;
};

// Quillet's papers, with the sizes the document is laid out for.
std::vector<QuilletPaper> quilletPapers() {
    std::vector<QuilletPaper> papers;
    for (char letter : {'l', 'g', 'a'}) {
        const PaperSpec spec = paperFor(letter, 'a');
        papers.push_back({letter, {double(spec.width), double(spec.height)}, spec.name});
    }
    return papers;
}

const char* paperName(char letter) {
    return paperFor(letter, 'a').name;
}

} // namespace

QueuePaper readQueuePaper(const char* path) {
    QueuePaper queue;
    if (path == nullptr || *path == '\0') {
        return queue;
    }
    std::ifstream in(path);
    std::string defaultMedia;
    std::string line;
    while (std::getline(in, line)) {
        // Within each keyword the last non-empty value in the file wins.
        if (const std::string_view v = keywordValue(line, "*DefaultPageSize"); !v.empty()) {
            queue.defaultName.assign(v);
        } else if (const std::string_view m = keywordValue(line, "*DefaultMedia"); !m.empty()) {
            defaultMedia.assign(m);
        } else if (startsWith(line, "*PaperDimension ")) {
            // *PaperDimension Name/Text: "W H"
            const std::string_view rest = std::string_view(line).substr(16);
            // For *PaperDimension A4/A4 210x297: "595 842" the name ends at the slash, giving A4
            // with 595 by 842; without a slash it ends at the colon.
            const size_t nameEnd = rest.find_first_of("/:");
            const size_t open = rest.find('"');
            PageSize size;
            if (nameEnd != std::string_view::npos && open != std::string_view::npos &&
                parseDimension(rest.substr(open + 1), size)) {
                queue.sizes.emplace_back(std::string(rest.substr(0, nameEnd)), size);
            }
        }
    }
    // Decided after the whole file is read, so the order of the two keywords in the PPD does not
    // matter.
    if (queue.defaultName.empty()) {
        queue.defaultName = defaultMedia;
    }
    return queue;
}

bool pageSizeNamed(std::string_view name, const QueuePaper& queue, PageSize& size) {
    // The queue's own table comes first, so its dimensions win over the built-in size of the same
    // name.
    for (const auto& [named, dimension] : queue.sizes) {
        if (sameName(named, name)) {
            size = dimension;
            return true;
        }
    }
    // PWG self-describing names: class_name_WxHunit, the size after the last '_'.
    const size_t lastUnderscore = name.rfind('_');
    // Two underscores are required: na_letter_8.5x11in passes 8.5x11in on, which gives 612 by 792.
    // A name that fails here still goes on to the tests below.
    if (lastUnderscore != std::string_view::npos && name.find('_') < lastUnderscore &&
        parseSizeWithUnit(name.substr(lastUnderscore + 1), size, 0)) {
        return true;
    }
    if (name.size() > 7 && sameName(name.substr(0, 7), "Custom.")) {
        // Without a unit the numbers are points, hence the factor 1. A malformed custom size ends
        // the search.
        return parseSizeWithUnit(name.substr(7), size, 1);
    }
    for (const QuilletPaper& paper : quilletPapers()) {
        if (sameName(name, paper.name)) {
            size = paper.size;
            return true;
        }
    }
    return false;
}

char paperForSize(PageSize size, bool& exact) {
    // The page's short and long side: a size named in landscape is the same paper.
    const double shortSide = std::min(size.width, size.height);
    const double longSide = std::max(size.width, size.height);
    constexpr double kSlack = 2; // points: PWG sizes in millimetres round differently
    const QuilletPaper* holder = nullptr;
    const QuilletPaper* nearest = nullptr;
    double nearestDistance = 0;
    // Kept in a local because holder and nearest point into it until the return.
    const std::vector<QuilletPaper> papers = quilletPapers();
    for (const QuilletPaper& paper : papers) {
        const double dw = paper.size.width - shortSide;
        const double dh = paper.size.height - longSide;
        if (std::fabs(dw) <= kSlack && std::fabs(dh) <= kSlack) {
            exact = true;
            return paper.letter;
        }
        // The paper's width is set against the short side, which relies on the papers being
        // upright. Of those large enough, the smallest area wins: with Letter as 612 by 792 and A4
        // as 595 by 842, a 420 by 595 page fits both and gets Letter (484704 against 500990).
        if (dw >= -kSlack && dh >= -kSlack &&
            (holder == nullptr ||
             paper.size.width * paper.size.height < holder->size.width * holder->size.height)) {
            holder = &paper;
        }
        // Used only when no paper holds the page. The first paper always sets nearest, so it is
        // not null at the return.
        const double distance = std::fabs(dw) + std::fabs(dh);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &paper;
            nearestDistance = distance;
        }
    }
    exact = false;
    return holder != nullptr ? holder->letter : nearest->letter;
}

// A non-empty named marks that size holds a valid result; size is not read otherwise.
char jobPaper(const std::string& media, const QueuePaper& queue) {
    PageSize size;
    std::string named;
    for (size_t start = 0; !media.empty();) {
        const size_t comma = media.find(',', start);
        // Without a further comma the count is huge and substr clips it to the end. For "tray1,A4"
        // the first item normally names no size, so the loop moves on to A4.
        const std::string_view item = std::string_view(media).substr(start, comma - start);
        if (pageSizeNamed(item, queue, size)) {
            named.assign(item);
            break;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (named.empty() && !media.empty()) {
        reportNote("media=%s names no page size: the queue's paper is used\n",
                   printableName(media.c_str()).c_str());
    }
    // The default may itself be a PWG or custom name, so it takes the same lookup; if that fails,
    // the system's paper follows without a further note.
    if (named.empty() && !queue.defaultName.empty() &&
        pageSizeNamed(queue.defaultName, queue, size)) {
        named = queue.defaultName;
    }
    if (named.empty()) {
        return systemPaperSize();
    }
    bool exact = false;
    const char letter = paperForSize(size, exact);
    if (!exact) {
        reportNote("Page size %s (%.0f x %.0f points) is not one of Letter, Legal and A4: "
                   "printing on %s\n",
                   printableName(named.c_str()).c_str(), size.width, size.height,
                   paperName(letter));
    }
    return letter;
}

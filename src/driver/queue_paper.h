#pragma once
// The paper of a print server's job: page sizes named as the queue's PPD names them (its
// *PaperDimension lines) or by their self-describing PWG names, turned into one of the
// papers Quillet lays pages out for (Letter, Legal, A4).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A page size in points, as named (portrait or landscape).
struct PageSize {
    double width = 0;
    double height = 0;
};

// What a queue's PPD says of page sizes: its default size's name (*DefaultPageSize, else
// *DefaultMedia; empty when it names none) and every *PaperDimension, by name.
struct QueuePaper {
    std::string defaultName;
    std::vector<std::pair<std::string, PageSize>> sizes;
};

// Reads the page sizes of the PPD file at path (the PPD environment variable of a filter);
// a null path or a file that cannot be read gives an empty QueuePaper. Never fails.
QueuePaper readQueuePaper(const char* path);

// The size a page-size name stands for, in this order: the queue's *PaperDimension of that
// name, a PWG self-describing name (na_letter_8.5x11in, iso_a5_148x210mm), a custom size
// (Custom.WxH in points, or with in, cm or mm after it), or Letter, Legal or A4; names
// compared without regard to case. False when the name stands for no size.
bool pageSizeNamed(std::string_view name, const QueuePaper& queue, PageSize& size);

// Quillet's paper letter for a page size ('l' letter, 'g' legal, 'a' A4): the one the size
// is (within 2 points either way round), else the smallest of them that holds the page,
// else the one nearest to it; `exact` tells whether the size was one of them. Never fails.
char paperForSize(PageSize size, bool& exact);

// The job's paper: the first item of `media` (a media or PageSize value, items separated
// by commas, such as "A4,tray1") that names a size, else the queue's default size, else the
// system's paper (systemPaperSize). A size that is not one of Quillet's papers is printed on
// the nearest with a note naming both; a media value that names no size, a note, and the
// paper that follows. Never fails.
char jobPaper(const std::string& media, const QueuePaper& queue);

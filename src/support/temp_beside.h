#pragma once
// A new file beside another, for writing a file completely before it takes that file's name
// by rename (the name then holds either the old file or the whole new one).

#include "support/file_descriptor.h"

#include <string>

// Creates a new empty file of mode 0600 (close-on-exec) with a unique hidden name in the
// directory of target; returns its descriptor and stores its path in path, or returns an
// empty owner with errno set (the directory is missing or may not be written).
FileDescriptor createBeside(const std::string& target, std::string& path);

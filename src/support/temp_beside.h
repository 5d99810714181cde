#pragma once
// A new file beside another, for writing a file completely before it takes that file's name
// by rename (the name then holds either the old file or the whole new one).

#include "support/file_descriptor.h"

#include <string>

// Creates a new empty file of mode 0600 (close-on-exec) with a unique hidden name in the
// directory of target; returns its descriptor and stores its path in path, or returns an
// empty owner with errno set (the directory is missing or may not be written).
FileDescriptor createBeside(const std::string& target, std::string& path);

// Removes the file at path if SIGTERM, SIGHUP, SIGINT or SIGQUIT ends the program before
// forgetOnSignal(): the handler removes it and the signal then ends the program as it would
// have (a signal the program ignores stays ignored). For the one temporary file being
// written: a later call replaces the path. Never fails (a path of PATH_MAX bytes or more is
// not removed).
void removeOnSignal(const std::string& path);
// Stops removing the file named to removeOnSignal and gives the signals back their earlier
// actions. Never fails; safe to call without removeOnSignal.
void forgetOnSignal();

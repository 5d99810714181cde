#pragma once
// Shared inside the input side of the window library; not part of the public interface.

#include "winlib/winlib.h"

// Makes WinDestroy release the hot regions and controls of a window; called whenever one is
// attached.
void InputAttachHook();
// Releases every hot region and control of a window (WinDestroy's hook).
void InputReleaseWindow(Window* w);

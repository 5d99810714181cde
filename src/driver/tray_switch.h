#pragma once
// The tray-option switch: rewrites the tray-option marker inside the program's executable
// file (after a backup copy), so later runs show or hide the paper-size and tray options.

// Writes suffix ("On" or "Off") into the marker of the executable at exePath; returns the
// exit status: 0 on success, 1 after a message on standard error.
int switchTrayOption(const char* suffix, const char* exePath);

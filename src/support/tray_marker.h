#pragma once
// The tray-option marker: a 15-byte slot in the program's initialised data, byte 0xAF,
// "trayOption", then a 4-byte suffix field ("On\0\0" shown, "Off\0" hidden). The tray-option
// switch rewrites the slot in the executable file; every run reads it from its own data.

// The marker's first bytes as they stand in the executable, used to find the slot.
inline constexpr char kTrayMarkerPrefix[] = "\xAFtrayOption";
inline constexpr int kTrayMarkerSize = 15;

// True when the loaded marker reads "trayOptionOn" after its one-byte prefix.
bool trayOptionsShown();

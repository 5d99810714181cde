#pragma once
// The failure of a size that no allocation can hold, reported as operator new reports
// running out of memory, so every container fails the same way.

// Calls the program's new-handler (which ends the run), then throws std::bad_alloc when
// there is none or it returns.
[[noreturn]] void failAsOutOfMemory();

// The conformance program's report: one observation per line, in a text form both builds print identically.
#pragma once

#include <cstdio>

// Writes one line, "topic: what was seen", to the report. printf-style.
void observe(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The report's destination; set once by WinMain before any observer runs.
void set_report(std::FILE* file);

// The observers, one per area of the interface. Each prints its lines in a fixed order.
void observe_windows();                        // window sizes, classes, messages, painting
void observe_gdi();                            // memory DCs, bitmaps, objects, BitBlt, FillRect, TextOutA
void observe_dialogs();                        // modal dialogs from the game's templates, their keyboard
void observe_images(const char* suiteFolder);  // LoadImageA on the BMP test suite and on missing files
void observe_timers_menus();                   // WM_TIMER's place in the queue, KillTimer, menu marks
void observe_files();                          // the file calls' results and error codes, locks
void observe_keys();         // shortcuts, characters from key presses, key state, greyed items
void observe_environment();  // GetEnvironmentVariableA's results and sizes

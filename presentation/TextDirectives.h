// Fills a text's printf-style directives from its arguments, the same way on every system the game is built
// for: numbered directives (%2$s) included, which the Windows C runtimes do not read.
#pragma once

#include <cstdarg>
#include <string>

// `format` with each directive replaced by its argument. %d, %i, %u, %x, %X and %c take an int, %s a C string
// (a null one shows as "(null)"), and %% is a percent sign; flags (-+ #0), a width and a precision (up to
// three digits each) may come before the letter. Numbered directives (%1$d ... %9$d) take their argument
// wherever they stand, so a translation can reorder them; unnumbered ones take the arguments in order.
// A text whose directives cannot be filled safely comes back as it is, without an argument read: an unknown
// or unfinished directive, numbered and unnumbered ones mixed, a number past the ninth or one that leaves an
// earlier argument unused, or one argument asked for as an int and as a string.
std::string FillDirectives(const char* format, va_list args);

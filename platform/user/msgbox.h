// The message box's text layout, apart from the box so it can be checked without a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::user {

using MeasureText = std::function<int(std::string_view)>;

// Breaks text into lines no wider than max_width: at each line break, else between words, else inside a word
// too long for a line. Runs of spaces between words become one; tabs count as spaces, carriage returns are
// dropped. Stops after max_lines lines, since a box cannot show more than its window holds.
std::vector<std::string> wrap_text(std::string_view text, int max_width, int max_lines,
                                   const MeasureText& measure);

}  // namespace brixel::user

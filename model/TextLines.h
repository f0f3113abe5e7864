// The lines of a small text file as the game's own files are read: split at '\n', a trailing '\r' dropped.
#pragma once

#include <string_view>
#include <vector>

// Every line, the first (the file's header) included; a file that ends in '\n' ends in an empty line.
inline std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 1;
  }
}

// Fills a text's printf-style directives from its arguments, the same way on every system the game is built
// for: numbered directives (%2$s) included, which the Windows C runtimes do not read.
#include "presentation/TextDirectives.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int MaxArguments = 9;
constexpr int MaxDigits = 3;  // of a width or a precision: no text needs a field of a thousand characters

enum class Kind { Unused, Int, Text };

// One directive of the text: where it stands, which argument it takes (-1 for %%), and the directive
// without its number, as the C library reads it.
struct Directive {
  std::size_t start = 0;
  std::size_t end = 0;
  int argument = -1;
  Kind kind = Kind::Unused;
  std::string plain;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads up to MaxDigits digits at `at` into `plain`; false when there are more.
bool TakeDigits(const char* format, std::size_t& at, std::string& plain) {
  int digits = 0;
  for (; IsDigit(format[at]); ++at, ++digits) {
    plain += format[at];
  }
  return digits <= MaxDigits;
}

// The directives of `format` and the kind of each argument they take; false when the text cannot be filled
// safely.
bool ReadDirectives(const char* format, std::vector<Directive>& directives,
                    std::array<Kind, MaxArguments>& kinds, int& arguments) {
  bool numbered = false;
  bool unnumbered = false;
  int next = 0;
  for (std::size_t at = 0; format[at] != '\0'; ++at) {
    if (format[at] != '%') {
      continue;
    }
    Directive directive;
    directive.start = at++;
    if (format[at] == '%') {
      directive.end = at + 1;
      directive.plain = "%";
      directives.push_back(directive);
      continue;
    }
    std::size_t after = at;
    int number = 0;
    while (IsDigit(format[after]) && number <= MaxArguments) {
      number = number * 10 + (format[after++] - '0');
    }
    if (after > at && format[after] == '$') {
      if (number < 1 || number > MaxArguments) {
        return false;
      }
      directive.argument = number - 1;
      numbered = true;
      at = after + 1;
    } else {
      directive.argument = next++;
      unnumbered = true;
    }
    directive.plain = "%";
    while (format[at] != '\0' && std::strchr("-+ #0", format[at]) != nullptr) {
      directive.plain += format[at++];
    }
    if (!TakeDigits(format, at, directive.plain)) {
      return false;
    }
    if (format[at] == '.') {
      directive.plain += format[at++];
      if (!TakeDigits(format, at, directive.plain)) {
        return false;
      }
    }
    const char letter = format[at];
    if (letter != '\0' && std::strchr("diuxXc", letter) != nullptr) {
      directive.kind = Kind::Int;
    } else if (letter == 's') {
      directive.kind = Kind::Text;
    } else {
      return false;
    }
    directive.plain += letter;
    directive.end = at + 1;
    if ((numbered && unnumbered) || directive.argument >= MaxArguments) {
      return false;
    }
    Kind& kind = kinds[static_cast<std::size_t>(directive.argument)];
    if (kind != Kind::Unused && kind != directive.kind) {
      return false;
    }
    kind = directive.kind;
    arguments = std::max(arguments, directive.argument + 1);
    directives.push_back(directive);
  }
  // An argument skipped over cannot be passed by: its kind, and so its size, is not known.
  for (int i = 0; i < arguments; ++i) {
    if (kinds[static_cast<std::size_t>(i)] == Kind::Unused) {
      return false;
    }
  }
  return true;
}

// One argument as its directive asks for it.
struct Argument {
  int number = 0;
  const char* text = nullptr;
};

template <typename Value>
void Append(std::string& text, const std::string& plain, Value value) {
  const int length = std::snprintf(nullptr, 0, plain.c_str(), value);
  if (length <= 0) {
    return;
  }
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), plain.c_str(), value);
  text.append(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string FillDirectives(const char* format, va_list args) {
  std::vector<Directive> directives;
  std::array<Kind, MaxArguments> kinds{};
  int arguments = 0;
  if (!ReadDirectives(format, directives, kinds, arguments)) {
    return format;
  }
  std::array<Argument, MaxArguments> values{};
  for (int i = 0; i < arguments; ++i) {
    Argument& value = values[static_cast<std::size_t>(i)];
    if (kinds[static_cast<std::size_t>(i)] == Kind::Int) {
      value.number = va_arg(args, int);
    } else {
      value.text = va_arg(args, const char*);
    }
  }
  std::string text;
  std::size_t copied = 0;
  for (const Directive& directive : directives) {
    text.append(format + copied, directive.start - copied);
    copied = directive.end;
    if (directive.argument < 0) {
      text += '%';
      continue;
    }
    const Argument& value = values[static_cast<std::size_t>(directive.argument)];
    if (directive.kind == Kind::Int) {
      Append(text, directive.plain, value.number);
    } else {
      Append(text, directive.plain, value.text != nullptr ? value.text : "(null)");
    }
  }
  text.append(format + copied);
  return text;
}

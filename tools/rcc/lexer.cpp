// Splits one resource script or header into tokens: names, numbers, strings and punctuation.
#include "tools/rcc/lexer.h"

#include <cstdio>

namespace brixel::rcc {
namespace {

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_hex_digit(int c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_name_start(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(int c) {
  return is_name_start(c) || is_digit(c);
}
// Valid only for characters is_hex_digit accepts: OR-ing 0x20 lowers 'A' to 'F' into 'a' to 'f',
// so 'B' and 'b' both give 11.
int hex_value(int c) {
  return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// How a stray character is named in a message: itself when printable, its byte value otherwise.
std::string describe_char(int c) {
  // Only 0x21 to 0x7E print as themselves, so a space, control bytes and anything past ASCII are
  // named by their byte value.
  if (c >= 0x21 && c <= 0x7E) {
    return std::string("character '") + static_cast<char>(c) + "'";
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned>(c));
  return buffer;
}

// Each of these is a one-character punct token; '"' is absent because read_string takes strings
// whole.
constexpr std::string_view kPunctuators = ",|(){}+-~&*/%#";

}  // namespace

// Meant for messages and listings: tab, newline, carriage return, quote and backslash get their
// short escapes, other control bytes and bytes of 0x7F and above become \x with two hex digits, so
// 0xE9 shows as \xE9.
std::string quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\t':
        quoted += "\\t";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
          quoted += buffer;
        } else {
          quoted += ch;
        }
    }
  }
  return quoted + "\"";
}

std::string describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::kEnd:
      return "end of file";
    case TokenKind::kEndOfLine:
      return "end of line";
    case TokenKind::kString:
      // Long texts are cut: the line number already says where, the start says which.
      return token.text.size() > 24 ? quote(token.text.substr(0, 21)) + "..." : quote(token.text);
    default:
      return "'" + token.text + "'";
  }
}

Lexer::Lexer(std::string_view text, std::string_view file) : text_(text), file_(file) {
  // Editors on Windows like to start a UTF-8 file with a byte-order mark; it is not part of the script.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
    pos_ = 3;
  }
}

// Gives the byte as 0 to 255, or -1 past the end, so callers test peek() < 0 for end of text and a
// byte of 0xFF is never mistaken for it.
int Lexer::peek(std::size_t ahead) const {
  return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : -1;
}

// Every move forward goes through here so line_ counts each newline passed; at the end it does
// nothing, which keeps loops that stop on peek() < 0 from running off the text.
void Lexer::advance() {
  if (pos_ < text_.size()) {
    if (text_[pos_] == '\n') {
      ++line_;
    }
    ++pos_;
  }
}

void Lexer::fail(const std::string& message) const {
  throw CompileError(here(), message);
}

void Lexer::skip_block_comment() {
  const int opened = line_;
  advance();
  advance();
  while (!(peek() == '*' && peek(1) == '/')) {
    if (peek() < 0) {
      throw CompileError({file_, opened}, "comment is not closed");
    }
    advance();
  }
  advance();
  advance();
}

// Returns true, leaving the newline unread, only when stop_at_newline is set and a newline is
// next; returns false at the first character that is not a blank, a comment or a line
// continuation, end of text included. A backslash before \n or \r\n joins the two lines.
bool Lexer::skip_blanks(bool stop_at_newline) {
  for (;;) {
    const int c = peek();
    if (c == '\n') {
      if (stop_at_newline) {
        return true;
      }
      // Passing a newline marks the next token as first on its line, which read_token copies into
      // starts_line.
      at_line_start_ = true;
      advance();
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      advance();
    } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
      advance();
      if (peek() == '\r') {
        advance();
      }
      advance();
    } else if (c == '/' && peek(1) == '/') {
      line_comment();
    } else if (c == '/' && peek(1) == '*') {
      skip_block_comment();
    } else {
      return false;
    }
  }
}

// A comment that starts with "TRANSLATORS:" is kept for the catalogue, with the comment lines that follow it
// directly; every other comment is a blank.
void Lexer::line_comment() {
  // The text after the two slashes; the loop leaves pos_ on the newline, so line_ is still the
  // comment's own line when the note line is recorded.
  const std::size_t start = pos_ + 2;
  while (peek() >= 0 && peek() != '\n') {
    advance();
  }
  std::string_view body = text_.substr(start, pos_ - start);
  while (!body.empty() && (body.front() == ' ' || body.front() == '\t')) {
    body.remove_prefix(1);
  }
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t' || body.back() == '\r')) {
    body.remove_suffix(1);
  }
  constexpr std::string_view kMarker = "TRANSLATORS:";
  if (body.substr(0, kMarker.size()) == kMarker) {
    note_ = std::string(body);
    note_line_ = line_;
  } else if (!note_.empty() && note_line_ == line_ - 1) {
    note_ += "\n" + std::string(body);
    note_line_ = line_;
  }
}

Token Lexer::next() {
  return read_token(false);
}

Token Lexer::next_on_line() {
  return read_token(true);
}

// The token's location is taken after blanks are skipped, so it points at the token itself.
Token Lexer::read_token(bool stop_at_newline) {
  const std::size_t before = pos_;
  const bool newline = skip_blanks(stop_at_newline);
  Token token;
  token.where = here();
  // True whenever anything was skipped, a comment with no space around it included.
  token.space_before = pos_ != before;
  token.starts_line = at_line_start_;
  // advance has already counted the newline, so line_ - 1 puts the end-of-line token on the line
  // it ends.
  if (newline) {
    advance();
    at_line_start_ = true;
    token.kind = TokenKind::kEndOfLine;
    token.where.line = line_ - 1;
    return token;
  }
  const int c = peek();
  if (c < 0) {
    // In line mode the end of the text also ends the line, so a last line without a newline closes
    // as any other line would.
    token.kind = stop_at_newline ? TokenKind::kEndOfLine : TokenKind::kEnd;
    return token;
  }
  at_line_start_ = false;
  // A kept note goes to the next real token only; it is cleared after the move because a
  // moved-from string's contents are unspecified.
  token.note = std::move(note_);
  note_.clear();
  if (is_name_start(c)) {
    token.kind = TokenKind::kIdentifier;
    while (is_name_char(peek())) {
      token.text += static_cast<char>(peek());
      advance();
    }
  } else if (is_digit(c)) {
    read_number(token);
  } else if (c == '"') {
    read_string(token);
  } else if (kPunctuators.find(static_cast<char>(c)) != std::string_view::npos) {
    token.kind = TokenKind::kPunct;
    token.text = static_cast<char>(c);
    advance();
  } else {
    fail("unexpected " + describe_char(c));
  }
  return token;
}

// Hex or decimal digits accumulate in 64 bits; too_large stays set once the value passes
// 0xFFFFFFFF, so even if later digits wrap the 64-bit value the number is still refused.
// "4294967295" gives 0xFFFFFFFF; "4294967296" fails.
void Lexer::read_number(Token& token) {
  token.kind = TokenKind::kNumber;
  const std::size_t start = pos_;
  std::uint64_t value = 0;
  bool too_large = false;
  if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
    advance();
    advance();
    // "0x" with no hex digit after it fails here.
    if (!is_hex_digit(peek())) {
      fail("malformed number '" + std::string(text_.substr(start, pos_ - start)) + "'");
    }
    while (is_hex_digit(peek())) {
      value = value * 16 + static_cast<std::uint64_t>(hex_value(peek()));
      too_large = too_large || value > 0xFFFFFFFFu;
      advance();
    }
  } else {
    // Resource scripts read a leading zero as decimal, not octal.
    while (is_digit(peek())) {
      value = value * 10 + static_cast<std::uint64_t>(peek() - '0');
      too_large = too_large || value > 0xFFFFFFFFu;
      advance();
    }
  }
  // C's U and L suffixes are allowed and mean nothing here: every number is 32 bits.
  while (peek() == 'u' || peek() == 'U' || peek() == 'l' || peek() == 'L') {
    advance();
  }
  // A name character right after the digits or suffixes makes the whole run one bad number: "12ab"
  // is reported as malformed number '12ab' rather than split into 12 and ab.
  if (is_name_char(peek())) {
    while (is_name_char(peek())) {
      advance();
    }
    fail("malformed number '" + std::string(text_.substr(start, pos_ - start)) + "'");
  }
  if (too_large) {
    fail("number " + std::string(text_.substr(start, pos_ - start)) + " does not fit in 32 bits");
  }
  token.number = static_cast<std::uint32_t>(value);
  // text keeps the spelling with its suffixes, so "10U" has text 10U and number 10.
  token.text = std::string(text_.substr(start, pos_ - start));
}

// Starts on the opening quote and leaves pos_ after the closing one; text holds the decoded bytes,
// never the escapes themselves.
void Lexer::read_string(Token& token) {
  token.kind = TokenKind::kString;
  advance();
  for (;;) {
    const int c = peek();
    if (c < 0 || c == '\n') {
      throw CompileError(token.where, "string is not closed on its line");
    }
    advance();
    if (c == '"') {
      // Resource scripts write a quote inside a string by doubling it.
      if (peek() != '"') {
        return;
      }
      advance();
      token.text += '"';
      continue;
    }
    if (c != '\\') {
      token.text += static_cast<char>(c);
      continue;
    }
    const int e = peek();
    int value = -1;
    switch (e) {
      case 'n':
        value = '\n';
        break;
      case 't':
        value = '\t';
        break;
      case 'r':
        value = '\r';
        break;
      case 'a':
        value = '\a';
        break;
      case 'b':
        value = '\b';
        break;
      case 'f':
        value = '\f';
        break;
      case 'v':
        value = '\v';
        break;
      case '\\':
        value = '\\';
        break;
      case '"':
        value = '"';
        break;
      case '\'':
        value = '\'';
        break;
      case '?':
        value = '?';
        break;
      default:
        break;
    }
    if (value >= 0) {
      advance();
    } else if (e >= '0' && e <= '7') {
      value = 0;
      // At most three octal digits are taken: "\1234" reads as octal 123 followed by the character
      // '4'.
      for (int i = 0; i < 3 && peek() >= '0' && peek() <= '7'; ++i) {
        value = value * 8 + (peek() - '0');
        advance();
      }
      // Three octal digits reach 511, so \777 is refused; \377, at 255, is the largest accepted.
      if (value > 0xFF) {
        fail("octal escape in string is larger than a byte");
      }
    } else if (e == 'x' || e == 'X') {
      advance();
      if (!is_hex_digit(peek())) {
        fail("\\x in string is not followed by a hex digit");
      }
      value = 0;
      // At most two hex digits are taken: "\x414" reads as 0x41 then '4', which keeps every escape
      // to one byte.
      for (int i = 0; i < 2 && is_hex_digit(peek()); ++i) {
        value = value * 16 + hex_value(peek());
        advance();
      }
    } else if (e < 0 || e == '\n' || e == '\r') {
      throw CompileError(token.where, "string is not closed on its line");
    } else {
      fail(e >= 0x21 && e <= 0x7E
               ? "unknown escape sequence \\" + std::string(1, static_cast<char>(e)) + " in string"
               : "unknown escape sequence in string: a backslash before " + describe_char(e));
    }
    // Texts are handed to C-style calls, where a NUL would silently cut them short.
    if (value == 0) {
      fail("string contains a NUL character");
    }
    token.text += static_cast<char>(value);
  }
}

// Reads the name after #include on the same line: a newline before it is an error, and the closing
// mark must be on that line too. A '<' sets system and so chooses '>' as the close; nothing inside
// is unescaped, so backslashes in a path stay as written.
HeaderName Lexer::header_name() {
  if (skip_blanks(true) || (peek() != '"' && peek() != '<')) {
    fail("#include expects \"file\" or <file>");
  }
  HeaderName header;
  header.system = peek() == '<';
  const int close = header.system ? '>' : '"';
  advance();
  while (peek() != close) {
    if (peek() < 0 || peek() == '\n') {
      fail("#include file name is not closed");
    }
    header.name += static_cast<char>(peek());
    advance();
  }
  advance();
  if (header.name.empty()) {
    fail("#include file name is empty");
  }
  return header;
}

// Moves past the rest of the line and its newline, leaving pos_ at the next line's start. A block
// comment met on the way is skipped whole, so one that spans lines carries the skip on to the line
// it ends on, and a backslash right before the newline pulls the next line in too.
void Lexer::skip_line() {
  while (peek() >= 0 && peek() != '\n') {
    if (peek() == '/' && peek(1) == '*') {
      skip_block_comment();
    } else if (peek() == '\\' && peek(1) == '\n') {
      advance();
      advance();
    } else {
      advance();
    }
  }
  if (peek() == '\n') {
    advance();
  }
  at_line_start_ = true;
}

// Reads the word right after '#', passing spaces and tabs only; returns an empty string when none
// follows, as for a lone '#'.
std::string Lexer::directive_name() {
  while (peek() == ' ' || peek() == '\t') {
    advance();
  }
  std::string name;
  while (is_name_char(peek())) {
    name += static_cast<char>(peek());
    advance();
  }
  return name;
}

// Skips whole lines until one whose first non-blank character is '#', leaving pos_ just past it
// and returning true, or returns false at the end of the text. Skipped lines are never tokenized,
// so a malformed number or string on them raises no error.
bool Lexer::skip_to_directive() {
  for (;;) {
    while (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\f' || peek() == '\v') {
      advance();
    }
    if (peek() < 0) {
      return false;
    }
    if (peek() == '#') {
      advance();
      at_line_start_ = false;
      return true;
    }
    if (peek() == '/' && peek(1) == '*') {
      // A comment that opens a line may hide a '#' and end on a later line; what follows it still counts.
      skip_block_comment();
      continue;
    }
    skip_line();
  }
}

}  // namespace brixel::rcc

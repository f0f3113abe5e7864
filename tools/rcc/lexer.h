// Splits one resource script or header into tokens: names, numbers, strings and punctuation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/rcc/diagnostic.h"

namespace brixel::rcc {

enum class TokenKind {
  kEnd,        // end of the file
  kEndOfLine,  // only from Lexer::next_on_line, which reads directive lines
  kIdentifier,
  kNumber,
  kString,
  kPunct,  // one of , | ( ) { } + - ~ & * / % #
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;          // an identifier's spelling, a string's bytes (escapes decoded), a punctuator
  std::uint32_t number = 0;  // a number's value
  Location where;
  bool starts_line = false;   // first token on its line: a '#' there begins a directive
  bool space_before = false;  // tells "#define F(x)" (a function-like macro) from "#define F (x)"
  std::string note;  // a "// TRANSLATORS:" comment just before the token, for the translators' catalogue

  bool is_punct(char c) const { return kind == TokenKind::kPunct && text.size() == 1 && text[0] == c; }
};

// A text in double quotes with C escapes for tabs, quotes, backslashes and bytes outside printable ASCII, as
// messages and the dump show it.
std::string quote(std::string_view text);

// How a token is named in a message: 'BEGIN', '42', "text", ',' or "end of file".
std::string describe(const Token& token);

// A file name after #include, with the brackets it was written in.
struct HeaderName {
  std::string name;
  bool system = false;  // <name> rather than "name"
};

// Reads a file's text, which must outlive the lexer. Lines are counted from 1; "\r\n" ends a line like "\n";
// a backslash at the end of a line joins it to the next, as in C.
class Lexer {
 public:
  Lexer(std::string_view text, std::string_view file);

  // The next token, across lines. Comments are blanks.
  Token next();
  // The next token of a directive's line, or kEndOfLine once the line is over.
  Token next_on_line();
  // The file name that follows #include on the current line.
  HeaderName header_name();
  // Passes over the rest of the current line without reading tokens.
  void skip_line();
  // For a group that a false #ifdef leaves out: passes over lines until one starts with '#' and stops just
  // after it. Returns false at the end of the file. Nothing in between has to be valid script text.
  bool skip_to_directive();
  // The name of a directive in a left-out group, read without complaint about whatever it is ("" if none).
  std::string directive_name();

  Location here() const { return {file_, line_}; }

 private:
  int peek(std::size_t ahead = 0) const;
  void advance();
  // Passes over blanks and comments; returns true if it stopped at a newline (left unread) when asked to.
  bool skip_blanks(bool stop_at_newline);
  void skip_block_comment();
  Token read_token(bool stop_at_newline);
  void read_number(Token& token);
  void read_string(Token& token);
  [[noreturn]] void fail(const std::string& message) const;

  std::string_view text_;
  std::string_view file_;
  void line_comment();

  std::size_t pos_ = 0;
  int line_ = 1;
  std::string note_;   // the translators' note read since the last token
  int note_line_ = 0;  // the line of its last comment, so the next line's comment continues it
  bool at_line_start_ = true;
};

}  // namespace brixel::rcc

// Feeds the parser its tokens: follows #include, keeps #define'd names and expands them, obeys #ifdef.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/rcc/lexer.h"

namespace brixel::rcc {

// Reads a whole file, or gives nothing when it cannot. Tests and the fuzzer hand in files held in memory.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// The subset of the C preprocessor that resource scripts use: #include "file" (next to the including file,
// then in the include directories) and <file> (the built-in system headers), object-like #define and
// #undef, #ifdef, #ifndef, #else, #endif, and #pragma once.
class Preprocessor {
 public:
  Preprocessor(FileReader reader, std::vector<std::string> include_dirs);
  ~Preprocessor();

  // Starts on the main script, whose text the caller has read.
  void start(const std::string& path, std::string text);

  // The next token after directives and macros, or kEnd once the main script is over.
  Token next();

  // Whether a name would be known had the script included a system header; makes "unknown name" messages
  // point at the missing #include.
  static bool is_builtin_name(const std::string& name);

 private:
  struct Conditional {
    Location where;
    std::string directive;  // "#ifdef" or "#ifndef", for the message when #endif is missing
    bool seen_else = false;
  };
  struct Source {
    std::string path;
    std::unique_ptr<std::string> text;
    std::unique_ptr<Lexer> lexer;
    std::vector<Conditional> conditionals;
  };
  struct Macro {
    std::vector<Token> body;
    Location where;  // of its #define; file "<built-in>" for the system headers' names
  };
  struct Expansion {
    std::string name;
    std::vector<Token> tokens;
    std::size_t next = 0;
  };

  Token next_from_files();
  void directive(const Token& hash);
  void include(const Token& hash);
  void define(const Token& hash);
  void add_macro(const std::string& name, Macro macro);
  void begin_conditional(const Token& hash, const std::string& name, bool take);
  void skip_group();
  void expect_end_of_line(Lexer& lexer, const std::string& directive);
  void push_source(const std::string& path, std::string text);
  std::string_view keep_name(const std::string& name);

  FileReader reader_;
  std::vector<std::string> include_dirs_;
  std::deque<std::string> names_;  // file names that Locations point into
  std::vector<Source> sources_;
  std::set<std::string> once_;
  bool builtins_defined_ = false;
  std::unordered_map<std::string, Macro> macros_;
  std::vector<Expansion> expansions_;
  std::size_t expanded_tokens_ = 0;
  std::string note_;  // a translators' note waiting for the next token handed out, should a macro eat its own
};

}  // namespace brixel::rcc

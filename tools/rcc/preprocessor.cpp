// Feeds the parser its tokens: follows #include, keeps #define'd names and expands them, obeys #ifdef.
#include "tools/rcc/preprocessor.h"

#include "tools/rcc/builtins.h"

namespace brixel::rcc {
namespace {

// Bounds that no honest script comes near; they turn a header that includes itself or a macro that doubles
// at every level into a message instead of a hang or an exhausted memory.
constexpr std::size_t kMaxIncludeDepth = 32;
// This limit is on how many expansions are open at once, while kMaxExpandedTokens counts every
// body token handed out over the whole compile, since expanded_tokens_ is only ever added to.
constexpr std::size_t kMaxExpansionDepth = 256;
constexpr std::size_t kMaxExpandedTokens = 100000;

// Two bodies match when they have the same length and each pair of tokens has the same kind and
// the same value, numeric for numbers and textual otherwise; add_macro uses this to let a name be
// defined twice to the same thing.
bool same_tokens(const std::vector<Token>& a, const std::vector<Token>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind) {
      return false;
    }
    // Numbers compare by value, so a script may repeat a system header's "#define IDOK 1" as 0x1.
    const bool same = a[i].kind == TokenKind::kNumber ? a[i].number == b[i].number : a[i].text == b[i].text;
    if (!same) {
      return false;
    }
  }
  return true;
}

// Keeps the trailing slash so a header name can be appended directly: "res/main.rc" gives "res/",
// and "main.rc" gives "", leaving the name as written.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

Preprocessor::Preprocessor(FileReader reader, std::vector<std::string> include_dirs)
    : reader_(std::move(reader)), include_dirs_(std::move(include_dirs)) {}

Preprocessor::~Preprocessor() = default;

bool Preprocessor::is_builtin_name(const std::string& name) {
  for (const BuiltinConstant& constant : builtin_constants()) {
    if (constant.name == name) {
      return true;
    }
  }
  return false;
}

// names_ is a deque, so pushing a new name never moves the earlier strings and the string_views
// already handed out stay valid.
std::string_view Preprocessor::keep_name(const std::string& name) {
  names_.push_back(name);
  return names_.back();
}

void Preprocessor::start(const std::string& path, std::string text) {
  push_source(path, std::move(text));
}

// The text and its lexer sit behind unique_ptrs, so their addresses stay put when sources_ grows
// and moves its Source objects; the lexer is built over *text.
void Preprocessor::push_source(const std::string& path, std::string text) {
  Source source;
  source.path = path;
  source.text = std::make_unique<std::string>(std::move(text));
  source.lexer = std::make_unique<Lexer>(*source.text, keep_name(path));
  sources_.push_back(std::move(source));
}

// Takes tokens from the innermost open expansion first and from the files otherwise. A
// translators' note read from a file is parked in note_ and attached to the first token actually
// returned. If the note sits on ID_OK and ID_OK expands to 1, the note rides on the number 1; if a
// macro expands to nothing, it moves on to the next token.
Token Preprocessor::next() {
  for (;;) {
    Token token;
    if (!expansions_.empty()) {
      Expansion& expansion = expansions_.back();
      // An exhausted expansion is dropped and the loop reads from the one beneath it, or from the
      // files.
      if (expansion.next == expansion.tokens.size()) {
        expansions_.pop_back();
        continue;
      }
      token = expansion.tokens[expansion.next++];
    } else {
      token = next_from_files();
      if (token.kind == TokenKind::kEnd) {
        return token;
      }
      if (!token.note.empty()) {
        note_ = std::move(token.note);
        token.note.clear();
      }
    }
    if (token.kind != TokenKind::kIdentifier || macros_.find(token.text) == macros_.end()) {
      token.note = std::move(note_);
      note_.clear();
      return token;
    }
    const auto found = macros_.find(token.text);
    // As in C, a macro met again inside its own expansion stays a plain name.
    bool inside_itself = false;
    // Every open expansion is checked, not just the innermost: with "#define A A+1", A yields the
    // plain name A, then +, then 1.
    for (const Expansion& expansion : expansions_) {
      inside_itself = inside_itself || expansion.name == token.text;
    }
    if (inside_itself) {
      return token;
    }
    const std::vector<Token>& body = found->second.body;
    // The body is counted before both limit checks, so a single oversized body trips the check on
    // its first use.
    expanded_tokens_ += body.size();
    if (expansions_.size() >= kMaxExpansionDepth) {
      throw CompileError(token.where, "macros nested too deeply in the expansion of '" + token.text + "'");
    }
    if (expanded_tokens_ > kMaxExpandedTokens) {
      // Name the macro the script wrote, not the innermost one that happened to cross the line.
      const std::string& written = expansions_.empty() ? token.text : expansions_.front().name;
      throw CompileError(token.where, "the expansion of '" + written + "' is too large");
    }
    // Faults inside an expansion are reported where the macro is used: that is the line to look at.
    Expansion expansion{token.text, body, 0};
    for (Token& t : expansion.tokens) {
      t.where = token.where;
    }
    // The new expansion's first token is read on the next pass of the loop; an empty body is
    // popped straight away.
    expansions_.push_back(std::move(expansion));
  }
}

// When an included file ends, it is popped and the includer resumes where its #include left off.
// Each Source keeps its own conditionals, so an #ifdef must be closed in the file that opened it.
Token Preprocessor::next_from_files() {
  for (;;) {
    Source& source = sources_.back();
    Token token = source.lexer->next();
    if (token.kind == TokenKind::kEnd) {
      if (!source.conditionals.empty()) {
        const Conditional& open = source.conditionals.back();
        throw CompileError(open.where, open.directive + " without #endif");
      }
      // The main script stays, so the end of file is reported on its last line.
      if (sources_.size() == 1) {
        return token;
      }
      sources_.pop_back();
      continue;
    }
    // A '#' elsewhere on a line is an error rather than an ordinary punctuator.
    if (token.is_punct('#')) {
      if (!token.starts_line) {
        throw CompileError(token.where, "'#' is only allowed at the start of a directive");
      }
      directive(token);
      continue;
    }
    return token;
  }
}

void Preprocessor::expect_end_of_line(Lexer& lexer, const std::string& directive) {
  const Token token = lexer.next_on_line();
  if (token.kind != TokenKind::kEndOfLine) {
    throw CompileError(token.where, "unexpected " + describe(token) + " after " + directive);
  }
}

// Called just after the '#' has been read; each branch consumes the rest of the directive's line,
// so lexing resumes on the next line.
void Preprocessor::directive(const Token& hash) {
  Lexer& lexer = *sources_.back().lexer;
  const Token name = lexer.next_on_line();
  if (name.kind == TokenKind::kEndOfLine) {
    return;  // a '#' alone on its line is allowed, and means nothing
  }
  if (name.kind != TokenKind::kIdentifier) {
    throw CompileError(name.where, "expected a directive name after '#', found " + describe(name));
  }
  const std::string& d = name.text;
  if (d == "include") {
    include(hash);
  } else if (d == "define") {
    define(hash);
  } else if (d == "undef") {
    const Token macro = lexer.next_on_line();
    if (macro.kind != TokenKind::kIdentifier) {
      throw CompileError(hash.where, "#undef expects a name");
    }
    expect_end_of_line(lexer, "#undef " + macro.text);
    macros_.erase(macro.text);
  } else if (d == "ifdef" || d == "ifndef") {
    const Token macro = lexer.next_on_line();
    if (macro.kind != TokenKind::kIdentifier) {
      throw CompileError(hash.where, "#" + d + " expects a name");
    }
    expect_end_of_line(lexer, "#" + d + " " + macro.text);
    const bool defined = macros_.count(macro.text) != 0;
    begin_conditional(hash, "#" + d, d == "ifdef" ? defined : !defined);
  } else if (d == "else") {
    auto& conditionals = sources_.back().conditionals;
    if (conditionals.empty()) {
      throw CompileError(hash.where, "#else without #ifdef");
    }
    if (conditionals.back().seen_else) {
      throw CompileError(hash.where, "#else after #else");
    }
    conditionals.back().seen_else = true;
    // Anything written after #else on its line is ignored.
    lexer.skip_line();
    // This group was taken, so the one after #else is left out.
    skip_group();
  } else if (d == "endif") {
    auto& conditionals = sources_.back().conditionals;
    if (conditionals.empty()) {
      throw CompileError(hash.where, "#endif without #ifdef");
    }
    conditionals.pop_back();
    lexer.skip_line();
  } else if (d == "pragma") {
    const Token what = lexer.next_on_line();
    if (what.kind == TokenKind::kIdentifier && what.text == "once") {
      expect_end_of_line(lexer, "#pragma once");
      // The path is recorded exactly as it was opened, so the same file reached through a
      // differently spelled path is read again.
      once_.insert(sources_.back().path);
    } else if (what.kind != TokenKind::kEndOfLine) {
      lexer.skip_line();  // as in C, a pragma nobody here knows (code_page, say) is passed over
    }
  } else if (d == "if" || d == "elif") {
    throw CompileError(hash.where, "#" + d + " is not supported: use #ifdef or #ifndef");
  } else {
    throw CompileError(hash.where, "unknown directive #" + d);
  }
}

// A quoted name is tried first next to the including file and then in each include directory in
// order; an <angle> name is tried only in the include directories, and an absolute name only as
// written. The first candidate the reader can open wins.
void Preprocessor::include(const Token& hash) {
  Lexer& lexer = *sources_.back().lexer;
  const HeaderName header = lexer.header_name();
  expect_end_of_line(lexer, "#include");
  // The first include of any built-in system header defines every built-in constant at once; later
  // ones add nothing.
  if (header.system && is_builtin_header(header.name)) {
    if (!builtins_defined_) {
      builtins_defined_ = true;
      for (const BuiltinConstant& constant : builtin_constants()) {
        Token value;
        value.kind = TokenKind::kNumber;
        value.number = constant.value;
        value.text = std::to_string(constant.value);
        add_macro(std::string(constant.name), Macro{{value}, Location{"<built-in>", 0}});
      }
    }
    return;
  }
  std::vector<std::string> candidates;
  if (!header.system) {
    candidates.push_back(header.name.front() == '/' ? header.name
                                                    : directory_of(sources_.back().path) + header.name);
  }
  if (header.name.front() != '/') {
    for (const std::string& dir : include_dirs_) {
      // Joins with a slash unless the directory is empty or already ends in one: "inc" and "res.h"
      // give "inc/res.h".
      candidates.push_back(dir.empty() || dir.back() == '/' ? dir + header.name : dir + "/" + header.name);
    }
  }
  for (const std::string& path : candidates) {
    if (once_.count(path) != 0) {
      return;
    }
    std::optional<std::string> text = reader_(path);
    if (!text) {
      continue;
    }
    // sources_ counts the main script too, so at most 32 files can be open, one inside another;
    // the limit is checked only once a file has been found.
    if (sources_.size() >= kMaxIncludeDepth) {
      throw CompileError(hash.where, "#include nested too deeply (does a header include itself?)");
    }
    push_source(path, std::move(*text));
    return;
  }
  if (header.system) {
    throw CompileError(hash.where, "cannot find <" + header.name + ">: the system headers built in are " +
                                       std::string(builtin_header_list()));
  }
  throw CompileError(hash.where, "cannot open include file \"" + header.name + "\"");
}

// Only a '(' written directly after the name makes a function-like macro: "#define X (1)", with a
// space, gives X the body ( 1 ).
void Preprocessor::define(const Token& hash) {
  Lexer& lexer = *sources_.back().lexer;
  const Token name = lexer.next_on_line();
  if (name.kind != TokenKind::kIdentifier) {
    throw CompileError(hash.where, "#define expects a name");
  }
  Macro macro;
  macro.where = name.where;
  Token token = lexer.next_on_line();
  if (token.is_punct('(') && !token.space_before) {
    throw CompileError(name.where, "function-like macro '" + name.text + "' is not supported");
  }
  // The body is the rest of the line and may be empty.
  while (token.kind != TokenKind::kEndOfLine) {
    macro.body.push_back(std::move(token));
    token = lexer.next_on_line();
  }
  add_macro(name.text, std::move(macro));
}

// A new name is stored, a repeat with equal tokens is ignored, and any other repeat is an error.
void Preprocessor::add_macro(const std::string& name, Macro macro) {
  const auto found = macros_.find(name);
  if (found == macros_.end()) {
    macros_.emplace(name, std::move(macro));
    return;
  }
  if (same_tokens(found->second.body, macro.body)) {
    return;
  }
  const Location& first = found->second.where;
  const std::string origin =
      first.line == 0 ? "built into the system headers"
                      : "first defined at " + std::string(first.file) + ":" + std::to_string(first.line);
  // Here the incoming definition is the built-in one, so the script's earlier definition is the
  // line to blame.
  if (macro.where.line == 0) {
    // A system header included after the script defined one of its names differently.
    throw CompileError(first, "'" + name + "' is also defined by the system headers, as a different value");
  }
  throw CompileError(macro.where, "'" + name + "' redefined with a different value (" + origin + ")");
}

// The conditional is pushed before any skipping, so skip_group can mark or pop it.
void Preprocessor::begin_conditional(const Token& hash, const std::string& name, bool take) {
  sources_.back().conditionals.push_back(Conditional{hash.where, name, false});
  if (!take) {
    skip_group();
  }
}

// Reads only directive lines. depth counts conditionals nested inside the skipped group, #if
// included, so their #endif cannot close this one. It stops at the matching #endif, which it pops,
// or at an #else at depth 0, whose group is then read. When called from the #else branch,
// seen_else is already set, so a second #else at depth 0 throws.
void Preprocessor::skip_group() {
  Source& source = sources_.back();
  Lexer& lexer = *source.lexer;
  int depth = 0;
  for (;;) {
    if (!lexer.skip_to_directive()) {
      const Conditional& open = source.conditionals.back();
      throw CompileError(open.where, open.directive + " without #endif");
    }
    // The position is taken before directive_name moves past the name, so a fault is reported at
    // the directive.
    const Location where = lexer.here();
    const std::string d = lexer.directive_name();
    lexer.skip_line();
    if (d == "ifdef" || d == "ifndef" || d == "if") {
      ++depth;
    } else if (d == "endif") {
      if (depth == 0) {
        source.conditionals.pop_back();
        return;
      }
      --depth;
    } else if (d == "else" && depth == 0) {
      if (source.conditionals.back().seen_else) {
        throw CompileError(where, "#else after #else");
      }
      source.conditionals.back().seen_else = true;
      return;
    }
  }
}

}  // namespace brixel::rcc

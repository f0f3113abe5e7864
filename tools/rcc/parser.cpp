// Reads a resource script's statements (LANGUAGE, MENU, DIALOG, DIALOGEX, ACCELERATORS) into the model.
#include "tools/rcc/parser.h"

#include <map>
#include <optional>
#include <tuple>

#include "platform/resources/resources.h"
#include "tools/rcc/builtins.h"

namespace brixel::rcc {
namespace {

namespace res = brixel::resources;

// The style constants are named in their own comments; the table rows below give only the bits a
// statement adds beyond these.
constexpr std::uint32_t kWsChildVisible = 0x50000000;      // WS_CHILD | WS_VISIBLE: every control has them
constexpr std::uint32_t kDefaultDialogStyle = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
// dialog() ORs this into the final style whenever CAPTION appears, even after an explicit STYLE.
constexpr std::uint32_t kWsCaption = 0x00C00000;
// dialog() ORs this into the final style whenever a FONT with a face was read.
constexpr std::uint32_t kDsSetFont = 0x00000040;

// Deep enough for any menu a person would use; stops a malicious script from exhausting the stack.
constexpr int kMaxMenuDepth = 16;
// The limit is counted by DepthGuard in unary(). A bracket recurses through number() back to
// unary(), so "((((1))))" uses five levels, and each prefix '-', '~' or '+' uses one more.
constexpr int kMaxExpressionDepth = 200;

// One row per simple control statement: the keyword as matched after upper-casing, the window
// class it creates, and its default style bits.
struct ControlStatement {
  std::string_view keyword;
  std::string_view class_name;
  std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
};

// Searched in order by control(). A keyword missing here may still be EDITTEXT, CONTROL or a known
// unsupported statement.
constexpr ControlStatement kControlStatements[] = {
    {"LTEXT", "STATIC", 0x00020000},          // SS_LEFT | WS_GROUP
    {"CTEXT", "STATIC", 0x00020001},          // SS_CENTER | WS_GROUP
    {"RTEXT", "STATIC", 0x00020002},          // SS_RIGHT | WS_GROUP
    {"PUSHBUTTON", "BUTTON", 0x00010000},     // BS_PUSHBUTTON | WS_TABSTOP
    {"DEFPUSHBUTTON", "BUTTON", 0x00010001},  // BS_DEFPUSHBUTTON | WS_TABSTOP
    {"GROUPBOX", "BUTTON", 0x00000007},       // BS_GROUPBOX
};

// Control statements of the full language that the game's dialogs do not need.
constexpr std::string_view kUnsupportedControls[] = {
    "BEDIT",    "HEDIT",        "IEDIT",       "COMBOBOX",        "LISTBOX", "SCROLLBAR",  "ICON",
    "CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON", "STATE3",  "AUTO3STATE", "PUSHBOX",
};

// Compared against the upper-cased class name in control_class(). A match is stored in upper case
// whether it was quoted or bare.
constexpr std::string_view kControlClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                                "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Read and thrown away after a resource's type or STRINGTABLE, in any order and any number of
// times.
constexpr std::string_view kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                               "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

struct MenuOption {
  std::string_view keyword;
  std::uint16_t flag;
};

// menu_options() ORs the flag of each keyword it finds into the item's flags.
constexpr MenuOption kMenuOptions[] = {
    {"CHECKED", res::kMenuChecked},   {"GRAYED", res::kMenuGrayed},         {"HELP", res::kMenuHelp},
    {"INACTIVE", res::kMenuInactive}, {"MENUBARBREAK", res::kMenuBarBreak}, {"MENUBREAK", res::kMenuBreak},
};

// Changes ASCII a-z only. Other bytes, including those of UTF-8 text, pass through unchanged, so
// such names compare byte for byte.
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string to_upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    c = upper(c);
  }
  return result;
}

// Keywords of resource scripts are not case-sensitive: "begin" and "Menuitem" are as good as the upper case.
bool is_keyword(const Token& token, std::string_view keyword) {
  return token.kind == TokenKind::kIdentifier && to_upper(token.text) == keyword;
}

// For messages: a numbered name in decimal, a text name in double quotes through quote().
std::string show_name(const ResourceName& name) {
  return name.is_number() ? std::to_string(name.number) : quote(name.text);
}

// A recursive-descent parser with one token of lookahead, pulled from the preprocessor. Statements
// append to script_. defined_ records where each resource was first defined, so a duplicate can be
// reported. Every fault throws CompileError, which ends the whole parse.
class Parser {
 public:
  explicit Parser(Preprocessor& preprocessor) : preprocessor_(preprocessor) {}

  // A top-level LANGUAGE changes the default for every later resource. A LANGUAGE in a resource's
  // own header changes only that resource.
  ResourceScript parse() {
    while (peek().kind != TokenKind::kEnd) {
      if (is_keyword(peek(), "LANGUAGE")) {
        take();
        language_ = language();
      } else if (is_keyword(peek(), "STRINGTABLE")) {
        string_table();
      } else {
        resource();
      }
    }
    // script_ is moved out, so parse() gives its result once; parse_script builds a fresh Parser
    // for each call.
    return std::move(script_);
  }

 private:
  // Tokens.

  const Token& peek() {
    // Tokens are fetched lazily, so repeated peeks cost one preprocessor call.
    if (!lookahead_) {
      lookahead_ = preprocessor_.next();
    }
    return *lookahead_;
  }

  // The note is kept until take_note() claims it, so a TRANSLATORS comment before MENUITEM or
  // CONTROL still reaches the quoted text that follows. A later token without a note does not
  // erase it.
  Token take() {
    peek();
    Token token = std::move(*lookahead_);
    lookahead_.reset();
    if (!token.note.empty()) {
      note_ = token.note;
    }
    return token;
  }

  // The translators' note read since the last text that took one: it belongs to the next text.
  std::string take_note() {
    // Clearing after the move leaves note_ in a known empty state, since a moved-from string's
    // contents are unspecified.
    std::string note = std::move(note_);
    note_.clear();
    return note;
  }

  bool take_punct(char c) {
    if (!peek().is_punct(c)) {
      return false;
    }
    take();
    return true;
  }

  bool take_keyword(std::string_view keyword) {
    if (!is_keyword(peek(), keyword)) {
      return false;
    }
    take();
    return true;
  }

  // Static so that the static accelerator_key() can report faults too. It never returns: the
  // token's location goes into the CompileError.
  [[noreturn]] static void fail(const Token& token, const std::string& message) {
    throw CompileError(token.where, message);
  }

  void expect_comma(const std::string& after) {
    if (!take_punct(',')) {
      fail(peek(), "expected ',' after " + after + ", found " + describe(peek()));
    }
  }

  std::string expect_string(const std::string& what) {
    if (peek().kind != TokenKind::kString) {
      fail(peek(), "expected " + what + " in double quotes, found " + describe(peek()));
    }
    return take().text;
  }

  // BEGIN (any case) and '{' are interchangeable, as are END and '}' in close_block().
  void open_block(const std::string& what) {
    if (!take_keyword("BEGIN") && !take_punct('{')) {
      fail(peek(), "expected BEGIN or '{' to open " + what + ", found " + describe(peek()));
    }
  }

  // True, having read it, at the END or '}' that closes a block; a fault at the end of the file.
  bool close_block(const std::string& what) {
    // The end-of-file check comes first so that a missing END is named as such. Otherwise the
    // caller's statement parser would report an unexpected "end of file" in less helpful words.
    if (peek().kind == TokenKind::kEnd) {
      fail(peek(), "unexpected end of file in " + what + " (missing END?)");
    }
    return take_keyword("END") || take_punct('}');
  }

  // Expressions: numbers and macros joined by | & + - * / % ~ and brackets, in C's order of precedence.
  // Arithmetic is on 32 bits and wraps, as in the resource compilers scripts are written for.

  class DepthGuard {
   public:
    // Counts nesting on entry and undoes it on every return path through the destructor, so depth_
    // measures only the current chain of calls.
    DepthGuard(Parser& parser, const Token& where) : parser_(parser) {
      if (++parser_.depth_ > kMaxExpressionDepth) {
        fail(where, "expression nested too deeply");
      }
    }
    ~DepthGuard() { --parser_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Parser& parser_;
  };

  // A style: the terms joined by '|' are added one after the other to `value`, the statement's default
  // style, and "NOT term" takes the term's bits away instead, so "NOT WS_TABSTOP" drops a default.
  std::uint32_t style(std::uint32_t value, bool allow_not) {
    // NOT applies to a single and_expression. For example, with value 0x10, "NOT 0x1 | 0x4" gives
    // 0x10 & ~0x1 = 0x10, then 0x10 | 0x4 = 0x14. Because this loop is also where '|' is parsed,
    // '|' has the lowest precedence of all.
    do {
      if (is_keyword(peek(), "NOT")) {
        const Token not_token = take();
        if (!allow_not) {
          fail(not_token, "NOT is only allowed in a style");
        }
        value &= ~and_expression();
      } else {
        value |= and_expression();
      }
    } while (take_punct('|'));
    return value;
  }

  // A plain number is the same grammar starting from 0 with NOT refused, so "1 | 2" is valid
  // wherever a number is.
  std::uint32_t number() { return style(0, false); }

  // '&' binds looser than '+' and '-' but tighter than '|'. For example, "1 | 2 & 3" is 1 | (2 &
  // 3) = 3.
  std::uint32_t and_expression() {
    std::uint32_t value = additive();
    while (take_punct('&')) {
      value &= additive();
    }
    return value;
  }

  // Unsigned arithmetic wraps instead of failing. For example, "0 - 1" yields 0xFFFFFFFF, which a
  // later check sees as -1 or as too large.
  std::uint32_t additive() {
    std::uint32_t value = multiplicative();
    for (;;) {
      if (take_punct('+')) {
        value += multiplicative();
      } else if (take_punct('-')) {
        value -= multiplicative();
      } else {
        return value;
      }
    }
  }

  std::uint32_t multiplicative() {
    std::uint32_t value = unary();
    for (;;) {
      if (take_punct('*')) {
        value *= unary();
      } else if (peek().is_punct('/') || peek().is_punct('%')) {
        const Token op = take();
        // Division is signed, so "-8 / 2" is -4 as the script's author means.
        const std::int64_t left = static_cast<std::int32_t>(value);
        const std::int64_t right = static_cast<std::int32_t>(unary());
        if (right == 0) {
          fail(op, "division by zero");
        }
        // Both sides are widened to 64 bits, so -2147483648 / -1 gives 2147483648 without
        // overflow, stored as 0x80000000. Remainder truncates toward zero as in C, so "-7 % 2" is
        // -1.
        value = static_cast<std::uint32_t>(op.text == "/" ? left / right : left % right);
      } else {
        return value;
      }
    }
  }

  // Prefix operators recurse, one DepthGuard level each. For example, "-~0" is 0 - 0xFFFFFFFF = 1.
  std::uint32_t unary() {
    const DepthGuard guard(*this, peek());
    if (take_punct('-')) {
      return 0u - unary();
    }
    if (take_punct('~')) {
      return ~unary();
    }
    if (take_punct('+')) {
      return unary();
    }
    return primary();
  }

  std::uint32_t primary() {
    // The token is taken whatever it is, so the error always points at the offending token. An
    // identifier that reaches this point is an error; is_builtin_name only picks the hint added to
    // the message.
    const Token token = take();
    if (token.kind == TokenKind::kNumber) {
      return token.number;
    }
    if (token.is_punct('(')) {
      const std::uint32_t value = number();
      if (!take_punct(')')) {
        fail(peek(), "expected ')' to close the bracket, found " + describe(peek()));
      }
      return value;
    }
    if (token.kind == TokenKind::kIdentifier) {
      if (Preprocessor::is_builtin_name(token.text)) {
        fail(token, "unknown name '" + token.text + "' (it comes with #include <winres.h>)");
      }
      fail(token, "unknown name '" + token.text + "'");
    }
    fail(token, "expected a number, found " + describe(token));
  }

  // Checked values. Each is read as a whole expression first and then checked, so the message quotes the
  // value the script actually produced.

  std::uint16_t word(const std::string& what) {
    // The first token is copied before the expression is read, so the message points at where the
    // value starts.
    const Token where = peek();
    const std::uint32_t value = number();
    if (value > 0xFFFF) {
      fail(where, what + " " + std::to_string(value) + " does not fit in 16 bits");
    }
    return static_cast<std::uint16_t>(value);
  }

  // Identifiers of menu items and of DIALOG controls are 16 bits; -1 and the like are written signed.
  std::int32_t identifier16(const std::string& what) {
    const Token where = peek();
    const std::uint32_t value = number();
    const auto as_signed = static_cast<std::int32_t>(value);
    // Accepted values are 0 to 65535, and values that read as -32768 to -1 in 32 bits. For
    // example, "-1" (0xFFFFFFFF) returns -1, 70000 fails, and "-32769" fails.
    if (value > 0xFFFF && (as_signed >= 0 || as_signed < -32768)) {
      fail(where, what + " " + std::to_string(as_signed) + " does not fit in 16 bits");
    }
    return value <= 0xFFFF ? static_cast<std::int32_t>(value) : as_signed;
  }

  std::int16_t coordinate(const std::string& what) {
    const Token where = peek();
    // The value is read as signed 32 bits, so "-5" stays -5, and 40000 fails the range check.
    const auto value = static_cast<std::int32_t>(number());
    if (value < -32768 || value > 32767) {
      fail(where, what + " " + std::to_string(value) + " is out of range (-32768 to 32767)");
    }
    return static_cast<std::int16_t>(value);
  }

  std::uint8_t byte(const std::string& what) {
    const Token where = peek();
    const std::uint32_t value = number();
    if (value > 0xFF) {
      fail(where, what + " " + std::to_string(value) + " does not fit in a byte");
    }
    return static_cast<std::uint8_t>(value);
  }

  // x, y, width, height
  void rectangle(std::int16_t& x, std::int16_t& y, std::int16_t& width, std::int16_t& height) {
    x = coordinate("x");
    expect_comma("x");
    y = coordinate("y");
    expect_comma("y");
    width = coordinate("width");
    expect_comma("width");
    height = coordinate("height");
  }

  // Statements.

  std::uint16_t language() {
    const Token where = peek();
    const std::uint32_t primary_language = number();
    expect_comma("the primary language");
    const std::uint32_t sublanguage = number();
    if (primary_language > 0x3FF || sublanguage > 0x3F) {
      fail(where, "language " + std::to_string(primary_language) + ", " + std::to_string(sublanguage) +
                      " is out of range (primary up to 1023, sublanguage up to 63)");
    }
    // The sublanguage goes above bit 10. For example, "LANGUAGE 9, 1" gives 1 << 10 | 9 = 0x0409 =
    // 1033.
    return static_cast<std::uint16_t>(sublanguage << 10 | primary_language);
  }

  ResourceName resource_name() {
    const Token token = peek();
    ResourceName name;
    // A quoted or bare name is upper-cased, so "about" and ABOUT name the same resource. The
    // number path is taken only for tokens that can begin an expression. Its message prints the
    // value signed, so "-1" reads as -1, not 4294967295.
    if (token.kind == TokenKind::kString || token.kind == TokenKind::kIdentifier) {
      take();
      if (token.text.empty()) {
        fail(token, "a resource name cannot be empty");
      }
      name.text = to_upper(token.text);
    } else if (token.kind == TokenKind::kNumber || token.is_punct('(') || token.is_punct('-') ||
               token.is_punct('~') || token.is_punct('+')) {
      const std::uint32_t value = number();
      if (value == 0 || value > 0xFFFF) {
        fail(token, "resource number " + std::to_string(static_cast<std::int32_t>(value)) +
                        " is out of range (1 to 65535)");
      }
      name.number = static_cast<std::uint16_t>(value);
    } else {
      fail(token, "expected a resource name or number, found " + describe(token));
    }
    return name;
  }

  void resource() {
    // Copied before the name is read, so a duplicate is reported at the start of its statement.
    const Token start = peek();
    ResourceName name = resource_name();
    const Token type = take();
    if (type.kind != TokenKind::kIdentifier) {
      fail(type, "expected a resource type after " + show_name(name) + ", found " + describe(type));
    }
    const std::string keyword = to_upper(type.text);
    if (keyword != "MENU" && keyword != "DIALOG" && keyword != "DIALOGEX" && keyword != "ACCELERATORS") {
      fail(type, "resource type '" + type.text +
                     "' is not supported (only MENU, DIALOG, DIALOGEX and ACCELERATORS)");
    }
    // Memory options date from 16-bit Windows and mean nothing since; scripts still carry them.
    for (bool more = true; more;) {
      more = false;
      for (std::string_view option : kMemoryOptions) {
        if (take_keyword(option)) {
          more = true;
        }
      }
    }
    // DIALOG and DIALOGEX share one kind in the duplicate key, so the same name defined once with
    // each is still a duplicate.
    const std::string kind = keyword == "DIALOGEX" ? "DIALOG" : keyword;
    std::uint16_t language = 0;
    // Points into the last element of the vector just appended to. It is used before anything else
    // is pushed, while that address still holds.
    const ResourceName* stored = nullptr;
    if (keyword == "MENU") {
      menu(std::move(name));
      language = script_.menus.back().language;
      stored = &script_.menus.back().name;
    } else if (keyword == "ACCELERATORS") {
      accelerators(std::move(name));
      language = script_.accelerators.back().language;
      stored = &script_.accelerators.back().name;
    } else {
      dialog(std::move(name), keyword == "DIALOGEX");
      language = script_.dialogs.back().language;
      stored = &script_.dialogs.back().name;
    }
    // The key is kind, text name, number and language, so the same name may be defined once per
    // language.
    const auto key = std::make_tuple(kind, stored->text, stored->number, language);
    const auto [found, inserted] = defined_.emplace(key, start.where);
    if (!inserted) {
      fail(start, "duplicate " + kind + " " + show_name(*stored) + " (language " + std::to_string(language) +
                      "), first defined at " + std::string(found->second.file) + ":" +
                      std::to_string(found->second.line));
    }
  }

  // LANGUAGE, CHARACTERISTICS and VERSION may come between a resource's header and its BEGIN. The last two
  // are numbers for the program's own use, which this game has none for.
  bool common_option(std::uint16_t& language) {
    // In resource() these run after the memory options. In string_table() they run before them.
    if (take_keyword("LANGUAGE")) {
      language = this->language();
      return true;
    }
    if (take_keyword("CHARACTERISTICS") || take_keyword("VERSION")) {
      number();
      return true;
    }
    return false;
  }

  // STRINGTABLE [LANGUAGE ...] BEGIN id, "text" ... END: the comma after an id may be left out.
  void string_table() {
    take();
    std::uint16_t language = language_;
    // The empty body repeats until a statement is not one of the common options.
    while (common_option(language)) {
    }
    for (bool more = true; more;) {
      more = false;
      for (std::string_view option : kMemoryOptions) {
        if (take_keyword(option)) {
          more = true;
        }
      }
    }
    open_block("STRINGTABLE");
    while (!close_block("STRINGTABLE")) {
      const Token where = peek();
      StringEntry entry;
      entry.id = word("string identifier");
      entry.language = language;
      // The comma is optional, so "5 \"text\"" and "5, \"text\"" read alike.
      take_punct(',');
      entry.text = expect_string("the string");
      entry.note = take_note();
      // Strings use their own kind and an empty text, so string 5 never collides with a numbered
      // resource 5.
      const auto key = std::make_tuple(std::string("STRING"), std::string(), entry.id, language);
      const auto [found, inserted] = defined_.emplace(key, where.where);
      if (!inserted) {
        fail(where, "duplicate string " + std::to_string(entry.id) + " (language " +
                        std::to_string(language) + "), first defined at " + std::string(found->second.file) +
                        ":" + std::to_string(found->second.line));
      }
      script_.strings.push_back(std::move(entry));
    }
  }

  void menu(ResourceName name) {
    Menu menu;
    menu.name = std::move(name);
    // The menu starts from the current default language; a LANGUAGE in its header changes only
    // this menu.
    menu.language = language_;
    const std::string what = "MENU " + show_name(menu.name);
    while (common_option(menu.language)) {
    }
    open_block(what);
    // Depth 1 is the menu's top level.
    menu.items = menu_items(what, 1);
    script_.menus.push_back(std::move(menu));
  }

  std::uint16_t menu_options() {
    std::uint16_t flags = 0;
    // Commas between options are optional, so "CHECKED GRAYED" and ", CHECKED, GRAYED" both set
    // two flags. A comma not followed by an option fails, while having no option at all returns 0.
    for (;;) {
      const bool comma = take_punct(',');
      const MenuOption* found = nullptr;
      for (const MenuOption& option : kMenuOptions) {
        if (is_keyword(peek(), option.keyword)) {
          found = &option;
        }
      }
      if (found == nullptr) {
        if (comma) {
          fail(peek(),
               "expected a menu option (CHECKED, GRAYED, HELP, INACTIVE, MENUBARBREAK or MENUBREAK), found " +
                   describe(peek()));
        }
        return flags;
      }
      take();
      flags |= found->flag;
    }
  }

  // Top-level items are at depth 1, and each POPUP's children are one deeper. A POPUP met at a
  // depth of kMaxMenuDepth or more fails, which bounds the recursion.
  std::vector<MenuItem> menu_items(const std::string& what, int depth) {
    std::vector<MenuItem> items;
    while (!close_block(what)) {
      const Token statement = take();
      MenuItem item;
      if (is_keyword(statement, "MENUITEM")) {
        if (take_keyword("SEPARATOR")) {
          item.flags = res::kMenuSeparator;
        } else {
          item.text = expect_string("the item's text");
          item.note = take_note();
          expect_comma("the item's text");
          // identifier16 accepts -1, which this cast stores as 65535.
          item.id = static_cast<std::uint16_t>(identifier16("menu item identifier"));
          item.flags = menu_options();
        }
      } else if (is_keyword(statement, "POPUP")) {
        if (depth >= kMaxMenuDepth) {
          fail(statement, "pop-up menus nested more than " + std::to_string(kMaxMenuDepth) + " deep");
        }
        item.text = expect_string("the pop-up's text");
        item.note = take_note();
        // A pop-up always carries kMenuPopup, besides any options written after its text.
        item.flags = static_cast<std::uint16_t>(menu_options() | res::kMenuPopup);
        const std::string popup = "POPUP " + quote(item.text);
        open_block(popup);
        item.children = menu_items(popup, depth + 1);
      } else {
        fail(statement, "expected MENUITEM, POPUP or END in " + what + ", found " + describe(statement));
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  // An ACCELERATORS table: one shortcut a line, "event, id[, type][, options]", where the event is a key
  // code (VK_F2 with VIRTKEY, a character code without), one character in quotes, or "^X" for Ctrl and a
  // letter as a character. Options are ALT, SHIFT, CONTROL and NOINVERT; SHIFT and CONTROL belong to
  // VIRTKEY entries, a character carries its own.
  void accelerators(ResourceName name) {
    AcceleratorTable table;
    table.name = std::move(name);
    table.language = language_;
    const std::string what = "ACCELERATORS " + show_name(table.name);
    // The table starts from the current default language; a LANGUAGE in its header changes only
    // this table.
    while (common_option(table.language)) {
    }
    open_block(what);
    while (!close_block(what)) {
      table.entries.push_back(accelerator());
    }
    script_.accelerators.push_back(std::move(table));
  }

  Accelerator accelerator() {
    // The event token is kept, because a quoted key is only checked after the options, which
    // decide its meaning.
    const Token event = peek();
    Accelerator entry;
    std::optional<std::string> text;
    if (event.kind == TokenKind::kString) {
      text = take().text;
    } else {
      entry.key = word("accelerator key");
    }
    expect_comma("the accelerator's key");
    entry.id = word("accelerator identifier");
    std::optional<Token> ascii;
    std::optional<Token> virtkey;
    std::optional<Token> shift_or_control;
    // As with menus, commas between options are optional. ASCII only records that it appeared and
    // sets no flag, so an entry without VIRTKEY is a character entry.
    for (;;) {
      const bool comma = take_punct(',');
      const Token option = peek();
      const std::string keyword = option.kind == TokenKind::kIdentifier ? to_upper(option.text) : "";
      if (keyword == "ASCII") {
        ascii = option;
      } else if (keyword == "VIRTKEY") {
        virtkey = option;
        entry.flags |= res::kAccelVirtKey;
      } else if (keyword == "NOINVERT") {
        entry.flags |= res::kAccelNoInvert;
      } else if (keyword == "ALT") {
        entry.flags |= res::kAccelAlt;
      } else if (keyword == "SHIFT" || keyword == "CONTROL") {
        shift_or_control = option;
        entry.flags |= keyword == "SHIFT" ? res::kAccelShift : res::kAccelControl;
      } else if (comma) {
        fail(option,
             "expected an accelerator option (ASCII, VIRTKEY, ALT, SHIFT, CONTROL or NOINVERT), found " +
                 describe(option));
      } else {
        break;
      }
      take();
    }
    // These checks run after every option is read, so the order of options makes no difference.
    if (ascii && virtkey) {
      fail(*virtkey, "an accelerator is either ASCII or VIRTKEY, not both");
    }
    if (shift_or_control && !virtkey) {
      fail(*shift_or_control, to_upper(shift_or_control->text) + " is only for VIRTKEY accelerators");
    }
    if (text) {
      entry.key = accelerator_key(event, *text, virtkey.has_value());
    }
    return entry;
  }

  // The key a quoted event names.
  static std::uint16_t accelerator_key(const Token& event, const std::string& text, bool virtkey) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // For example, "^c" gives 'C' - 'A' + 1 = 3. Without VIRTKEY, "a" gives 97.
    if (text.size() == 2 && text[0] == '^') {
      if (virtkey) {
        fail(event,
             "\"" + text + "\" is a control character; a VIRTKEY entry names its key and adds CONTROL");
      }
      if (!letter(text[1])) {
        fail(event, "\"" + text + "\": '^' makes a control character only with a letter");
      }
      return static_cast<std::uint16_t>(upper(text[1]) - 'A' + 1);
    }
    if (text.size() != 1) {
      fail(event, "an accelerator's key is one character or '^' and a letter, found \"" + text + "\"");
    }
    // The byte is widened as unsigned, so characters above 127 give 128 to 255, not negative
    // numbers.
    const auto c = static_cast<unsigned char>(text[0]);
    if (virtkey && c >= 'a' && c <= 'z') {
      fail(event, "a VIRTKEY letter is written in upper case (\"" + std::string(1, upper(text[0])) +
                      "\"); SHIFT asks for the Shift key");
    }
    return c;
  }

  void dialog(ResourceName name, bool extended) {
    Dialog dialog;
    dialog.name = std::move(name);
    dialog.language = language_;
    dialog.extended = extended;
    const std::string what = (extended ? "DIALOGEX " : "DIALOG ") + show_name(dialog.name);
    rectangle(dialog.x, dialog.y, dialog.width, dialog.height);
    // Only a DIALOGEX may give a help identifier, after a fourth comma.
    if (extended && take_punct(',')) {
      dialog.help_id = number();
    }
    // Kept optional so that a missing STYLE, which takes kDefaultDialogStyle, differs from an
    // explicit "STYLE 0".
    std::optional<std::uint32_t> style;
    bool has_caption = false;
    // Header options may come in any order. A repeated one overwrites the earlier value, except
    // that CAPTION and FONT also mark their presence.
    for (;;) {
      if (common_option(dialog.language)) {
        continue;
      }
      if (take_keyword("CAPTION")) {
        dialog.caption = expect_string("the caption");
        dialog.caption_note = take_note();
        has_caption = true;
      } else if (take_keyword("STYLE")) {
        style = this->style(0, true);
      } else if (take_keyword("EXSTYLE")) {
        dialog.ex_style = this->style(0, true);
      } else if (is_keyword(peek(), "FONT")) {
        const Token font = take();
        dialog.font_size = word("font size");
        expect_comma("the font size");
        dialog.font_face = expect_string("the font's name");
        if (dialog.font_face.empty()) {
          fail(font, "the font's name is empty");
        }
        // A DIALOGEX font may also give its weight, whether it is italic, and its character set.
        if (extended && take_punct(',')) {
          dialog.font_weight = word("font weight");
          if (take_punct(',')) {
            dialog.font_italic = byte("font italic flag") != 0;
            if (take_punct(',')) {
              dialog.font_charset = byte("font character set");
            }
          }
        }
      } else if (is_keyword(peek(), "MENU") || is_keyword(peek(), "CLASS")) {
        fail(peek(), to_upper(peek().text) + " in a dialog is not supported");
      } else {
        break;
      }
    }
    // The caption and font bits are added after STYLE is applied, so a NOT in STYLE cannot remove
    // them while CAPTION or FONT is present.
    dialog.style = style.value_or(kDefaultDialogStyle);
    if (has_caption) {
      dialog.style |= kWsCaption;
    }
    if (!dialog.font_face.empty()) {
      dialog.style |= kDsSetFont;
    }
    open_block(what);
    while (!close_block(what)) {
      dialog.controls.push_back(control(what, extended));
    }
    script_.dialogs.push_back(std::move(dialog));
  }

  DialogControl control(const std::string& what, bool extended) {
    const Token statement = take();
    DialogControl control;
    const std::string keyword = statement.kind == TokenKind::kIdentifier ? to_upper(statement.text) : "";
    // Called at the point where each form places the identifier, so it consumes tokens in the
    // right order.
    const auto id = [&]() {
      // DIALOGEX controls have 32-bit identifiers, DIALOG controls 16-bit ones.
      return extended ? static_cast<std::int32_t>(number()) : identifier16("control identifier");
    };
    for (const ControlStatement& known : kControlStatements) {
      if (keyword == known.keyword) {
        control.class_name = known.class_name;
        control.text = expect_string(keyword + "'s text");
        control.note = take_note();
        expect_comma(keyword + "'s text");
        control.id = id();
        expect_comma("the control identifier");
        rectangle(control.x, control.y, control.width, control.height);
        // Every form starts from WS_CHILD | WS_VISIBLE, then the default style. An optional style
        // is applied on top of these, and its NOT can remove any of them.
        control.style = kWsChildVisible | known.style;
        if (take_punct(',')) {
          control.style = style(control.style, true);
          if (take_punct(',')) {
            control.ex_style = style(0, true);
          }
        }
        return control;
      }
    }
    if (keyword == "EDITTEXT") {
      // No text: an edit box starts empty. ES_LEFT | WS_BORDER | WS_TABSTOP unless the script says otherwise.
      control.class_name = "EDIT";
      control.id = id();
      expect_comma("the control identifier");
      rectangle(control.x, control.y, control.width, control.height);
      control.style = kWsChildVisible | 0x00810000;
      if (take_punct(',')) {
        control.style = style(control.style, true);
        if (take_punct(',')) {
          control.ex_style = style(0, true);
        }
      }
      return control;
    }
    if (keyword == "CONTROL") {
      // CONTROL writes its fields in a different order from the short forms: text, identifier,
      // class, style, then rectangle. Its style starts from WS_CHILD | WS_VISIBLE alone.
      control.text = expect_string("the control's text");
      control.note = take_note();
      expect_comma("the control's text");
      control.id = id();
      expect_comma("the control identifier");
      control.class_name = control_class();
      expect_comma("the control class");
      control.style = style(kWsChildVisible, true);
      expect_comma("the control style");
      rectangle(control.x, control.y, control.width, control.height);
      if (take_punct(',')) {
        control.ex_style = style(0, true);
      }
      return control;
    }
    // Statements this parser knows but does not build get a specific message. Anything else falls
    // through to the general one.
    for (std::string_view unsupported : kUnsupportedControls) {
      if (keyword == unsupported) {
        fail(statement,
             "control " + keyword +
                 " is not supported (only LTEXT, CTEXT, RTEXT, GROUPBOX, PUSHBUTTON, DEFPUSHBUTTON, "
                 "EDITTEXT and CONTROL)");
      }
    }
    fail(statement, "expected a control or END in " + what + ", found " + describe(statement));
  }

  // A class in quotes is kept as written unless it names a standard control, which is given in upper case;
  // a bare name must be one of the standard controls.
  std::string control_class() {
    // For example, "button" in quotes becomes "BUTTON", while "MyClass" in quotes is kept as
    // written. A bare MyClass fails.
    const Token token = take();
    if (token.kind != TokenKind::kString && token.kind != TokenKind::kIdentifier) {
      fail(token, "expected a control class, found " + describe(token));
    }
    const std::string upper_name = to_upper(token.text);
    for (std::string_view known : kControlClasses) {
      if (upper_name == known) {
        return upper_name;
      }
    }
    if (token.kind == TokenKind::kIdentifier) {
      fail(token, "unknown control class '" + token.text + "' (a class of its own is written in quotes)");
    }
    if (token.text.empty()) {
      fail(token, "the control class is empty");
    }
    return token.text;
  }

  Preprocessor& preprocessor_;
  // Holds at most one token that has been peeked but not yet taken.
  std::optional<Token> lookahead_;
  // The language given to resources that name none, changed by a top-level LANGUAGE.
  std::uint16_t language_ = kDefaultLanguage;
  // The current expression nesting, kept by DepthGuard.
  int depth_ = 0;
  ResourceScript script_;
  // Maps (kind, text name, number, language) to where that resource was first defined, for
  // duplicate messages.
  std::map<std::tuple<std::string, std::string, std::uint16_t, std::uint16_t>, Location> defined_;
  // The latest token note that no text has claimed yet.
  std::string note_;
};

}  // namespace

ResourceScript parse_script(const std::string& path, std::string text, FileReader reader,
                            std::vector<std::string> include_dirs) {
  // The preprocessor owns the reader and the include directories. The main file's text is given
  // first, then the Parser pulls every token through it until the end.
  Preprocessor preprocessor(std::move(reader), std::move(include_dirs));
  preprocessor.start(path, std::move(text));
  return Parser(preprocessor).parse();
}

}  // namespace brixel::rcc

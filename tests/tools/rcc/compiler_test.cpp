// The resource compiler's language: what it makes of good scripts and the one line it gives for broken ones.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "tools/rcc/diagnostic.h"
#include "tools/rcc/emitter.h"
#include "tools/rcc/parser.h"

namespace brixel::rcc {
namespace {

using Files = std::map<std::string, std::string>;

// Parses the text as a script named test.rc, the name every message starts with. Include files
// come only from `files`, looked up by the exact path the parser asks for. A path not in `files`
// yields nullopt, which the parser reports as an include file it cannot open. `dirs` lists the
// include directories to search.
ResourceScript compile(const std::string& text, const Files& files = {}, std::vector<std::string> dirs = {}) {
  FileReader reader = [files](const std::string& path) -> std::optional<std::string> {
    const auto found = files.find(path);
    return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  return parse_script("test.rc", text, reader, std::move(dirs));
}

// Returns the message of the CompileError the script raises, or a fixed sentence when it compiles.
// A failed expectation therefore shows either the wrong message or that none came. Other exception
// types are not caught here.
std::string error_of(const std::string& text, const Files& files = {}) {
  try {
    compile(text, files);
  } catch (const CompileError& error) {
    return error.what();
  }
  return "(compiled without error)";
}

std::string nested_popups(int depth) {
  std::string text = "MENU MENU BEGIN\n";
  for (int i = 0; i < depth; ++i) {
    text += "POPUP \"p\" BEGIN\n";
  }
  text += "MENUITEM \"x\", 1\n";
  for (int i = 0; i <= depth; ++i) {
    text += "END\n";
  }
  return text;
}

// Each macro doubles the one before: an expression of 2^21 tokens if nothing stopped it.
std::string doubling_macros() {
  // M0 is two tokens, and each later macro holds two copies of the one before, so M20 stands for
  // 2^20 copies of M0. The twenty defines after M0 put the menu on the script's 22nd line, which
  // is where the expected error points.
  std::string text = "#define M0 1 +\n";
  for (int i = 1; i <= 20; ++i) {
    text +=
        "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
  }
  return text + "MENU MENU BEGIN MENUITEM \"x\", M20 0 END\n";
}

// One error case. `what` labels the case when it fails, `files` supplies its include files, and
// `message` must equal the error text exactly, file and line first.
struct BrokenScript {
  const char* what;
  std::string script;
  Files files;
  std::string message;
};

TEST(RccErrors, EachBrokenScriptNamesItsFileLineAndFault) {
  // Prepended to cases that need the system names. It adds one line to the script, so those cases
  // expect their error one line further down.
  const std::string winres = "#include <winres.h>\n";
  const BrokenScript cases[] = {
      {"missing END",
       "MENU MENU\nBEGIN\n  MENUITEM \"A\", 1\n",
       {},
       "test.rc:4: unexpected end of file in MENU \"MENU\" (missing END?)"},
      {"missing comma",
       "MENU MENU\nBEGIN\n  MENUITEM \"A\" 1\nEND\n",
       {},
       "test.rc:3: expected ',' after the item's text, found '1'"},
      {"style name without its header",
       "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP\nBEGIN\nEND\n",
       {},
       "test.rc:2: unknown name 'WS_POPUP' (it comes with #include <winres.h>)"},
      {"unknown identifier",
       "MENU MENU\nBEGIN\n  MENUITEM \"A\", IDM_NOPE\nEND\n",
       {},
       "test.rc:3: unknown name 'IDM_NOPE'"},
      {"string left open",
       "MENU MENU\nBEGIN\n  MENUITEM \"A, 1\nEND\n",
       {},
       "test.rc:3: string is not closed on its line"},
      {"comment left open", "/* start\n\nMENU MENU BEGIN END\n", {}, "test.rc:1: comment is not closed"},
      {"unknown escape",
       "MENU MENU BEGIN\nMENUITEM \"a\\qb\", 1\nEND\n",
       {},
       "test.rc:2: unknown escape sequence \\q in string"},
      {"NUL in a text",
       "MENU MENU BEGIN\nMENUITEM \"a\\0\", 1\nEND\n",
       {},
       "test.rc:2: string contains a NUL character"},
      {"stray character", "MENU MENU BEGIN\nMENUITEM @\nEND\n", {}, "test.rc:2: unexpected character '@'"},
      {"control byte", "MENU MENU BEGIN\n\x01\nEND\n", {}, "test.rc:2: unexpected byte 0x01"},
      {"'#' inside a line",
       "MENU MENU # BEGIN END\n",
       {},
       "test.rc:1: '#' is only allowed at the start of a directive"},
      {"number too large",
       "MENU MENU BEGIN\nMENUITEM \"a\", 4294967296\nEND\n",
       {},
       "test.rc:2: number 4294967296 does not fit in 32 bits"},
      {"malformed number",
       "MENU MENU BEGIN\nMENUITEM \"a\", 12ab\nEND\n",
       {},
       "test.rc:2: malformed number '12ab'"},
      {"menu identifier over 16 bits",
       "MENU MENU BEGIN\nMENUITEM \"a\", 70000\nEND\n",
       {},
       "test.rc:2: menu item identifier 70000 does not fit in 16 bits"},
      {"NOT outside a style",
       "MENU MENU BEGIN\nMENUITEM \"a\", NOT 1\nEND\n",
       {},
       "test.rc:2: NOT is only allowed in a style"},
      {"division by zero",
       "MENU MENU BEGIN\nMENUITEM \"a\", 4 / (2 - 2)\nEND\n",
       {},
       "test.rc:2: division by zero"},
      {"bracket left open",
       "MENU MENU BEGIN\nMENUITEM \"a\", (1 + 2\nEND\n",
       {},
       "test.rc:3: expected ')' to close the bracket, found 'END'"},
      {"unknown menu statement",
       "MENU MENU BEGIN\nITEM \"a\", 1\nEND\n",
       {},
       "test.rc:2: expected MENUITEM, POPUP or END in MENU \"MENU\", found 'ITEM'"},
      {"option after a comma",
       "MENU MENU BEGIN\nMENUITEM \"a\", 1, BOLD\nEND\n",
       {},
       "test.rc:2: expected a menu option (CHECKED, GRAYED, HELP, INACTIVE, MENUBARBREAK or MENUBREAK), "
       "found 'BOLD'"},
      {"pop-ups nested too deep", nested_popups(16), {}, "test.rc:17: pop-up menus nested more than 16 deep"},
      {"unsupported resource type",
       "1 RCDATA BEGIN END\n",
       {},
       "test.rc:1: resource type 'RCDATA' is not supported (only MENU, DIALOG, DIALOGEX and ACCELERATORS)"},
      {"accelerator with an unknown option",
       "K ACCELERATORS BEGIN\n\"A\", 1, VIRTKEY, CTRL\nEND\n",
       {},
       "test.rc:2: expected an accelerator option (ASCII, VIRTKEY, ALT, SHIFT, CONTROL or NOINVERT), found "
       "'CTRL'"},
      {"accelerator both ASCII and VIRTKEY",
       "K ACCELERATORS BEGIN\n65, 1, ASCII, VIRTKEY\nEND\n",
       {},
       "test.rc:2: an accelerator is either ASCII or VIRTKEY, not both"},
      {"Shift on a character",
       "K ACCELERATORS BEGIN\n\"a\", 1, SHIFT\nEND\n",
       {},
       "test.rc:2: SHIFT is only for VIRTKEY accelerators"},
      {"control character as a virtual key",
       "K ACCELERATORS BEGIN\n\"^Q\", 1, VIRTKEY\nEND\n",
       {},
       "test.rc:2: \"^Q\" is a control character; a VIRTKEY entry names its key and adds CONTROL"},
      {"lower-case virtual key",
       "K ACCELERATORS BEGIN\n\"z\", 1, VIRTKEY, CONTROL\nEND\n",
       {},
       "test.rc:2: a VIRTKEY letter is written in upper case (\"Z\"); SHIFT asks for the Shift key"},
      {"accelerator key of two characters",
       "K ACCELERATORS BEGIN\n\"ab\", 1\nEND\n",
       {},
       "test.rc:2: an accelerator's key is one character or '^' and a letter, found \"ab\""},
      {"'^' without a letter",
       "K ACCELERATORS BEGIN\n\"^1\", 1\nEND\n",
       {},
       "test.rc:2: \"^1\": '^' makes a control character only with a letter"},
      {"accelerator identifier too large",
       "K ACCELERATORS BEGIN\n113, 65536, VIRTKEY\nEND\n",
       {},
       "test.rc:2: accelerator identifier 65536 does not fit in 16 bits"},
      {"duplicate accelerator table",
       "K ACCELERATORS BEGIN END\nk ACCELERATORS BEGIN END\n",
       {},
       "test.rc:2: duplicate ACCELERATORS \"K\" (language 1033), first defined at test.rc:1"},
      {"duplicate string",
       "STRINGTABLE BEGIN 5, \"a\"\nEND\nSTRINGTABLE BEGIN\n5 \"b\" END\n",
       {},
       "test.rc:4: duplicate string 5 (language 1033), first defined at test.rc:1"},
      {"string without its text",
       "STRINGTABLE BEGIN 5, 6 END\n",
       {},
       "test.rc:1: expected the string in double quotes, found '6'"},
      {"string identifier too large",
       "STRINGTABLE BEGIN 70000 \"x\" END\n",
       {},
       "test.rc:1: string identifier 70000 does not fit in 16 bits"},
      {"resource number zero",
       "0 MENU BEGIN END\n",
       {},
       "test.rc:1: resource number 0 is out of range (1 to 65535)"},
      {"missing type", "MENU\n", {}, "test.rc:2: expected a resource type after \"MENU\", found end of file"},
      {"duplicate resource",
       "MENU MENU BEGIN END\n\nmenu MENU BEGIN END\n",
       {},
       "test.rc:3: duplicate MENU \"MENU\" (language 1033), first defined at test.rc:1"},
      {"language out of range",
       "LANGUAGE 0x400, 0\n",
       {},
       "test.rc:1: language 1024, 0 is out of range (primary up to 1023, sublanguage up to 63)"},
      {"coordinate out of range",
       "1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n",
       {},
       "test.rc:1: width 40000 is out of range (-32768 to 32767)"},
      {"unsupported control",
       winres + "1 DIALOG 0, 0, 10, 10\nBEGIN\nLISTBOX 1, 0, 0, 5, 5\nEND\n",
       {},
       "test.rc:4: control LISTBOX is not supported (only LTEXT, CTEXT, RTEXT, GROUPBOX, PUSHBUTTON, "
       "DEFPUSHBUTTON, EDITTEXT and CONTROL)"},
      {"edit box with text",
       winres + "1 DIALOG 0, 0, 10, 10\nBEGIN\nEDITTEXT \"a\", 1, 0, 0, 5, 5\nEND\n",
       {},
       "test.rc:4: expected a number, found \"a\""},
      {"control identifier over 16 bits",
       "1 DIALOG 0, 0, 10, 10\nBEGIN\nLTEXT \"a\", 70000, 0, 0, 5, 5\nEND\n",
       {},
       "test.rc:3: control identifier 70000 does not fit in 16 bits"},
      {"bare unknown class",
       "1 DIALOG 0, 0, 10, 10\nBEGIN\nCONTROL \"a\", 1, Fancy, 0, 0, 0, 5, 5\nEND\n",
       {},
       "test.rc:3: unknown control class 'Fancy' (a class of its own is written in quotes)"},
      {"menu in a dialog",
       "1 DIALOG 0, 0, 10, 10\nMENU MENU\nBEGIN\nEND\n",
       {},
       "test.rc:2: MENU in a dialog is not supported"},
      {"empty font name",
       "1 DIALOG 0, 0, 10, 10\nFONT 8, \"\"\nBEGIN\nEND\n",
       {},
       "test.rc:2: the font's name is empty"},
      {"missing include",
       "#include \"missing.h\"\n",
       {},
       "test.rc:1: cannot open include file \"missing.h\""},
      {"unknown system header",
       "#include <commctrl.h>\n",
       {},
       "test.rc:1: cannot find <commctrl.h>: the system headers built in are <windows.h>, <winres.h>, "
       "<winresrc.h>, <winuser.h>, <afxres.h>"},
      {"fault inside a header",
       "#include \"ids.h\"\n",
       {{"ids.h", "#define A 1\n#define B 2$\n"}},
       "ids.h:2: unexpected character '$'"},
      {"header that includes itself",
       "#include \"loop.h\"\n",
       {{"loop.h", "\n#include \"loop.h\"\n"}},
       "loop.h:2: #include nested too deeply (does a header include itself?)"},
      {"#ifdef left open", "#ifdef NOTHING\nMENU MENU BEGIN END\n", {}, "test.rc:1: #ifdef without #endif"},
      {"#ifndef left open in a header",
       "#include \"h.h\"\n",
       {{"h.h", "#ifndef GUARD\n#define GUARD\n"}},
       "h.h:1: #ifndef without #endif"},
      {"#endif alone", "\n#endif\n", {}, "test.rc:2: #endif without #ifdef"},
      {"#else twice", "#ifdef A\n#else\n#else\n#endif\n", {}, "test.rc:3: #else after #else"},
      {"#if", "#if 1\n#endif\n", {}, "test.rc:1: #if is not supported: use #ifdef or #ifndef"},
      {"unknown directive", "#warning careful\n", {}, "test.rc:1: unknown directive #warning"},
      {"function-like macro",
       "#define ID(x) (40000 + x)\n",
       {},
       "test.rc:1: function-like macro 'ID' is not supported"},
      {"macro redefined",
       "#define A 1\n#define A 2\n",
       {},
       "test.rc:2: 'A' redefined with a different value (first defined at test.rc:1)"},
      {"system name redefined first",
       "#define IDOK 3\n#include <windows.h>\n",
       {},
       "test.rc:1: 'IDOK' is also defined by the system headers, as a different value"},
      {"macro that names itself",
       "#define A A\nMENU MENU BEGIN MENUITEM \"x\", A END\n",
       {},
       "test.rc:2: unknown name 'A'"},
      {"macro that doubles at each level",
       doubling_macros(),
       {},
       "test.rc:22: the expansion of 'M20' is too large"},
      {"extra text after #include",
       "#include \"a.h\" junk\n",
       {{"a.h", ""}},
       "test.rc:1: unexpected 'junk' after #include"},
  };
  // EXPECT_EQ carries on after a failure, so every case is checked in one run, and each failure is
  // labelled with its `what`.
  for (const BrokenScript& c : cases) {
    EXPECT_EQ(error_of(c.script, c.files), c.message) << c.what;
  }
}

// The language as the game's script uses it, written in the many ways resource scripts allow.
TEST(RccLanguage, KeywordsAnyCaseBracesCommentsAndLineEndings) {
  // Uses a UTF-8 byte order mark, CRLF line endings, lower-case keywords, braces for BEGIN and
  // END, a header name in mixed case and the word discardable after the type. A doubled quote
  // inside a string stands for one quote.
  const std::string text =
      "\xEF\xBB\xBF// a comment\r\n"
      "#include <WinRes.h>\r\n"
      "#define IDM_GO 40009 /* a comment in a directive */\r\n"
      "language LANG_ENGLISH, SUBLANG_ENGLISH_US\r\n"
      "Main menu discardable\r\n"
      "{\r\n"
      "  popup \"&File\" {\r\n"
      "    menuitem \"&Go\\tF2\", IDM_GO\r\n"
      "    MENUITEM \"Say \"\"hi\"\"\", 7\r\n"
      "  }\r\n"
      "}\r\n";
  const ResourceScript script = compile(text);
  ASSERT_EQ(script.menus.size(), 1u);
  const Menu& menu = script.menus[0];
  // Resource names are stored in upper case, so Main becomes MAIN.
  EXPECT_EQ(menu.name.text, "MAIN");
  EXPECT_EQ(menu.language, 0x0409);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].text, "&File");
  EXPECT_EQ(menu.items[0].flags, resources::kMenuPopup);
  ASSERT_EQ(menu.items[0].children.size(), 2u);
  EXPECT_EQ(menu.items[0].children[0].text, "&Go\tF2");
  EXPECT_EQ(menu.items[0].children[0].id, 40009);
  EXPECT_EQ(menu.items[0].children[1].text, "Say \"hi\"");
}

TEST(RccLanguage, MenuOptionsSeparatorsAndStringEscapes) {
  // Options may follow a comma or stand alone, and SEPARATOR needs no text. The last item's text
  // uses a hex escape (\x41, 'A'), an octal one (\102, 'B'), a tab, a backslash and a quote.
  const ResourceScript script = compile(
      "MENU MENU BEGIN\n"
      "  MENUITEM \"a\", 1, CHECKED, GRAYED\n"
      "  MENUITEM \"b\", 2 INACTIVE MENUBREAK\n"
      "  MENUITEM SEPARATOR\n"
      "  POPUP \"c\", HELP, MENUBARBREAK BEGIN END\n"
      "  MENUITEM \"\\x41\\102\\t\\\\\\\"\", -1\n"
      "END\n");
  const auto& items = script.menus.at(0).items;
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].flags, resources::kMenuChecked | resources::kMenuGrayed);
  EXPECT_EQ(items[1].flags, resources::kMenuInactive | resources::kMenuBreak);
  EXPECT_EQ(items[2].flags, resources::kMenuSeparator);
  EXPECT_EQ(items[2].text, "");
  EXPECT_EQ(items[3].flags, resources::kMenuPopup | resources::kMenuHelp | resources::kMenuBarBreak);
  EXPECT_TRUE(items[3].children.empty());
  EXPECT_EQ(items[4].text, "AB\t\\\"");
  // -1 is cut to 16 bits as a menu identifier, which gives 0xFFFF.
  EXPECT_EQ(items[4].id, 0xFFFF);
}

// Every form a shortcut is written in: virtual keys with their modifiers, plain and control characters.
TEST(RccLanguage, AcceleratorsInEveryForm) {
  // A quoted letter with VIRTKEY names a key. "^Q" and "^q" both make control character 0x11, that
  // is 'Q' - '@'. A plain character may carry ALT, and a bare number such as 98 is used as the key
  // as it stands.
  const ResourceScript script = compile(
      "#include <winres.h>\n"
      "Shortcuts ACCELERATORS\n"
      "BEGIN\n"
      "  VK_F2, 40009, VIRTKEY\n"
      "  \"Z\", 40030, VIRTKEY, CONTROL, SHIFT\n"
      "  \"Y\", 40031, VIRTKEY CONTROL NOINVERT\n"
      "  VK_F10, 3, VIRTKEY, ALT\n"
      "  \"^Q\", 40002\n"
      "  \"^q\", 40002, ASCII\n"
      "  \"k\", 7\n"
      "  \"h\", 8, ALT\n"
      "  98, 9\n"
      "END\n");
  ASSERT_EQ(script.accelerators.size(), 1u);
  const AcceleratorTable& table = script.accelerators[0];
  EXPECT_EQ(table.name.text, "SHORTCUTS");
  EXPECT_EQ(table.language, 0x0409);
  struct Expected {
    std::uint8_t flags;
    std::uint16_t key;
    std::uint16_t id;
  };
  using namespace resources;
  const Expected expected[] = {
      {kAccelVirtKey, 0x71, 40009},
      {kAccelVirtKey | kAccelControl | kAccelShift, 'Z', 40030},
      {kAccelVirtKey | kAccelControl | kAccelNoInvert, 'Y', 40031},
      {kAccelVirtKey | kAccelAlt, 0x79, 3},
      {0, 0x11, 40002},
      {0, 0x11, 40002},
      {0, 'k', 7},
      {kAccelAlt, 'h', 8},
      {0, 98, 9},
  };
  // The count is checked before the loop, so indexing by the expected table cannot run past the
  // entries; SCOPED_TRACE tags each failure with its index.
  ASSERT_EQ(table.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.entries[i].flags, expected[i].flags);
    EXPECT_EQ(table.entries[i].key, expected[i].key);
    EXPECT_EQ(table.entries[i].id, expected[i].id);
  }
}

// Every result is a 32-bit unsigned value, so -1 is 0xFFFFFFFF and 0xFFFFFFFF + 2 wraps to 1. &
// binds tighter than |, so 0x10 | 1 & 3 is 0x11. -8 / 2 gives 0xFFFFFFFC, that is -4, so division
// works on signed values. L and u suffixes are accepted, and a leading zero does not make 010
// octal: it is 10.
TEST(RccLanguage, ExpressionsFollowCPrecedenceOn32Bits) {
  const struct {
    const char* expression;
    std::uint32_t value;
  } cases[] = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 2 - 3", 5},
      {"-1", 0xFFFFFFFF},
      {"~0x0F", 0xFFFFFFF0},
      {"-8 / 2", 0xFFFFFFFC},
      {"7 % 4", 3},
      {"2 * -3", 0xFFFFFFFA},
      {"0x10 | 1 & 3", 0x11},
      {"0xFFFFFFFF + 2", 1},
      {"100L + 0x10u", 116},
      {"010", 10},
      {"WS_POPUP | WS_CAPTION", 0x80C00000},
      {"WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME", 0x00CB0000},
  };
  for (const auto& c : cases) {
    // Each expression becomes a dialog's STYLE after <windows.h>, which is what defines the WS_
    // names.
    const ResourceScript script = compile(std::string("#include <windows.h>\n1 DIALOG 0, 0, 1, 1 STYLE ") +
                                          c.expression + " BEGIN END\n");
    EXPECT_EQ(script.dialogs.at(0).style, c.value) << c.expression;
  }
}

TEST(RccLanguage, ControlStatementsCombineTheirDefaultStylesWithTheScripts) {
  // Each control statement starts from its own default style and adds the script's bits, and NOT
  // removes bits. For example, NOT WS_BORDER takes 0x00800000 away from 0x50810080 to give
  // 0x50010080. CONTROL starts from 0x50000000 and upper-cases known class names, quoted or bare,
  // but keeps a quoted class of its own as written. A number after the size is the extended style.
  const struct {
    const char* statement;
    const char* class_name;
    std::uint32_t style;
    std::uint32_t ex_style;
  } cases[] = {
      {"LTEXT \"t\", 1, 0, 0, 1, 1", "STATIC", 0x50020000, 0},
      {"CTEXT \"t\", 1, 0, 0, 1, 1", "STATIC", 0x50020001, 0},
      {"RTEXT \"t\", 1, 0, 0, 1, 1", "STATIC", 0x50020002, 0},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", "BUTTON", 0x50010000, 0},
      {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", "BUTTON", 0x50010001, 0},
      {"GROUPBOX \"t\", 1, 0, 0, 1, 1", "BUTTON", 0x50000007, 0},
      {"EDITTEXT 1, 0, 0, 1, 1", "EDIT", 0x50810000, 0},
      {"EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL", "EDIT", 0x50810080, 0},
      {"EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL | NOT WS_BORDER, WS_EX_CLIENTEDGE", "EDIT", 0x50010080, 0x200},
      {"LTEXT \"t\", 1, 0, 0, 1, 1, SS_NOPREFIX", "STATIC", 0x50020080, 0},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1, NOT WS_TABSTOP", "BUTTON", 0x50000000, 0},
      {"LTEXT \"t\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | WS_BORDER", "STATIC", 0x40820000, 0},
      {"LTEXT \"t\", 1, 0, 0, 1, 1, 0, WS_EX_STATICEDGE", "STATIC", 0x50020000, 0x00020000},
      {"CONTROL \"t\", 1, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 1, 1", "BUTTON", 0x50010003, 0},
      {"CONTROL \"t\", 1, static, SS_CENTER, 0, 0, 1, 1", "STATIC", 0x50000001, 0},
      {"CONTROL \"t\", 1, \"My Class\", 0, 0, 0, 1, 1, WS_EX_CLIENTEDGE", "My Class", 0x50000000, 0x00000200},
  };
  for (const auto& c : cases) {
    const ResourceScript script =
        compile(std::string("#include <winres.h>\n1 DIALOG 0, 0, 9, 9\nBEGIN\n") + c.statement + "\nEND\n");
    const DialogControl& control = script.dialogs.at(0).controls.at(0);
    EXPECT_EQ(control.class_name, c.class_name) << c.statement;
    EXPECT_EQ(control.style, c.style) << c.statement;
    EXPECT_EQ(control.ex_style, c.ex_style) << c.statement;
  }
}

TEST(RccLanguage, DialogHeaders) {
  // The second LANGUAGE sits inside the DIALOGEX header and applies to that dialog only, giving
  // 0x0809 instead of the file's 0x0407. The fifth number of a DIALOGEX header is its help id, and
  // its FONT adds weight, italic and charset.
  const ResourceScript script = compile(
      "#include <winres.h>\n"
      "LANGUAGE LANG_GERMAN, SUBLANG_DEFAULT\n"
      "10 DIALOG 1, 2, 3, 4 BEGIN END\n"
      "11 DIALOG 0, 0, 9, 9 CAPTION \"Hi\" FONT 8, \"MS Sans Serif\" BEGIN END\n"
      "\"named\" DIALOGEX -5, -6, 300, 200, 77\n"
      "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK\n"
      "STYLE WS_CHILD\n"
      "EXSTYLE WS_EX_TOOLWINDOW\n"
      "FONT 9, \"Segoe UI\", 700, 1, 204\n"
      "BEGIN\n"
      "  LTEXT \"a\", 70000, -1, -2, 3, 4\n"
      "END\n");
  // Dialogs keep the order in which the script defines them.
  ASSERT_EQ(script.dialogs.size(), 3u);
  const Dialog& plain = script.dialogs[0];
  EXPECT_EQ(plain.name.number, 10);
  EXPECT_FALSE(plain.extended);
  EXPECT_EQ(plain.language, 0x0407);
  EXPECT_EQ(plain.style, 0x80880000u);  // popup, border and system menu when no STYLE is given
  EXPECT_EQ(plain.x, 1);
  EXPECT_EQ(plain.height, 4);
  EXPECT_TRUE(plain.font_face.empty());

  const Dialog& captioned = script.dialogs[1];
  EXPECT_EQ(captioned.style, 0x80880000u | 0x00C00000u | 0x40u);  // a caption and a font add their styles
  EXPECT_EQ(captioned.caption, "Hi");
  EXPECT_EQ(captioned.font_face, "MS Sans Serif");
  EXPECT_EQ(captioned.font_size, 8);

  const Dialog& extended = script.dialogs[2];
  EXPECT_EQ(extended.name.text, "NAMED");
  EXPECT_TRUE(extended.extended);
  EXPECT_EQ(extended.language, 0x0809);
  // STYLE WS_CHILD replaces the default popup style. The 0x40 beside it is the bit a FONT adds, as
  // for the captioned dialog.
  EXPECT_EQ(extended.style, 0x40000040u);
  EXPECT_EQ(extended.ex_style, 0x80u);
  EXPECT_EQ(extended.help_id, 77u);
  EXPECT_EQ(extended.x, -5);
  EXPECT_EQ(extended.font_face, "Segoe UI");
  EXPECT_EQ(extended.font_weight, 700);
  EXPECT_TRUE(extended.font_italic);
  EXPECT_EQ(extended.font_charset, 204);
  ASSERT_EQ(extended.controls.size(), 1u);
  EXPECT_EQ(extended.controls[0].id, 70000);  // DIALOGEX controls have 32-bit identifiers
  EXPECT_EQ(extended.controls[0].y, -2);
}

TEST(RccLanguage, ResourceNamesAndLanguages) {
  // Names are upper-cased whether bare or quoted, and a macro that expands to a number names the
  // resource by that number. The same name may come again under another language; in the same
  // language it is a duplicate error.
  const ResourceScript script = compile(
      "#define IDR_MAIN 300\n"
      "Menu MENU BEGIN END\n"
      "\"Quoted name\" MENU BEGIN END\n"
      "IDR_MAIN MENU BEGIN END\n"
      "LANGUAGE 0x0C, 1\n"
      "MENU MENU BEGIN END\n");  // the same name again, in another language
  ASSERT_EQ(script.menus.size(), 4u);
  EXPECT_EQ(script.menus[0].name.text, "MENU");
  EXPECT_EQ(script.menus[1].name.text, "QUOTED NAME");
  EXPECT_TRUE(script.menus[2].name.is_number());
  EXPECT_EQ(script.menus[2].name.number, 300);
  EXPECT_EQ(script.menus[3].name.text, "MENU");
  // LANGUAGE 0x0C, 1 puts sublanguage 1 above the 10 bits of the primary: 1 << 10 is 0x400, and
  // adding 0x0C gives 0x040C.
  EXPECT_EQ(script.menus[3].language, 0x040C);
}

// String tables: ids by number or macro, the comma optional, each table's own LANGUAGE; and the translators'
// notes, which only "TRANSLATORS:" comments (with the comment lines right below them) give, each to the next
// text, even across a macro that names the resource.
TEST(RccLanguage, StringTablesAndTranslatorsNotes) {
  // The blank line ends the two-line note, so "// unrelated" stays out of the caption's note. The
  // comment before string 4 does not start with TRANSLATORS:, so it is dropped.
  const ResourceScript script = compile(
      "#define IDS_HELLO 3\n#define IDD_X 9\n"
      "STRINGTABLE\nBEGIN\n"
      "  // TRANSLATORS: a greeting.\n"
      "  IDS_HELLO, \"Hello\"\n"
      "  // not for translators\n"
      "  4 \"Two\\tparts\"\n"
      "END\n"
      "STRINGTABLE LANGUAGE 7, 1 { 5, \"Hallo\" }\n"
      "// TRANSLATORS: first line\n// second line\n\n// unrelated\n"
      "IDD_X DIALOG 0, 0, 10, 10 CAPTION \"Cap\" BEGIN\n"
      "  // TRANSLATORS: the button\n"
      "  PUSHBUTTON \"Go\", 1, 0, 0, 5, 5\n"
      "  LTEXT \"Plain\", 2, 0, 0, 5, 5\n"
      "END\n"
      "M MENU BEGIN\n  // TRANSLATORS: a pop-up\n  POPUP \"P\" BEGIN\n"
      "    // TRANSLATORS: an item\n    MENUITEM \"I\", 1\n  END\nEND\n");
  // Three strings: two from the first table and one from the table whose LANGUAGE 7, 1 gives
  // 0x0407.
  ASSERT_EQ(script.strings.size(), 3u);
  EXPECT_EQ(script.strings[0].id, 3);
  EXPECT_EQ(script.strings[0].text, "Hello");
  EXPECT_EQ(script.strings[0].note, "TRANSLATORS: a greeting.");
  EXPECT_EQ(script.strings[1].text, "Two\tparts");
  EXPECT_EQ(script.strings[1].note, "");
  EXPECT_EQ(script.strings[2].id, 5);
  EXPECT_EQ(script.strings[2].language, 0x0407);
  ASSERT_EQ(script.dialogs.size(), 1u);
  // The note's lines are joined by a newline, each without its // and the blank after it.
  EXPECT_EQ(script.dialogs[0].caption_note, "TRANSLATORS: first line\nsecond line");
  EXPECT_EQ(script.dialogs[0].controls[0].note, "TRANSLATORS: the button");
  EXPECT_EQ(script.dialogs[0].controls[1].note, "");
  ASSERT_EQ(script.menus.size(), 1u);
  EXPECT_EQ(script.menus[0].items[0].note, "TRANSLATORS: a pop-up");
  EXPECT_EQ(script.menus[0].items[0].children[0].note, "TRANSLATORS: an item");
}

TEST(RccPreprocessor, ConditionalsSkipWhatTheyLeaveOutWithoutReadingIt) {
  // The left-out #else branch is not tokenised, so its unclosed quote and #error cause nothing.
  // Its #if still counts for nesting, so the first #endif closes the #if and the second closes
  // #ifdef HAVE_A. A directive inside a block comment is ignored. The results are A 1, B 4 and,
  // after #undef, C 6.
  const ResourceScript script = compile(
      "#define HAVE_A\n"
      "#ifdef HAVE_A\n"
      "#define A 1\n"
      "#else\n"
      "#define A 2\n"
      "  #if whatever, it's left out 'unclosed\n"
      "#error never read\n"
      "#endif\n"
      "#endif\n"
      "#ifndef HAVE_A\n"
      "#define B 3\n"
      "#else\n"
      "#define B 4\n"
      "#endif\n"
      "#undef HAVE_A\n"
      "#ifdef HAVE_A\n"
      "#define C 5\n"
      "#else\n"
      "#define C 6\n"
      "#endif\n"
      "/* a comment\n#ifdef HAVE_A\n*/\n"
      "MENU MENU BEGIN MENUITEM \"a\", A MENUITEM \"b\", B MENUITEM \"c\", C END\n");
  const auto& items = script.menus.at(0).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 1);
  EXPECT_EQ(items[1].id, 4);
  EXPECT_EQ(items[2].id, 6);
}

TEST(RccPreprocessor, IncludesMacrosAndPragmaOnce) {
  const Files files = {
      {"shell/resource.h", "#include \"ids/more.h\"\n#define IDM_A 40001\n#define TITLE \"Brixel\"\n"},
      {"shell/once.h", "#pragma once\n5 MENU BEGIN END\n"},
      {"shell/ids/more.h", "#define IDM_B (IDM_A + 1)\n#define IDOK 0x1\n"},
      {"extra/other.h", "#define IDM_C 7\n#pragma code_page(1252)\n"},
  };
  const ResourceScript script = compile(
      "#include <windows.h>\n"
      "#include \"shell/resource.h\"\n"
      "#include \"shell/once.h\"\n"
      "#include \"shell/once.h\"\n"  // read once only, or menu 5 would be defined twice
      "#include \"other.h\"\n"       // found through the include directory
      "#define A_AGAIN IDM_A\n"
      "#define IDM_A 40001\n"  // the same value again is allowed
      "MENU MENU BEGIN MENUITEM TITLE, A_AGAIN MENUITEM \"b\", IDM_B MENUITEM \"c\", IDM_C END\n"
      "1 DIALOG 0, 0, 9, 9 BEGIN PUSHBUTTON \"OK\", IDOK, 0, 0, 1, 1 END\n",
      files, {"extra"});
  ASSERT_EQ(script.menus.size(), 2u);
  // once.h's menu 5 is read before the script's own MENU, so it comes first.
  EXPECT_EQ(script.menus[0].name.number, 5);
  const auto& items = script.menus[1].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Brixel");
  EXPECT_EQ(items[0].id, 40001);
  // IDM_B comes from a nested include and expands to (IDM_A + 1), which is 40002.
  EXPECT_EQ(items[1].id, 40002);
  EXPECT_EQ(items[2].id, 7);
  EXPECT_EQ(script.dialogs.at(0).controls.at(0).id, 1);
}

TEST(RccEmitter, StringLiteralsKeepEveryByte) {
  // Printable bytes with no special meaning pass through unchanged inside the quotes.
  EXPECT_EQ(cpp_string_literal("plain & simple"), "\"plain & simple\"");
  EXPECT_EQ(cpp_string_literal("q\"b\\"), "\"q\\\"b\\\\\"");
  EXPECT_EQ(cpp_string_literal("?\?="), "\"\\?\\?=\"");
  // Octal escapes always take three digits, so a digit after one stays a digit.
  EXPECT_EQ(cpp_string_literal("\t1\xE9"
                               "9"),
            "\"\\0111\\3519\"");
}

}  // namespace
}  // namespace brixel::rcc

// The player's language: a catalogue changes a menu's, a dialog's and a string's text, each under its own
// resource's context, and a missing or damaged catalogue leaves the script's English with one line said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/resources.h"
#include "platform/resources/translation.h"
#include "platform/user/menu_speech.h"
#include "platform/user/menu_tree.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

namespace fs = std::filesystem;
namespace res = resources;

// The same English "OK" in two dialogs and the string table, and a menu whose name matches the test
// window class's "Menu".
constexpr res::MenuItem kFileItems[] = {{.text = "&Quit\tCtrl+Q", .id = 2, .flags = 0, .children = {}}};
// The plain "OK" item (id 3) sits on the bar itself, so its text is looked up under the menu's own
// context and must come out as "Gut", not as a dialog's or the string's translation.
constexpr res::MenuItem kBar[] = {
    {.text = "&File", .id = 0, .flags = res::kMenuPopup, .children = kFileItems},
    {.text = "OK", .id = 3, .flags = 0, .children = {}}};
// The catalogue gives this menu's items the context "MENU MENU", the resource kind followed by
// this name; the number stays 0 because the menu is found by its name.
constexpr res::Menu kMenus[] = {{.id = {.name = "MENU", .number = 0}, .language = 1033, .items = kBar}};
// One OK button with control id 1, which both dialogs share; button_text_in reads control 1, so
// this is the text each dialog's context must change.
constexpr res::DialogControl kOkButton[] = {{.class_name = "BUTTON",
                                             .text = "OK",
                                             .id = 1,
                                             .style = 0x50010001,
                                             .ex_style = 0,
                                             .x = 10,
                                             .y = 10,
                                             .width = 50,
                                             .height = 14}};
// Two dialogs alike except for their numbers 201 and 202, each with an empty name, so the contexts
// "DIALOG 201" and "DIALOG 202" must tell them apart by number alone; only 201 also has its
// caption translated.
constexpr res::DialogTemplate kDialogs[] = {{.id = {.name = "", .number = 201},
                                             .language = 1033,
                                             .extended = false,
                                             .style = 0x80C80080,
                                             .ex_style = 0,
                                             .help_id = 0,
                                             .x = 0,
                                             .y = 0,
                                             .width = 100,
                                             .height = 40,
                                             .caption = "Question",
                                             .font_face = "MS Sans Serif",
                                             .font_size = 8,
                                             .font_weight = 0,
                                             .font_italic = false,
                                             .font_charset = 0,
                                             .controls = kOkButton},
                                            {.id = {.name = "", .number = 202},
                                             .language = 1033,
                                             .extended = false,
                                             .style = 0x80C80080,
                                             .ex_style = 0,
                                             .help_id = 0,
                                             .x = 0,
                                             .y = 0,
                                             .width = 100,
                                             .height = 40,
                                             .caption = "Question",
                                             .font_face = "MS Sans Serif",
                                             .font_size = 8,
                                             .font_weight = 0,
                                             .font_italic = false,
                                             .font_charset = 0,
                                             .controls = kOkButton}};
// String 301 has an entry under "STRING 301"; 302 has none, so it must load as its English text
// unchanged.
constexpr res::StringEntry kStrings[] = {{.id = 301, .language = 1033, .text = "OK"},
                                         {.id = 302, .language = 1033, .text = "Untranslated"}};
constexpr res::ResourceSet kSet = {
    .source = "translation_test", .menus = kMenus, .dialogs = kDialogs, .strings = kStrings};

// msgfmt -c checks the header entry (the empty msgid), so it must be present; every other entry
// names its resource in msgctxt, and the "speech" entries hold the words spoken for a menu item's
// state.
constexpr const char* kCatalogue = R"(msgid ""
msgstr "Project-Id-Version: brixel-test\n"
"PO-Revision-Date: 2026-12-17 12:00+0000\n"
"Last-Translator: Brixel developers\n"
"Language-Team: German\n"
"Language: de\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

msgctxt "MENU MENU"
msgid "&File"
msgstr "&Datei"

msgctxt "MENU MENU"
msgid "&Quit\tCtrl+Q"
msgstr "&Beenden\tStrg+Q"

msgctxt "MENU MENU"
msgid "OK"
msgstr "Gut"

msgctxt "DIALOG 201"
msgid "Question"
msgstr "Frage"

msgctxt "DIALOG 201"
msgid "OK"
msgstr "Einverstanden"

msgctxt "DIALOG 202"
msgid "OK"
msgstr "Jawohl"

msgctxt "STRING 301"
msgid "OK"
msgstr "Fertig"

msgctxt "speech"
msgid "submenu"
msgstr "Untermenü"

msgctxt "speech"
msgid "checked"
msgstr "ausgewählt"

msgctxt "speech"
msgid "unavailable"
msgstr "nicht verfügbar"
)";

// Opens the dialog modally and ends it from WM_INITDIALOG, so only the text as built, already
// translated, is seen. The dialog procedure is a captureless lambda, which lets it convert to a
// plain function pointer, so the text comes back through a static.
std::string button_text_in(HWND owner, int dialog_id) {
  static std::string seen;
  // Cleared first, so a dialog that never reaches WM_INITDIALOG returns "" and not the previous
  // call's text.
  seen.clear();
  DialogBoxParamA(
      nullptr, MAKEINTRESOURCEA(static_cast<WORD>(dialog_id)), owner,
      [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
          char text[64] = {};
          // sizeof text keeps the copy, terminator included, inside the 64 bytes.
          GetDlgItemTextA(dialog, 1, text, sizeof text);
          seen = text;
          // Ending the dialog before returning TRUE means it closes without waiting for any input.
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        return FALSE;
      },
      0);
  return seen;
}

// LoadStringA returns the number of characters copied, not counting the terminator, so the string
// is built from that length, and an id it cannot find gives "".
std::string loaded(UINT id) {
  char buffer[64];
  const int length = LoadStringA(nullptr, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

class Translation : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Catalogues are compiled while the test runs, so without msgfmt there is nothing to test;
    // GTEST_SKIP here skips the test body.
    if (std::system("msgfmt --version >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "msgfmt (gettext) is not installed";
    }
    // mkdtemp fills in the trailing six X's in place, so afterwards pattern holds the name of the
    // directory it made.
    std::string pattern = (fs::temp_directory_path() / "brixel-locale-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Cleared so the locale of the machine running the tests cannot pick the language; each test
    // sets only what it needs.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    res::start_translations("none", dir_.string());  // back to English for whatever runs next
    ::unsetenv("LANGUAGE");
    // Takes the compiled catalogues and the .po source with the directory.
    fs::remove_all(dir_);
    WindowTest::TearDown();
  }

  // Writes kCatalogue to test.po and compiles it to <dir>/<language>/LC_MESSAGES/<domain>.mo, the
  // layout gettext searches under the directory given to start_translations.
  void compile_catalogue(const std::string& language, const std::string& domain) {
    const fs::path folder = dir_ / language / "LC_MESSAGES";
    fs::create_directories(folder);
    std::ofstream(dir_ / "test.po") << kCatalogue;
    const std::string command =
        "msgfmt -c -o '" + (folder / (domain + ".mo")).string() + "' '" + (dir_ / "test.po").string() + "'";
    // A failing msgfmt, including a failed -c check, fails the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  std::string bar_text(std::size_t position) {
    // Reads the text the window's menu tree holds, that is, after any translation was applied when
    // the window was made.
    user::MenuTree* tree = user::find_menu_tree(GetMenu(window_));
    return tree != nullptr ? std::string(tree->items()[position].text) : "(no menu)";
  }

  fs::path dir_;
  // Built from kSet, so the resources the tests load (strings, dialogs and the test window's
  // "Menu") come from the tables above.
  res::Registration registration_{kSet};
};

TEST_F(Translation, CatalogueChangesMenuDialogAndStringEachUnderItsContext) {
  compile_catalogue("de", "brixel-test");
  ::setenv("LANGUAGE", "de", 1);
  // Started before the window exists, so the menu is built from the resource already translated.
  res::start_translations("brixel-test", dir_.string());
  EXPECT_EQ(res::translation_language(), "de");
  create_shown_window();
  EXPECT_EQ(bar_text(0), "&Datei");
  EXPECT_EQ(bar_text(1), "Gut");
  // submenu(0) is the tree of the File popup at bar position 0.
  user::MenuTree* file = user::find_menu_tree(GetMenu(window_))->submenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->items()[0].text, "&Beenden\tStrg+Q");
  // One English "OK" four ways: each resource's context keeps its own translation.
  EXPECT_EQ(button_text_in(window_, 201), "Einverstanden");
  EXPECT_EQ(button_text_in(window_, 202), "Jawohl");
  EXPECT_EQ(loaded(301), "Fertig");
  // No entry for 302 in the catalogue, so it stays English.
  EXPECT_EQ(loaded(302), "Untranslated");
}

TEST_F(Translation, LanguageComesFromTheEnvironmentAsGettextReadsIt) {
  compile_catalogue("pt_BR", "brixel-test2");
  struct Case {
    const char* what;
    const char* lc_all;
    const char* lang;
    const char* language;
    const char* expected;  // the string 301 then shows
  };
  const Case cases[] = {
      {"LANGUAGE alone", nullptr, nullptr, "pt_BR", "Fertig"},
      {"LANG of a locale this machine has not generated", nullptr, "pt_BR.UTF-8", nullptr, "Fertig"},
      {"a territory's catalogue for LANGUAGE's list", nullptr, nullptr, "sv:pt_BR", "Fertig"},
      {"LC_ALL before LANG", "C", "pt_BR.UTF-8", nullptr, "OK"},
      {"the C locale ignores LANGUAGE", nullptr, "C", "pt_BR", "OK"},
      {"a language without a catalogue", nullptr, nullptr, "fi", "OK"},
  };
  // Each case sets or unsets all three variables, so nothing carries over from the case before. In
  // "sv:pt_BR" there is no sv catalogue and the list falls through to pt_BR; with LC_ALL or LANG
  // set to "C", LANGUAGE is ignored and the English "OK" stays.
  for (const Case& c : cases) {
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", c.lc_all}, std::pair{"LANG", c.lang}, std::pair{"LANGUAGE", c.language}}) {
      value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Started again for every case, because the language is read from the environment only when
    // translations start.
    res::start_translations("brixel-test2", dir_.string());
    EXPECT_EQ(loaded(301), c.expected) << c.what;
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
}

// Spoken play's words for a menu item's state are the layer's own, like a screen reader's, and speak the
// catalogue's language too.
TEST_F(Translation, SpokenMenuStatesComeFromTheCatalogue) {
  // A popup that is also checked and grayed, so the spoken text must carry all three state words
  // after the name without its '&'.
  const res::MenuItem item{.text = "&Sound",
                           .id = 0,
                           .flags = res::kMenuPopup | res::kMenuChecked | res::kMenuGrayed,
                           .children = {}};
  // Before any catalogue is started, the layer's own English words.
  EXPECT_EQ(user::spoken_menu_item(item), "Sound, submenu, checked, unavailable");
  compile_catalogue("de", "brixel-test4");
  ::setenv("LANGUAGE", "de", 1);
  res::start_translations("brixel-test4", dir_.string());
  EXPECT_EQ(user::spoken_menu_item(item), "Sound, Untermenü, ausgewählt, nicht verfügbar");
}

TEST_F(Translation, DamagedCatalogueIsOneLineAndEnglish) {
  const fs::path folder = dir_ / "de" / "LC_MESSAGES";
  fs::create_directories(folder);
  // Two files that msgfmt did not make: plain text, and a short binary blob.
  const std::string damaged[] = {"not a catalogue at all",
                                 std::string("\xde\x12\x04\x95\0\0\0\0\x09\0\0\0\x1c\0\0\0\xff\xff\0\0", 20)};
  for (const std::string& bytes : damaged) {
    // The same catalogue path is overwritten for each case.
    std::ofstream(folder / "brixel-test3.mo", std::ios::binary) << bytes;
    ::setenv("LANGUAGE", "de", 1);
    ::testing::internal::CaptureStderr();
    res::start_translations("brixel-test3", dir_.string());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "brixel: the translation " + (folder / "brixel-test3.mo").string() +
                        " is damaged; the game stays in English\n");
    // Nothing was loaded, so no language is reported and string 301 stays English.
    EXPECT_EQ(res::translation_language(), "");
    EXPECT_EQ(loaded(301), "OK");
  }
}

}  // namespace
}  // namespace brixel::testing

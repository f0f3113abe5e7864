// A plain-text listing of compiled resources, one line per item or control, for tests and for people.
#include "tools/rcc/dump.h"

#include <cstdio>

#include "platform/resources/resources.h"
#include "tools/rcc/lexer.h"

namespace brixel::rcc {
namespace {

namespace res = brixel::resources;

// Always eight upper-case hex digits after 0x, so 0x50 comes out as 0x00000050 and style words
// line up in the listing; the 16-byte buffer holds the ten characters and the terminator.
std::string hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
  return buffer;
}

// A numbered name prints as bare digits and a text name in quotes, so the listing tells 101 apart
// from "101".
std::string name(const ResourceName& name) {
  return name.is_number() ? std::to_string(name.number) : quote(name.text);
}

// Four hex digits: a language word of 0x0409 prints as "language 0x0409".
std::string language(std::uint16_t language) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "language 0x%04X", static_cast<unsigned>(language));
  return buffer;
}

// Options in the order a script would write them.
std::string menu_options(std::uint16_t flags) {
  struct Option {
    std::uint16_t flag;
    const char* keyword;
  };
  // The table order is the output order, so an item that is both grayed and checked prints "
  // CHECKED GRAYED" whatever the bits' positions.
  static constexpr Option kOptions[] = {
      {res::kMenuChecked, "CHECKED"},   {res::kMenuGrayed, "GRAYED"},         {res::kMenuHelp, "HELP"},
      {res::kMenuInactive, "INACTIVE"}, {res::kMenuBarBreak, "MENUBARBREAK"}, {res::kMenuBreak, "MENUBREAK"},
  };
  // Empty when no option bit is set; otherwise each keyword brings its own leading space, so
  // callers append the result straight after the text.
  std::string text;
  for (const Option& option : kOptions) {
    if ((flags & option.flag) != 0) {
      text += std::string(" ") + option.keyword;
    }
  }
  return text;
}

// Writes items depth-first, each pop-up's children right after it and indented two spaces deeper;
// dump starts menus at depth 1.
void menu_items(std::string& out, const std::vector<MenuItem>& items, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const MenuItem& item : items) {
    // The separator bit is tested first, so an item carrying both separator and pop-up bits prints
    // as a separator and its children are not listed.
    if ((item.flags & res::kMenuSeparator) != 0) {
      out += indent + "MENUITEM SEPARATOR\n";
    } else if ((item.flags & res::kMenuPopup) != 0) {
      out += indent + "POPUP " + quote(item.text) + menu_options(item.flags) + "\n";
      menu_items(out, item.children, depth + 1);
    } else {
      out += indent + "MENUITEM " + quote(item.text) + " id " + std::to_string(item.id) +
             menu_options(item.flags) + "\n";
    }
  }
}

std::string rectangle(int x, int y, int width, int height) {
  return "at " + std::to_string(x) + "," + std::to_string(y) + " size " + std::to_string(width) + "x" +
         std::to_string(height);
}

// "VIRTKEY 0x0071 CONTROL SHIFT" or "ASCII 0x0011 ALT": the key as a number, since a character code and a
// virtual-key code can share one.
std::string accelerator(const Accelerator& entry) {
  char key[16];
  std::snprintf(key, sizeof key, "0x%04X", static_cast<unsigned>(entry.key));
  // A key of 0x71 prints as VIRTKEY 0x0071 when the virtual-key bit is set and as ASCII 0x0071
  // when it is not.
  std::string text = std::string((entry.flags & res::kAccelVirtKey) != 0 ? "VIRTKEY " : "ASCII ") + key;
  if ((entry.flags & res::kAccelControl) != 0) {
    text += " CONTROL";
  }
  if ((entry.flags & res::kAccelShift) != 0) {
    text += " SHIFT";
  }
  if ((entry.flags & res::kAccelAlt) != 0) {
    text += " ALT";
  }
  if ((entry.flags & res::kAccelNoInvert) != 0) {
    text += " NOINVERT";
  }
  return text + " id " + std::to_string(entry.id);
}

}  // namespace

// Resources are grouped by kind, menus then dialogs, accelerator tables and strings, each kind in
// the order the script model holds them, so two scripts that differ only in how kinds interleave
// give the same listing.
std::string dump(const ResourceScript& script) {
  std::string out;
  for (const Menu& menu : script.menus) {
    out += "MENU " + name(menu.name) + " " + language(menu.language) + "\n";
    menu_items(out, menu.items, 1);
  }
  for (const Dialog& dialog : script.dialogs) {
    out += (dialog.extended ? "DIALOGEX " : "DIALOG ") + name(dialog.name) + " " + language(dialog.language) +
           "\n";
    out += "  " + rectangle(dialog.x, dialog.y, dialog.width, dialog.height) + "\n";
    out += "  style " + hex(dialog.style) + " exstyle " + hex(dialog.ex_style);
    // The help identifier belongs to the extended template only, so DIALOG lines leave it out
    // rather than print a zero.
    if (dialog.extended) {
      out += " help " + std::to_string(dialog.help_id);
    }
    out += "\n  caption " + quote(dialog.caption) + "\n";
    // An empty face means the dialog has no font statement, and then no font line is written at
    // all.
    if (!dialog.font_face.empty()) {
      out += "  font " + std::to_string(dialog.font_size) + " " + quote(dialog.font_face);
      if (dialog.extended) {
        out += " weight " + std::to_string(dialog.font_weight) +
               (dialog.font_italic ? " italic" : " upright") + " charset " +
               std::to_string(dialog.font_charset);
      }
      out += "\n";
    }
    for (const DialogControl& control : dialog.controls) {
      out += "  " + control.class_name + " " + quote(control.text) + " id " + std::to_string(control.id) +
             " " + rectangle(control.x, control.y, control.width, control.height) + " style " +
             hex(control.style) + " exstyle " + hex(control.ex_style) + "\n";
    }
  }
  for (const AcceleratorTable& table : script.accelerators) {
    out += "ACCELERATORS " + name(table.name) + " " + language(table.language) + "\n";
    for (const Accelerator& entry : table.entries) {
      out += "  " + accelerator(entry) + "\n";
    }
  }
  for (const StringEntry& entry : script.strings) {
    out += "STRING " + std::to_string(entry.id) + " " + language(entry.language) + " " + quote(entry.text) +
           "\n";
  }
  return out;
}

}  // namespace brixel::rcc

// Writes compiled resources as a C++ source of constant tables that registers itself with the platform.
#include "tools/rcc/emitter.h"

#include <cstdio>

namespace brixel::rcc {
namespace {

// The * width pads with zeros to digits places, so hex(0x1A, 4) gives 0x001A; a value wider than
// digits is printed in full, not cut.
std::string hex(std::uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

// Both fields are written whatever kind the name is, so the generated table carries the text and
// the number side by side.
std::string resource_id(const ResourceName& name) {
  return "{.name = " + cpp_string_literal(name.text) + ", .number = " + std::to_string(name.number) + "}";
}

// Builds the generated source by appending to out_; run hands the text over by moving it out, so
// each Emitter serves one run, which emit_cpp keeps by making a fresh one per call.
class Emitter {
 public:
  std::string run(const ResourceScript& script, std::string_view source_name) {
    out_ += "// Compiled by rcc from " + std::string(source_name) +
            ": its menus, dialog templates, accelerator tables and strings as\n"
            "// constant tables.\n"
            "// Generated at build time; edit the script, not this file.\n"
            "#include \"platform/resources/resources.h\"\n\n"
            "namespace {\n\n"
            "namespace res = brixel::resources;\n\n";
    // Every item table must come before kMenus, whose entries name them; menu m's items become
    // kMenu<m>, with nested levels suffixed by item index.
    for (std::size_t m = 0; m < script.menus.size(); ++m) {
      item_table(script.menus[m].items, "kMenu" + std::to_string(m));
    }
    if (!script.menus.empty()) {
      out_ += "constexpr res::Menu kMenus[] = {\n";
      for (std::size_t m = 0; m < script.menus.size(); ++m) {
        const Menu& menu = script.menus[m];
        // An empty menu gets {} because item_table writes no table for it, and naming kMenu<m>
        // would then refer to nothing.
        out_ += "    {.id = " + resource_id(menu.name) + ", .language = " + std::to_string(menu.language) +
                ", .items = " + (menu.items.empty() ? std::string("{}") : "kMenu" + std::to_string(m)) +
                "},\n";
      }
      out_ += "};\n\n";
    }
    // Control tables are named kDialog<d>Controls by dialog position, the same index dialog() uses
    // when it refers to them.
    for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
      control_table(script.dialogs[d].controls, "kDialog" + std::to_string(d) + "Controls");
    }
    if (!script.dialogs.empty()) {
      out_ += "constexpr res::DialogTemplate kDialogs[] = {\n";
      for (std::size_t d = 0; d < script.dialogs.size(); ++d) {
        dialog(script.dialogs[d], d);
      }
      out_ += "};\n\n";
    }
    for (std::size_t a = 0; a < script.accelerators.size(); ++a) {
      accelerator_table(script.accelerators[a].entries, "kAccelerators" + std::to_string(a));
    }
    if (!script.accelerators.empty()) {
      out_ += "constexpr res::AcceleratorTable kAcceleratorTables[] = {\n";
      for (std::size_t a = 0; a < script.accelerators.size(); ++a) {
        const AcceleratorTable& table = script.accelerators[a];
        out_ += "    {.id = " + resource_id(table.name) + ", .language = " + std::to_string(table.language) +
                ", .entries = " +
                (table.entries.empty() ? std::string("{}") : "kAccelerators" + std::to_string(a)) + "},\n";
      }
      out_ += "};\n\n";
    }
    if (!script.strings.empty()) {
      out_ += "constexpr res::StringEntry kStrings[] = {\n";
      for (const StringEntry& entry : script.strings) {
        out_ += "    {.id = " + std::to_string(entry.id) + ", .language = " + std::to_string(entry.language) +
                ", .text = " + cpp_string_literal(entry.text) + "},\n";
      }
      out_ += "};\n\n";
    }
    // Each slot of kResources is {} whenever its array was not written above, since those arrays
    // are emitted only for kinds the script has.
    out_ += "constexpr res::ResourceSet kResources = {.source = " + cpp_string_literal(source_name) +
            ", .menus = " + (script.menus.empty() ? "{}" : "kMenus") +
            ", .dialogs = " + (script.dialogs.empty() ? "{}" : "kDialogs") +
            ", .accelerators = " + (script.accelerators.empty() ? "{}" : "kAcceleratorTables") +
            ", .strings = " + (script.strings.empty() ? "{}" : "kStrings") +
            "};\n\n"
            "// Hands the tables to the registry before main runs.\n"
            "res::Registration registration(kResources);\n\n"
            "}  // namespace\n";
    // Moving avoids copying the whole source; out_ is left with unspecified contents, which is why
    // emit_cpp never reuses an Emitter.
    return std::move(out_);
  }

 private:
  // A pop-up's children come out before the pop-up, as C++ wants a table defined before it is named.
  void item_table(const std::vector<MenuItem>& items, const std::string& name) {
    // No table for an empty list: the parent writes {} in place of a name.
    if (items.empty()) {
      return;
    }
    // The recursion runs before this table is written, so for kMenu0 whose item 2 holds a pop-up
    // at index 1 with items of its own, kMenu0_2_1 is written first, then kMenu0_2, then kMenu0.
    for (std::size_t i = 0; i < items.size(); ++i) {
      item_table(items[i].children, name + "_" + std::to_string(i));
    }
    out_ += "constexpr res::MenuItem " + name + "[] = {\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      const MenuItem& item = items[i];
      // The children field names exactly the table the recursion above produced for index i, or {}
      // when there are none.
      out_ += "    {.text = " + cpp_string_literal(item.text) + ", .id = " + std::to_string(item.id) +
              ", .flags = " + hex(item.flags, 4) + ", .children = " +
              (item.children.empty() ? std::string("{}") : name + "_" + std::to_string(i)) + "},\n";
    }
    out_ += "};\n\n";
  }

  void accelerator_table(const std::vector<Accelerator>& entries, const std::string& name) {
    if (entries.empty()) {
      return;
    }
    // Flags are written with two hex digits and keys with four.
    out_ += "constexpr res::Accelerator " + name + "[] = {\n";
    for (const Accelerator& entry : entries) {
      out_ += "    {.flags = " + hex(entry.flags, 2) + ", .key = " + hex(entry.key, 4) +
              ", .id = " + std::to_string(entry.id) + "},\n";
    }
    out_ += "};\n\n";
  }

  void control_table(const std::vector<DialogControl>& controls, const std::string& name) {
    if (controls.empty()) {
      return;
    }
    out_ += "constexpr res::DialogControl " + name + "[] = {\n";
    for (const DialogControl& control : controls) {
      out_ += "    {.class_name = " + cpp_string_literal(control.class_name) +
              ",\n     .text = " + cpp_string_literal(control.text) +
              ",\n     .id = " + std::to_string(control.id) + ", .style = " + hex(control.style, 8) +
              ", .ex_style = " + hex(control.ex_style, 8) + ",\n     .x = " + std::to_string(control.x) +
              ", .y = " + std::to_string(control.y) + ", .width = " + std::to_string(control.width) +
              ", .height = " + std::to_string(control.height) + "},\n";
    }
    out_ += "};\n\n";
  }

  // index must be the dialog's position in script.dialogs, so the controls name matches the one
  // control_table wrote in the loop before kDialogs.
  void dialog(const Dialog& dialog, std::size_t index) {
    out_ += "    {.id = " + resource_id(dialog.name) +
            ",\n     .language = " + std::to_string(dialog.language) +
            ", .extended = " + (dialog.extended ? "true" : "false") + ", .style = " + hex(dialog.style, 8) +
            ", .ex_style = " + hex(dialog.ex_style, 8) + ", .help_id = " + std::to_string(dialog.help_id) +
            ",\n     .x = " + std::to_string(dialog.x) + ", .y = " + std::to_string(dialog.y) +
            ", .width = " + std::to_string(dialog.width) + ", .height = " + std::to_string(dialog.height) +
            ",\n     .caption = " + cpp_string_literal(dialog.caption) +
            ",\n     .font_face = " + cpp_string_literal(dialog.font_face) +
            ", .font_size = " + std::to_string(dialog.font_size) +
            ", .font_weight = " + std::to_string(dialog.font_weight) +
            ", .font_italic = " + (dialog.font_italic ? "true" : "false") +
            ", .font_charset = " + std::to_string(dialog.font_charset) + ",\n     .controls = " +
            (dialog.controls.empty() ? std::string("{}") : "kDialog" + std::to_string(index) + "Controls") +
            "},\n";
  }

  std::string out_;
};

}  // namespace

// Printable ASCII passes through; a quote or backslash gets a backslash, '?' becomes \?, and every
// other byte, including each byte of UTF-8 text, becomes a three-digit octal escape, so a newline
// comes out as \012 and a tab as \011.
std::string cpp_string_literal(std::string_view text) {
  std::string literal = "\"";
  for (const char ch : text) {
    // Comparing the unsigned value keeps bytes of 0x80 and above out of the printable range, where
    // a signed char would be negative.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += ch;
    } else if (c == '?') {
      // Never let two '?' meet, in case a compiler still reads trigraphs.
      literal += "\\?";
    } else if (c >= 0x20 && c < 0x7F) {
      literal += ch;
    } else {
      // Three octal digits always: a shorter escape could swallow a digit that follows it.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(c));
      literal += buffer;
    }
  }
  return literal + "\"";
}

std::string emit_cpp(const ResourceScript& script, std::string_view source_name) {
  return Emitter().run(script, source_name);
}

}  // namespace brixel::rcc

// The resources of a compiled script as rcc holds them between the parser and the emitter or the dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brixel::rcc {

// A string name (upper case, as resource compilers store it) or, when the text is empty, a number.
struct ResourceName {
  std::string text;
  std::uint16_t number = 0;

  bool is_number() const { return text.empty(); }
};

// Flags are the kMenu* bits of platform/resources/resources.h.
struct MenuItem {
  std::string text;
  std::string note;  // the script's "TRANSLATORS:" comment for the text, if any
  std::uint16_t id = 0;
  std::uint16_t flags = 0;
  std::vector<MenuItem> children;
};

struct Menu {
  ResourceName name;
  std::uint16_t language = 0;
  std::vector<MenuItem> items;
};

struct DialogControl {
  std::string class_name;
  std::string text;
  std::string note;
  std::int32_t id = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

struct Dialog {
  ResourceName name;
  std::uint16_t language = 0;
  bool extended = false;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t help_id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::string caption;
  std::string caption_note;
  std::string font_face;  // empty: no FONT statement
  std::uint16_t font_size = 0;
  std::uint16_t font_weight = 0;
  bool font_italic = false;
  std::uint8_t font_charset = 0;
  std::vector<DialogControl> controls;
};

// Flags are the kAccel* bits of platform/resources/resources.h.
struct Accelerator {
  std::uint8_t flags = 0;
  std::uint16_t key = 0;
  std::uint16_t id = 0;
};

struct AcceleratorTable {
  ResourceName name;
  std::uint16_t language = 0;
  std::vector<Accelerator> entries;
};

// One string of a STRINGTABLE, read by the game with LoadStringA.
struct StringEntry {
  std::uint16_t id = 0;
  std::uint16_t language = 0;
  std::string text;
  std::string note;
};

// In the order the script defines them.
struct ResourceScript {
  std::vector<Menu> menus;
  std::vector<Dialog> dialogs;
  std::vector<AcceleratorTable> accelerators;
  std::vector<StringEntry> strings;
};

}  // namespace brixel::rcc

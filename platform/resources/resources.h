// The menus, dialog templates and accelerator tables compiled from the game's resource script, and their
// lookup by name or number.
//
// How the compiled resources reach the game. tools/rcc turns shell/brixel.rc into a C++ source made of
// constant tables of the types below and one `Registration` object. That source is built as the OBJECT
// library `brixel_resources` (shell/CMakeLists.txt). The object files of an OBJECT library are always linked
// whole, unlike the members of a static library which the linker drops when nothing names them, so the
// Registration's constructor runs before main and hands the tables to this registry without the game naming
// anything outside the Windows-style interface. Whatever needs the menu (the game, the menu-bar tests) links
// `brixel_resources`; a program that does not simply finds no resources.
//
// The registry is a list threaded through the Registration objects themselves, with a head that is constant
// initialised, so registering works whatever order the static initialisers of different files run in. It is
// not locked: registrations happen during static initialisation and lookups on the one UI thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brixel::resources {

// Item flags. The bits are those of the Windows MF_ flags, so the menu bar can report them as they are.
inline constexpr std::uint16_t kMenuGrayed = 0x0001;
inline constexpr std::uint16_t kMenuInactive = 0x0002;
inline constexpr std::uint16_t kMenuChecked = 0x0008;
inline constexpr std::uint16_t kMenuPopup = 0x0010;
inline constexpr std::uint16_t kMenuBarBreak = 0x0020;
inline constexpr std::uint16_t kMenuBreak = 0x0040;
inline constexpr std::uint16_t kMenuSeparator = 0x0800;
inline constexpr std::uint16_t kMenuHelp = 0x4000;

// Accelerator flags. The bits are those of the Windows F* flags (FVIRTKEY, FSHIFT, ...).
inline constexpr std::uint8_t kAccelVirtKey = 0x01;   // `key` is a virtual-key code, not a character
inline constexpr std::uint8_t kAccelNoInvert = 0x02;  // (no menu item is lit; kept as written)
inline constexpr std::uint8_t kAccelShift = 0x04;
inline constexpr std::uint8_t kAccelControl = 0x08;
inline constexpr std::uint8_t kAccelAlt = 0x10;

// A resource is named either by a string, kept in upper case as the resource compiler stores it, or by a
// number from 1 to 65535.
struct ResourceId {
  std::string_view name;  // empty when the resource has a number
  std::uint16_t number;
};

// Every text below is NUL-terminated (data()[size()] == '\0'), so it can be handed to C-style calls.
struct MenuItem {
  std::string_view text;               // '&' before the mnemonic letter kept; "\t" already a real tab
  std::uint16_t id;                    // the WM_COMMAND identifier; 0 for pop-ups and separators
  std::uint16_t flags;                 // kMenu* bits
  std::span<const MenuItem> children;  // a pop-up's items, in the script's order

  constexpr bool is_popup() const { return (flags & kMenuPopup) != 0; }
  constexpr bool is_separator() const { return (flags & kMenuSeparator) != 0; }
};

struct Menu {
  ResourceId id;
  std::uint16_t language;           // Windows language identifier, 1033 for English (United States)
  std::span<const MenuItem> items;  // the menu bar, left to right
};

// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogControl {
  std::string_view class_name;  // "BUTTON", "STATIC", "EDIT", ... in upper case, or a class name as written
  std::string_view text;
  std::int32_t id;      // as written: -1 for the usual anonymous static text
  std::uint32_t style;  // complete: the statement's default style already combined with what the script gives
  std::uint32_t ex_style;
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
};

struct DialogTemplate {
  ResourceId id;
  std::uint16_t language;
  bool extended;        // written as DIALOGEX
  std::uint32_t style;  // complete, with WS_CAPTION and DS_SETFONT when the script gives a caption or a font
  std::uint32_t ex_style;
  std::uint32_t help_id;
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
  std::string_view caption;
  std::string_view font_face;  // empty when the template names no font
  std::uint16_t font_size;     // points
  std::uint16_t font_weight;   // 0 unless a DIALOGEX gives one
  bool font_italic;
  std::uint8_t font_charset;
  std::span<const DialogControl> controls;  // in the script's order, which is also the tab order
};

// One shortcut of an ACCELERATORS table: a key (with kAccelVirtKey a virtual-key code such as 0x71 for F2 or
// 'Z', the modifiers in `flags` held exactly; otherwise a character, "^Q" being 0x11) and its command.
struct Accelerator {
  std::uint8_t flags;  // kAccel* bits
  std::uint16_t key;
  std::uint16_t id;  // the WM_COMMAND identifier
};

struct AcceleratorTable {
  ResourceId id;
  std::uint16_t language;
  std::span<const Accelerator> entries;  // in the script's order, the first match wins
};

// One string of a STRINGTABLE.
struct StringEntry {
  std::uint16_t id;
  std::uint16_t language;
  std::string_view text;
};

// Everything one compiled script holds.
struct ResourceSet {
  std::string_view source;  // the script's file name, for messages
  std::span<const Menu> menus;
  std::span<const DialogTemplate> dialogs;
  std::span<const AcceleratorTable> accelerators = {};
  std::span<const StringEntry> strings = {};
};

// Adds a compiled script's tables to the registry for as long as the object lives. The generated source
// holds one with static lifetime; tests may make their own.
class Registration {
 public:
  explicit Registration(const ResourceSet& set);
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  const ResourceSet& set() const { return set_; }
  const Registration* next() const { return next_; }

 private:
  const ResourceSet& set_;
  Registration* next_;
};

// Lookups return null when nothing matches. Names match without regard to ASCII case, and a name written
// "#103" means the number 103, as Windows resource lookups accept. When two registered scripts hold the same
// name, the one registered last wins.
const Menu* find_menu(std::string_view name);
const Menu* find_menu(std::uint16_t number);
const DialogTemplate* find_dialog(std::string_view name);
const DialogTemplate* find_dialog(std::uint16_t number);
const AcceleratorTable* find_accelerators(std::string_view name);
const AcceleratorTable* find_accelerators(std::uint16_t number);
const StringEntry* find_string(std::uint16_t id);

}  // namespace brixel::resources

// GetKeyState and the key data of key messages: the held keys as the program has read them so far.
#include "platform/user/keyboard.h"

#include <array>
#include <cstdint>

namespace brixel::user {
namespace {

// The two bits of a key's state byte that GetKeyState reports: the high bit while the key is held,
// the low bit flipped on each fresh press.
constexpr std::uint8_t kDown = 0x80;
constexpr std::uint8_t kToggled = 0x01;

// One state byte for each virtual-key code 0 to 255, zeroed at first use and shared by every
// function in this file and by GetKeyState below.
std::array<std::uint8_t, 256>& key_states() {
  static std::array<std::uint8_t, 256> states{};
  return states;
}

void set_key(unsigned vk, bool down, bool repeat) {
  // Code 0 and codes above 255 have no slot and are ignored.
  if (vk == 0 || vk > 0xFF) {
    return;
  }
  std::uint8_t& state = key_states()[vk];
  // Only a fresh press flips the toggle; auto-repeats while the key is held leave it, so holding a
  // lock key toggles it once.
  if (down && !repeat) {
    state ^= kToggled;
  }
  state = static_cast<std::uint8_t>(down ? state | kDown : state & ~kDown);
}

}  // namespace

void note_key_message(UINT message, WPARAM vk, LPARAM key_data) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  if (down || up) {
    // Bit 30 of a key message's data says the key was already down, so a press with it set is a
    // repeat; a release never counts as one.
    set_key(static_cast<unsigned>(vk), down, down && (key_data & (LPARAM{1} << 30)) != 0);
  }
}

void note_key_event(const sdl::Event& event) {
  if (event.kind == sdl::EventKind::KeyDown || event.kind == sdl::EventKind::KeyUp) {
    set_key(event.vk, event.kind == sdl::EventKind::KeyDown, event.repeat);
  }
}

// Clears only the held bit. Toggles are kept, so a lock key's state outlives the lost keyboard.
void forget_held_keys() {
  for (std::uint8_t& state : key_states()) {
    state &= static_cast<std::uint8_t>(~kDown);
  }
}

ScanCode scan_code(unsigned vk) {
  // The letters in the order of the keyboard's rows, each row's first scan code beside it.
  static constexpr struct {
    const char* keys;
    unsigned first;
  } kRows[] = {{"1234567890", 0x02}, {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
  // A letter or digit is found in its row, and its index is added to the row's first code: 'E' is
  // index 2 of "QWERTYUIOP", so 0x10 + 2 = 0x12.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    for (const auto& row : kRows) {
      for (unsigned i = 0; row.keys[i] != '\0'; ++i) {
        if (static_cast<unsigned>(row.keys[i]) == vk) {
          return {row.first + i, false};
        }
      }
    }
  }
  // F1 to F10 follow each other from 0x3B, so F3 gives 0x3D; F11 and F12 are elsewhere and sit in
  // the switch.
  if (vk >= VK_F1 && vk <= VK_F10) {
    return {0x3B + static_cast<unsigned>(vk - VK_F1), false};
  }
  switch (vk) {
    case VK_ESCAPE:
      return {0x01, false};
    case VK_BACK:
      return {0x0E, false};
    case VK_TAB:
      return {0x0F, false};
    case VK_RETURN:
      return {0x1C, false};
    case VK_CONTROL:
      return {0x1D, false};
    case VK_SHIFT:
      return {0x2A, false};
    case VK_MENU:
      return {0x38, false};
    case VK_SPACE:
      return {0x39, false};
    case VK_F11:
      return {0x57, false};
    case VK_F12:
      return {0x58, false};
    case VK_HOME:
      return {0x47, true};
    case VK_UP:
      return {0x48, true};
    case VK_PRIOR:
      return {0x49, true};
    case VK_LEFT:
      return {0x4B, true};
    case VK_RIGHT:
      return {0x4D, true};
    case VK_END:
      return {0x4F, true};
    case VK_DOWN:
      return {0x50, true};
    case VK_NEXT:
      return {0x51, true};
    case VK_INSERT:
      return {0x52, true};
    case VK_DELETE:
      return {0x53, true};
    default:
      return {};
  }
}

LPARAM key_data(const sdl::Event& event) {
  const ScanCode scan = scan_code(event.vk);
  // Repeat count 1 in the low word and the scan code shifted into bits 16-23: 'A' (0x1E) gives
  // 0x001E0001; a key without a code leaves those bits 0.
  DWORD data = 1 | (scan.code << 16);
  if (scan.extended) {
    data |= 1u << 24;
  }
  if (event.alt) {
    data |= 1u << 29;
  }
  // A release always sets bit 30, because the key was down before it.
  if (event.repeat || event.kind == sdl::EventKind::KeyUp) {
    data |= 1u << 30;
  }
  if (event.kind == sdl::EventKind::KeyUp) {
    data |= 1u << 31;
  }
  return static_cast<LPARAM>(data);
}

}  // namespace brixel::user

// GetKeyState: see the header.
SHORT GetKeyState(int virtualKey) {
  // Codes without a slot read as neither held nor toggled.
  if (virtualKey <= 0 || virtualKey > 0xFF) {
    return 0;
  }
  const std::uint8_t state = brixel::user::key_states()[static_cast<unsigned>(virtualKey)];
  // A held key sets the sign bit, so callers can test the result for < 0; bit 0 carries the
  // toggle.
  return static_cast<SHORT>(((state & brixel::user::kDown) != 0 ? 0xFF80 : 0) |
                            (state & brixel::user::kToggled));
}

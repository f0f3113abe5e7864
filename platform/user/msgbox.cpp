// MessageBoxA: a classic dialog drawn over the owner window, with its own modal loop.
#include "platform/user/msgbox.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/font.h"
#include "platform/user/box_frame.h"
#include "platform/user/dialog_speech.h"
#include "platform/user/message.h"
#include "platform/user/present.h"
#include "platform/user/widget_paint.h"
#include "platform/user/window.h"

namespace brixel::user {

std::vector<std::string> wrap_text(std::string_view text, int max_width, int max_lines,
                                   const MeasureText& measure) {
  std::vector<std::string> lines;
  auto full = [&] { return static_cast<int>(lines.size()) >= max_lines; };
  size_t start = 0;
  while (start <= text.size() && !full()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string paragraph;
    for (char c : text.substr(start, end - start)) {
      if (c != '\r') {
        paragraph += c == '\t' ? ' ' : c;
      }
    }
    std::string current;
    size_t pos = 0;
    while (pos < paragraph.size() && !full()) {
      if (paragraph[pos] == ' ') {
        ++pos;
        continue;
      }
      const size_t word_end = std::min(paragraph.find(' ', pos), paragraph.size());
      std::string word = paragraph.substr(pos, word_end - pos);
      pos = word_end;
      const std::string joined = current.empty() ? word : current + ' ' + word;
      if (measure(joined) <= max_width) {
        current = joined;
        continue;
      }
      if (!current.empty()) {
        lines.push_back(current);
        current.clear();
      }
      // A word wider than a line is cut where it stops fitting; at least one character goes on each line.
      while (word.size() > 1 && measure(word) > max_width && !full()) {
        size_t fits = 1;
        while (fits < word.size() && measure(std::string_view(word).substr(0, fits + 1)) <= max_width) {
          ++fits;
        }
        lines.push_back(word.substr(0, fits));
        word.erase(0, fits);
      }
      current = word;
    }
    if (!full()) {
      lines.push_back(current);
    }
    start = end + 1;
  }
  return lines;
}

namespace {

constexpr std::uint32_t kText = kWidgetText;
constexpr int kBorder = kBoxBorder;
constexpr int kPadding = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMaxTextWidth = 460;

struct Box {
  HWND window = nullptr;
  Overlay overlay;
  std::string caption;
  std::vector<std::string> lines;
  int title_height = 0;
  int button_left = 0;  // in the overlay
  int button_top = 0;
  bool pressed = false;  // the left button went down on OK and is still held over it
  bool held = false;     // the left button went down on OK and is still held
  bool closed = false;

  bool on_button(int window_x, int window_y) const {
    const int x = window_x - overlay.x - button_left;
    const int y = window_y - overlay.y - button_top;
    return x >= 0 && x < kButtonWidth && y >= 0 && y < kButtonHeight;
  }
};

void draw_button(Box& box) {
  gdi::Surface& s = box.overlay.surface;
  const int l = box.button_left;
  const int t = box.button_top;
  // OK is the default button and has the focus.
  draw_push_button(s, l, t, l + kButtonWidth, t + kButtonHeight, box.pressed, true, true);
  const int shift = box.pressed ? 1 : 0;
  const int text_x = l + (kButtonWidth - gdi::measure_text("OK")) / 2 + shift;
  const int text_y = t + (kButtonHeight - gdi::system_font_height()) / 2 + shift;
  gdi::render_text(s, text_x, text_y, "OK", kText, nullptr);
}

void lay_out_and_draw(Box& box, const Window& window, const std::string& text) {
  const int frame_width = window.client_width;
  const int frame_height = window.client_height + window.menu_height;
  const int line_height = gdi::system_font_height();
  box.title_height = box_caption_height();

  const int chrome = 2 * kBorder + 2 * kPadding;
  const int max_text_width = std::max(40, std::min(kMaxTextWidth, frame_width - chrome - 2 * kPadding));
  const int fixed_height = 2 * kBorder + box.title_height + 3 * kPadding + kButtonHeight;
  const int max_lines = std::max(1, (frame_height - fixed_height) / std::max(line_height, 1));
  box.lines = wrap_text(text, max_text_width, max_lines, gdi::measure_text);

  int text_width = 0;
  for (const std::string& line : box.lines) {
    text_width = std::max(text_width, gdi::measure_text(line));
  }
  const int caption_width = gdi::measure_text(box.caption) + 2 * 4;
  const int inner_width = std::max({text_width, kButtonWidth, std::min(caption_width, max_text_width)});
  const int width = std::min(inner_width + chrome, frame_width);
  const int text_height = static_cast<int>(box.lines.size()) * line_height;
  const int height = std::min(fixed_height + text_height, frame_height);

  box.overlay.resize(width, height, kFace);
  // Centred on the client area, kept inside the window.
  box.overlay.x = std::max(0, (frame_width - width) / 2);
  box.overlay.y = std::max(0, window.menu_height + (window.client_height - height) / 2);

  gdi::Surface& s = box.overlay.surface;
  draw_box_frame(s, box.caption);

  int y = kBorder + box.title_height + kPadding;
  for (const std::string& line : box.lines) {
    gdi::render_text(s, kBorder + kPadding, y, line, kText, nullptr);
    y += line_height;
  }
  box.button_left = (width - kButtonWidth) / 2;
  box.button_top = height - kBorder - kPadding - kButtonHeight;
  draw_button(box);
}

void on_input(Box& box, const sdl::Event& event, HWND window) {
  switch (event.kind) {
    case sdl::EventKind::KeyDown:
      if (event.vk == VK_RETURN || event.vk == VK_SPACE || event.vk == VK_ESCAPE) {
        box.closed = true;
      }
      break;
    case sdl::EventKind::MouseDown:
      if (event.button == sdl::MouseButton::Left && window == box.window && box.on_button(event.x, event.y)) {
        box.held = true;
        box.pressed = true;
        draw_button(box);
      }
      break;
    case sdl::EventKind::MouseMove:
      if (box.held && window == box.window && box.pressed != box.on_button(event.x, event.y)) {
        box.pressed = !box.pressed;
        draw_button(box);
      }
      break;
    case sdl::EventKind::MouseUp:
      if (event.button == sdl::MouseButton::Left && box.held) {
        box.held = false;
        // As with any push button, letting go outside it cancels the press.
        if (window == box.window && box.on_button(event.x, event.y)) {
          box.closed = true;
        } else if (box.pressed) {
          box.pressed = false;
          draw_button(box);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

}  // namespace brixel::user

// MessageBoxA: see the header.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT /*type*/) {
  using namespace brixel::user;
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : "Error";
  if (owner != nullptr && find_window(owner) == nullptr) {
    // A stale owner fails the call, as on Windows, rather than opening the box over some other window; the
    // text still reaches somebody.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const HWND target = owner != nullptr ? top_level_window(owner) : main_window();
  Window* window = find_window(target);
  if (window == nullptr || !window->visible) {
    // Nowhere to show it: the text must still reach somebody.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
  }
  Box box;
  box.window = target;
  box.caption = title;
  lay_out_and_draw(box, *window, body);
  show_overlay(target, box.overlay);
  speak_message_box(title, body);
  {
    ModalInput input([&box](const brixel::sdl::Event& event, HWND where) { on_input(box, event, where); });
    // Ends early when the owner goes away or the program is told to quit. Presses and keys the owner had not
    // yet taken were meant for it, not for the box: they are dropped, as the owner is disabled.
    run_modal_loop([&box] { return box.closed || find_window(box.window) == nullptr; }, target);
  }
  hide_overlay(target, box.overlay);
  return IDOK;
}

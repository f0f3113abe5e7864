// TextOutA: the system font on an opaque white box, in the context's text colour.
#include "platform/winapi_gdi.h"

#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/trace.h"

using namespace brixel::gdi;

// TextOutA: the bytes are Windows-1252; (x, y) is the top-left corner of the text's cell, which is filled
// white before the glyphs are drawn. No SetBkMode, SetBkColor or SetTextAlign: always opaque white and
// top-left.
BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length) {
  DeviceContext* dc = find_dc(handle);
  if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) {
    return FALSE;
  }
  static constexpr std::uint32_t white = 0xFFFFFF;
  if (!dc->memory) {
    BRIXEL_TRACE(kPaint, "TextOutA onto a window at (%d, %d): \"%.*s\"", x, y, length, text);
  }
  render_text(*dc->target, x, y, std::string_view(text, std::size_t(length)), dc->text_xrgb, &white);
  return TRUE;
}

// The handle table of the drawing objects, the stock objects, GetStockObject and DeleteObject.
#include "platform/gdi/objects.h"

#include <array>
#include <new>
#include <variant>

namespace brixel::gdi {
namespace {

// A handle is (generation << 32) | (kind << 28) | (slot index + 1). The generation changes whenever a slot is
// freed, so a deleted handle never resolves to the object that later takes its slot, and a handle of one
// kind never resolves as another.
enum class Kind : std::uint8_t { none = 0, dc = 1, bitmap = 2, brush = 3 };
constexpr std::uintptr_t index_mask = (std::uintptr_t{1} << 28) - 1;
static_assert(sizeof(void*) >= 8, "handles carry a 32-bit generation above the slot index");

struct Slot {
  std::uint32_t generation = 1;
  std::variant<std::monostate, std::unique_ptr<DeviceContext>, std::unique_ptr<Bitmap>,
               std::unique_ptr<Brush>>
      object;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<std::size_t> free_slots;
  std::array<HGDIOBJ, NULL_BRUSH + 1> stock_brushes{};
  HBITMAP default_bitmap = nullptr;

  Table();
};

Table& table() {
  // Never destroyed: window code may hand back its contexts from static destructors at exit.
  static Table* const instance = new Table;
  return *instance;
}

void* make_handle(std::size_t index, std::uint32_t generation, Kind kind) {
  const std::uintptr_t value =
      (std::uintptr_t{generation} << 32) | (std::uintptr_t(kind) << 28) | (index + 1);
  return reinterpret_cast<void*>(value);
}

// Stores an object in a free slot and returns its handle.
template <class T>
void* add(Table& t, std::unique_ptr<T> object, Kind kind) {
  std::size_t index;
  if (!t.free_slots.empty()) {
    index = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    if (t.slots.size() >= index_mask) {
      return nullptr;
    }
    index = t.slots.size();
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  slot.object = std::move(object);
  return make_handle(index, slot.generation, kind);
}

Slot* find_slot(const void* handle, Kind kind) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t index_plus_one = value & index_mask;
  if (handle == nullptr || ((value >> 28) & 0xF) != std::uintptr_t(kind)) {
    return nullptr;
  }
  Table& t = table();
  if (index_plus_one == 0 || index_plus_one > t.slots.size()) {
    return nullptr;
  }
  Slot& slot = t.slots[index_plus_one - 1];
  return slot.generation == static_cast<std::uint32_t>(value >> 32) ? &slot : nullptr;
}

template <class T>
T* find(const void* handle, Kind kind) {
  Slot* slot = find_slot(handle, kind);
  if (slot == nullptr) {
    return nullptr;
  }
  auto* object = std::get_if<std::unique_ptr<T>>(&slot->object);
  return object != nullptr ? object->get() : nullptr;
}

Table::Table() {
  constexpr std::array<std::uint32_t, NULL_BRUSH> stock_colours = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040,
                                                                   0x000000};
  for (int index = 0; index <= NULL_BRUSH; ++index) {
    auto brush = std::make_unique<Brush>();
    brush->stock = true;
    brush->hollow = index == NULL_BRUSH;
    brush->xrgb = brush->hollow ? 0 : stock_colours[index];
    stock_brushes[index] = add(*this, std::move(brush), Kind::brush);
  }
  // Every memory context starts out holding this placeholder, shared by all of them. It stands for Windows'
  // 1 x 1 default bitmap but holds no pixels: copying from a context whose picture failed to load (NULL was
  // selected, so the placeholder stayed) must leave the destination alone, not print a stray black dot.
  auto bitmap = make_bitmap(0, 0);
  bitmap->stock = true;
  default_bitmap = static_cast<HBITMAP>(add(*this, std::move(bitmap), Kind::bitmap));
}

}  // namespace

DeviceContext* find_dc(const void* handle) {
  return find<DeviceContext>(handle, Kind::dc);
}
Bitmap* find_bitmap(const void* handle) {
  return find<Bitmap>(handle, Kind::bitmap);
}
Brush* find_brush(const void* handle) {
  return find<Brush>(handle, Kind::brush);
}

HDC add_dc(DeviceContext dc) {
  return static_cast<HDC>(add(table(), std::make_unique<DeviceContext>(dc), Kind::dc));
}
HBITMAP add_bitmap(std::unique_ptr<Bitmap> bitmap) {
  return static_cast<HBITMAP>(add(table(), std::move(bitmap), Kind::bitmap));
}
HBRUSH add_brush(Brush brush) {
  return static_cast<HBRUSH>(add(table(), std::make_unique<Brush>(brush), Kind::brush));
}

void remove_object(const void* handle) {
  for (Kind kind : {Kind::dc, Kind::bitmap, Kind::brush}) {
    if (Slot* slot = find_slot(handle, kind)) {
      slot->object = std::monostate{};
      ++slot->generation;
      table().free_slots.push_back(static_cast<std::size_t>(slot - table().slots.data()));
      return;
    }
  }
}

HBITMAP default_bitmap() {
  return table().default_bitmap;
}

std::unique_ptr<Bitmap> make_bitmap(int width, int height) {
  if (!bitmap_size_allowed(width, height)) {
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>();
  try {
    bitmap->blank.assign(std::size_t(width) * std::size_t(height), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  bitmap->surface.pixels = bitmap->blank.data();
  bitmap->surface.width = width;
  bitmap->surface.height = height;
  bitmap->surface.stride = width;
  return bitmap;
}

Surface* bitmap_surface(HBITMAP bitmap) {
  Bitmap* found = find_bitmap(bitmap);
  return found != nullptr ? &found->surface : nullptr;
}

}  // namespace brixel::gdi

using namespace brixel::gdi;

// GetStockObject: the stock brushes only (WHITE_BRUSH to NULL_BRUSH); pens, fonts and palettes give NULL.
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > NULL_BRUSH) {
    return nullptr;
  }
  return table().stock_brushes[index];
}

// DeleteObject: bitmaps and brushes. Stock objects stay (TRUE); an object selected into a context stays
// (FALSE); anything else unknown is FALSE.
BOOL DeleteObject(HGDIOBJ object) {
  if (Bitmap* bitmap = find_bitmap(object)) {
    if (bitmap->stock) {
      return TRUE;
    }
    if (bitmap->selected_in != nullptr) {
      return FALSE;
    }
    remove_object(object);
    return TRUE;
  }
  if (Brush* brush = find_brush(object)) {
    if (brush->stock) {
      return TRUE;
    }
    if (brush->selections > 0) {
      return FALSE;
    }
    remove_object(object);
    return TRUE;
  }
  return FALSE;
}

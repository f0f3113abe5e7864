// The registry of compiled resource scripts and the lookup of a menu, dialog template or accelerator table by
// name or number.
#include "platform/resources/resources.h"

#include <charconv>
#include <optional>

namespace brixel::resources {
namespace {

// Constant initialised, so a Registration constructed by any file's static initialiser finds it ready.
constinit Registration* registrations = nullptr;

// Only ASCII a to z are raised; every other byte, including those of UTF-8 letters, compares as it
// is.
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Lengths are checked first, so the loop can index both views alike; "Menu" and "MENU" match,
// "Menu" and "Menus" do not.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) {
      return false;
    }
  }
  return true;
}

// "#103" names resource 103; anything else after the '#' is an ordinary name.
std::optional<std::uint16_t> number_in_name(std::string_view name) {
  // A lone "#" has no digits and stays an ordinary name.
  if (name.size() < 2 || name.front() != '#') {
    return std::nullopt;
  }
  unsigned value = 0;
  const char* first = name.data() + 1;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, value);
  // "#103x" (trailing text), "#0" and "#70000" all fall back to being ordinary names; from_chars
  // also refuses a sign, so "#+5" does too.
  if (error != std::errc() || end != last || value == 0 || value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// An empty name marks a numbered resource, so a name never matches a numbered entry and a number
// never matches a named one.
bool matches(const ResourceId& id, std::string_view name) {
  return !id.name.empty() && same_name(id.name, name);
}
bool matches(const ResourceId& id, std::uint16_t number) {
  return id.name.empty() && id.number == number;
}

// `field` picks which of the set's spans to search; scripts are walked newest first, so the last
// registration wins.
template <typename Resource, typename Key>
const Resource* find(std::span<const Resource> ResourceSet::*field, const Key& key) {
  for (const Registration* r = registrations; r != nullptr; r = r->next()) {
    for (const Resource& resource : r->set().*field) {
      if (matches(resource.id, key)) {
        return &resource;
      }
    }
  }
  return nullptr;
}

}  // namespace

// New registrations go at the head, which is what lets the latest one win in lookups.
Registration::Registration(const ResourceSet& set) : set_(set), next_(registrations) {
  registrations = this;
}

// Walks the links themselves so the head and inner nodes unlink alike; an object not in the list
// changes nothing.
Registration::~Registration() {
  for (Registration** link = &registrations; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

const Menu* find_menu(std::string_view name) {
  if (auto number = number_in_name(name)) {
    return find_menu(*number);
  }
  return find(&ResourceSet::menus, name);
}

const Menu* find_menu(std::uint16_t number) {
  return find(&ResourceSet::menus, number);
}

const DialogTemplate* find_dialog(std::string_view name) {
  if (auto number = number_in_name(name)) {
    return find_dialog(*number);
  }
  return find(&ResourceSet::dialogs, name);
}

const DialogTemplate* find_dialog(std::uint16_t number) {
  return find(&ResourceSet::dialogs, number);
}

const AcceleratorTable* find_accelerators(std::string_view name) {
  if (auto number = number_in_name(name)) {
    return find_accelerators(*number);
  }
  return find(&ResourceSet::accelerators, name);
}

const AcceleratorTable* find_accelerators(std::uint16_t number) {
  return find(&ResourceSet::accelerators, number);
}

// Matches on the number alone, ignoring `language`.
const StringEntry* find_string(std::uint16_t id) {
  for (const Registration* r = registrations; r != nullptr; r = r->next()) {
    for (const StringEntry& entry : r->set().strings) {
      if (entry.id == id) {
        return &entry;
      }
    }
  }
  return nullptr;
}

}  // namespace brixel::resources

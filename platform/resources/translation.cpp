// The player's language: finds the game's gettext catalogue and looks the resources' texts up in it.
#include "platform/resources/translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/identity.h"

namespace brixel::resources {
namespace {

struct State {
  std::string domain;  // empty: no translation
  std::string language;
};

State& state() {
  static State s;
  return s;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The locale the environment names for messages, as setlocale reads it: LC_ALL, LC_MESSAGES, LANG.
std::string messages_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = environment(name);
    if (!value.empty()) {
      return value;
    }
  }
  return "";
}

bool is_plain_locale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

std::string executable_folder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return "";
  }
  std::string folder(path, static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/'));
}

bool is_folder(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

std::string default_locale_dir() {
  const std::string here = executable_folder();
  if (is_folder(here + "/share/locale")) {
    return here + "/share/locale";
  }
  return here + "/../share/locale";
}

std::uint32_t word_at(const std::string& bytes, std::size_t offset, bool swapped) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return swapped ? __builtin_bswap32(value) : value;
}

// A .mo file gettext can read whole: its magic, and every string of both tables inside the file with its
// NUL. gettext would pass over a damaged file silently; the player is told instead.
bool catalogue_is_sound(const std::string& path) {
  // The game's catalogues are some 10 KB; anything past this bound is not one of them.
  constexpr std::uintmax_t kLargestCatalogue = 16u << 20;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestCatalogue || !std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 28) {
    return false;
  }
  std::uint32_t magic = 0;
  std::memcpy(&magic, bytes.data(), 4);
  const bool swapped = magic == 0xde120495u;
  if (magic != 0x950412deu && !swapped) {
    return false;
  }
  if ((word_at(bytes, 4, swapped) >> 16) != 0) {
    return false;
  }
  const std::uint64_t count = word_at(bytes, 8, swapped);
  for (const std::size_t table_at : {std::size_t{12}, std::size_t{16}}) {
    const std::uint64_t table = word_at(bytes, table_at, swapped);
    if (table + count * 8 > bytes.size()) {
      return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t length = word_at(bytes, static_cast<std::size_t>(table + i * 8), swapped);
      const std::uint64_t offset = word_at(bytes, static_cast<std::size_t>(table + i * 8 + 4), swapped);
      if (offset + length >= bytes.size() || bytes[static_cast<std::size_t>(offset + length)] != '\0') {
        return false;
      }
    }
  }
  return true;
}

// "pt_BR.UTF-8@euro" -> "pt_BR", "pt": the names gettext tries for one language, most precise first.
std::vector<std::string> names_for(const std::string& locale) {
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> names{name};
  const std::size_t territory = name.find('_');
  if (territory != std::string::npos) {
    names.push_back(name.substr(0, territory));
  }
  return names;
}

bool ships(const std::string& language) {
  const char* list = platform::program_identity().languages;
  if (list == nullptr) {
    return false;
  }
  std::istringstream words(list);
  for (std::string word; words >> word;) {
    if (word == language) {
      return true;
    }
  }
  return false;
}

}  // namespace

void start_translations(std::string_view domain_name, const std::string& locale_dir) {
  State& s = state();
  s = State{};
  std::string domain(domain_name);
  if (domain.empty() && platform::program_identity().text_domain != nullptr) {
    domain = platform::program_identity().text_domain;
  }
  if (domain.empty()) {
    return;
  }
  // Messages only: numbers, character classes and the rest stay as the game was written for.
  const char* chosen = std::setlocale(LC_MESSAGES, "");
  const std::string wanted = messages_locale();
  if (chosen == nullptr) {
    // The locale is not generated on this machine: gettext still speaks its language through LANGUAGE,
    // which it reads under any locale but "C".
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    if (environment("LANGUAGE").empty() && !wanted.empty()) {
      ::setenv("LANGUAGE", wanted.c_str(), 1);
    }
  } else if (wanted.empty() && !environment("LANGUAGE").empty()) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }

  // The languages gettext will try, in its order.
  std::vector<std::string> candidates;
  if (wanted != "C" && wanted != "POSIX") {
    std::istringstream list(environment("LANGUAGE"));
    for (std::string item; std::getline(list, item, ':');) {
      if (!item.empty()) {
        candidates.push_back(item);
      }
    }
  }
  if (!is_plain_locale(wanted)) {
    candidates.push_back(wanted);
  }

  const std::string dir = locale_dir.empty() ? default_locale_dir() : locale_dir;
  for (const std::string& candidate : candidates) {
    if (is_plain_locale(candidate) || candidate.rfind("en", 0) == 0) {
      return;
    }
    for (const std::string& name : names_for(candidate)) {
      const std::string path = dir + "/" + name + "/LC_MESSAGES/" + domain + ".mo";
      if (::access(path.c_str(), F_OK) != 0) {
        continue;
      }
      if (!catalogue_is_sound(path)) {
        std::fprintf(stderr, "brixel: the translation %s is damaged; the game stays in English\n",
                     path.c_str());
        return;
      }
      ::bindtextdomain(domain.c_str(), dir.c_str());
      ::bind_textdomain_codeset(domain.c_str(), "UTF-8");
      // gettext keeps what it looked up; setting the domain again tells it the language may have changed.
      ::textdomain(::textdomain(nullptr));
      s.domain = domain;
      s.language = name;
      return;
    }
    for (const std::string& name : names_for(candidate)) {
      if (ships(name)) {
        std::fprintf(stderr, "brixel: no translation for %s in %s; the game stays in English\n", name.c_str(),
                     dir.c_str());
        return;
      }
    }
  }
}

std::string_view translate(std::string_view context, std::string_view text) {
  const State& s = state();
  if (s.domain.empty() || text.empty()) {
    return text;
  }
  std::string key;
  key.reserve(context.size() + 1 + text.size());
  key.append(context).push_back('\004');
  key.append(text);
  const char* found = ::dgettext(s.domain.c_str(), key.c_str());
  if (found == key.c_str() || std::strcmp(found, key.c_str()) == 0) {
    return text;
  }
  return found;
}

const std::string& translation_language() {
  return state().language;
}

}  // namespace brixel::resources

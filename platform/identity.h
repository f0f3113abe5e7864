// Who the running program is, for the desktop: its application id, its icon and the files of its data folder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brixel::platform {

// Filled in by the program before main runs (a static initialiser in a source the build generates), read by
// the process entry and by the window side. A program that registers nothing (a test, a demo) gets no data
// folder search, no icon and the desktop's default class.
struct ProgramIdentity {
  // Reverse-DNS, as the launcher's file name; the windows' WM_CLASS and the Wayland app id.
  const char* app_id = nullptr;
  // The files the program reads from its data folder: a folder holding all of them is its data folder.
  const char* const* data_files = nullptr;
  std::size_t data_file_count = 0;
  // The module the program plays, by its name in the data folder: its decoder is made ahead at start-up.
  const char* music_file = nullptr;
  // The gettext domain of the program's translations, and the languages it ships catalogues for
  // (space-separated, as po/LINGUAS): a missing catalogue of one of these is worth a line on standard error.
  const char* text_domain = nullptr;
  const char* languages = nullptr;
  // A square icon, 0xAARRGGBB (straight alpha), top row first.
  const std::uint32_t* icon = nullptr;
  int icon_size = 0;
};

// Inline, with one object for the whole process: whichever library reads it (the entry, the SDL side) needs
// no other to link, and registering from another file's static initialiser is safe in any order.
inline ProgramIdentity& registered_program_identity() {
  static ProgramIdentity identity;
  return identity;
}

inline void register_program_identity(const ProgramIdentity& identity) {
  registered_program_identity() = identity;
}

inline const ProgramIdentity& program_identity() {
  return registered_program_identity();
}

}  // namespace brixel::platform

// The folder the program's files are read from: what a desktop shortcut's "Start in" gives on the other
// system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brixel::kernel {

struct DataFolderSearch {
  std::string found;               // empty when no candidate holds any of the files
  bool complete = false;           // `found` holds every file
  std::string missing;             // when not complete: the first file `found` lacks
  std::size_t missing_count = 0;   // and how many it lacks
  std::vector<std::string> tried;  // every folder looked at, in order, up to the complete one when found
};

// Looks, in order, in `chosen` (the user's BRIXEL_DATA_DIR; skipped when null or empty), in the folder of
// `executable`, then in ../share/brixel and ../share/games/brixel beside that folder (an installation, and
// its Debian layout). The first folder where every one of `files` is a regular file wins; when none is
// complete, the first that holds any of them, so a damaged installation is still chosen and the program can
// name the file that is missing (a folder holding one stray picture never wins over a complete one). An empty
// `executable` skips the last three.
DataFolderSearch find_data_folder(const char* chosen, const std::string& executable, const char* const* files,
                                  std::size_t count);

// The real path of the running program with every symbolic link resolved: /proc/self/exe, else
// program_path(argv0). Empty when neither tells.
std::string executable_path(const char* argv0);
// Where a program started as `argv0` lives, as the shell found it: a name with a slash from the current
// folder, a bare name through PATH; links resolved. Empty when it is not found.
std::string program_path(const char* argv0);

// For the registered program (see platform/identity.h): finds its data folder and makes it current. When no
// folder holds its files the current folder stays and one line on stderr names the folders tried; when none
// holds all of them, one line says which is used and what it lacks; when BRIXEL_DATA_DIR names an incomplete
// folder and a complete one is found, one line says which folder is used instead. Does nothing for
// a program that registered no data files.
void enter_data_folder(const char* argv0);

}  // namespace brixel::kernel

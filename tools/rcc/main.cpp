// rcc: compiles a resource script into a C++ source for the game, writes its translators' template (--pot),
// or lists what it holds (--dump).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rcc/diagnostic.h"
#include "tools/rcc/dump.h"
#include "tools/rcc/emitter.h"
#include "tools/rcc/parser.h"
#include "tools/rcc/pot.h"

namespace {

namespace fs = std::filesystem;
using namespace brixel::rcc;

// Printed to standard output for -h or --help, which exit with 0, and to standard error after any
// argument the loop rejects or when the script or every output is missing, which exit with 2.
constexpr const char* kUsage =
    "usage: rcc [-I dir]... [-o output.cpp] [--pot output.pot] [--dump] script.rc\n"
    "  -o FILE     write the resources as a C++ source of constant tables to FILE\n"
    "  --pot FILE  write the translators' catalogue template of every text to FILE\n"
    "  --dump      list the compiled resources on standard output\n"
    "  -I DIR    also look for #include \"file\" in DIR\n";

// Returns nothing for a path that is missing or is not a regular file (the error_code overload
// keeps is_regular_file from throwing), for a file that cannot be opened, or when the read goes
// bad. main also hands this same function to parse_script as its reader for included files.
std::optional<std::string> read_file(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only bad() is checked, so an empty file yields an empty string, not nothing. Binary mode keeps
  // "\r\n" intact for the lexer, which treats it as a line end.
  if (in.bad()) {
    return std::nullopt;
  }
  return std::move(text).str();
}

// The build must never pick up a half-written source: write beside the target, then rename over it, which
// replaces the file in one step.
bool write_file_whole(const std::string& path, const std::string& text) {
  // The process id in the name (for example "out.cpp.tmp1234") keeps two rcc runs with the same
  // target from sharing one temporary. Appending to the path keeps the temporary in the target's
  // directory, so the rename stays within one directory.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check brings buffered write errors to light while they can still be
    // reported. The stream itself closes at the end of this block, before the rename.
    out.flush();
    if (!out) {
      std::cerr << "rcc: cannot write " << temporary << ": " << std::strerror(errno) << "\n";
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    std::cerr << "rcc: cannot replace " << path << ": " << error.message() << "\n";
    // The removal reuses the error code, and its outcome is ignored; the failure reported is the
    // rename's.
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> include_dirs;
  std::string output;
  std::string pot;
  std::string script;
  bool want_dump = false;
  // An option that takes a value matches only when a value follows it; otherwise it falls through
  // to "unexpected argument". "-I" is accepted both as "-I dir" and as "-Idir". Only the first
  // argument without a dash becomes the script; a second one is rejected.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump") {
      want_dump = true;
    } else if (arg == "--pot" && i + 1 < argc) {
      pot = argv[++i];
    } else if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "-I" && i + 1 < argc) {
      include_dirs.emplace_back(argv[++i]);
    } else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0) {
      include_dirs.push_back(arg.substr(2));
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
      script = arg;
    } else {
      std::cerr << "rcc: unexpected argument '" << arg << "'\n" << kUsage;
      return 2;
    }
  }
  // At least one of -o, --pot and --dump is required, since otherwise nothing would be produced.
  if (script.empty() || (output.empty() && pot.empty() && !want_dump)) {
    std::cerr << kUsage;
    return 2;
  }

  std::optional<std::string> text = read_file(script);
  if (!text) {
    std::cerr << script << ": cannot read the script\n";
    return 1;
  }
  ResourceScript resources;
  try {
    // Every fault in the script or its includes ends the run with the CompileError's message and
    // exit code 1. Nothing is written in that case.
    resources = parse_script(script, std::move(*text), read_file, include_dirs);
  } catch (const CompileError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }

  // The outputs are produced in a fixed order: the dump, then -o, then --pot. A failed -o write
  // returns before the catalogue is attempted.
  if (want_dump) {
    std::cout << dump(resources) << std::flush;
  }
  if (!output.empty() &&
      !write_file_whole(output, emit_cpp(resources, fs::path(script).filename().string()))) {
    return 1;
  }
  if (!pot.empty() && !write_file_whole(pot, write_pot(resources, "brixel"))) {
    return 1;
  }
  return 0;
}

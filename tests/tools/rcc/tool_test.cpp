// The rcc program as the build runs it: the dump of the game's script, exit statuses, and whole-file output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so line endings compare exactly; a file that can't be opened
// yields an empty string.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before rcc runs.
  std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh folder per test, removed afterwards.
class RccTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rcc-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the trailing XXXXXX in the
    // buffer, so pattern then holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome rcc(const std::string& arguments) {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    // Each path is single-quoted for the shell, and the tool's output and errors go to files
    // inside the test folder.
    const std::string command =
        std::string("'") + RCC_PATH + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome run;
    // A run that did not exit normally reports -1, which no exit status can match.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read(out);
    run.err = read(err);
    // The capture files are removed, so files() sees only what the tool itself left behind.
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted, so the expected lists don't depend on the order the directory yields its entries.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// To accept a deliberate change of the script: build/<preset>/tools/rcc/rcc -I . --dump shell/brixel.rc >
// tests/tools/rcc/brixel.dump, and read the difference before committing it.
TEST_F(RccTool, DumpOfTheGameScriptMatchesTheCommittedListing) {
  const char* source = std::getenv("BRIXEL_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest, which sets BRIXEL_SOURCE_DIR";
  const Outcome run =
      rcc("-I '" + std::string(source) + "' --dump '" + std::string(source) + "/shell/brixel.rc'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The dump is compared byte for byte with the committed listing.
  EXPECT_EQ(run.out, read(fs::path(source) / "tests/tools/rcc/brixel.dump"));
}

// The translators' template of a script holding every kind of text. To accept a deliberate change:
// build/<preset>/tools/rcc/rcc --pot tests/tools/rcc/translators.pot tests/tools/rcc/translators.rc
TEST_F(RccTool, TemplateOfEveryKindOfTextMatchesTheCommittedOne) {
  const char* source = std::getenv("BRIXEL_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest, which sets BRIXEL_SOURCE_DIR";
  const fs::path pot = dir_ / "out.pot";
  const Outcome run = rcc("--pot '" + pot.string() + "' '" + source + "/tests/tools/rcc/translators.rc'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read(pot), read(fs::path(source) / "tests/tools/rcc/translators.pot"));
  // Only the requested template may remain in the folder; the tool writes no other file there.
  EXPECT_EQ(files(), (std::vector<std::string>{"out.pot"}));
}

TEST_F(RccTool, BrokenScriptStopsWithFileLineMessageAndLeavesTheOutputAlone) {
  write(dir_ / "broken.rc",
        "#include <winres.h>\n\n1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_FANCY\nBEGIN\nEND\n");
  write(dir_ / "out.cpp", "previous output\n");
  const Outcome run = rcc("-o '" + (dir_ / "out.cpp").string() + "' '" + (dir_ / "broken.rc").string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, (dir_ / "broken.rc").string() + ":4: unknown name 'WS_FANCY'\n");
  // A failed run leaves the previous output untouched and no other file behind.
  EXPECT_EQ(read(dir_ / "out.cpp"), "previous output\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"broken.rc", "out.cpp"}));
}

TEST_F(RccTool, GoodScriptReplacesTheOutputWholeAndLeavesNoTemporaryFile) {
  write(dir_ / "ids.h", "#define IDM_GO 40009\n");
  write(dir_ / "good.rc", "#include \"ids.h\"\nMenu MENU BEGIN MENUITEM \"&Go\", IDM_GO END\n");
  write(dir_ / "out.cpp", "previous output\n");
  const Outcome run = rcc("-o '" + (dir_ / "out.cpp").string() + "' '" + (dir_ / "good.rc").string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string source = read(dir_ / "out.cpp");
  // Both the item's text and the identifier taken from the included header reach the generated
  // source.
  EXPECT_NE(source.find("{.text = \"&Go\", .id = 40009,"), std::string::npos) << source;
  EXPECT_NE(source.find("res::Registration registration(kResources);"), std::string::npos) << source;
  EXPECT_EQ(files(), (std::vector<std::string>{"good.rc", "ids.h", "out.cpp"}));
}

TEST_F(RccTool, UsageFaultsAndUnreadableScripts) {
  // Usage faults exit with 2, while a script that can't be read exits with 1 and names the file.
  EXPECT_EQ(rcc("").status, 2);
  EXPECT_EQ(rcc("--frobnicate x.rc").status, 2);
  EXPECT_EQ(rcc("x.rc").status, 2);  // neither -o nor --dump: nothing to do is a mistake
  const std::string missing = (dir_ / "missing.rc").string();
  const Outcome run = rcc("--dump '" + missing + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, missing + ": cannot read the script\n");
}

}  // namespace

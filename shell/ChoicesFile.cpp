// The player's choices kept between runs in the game's folder among the user's configuration: read at
// start-up, written whole after each change the player makes.
#include "shell/ChoicesFile.h"

#include "presentation/Texts.h"

#include <iostream>

#include "shell/FileStore.h"

Choices ChoicesFile::Load(std::string& tell) {
  tell.clear();
  std::string folder;
  if (folder_) {
    folder = *folder_;
  } else {
    // Where the file would be, without making the folder: a first run writes nothing until a choice is made.
    char base[MAX_PATH] = "";
    if (SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, base) != S_OK) {
      return {};
    }
    folder = std::string(base) + "/brixel";
  }
  const FileReading file = ReadOwnFile(folder + "/" + ChoicesFileName);
  std::string trouble = file.reason;
  if (file.text) {
    const ChoicesReading reading = ParseChoices(*file.text);
    for (const std::string& problem : reading.problems) {
      std::cerr << "brixel: choices file: " << problem << '\n';
    }
    if (reading.readable) {
      return reading.choices;
    }
    trouble = reading.unreadableReason;
  }
  if (trouble.empty()) {
    return {};
  }
  std::string reason;
  if (const std::optional<std::string> aside = MoveAside(folder, ChoicesFileName, "unreadable", reason)) {
    tell = FormatText(IDS_CHOICES_MOVED_ASIDE, trouble.c_str(), aside->c_str(), folder.c_str());
  } else {
    leaveFileAlone_ = true;
    tell = FormatText(IDS_CHOICES_LEFT_AS_IS, (folder + "/" + ChoicesFileName).c_str(), trouble.c_str(),
                      reason.c_str());
  }
  std::cerr << "brixel: " << tell << '\n';
  return {};
}

void ChoicesFile::Save(const Choices& choices) {
  if (leaveFileAlone_) {
    return;
  }
  std::string reason;
  if (!folder_) {
    folder_ = OwnFolder(CSIDL_APPDATA, reason);
  }
  if (folder_ && ReplaceOwnFile(*folder_, ChoicesFileName, FormatChoices(choices), reason)) {
    return;
  }
  if (!toldUnwritable_) {
    toldUnwritable_ = true;
    std::cerr << "brixel: your choices cannot be kept for the next run: " << reason << '\n';
  }
}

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
  const SetAside aside =
      SetAsideUnreadable(folder, ChoicesFileName, trouble, IDS_CHOICES_MOVED_ASIDE, IDS_CHOICES_LEFT_AS_IS);
  leaveFileAlone_ = aside.leaveAlone;
  tell = aside.tell;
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

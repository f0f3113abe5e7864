// The player's choices kept between runs in the game's folder among the user's configuration: read at
// start-up, written whole after each change the player makes.
#pragma once

#include <optional>
#include <string>

#include "model/Choices.h"

inline constexpr const char* ChoicesFileName = "choices.txt";

class ChoicesFile {
 public:
  // The file lives in `folder`; none: the game's folder among the user's configuration.
  explicit ChoicesFile(std::optional<std::string> folder = std::nullopt) : folder_(std::move(folder)) {}

  // The choices the last run left, defaults where the file says nothing usable. Reading makes no folder.
  // An unreadable file (or one of another version) is moved aside; `tell` then holds a sentence for the
  // player, else it is empty. One that cannot be moved aside is never written over in this run.
  Choices Load(std::string& tell);

  // Writes the choices whole; a failure is said once per run on standard error and the game goes on.
  void Save(const Choices& choices);

 private:
  std::optional<std::string> folder_;
  bool leaveFileAlone_ = false;
  bool toldUnwritable_ = false;
};

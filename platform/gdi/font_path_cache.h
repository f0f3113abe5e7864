// Remembers which font file fontconfig chose for a pattern, so a later start can open it without fontconfig.
#pragma once

#include <string>

namespace brixel::gdi {

struct FaceFile {
  std::string path;
  int index = 0;
};

// The face file remembered for `wanted`, if the remembered answer still holds: the file is unchanged and so
// are fontconfig's configuration and the usual font folders. False sends the caller to fontconfig.
bool remembered_face_file(const char* wanted, FaceFile& face);

// Notes fontconfig's answer for `wanted`; failures to write are ignored (the next start asks fontconfig).
void remember_face_file(const char* wanted, const FaceFile& face);

}  // namespace brixel::gdi

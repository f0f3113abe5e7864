// The game's texts with directives as the Windows build fills them: built with MinGW as the game is and run
// under Wine by the Windows e2e. Prints each text and exits 1 when one reads otherwise than on Linux.
#include <cstdio>

#include "tests/presentation/FilledTexts.h"

int main() {
  int differing = 0;
  const std::vector<filled_texts::FilledText> texts = filled_texts::GameTextsFilled();
  for (const filled_texts::FilledText& text : texts) {
    std::printf("%s: %s\n", text.what, text.filled.c_str());
    if (text.filled != text.expected) {
      std::printf("  but on Linux: %s\n", text.expected.c_str());
      ++differing;
    }
  }
  std::printf("Texts filled as on Linux: %zu of %zu\n", texts.size() - static_cast<std::size_t>(differing),
              texts.size());
  return differing == 0 ? 0 : 1;
}

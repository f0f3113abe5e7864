// The process entry: main hands the program to WinMain as the desktop would start it.
#include <cstdint>
#include <string>

#include "platform/identity.h"
#include "platform/kernel/data_folder.h"
#include "platform/kernel/signals.h"
#include "platform/resources/translation.h"
#include "platform/sdl/video.h"
#include "platform/sound/warm_up.h"
#include "platform/speech/speaker.h"
#include "platform/user/window.h"
#include "platform/winapi.h"

namespace {

// The module is named by the build and read from the data folder, which is current by the time this runs.
void warm_up_the_music_decoder() {
  brixel::sound::start_decoder_warm_up(brixel::platform::program_identity().music_file);
}

}  // namespace

int main(int argc, char** argv) {
  brixel::kernel::set_up_signals();
  // Before any thread starts: the language's set-up may set LANGUAGE.
  brixel::resources::start_translations();
  // Spoken play speaks the language the texts were found in, English where no catalogue was.
  brixel::speech::speak_in(brixel::resources::translation_language());
  // The game reads its files by bare name: start it in its data folder, wherever it was started from.
  brixel::kernel::enter_data_folder(argc > 0 ? argv[0] : nullptr);
  // The music decoder's first module costs some 20 ms; a second core pays that while this one opens the
  // window. Not before the display is open: see call_when_video_starts.
  brixel::sdl::call_when_video_starts(warm_up_the_music_decoder);
  // WinMain's command line holds the arguments after the program name, separated by single spaces.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      line += ' ';
    }
    line += argv[i];
  }
  // Any non-null value serves: the game only passes the instance back to the layer.
  const auto instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000));
  const int result = WinMain(instance, nullptr, line.data(), SW_SHOWDEFAULT);
  // Before the exit tears down the decoder's own statics, which the warm-up may still be using.
  brixel::sound::finish_decoder_warm_up();
  brixel::user::shut_down();
  return result;
}

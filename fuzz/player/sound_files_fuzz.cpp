// Feeds arbitrary bytes, as a sound file, to the readers of sound file headers and ID3 tags. They
// must answer without crashing, and what they answer must stay within what a header can say.
#include "player/audio/audio_files.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzing::ScratchFile scratch("sound");
    const std::filesystem::path& file = scratch.hold(data, size);
    const player::audio::SoundFileInfo info = player::audio::soundFileInfo(file);
    if (info.channels < 0 || info.sampleRate < 0 || info.bitRate < 0)
        __builtin_trap();
    const player::audio::Id3v1Tag tag = player::audio::readId3v1(file);
    if (tag.genre < 0 || tag.genre > 255 || tag.title.size() > 30 * 3)
        __builtin_trap();
    (void)player::audio::genreName(tag.genre);
    return 0;
}

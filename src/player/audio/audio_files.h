// What a sound file says about itself, read from its first and last bytes: its format, channels,
// sample rate and bit rate, its ID3 version 1 tag, and the names of the ID3 genres. Reading never
// takes more than a few kilobytes of a file, whatever it claims.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace player::audio {

struct SoundFileInfo {
    std::string format; // "WAV", "MP3", "MP2", "MP1", "OGG", "FLAC", "XM", "MOD", "S3M", "IT", "MIDI",
                        // "AIFF"; empty when not recognised
    int channels = 0;   // 0 when unknown
    int sampleRate = 0;
    int bitRate = 0; // kilobits per second as the file's header gives it, 0 when it does not
};

SoundFileInfo soundFileInfo(const std::filesystem::path& file);

struct Id3v1Tag {
    std::string id; // "TAG" when the file has one
    std::string title, artist, album, year, comment;
    int genre = 255; // 255: none
};

Id3v1Tag readId3v1(const std::filesystem::path& file);

// The name of an ID3 genre number (0 "Blues" ... 147 "Synthpop"), empty for other numbers.
std::string genreName(int genre);

// Whether a file name has one of the extensions of the sound files scripts play.
bool isSoundFileName(const std::string& name);

} // namespace player::audio

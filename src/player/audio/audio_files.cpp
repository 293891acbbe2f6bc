// Sound file headers and tags; see audio_files.h.
#include "player/audio/audio_files.h"

#include "platform/file_handle.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>

namespace player::audio {
namespace {

// Every recogniser works on at most this many bytes from the start of the file, or from the MPEG
// data after an ID3 tag.
constexpr std::size_t kHeadBytes = 4096;

// Any failure to open or read gives an empty string, which every parser treats as an unrecognised
// file. `size` is set before the offset check, so a call with n 0 only measures the file. The
// buffer is cut to what readAt returned.
std::string readAt(const std::filesystem::path& file, std::uint64_t offset, std::size_t n,
                   std::uint64_t* size = nullptr)
{
    try {
        platform::File f = platform::File::openForReading(file);
        const std::uint64_t total = f.info().size;
        if (size)
            *size = total;
        if (offset >= total)
            return {};
        std::string buf(static_cast<std::size_t>(std::min<std::uint64_t>(n, total - offset)), '\0');
        buf.resize(f.readAt(buf.data(), buf.size(), offset));
        return buf;
    } catch (const std::exception&) {
        return {};
    }
}

// Bytes past the end read as 0, so a parser given a short head reads zeros instead of going out of
// range.
unsigned byteAt(const std::string& b, std::size_t i)
{
    return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
}
// Little-endian: bytes 44 AC 00 00 give 0xAC44, 44100.
std::uint32_t le32(const std::string& b, std::size_t i)
{
    return byteAt(b, i) | byteAt(b, i + 1) << 8 | byteAt(b, i + 2) << 16 |
           static_cast<std::uint32_t>(byteAt(b, i + 3)) << 24;
}
// A header's 32-bit count as an int, never negative.
int count32(std::uint32_t v)
{
    // Values of 2^31 and above clamp to INT32_MAX instead of wrapping negative.
    return static_cast<int>(std::min<std::uint32_t>(v, INT32_MAX));
}
unsigned le16(const std::string& b, std::size_t i)
{
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}
bool has(const std::string& b, std::size_t at, std::string_view text)
{
    return b.size() >= at + text.size() && b.compare(at, text.size(), text) == 0;
}

void readWav(const std::string& b, SoundFileInfo& info)
{
    // Chunks start after the 12-byte RIFF header; each is a 4-byte id and a 4-byte length, with
    // its body padded to an even size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t len = le32(b, at + 4);
        if (has(b, at, "fmt ")) {
            // In the fmt body, channels sit at 2, the sample rate at 4 and the byte rate at 8. The
            // byte rate times 8 over 1000 gives kbit/s: 176400 gives 1411. The product is widened
            // to 64 bits so it cannot overflow.
            info.channels = static_cast<int>(le16(b, at + 10));
            info.sampleRate = count32(le32(b, at + 12));
            info.bitRate = count32(static_cast<std::uint32_t>(std::uint64_t(le32(b, at + 16)) * 8 / 1000));
            return;
        }
        // A length beyond the bytes read means the next chunk lies outside the head, so the walk
        // stops there.
        if (len > b.size())
            return;
        // An odd length takes its pad byte: a 25-byte chunk moves `at` on by 34.
        at += 8 + len + (len & 1);
    }
}

// The first MPEG audio frame header after an ID3 version 2 tag.
void readMpeg(const std::string& head, const std::filesystem::path& file, SoundFileInfo& info)
{
    std::string b = head;
    std::uint64_t start = 0;
    if (has(b, 0, "ID3") && b.size() >= 10) {
        // An ID3v2 size keeps 7 bits in each of bytes 6 to 9 and follows a 10-byte header: 00 00
        // 02 01 gives 257 and a start of 267. The search then reads afresh from there, since the
        // tag may outlast the head.
        start = 10 + ((byteAt(b, 6) & 0x7F) << 21 | (byteAt(b, 7) & 0x7F) << 14 | (byteAt(b, 8) & 0x7F) << 7 |
                      (byteAt(b, 9) & 0x7F));
        b = readAt(file, start, kHeadBytes);
    }
    static constexpr int kRatesV1L3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                           112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRatesV1L2[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                           128, 160, 192, 224, 256, 320, 384, 0};
    static constexpr int kRatesV1L1[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                           256, 288, 320, 352, 384, 416, 448, 0};
    static constexpr int kRatesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr int kFreq[3] = {44100, 48000, 32000};
    for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
        if (byteAt(b, i) != 0xFF || (byteAt(b, i + 1) & 0xE0) != 0xE0)
            continue;
        const unsigned version = (byteAt(b, i + 1) >> 3) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const unsigned layer = (byteAt(b, i + 1) >> 1) & 3;   // 1: III, 2: II, 3: I
        const unsigned rateIndex = byteAt(b, i + 2) >> 4;
        const unsigned freqIndex = (byteAt(b, i + 2) >> 2) & 3;
        // Candidates with the reserved version, layer or sample-rate index, or with bit-rate index
        // 15, are skipped as false syncs.
        if (version == 1 || layer == 0 || rateIndex == 15 || freqIndex == 3)
            continue;
        info.format = layer == 1 ? "MP3" : layer == 2 ? "MP2" : "MP1";
        const int* rates = version != 3 ? kRatesV2
                           : layer == 1 ? kRatesV1L3
                           : layer == 2 ? kRatesV1L2
                                        : kRatesV1L1;
        info.bitRate = rates[rateIndex];
        // The sample rate halves for MPEG 2 and quarters for 2.5: index 0 gives 44100, 22050 or
        // 11025.
        info.sampleRate = kFreq[freqIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        // Channel mode 3 in the top bits of the fourth byte is mono; the other modes count as two
        // channels.
        info.channels = (byteAt(b, i + 3) >> 6) == 3 ? 1 : 2;
        return;
    }
}

void readOgg(const std::string& b, SoundFileInfo& info)
{
    // Byte 26 of the first Ogg page holds its segment count, so the first packet starts after the
    // 27-byte page header and that many table bytes.
    const std::size_t packet = 27 + byteAt(b, 26);
    // Only a Vorbis identification packet is read; other Ogg content keeps format OGG with no
    // channels or rates.
    if (byteAt(b, packet) == 1 && has(b, packet + 1, "vorbis")) {
        info.channels = static_cast<int>(byteAt(b, packet + 11));
        info.sampleRate = count32(le32(b, packet + 12));
        info.bitRate = count32(le32(b, packet + 20) / 1000); // the nominal rate
    }
}

void readFlac(const std::string& b, SoundFileInfo& info)
{
    // STREAMINFO follows the marker and its block header: rate (20 bits), channels - 1 (3 bits).
    const std::size_t s = 8;
    // STREAMINFO's block and frame sizes fill its first 10 bytes, so the rate starts at s+10.
    // Bytes 0A C4 42 give 0x0AC44, 44100, and (0x42 >> 1 & 7) + 1 gives 2 channels. The first
    // block is taken to be STREAMINFO.
    info.sampleRate =
        static_cast<int>(byteAt(b, s + 10) << 12 | byteAt(b, s + 11) << 4 | byteAt(b, s + 12) >> 4);
    info.channels = static_cast<int>(((byteAt(b, s + 12) >> 1) & 7) + 1);
}

std::string trimTagField(std::string_view field)
{
    // A field ends at its first NUL, and trailing spaces and NULs are padding. Text that is not
    // UTF-8 is taken in the ANSI code page.
    std::string s(field.substr(0, field.find('\0')));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return platform::isValidUtf8(s) ? s : platform::ansiToUtf8(s);
}

constexpr std::array<const char*, 148> kGenres = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club-House",
    "Hardcore",
    "Terror",
    "Indie",
    "BritPop",
    "Negerpunk",
    "Polsk Punk",
    "Beat",
    "Christian Gangsta Rap",
    "Heavy Metal",
    "Black Metal",
    "Crossover",
    "Contemporary Christian",
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Thrash Metal",
    "Anime",
    "JPop",
    "Synthpop",
};

} // namespace

SoundFileInfo soundFileInfo(const std::filesystem::path& file)
{
    SoundFileInfo info;
    // The checks run in order and the first signature that matches wins. S3M is known by its mark
    // at byte 44, not at the start.
    const std::string b = readAt(file, 0, kHeadBytes);
    if (has(b, 0, "RIFF") && has(b, 8, "WAVE")) {
        info.format = "WAV";
        readWav(b, info);
    } else if (has(b, 0, "OggS")) {
        info.format = "OGG";
        readOgg(b, info);
    } else if (has(b, 0, "fLaC")) {
        info.format = "FLAC";
        readFlac(b, info);
    } else if (has(b, 0, "Extended Module:")) {
        info.format = "XM";
    } else if (has(b, 44, "SCRM")) {
        info.format = "S3M";
    } else if (has(b, 0, "IMPM")) {
        info.format = "IT";
    } else if (has(b, 0, "MThd")) {
        info.format = "MIDI";
    } else if (has(b, 0, "FORM") && (has(b, 8, "AIFF") || has(b, 8, "AIFC"))) {
        info.format = "AIFF";
    } else {
        // A MOD carries its four-byte mark at 1080. Anything still unknown goes to the MPEG frame
        // search, which also covers MP3 files with no ID3 tag.
        const std::string mod = readAt(file, 1080, 4);
        if (mod == "M.K." || mod == "M!K!" || mod == "FLT4" || mod == "4CHN" || mod == "8CHN")
            info.format = "MOD";
        else
            readMpeg(b, file, info);
    }
    return info;
}

Id3v1Tag readId3v1(const std::filesystem::path& file)
{
    Id3v1Tag tag;
    std::uint64_t size = 0;
    // n 0 reads nothing and only reports the size. A missing or unreadable file gives 0, and so no
    // tag.
    readAt(file, 0, 0, &size);
    if (size < 128)
        return tag;
    // An ID3v1 tag fills the last 128 bytes: title at 3, artist at 33 and album at 63, 30 bytes
    // each, then year at 93, comment at 97 and genre at 127.
    const std::string b = readAt(file, size - 128, 128);
    if (b.size() != 128 || !has(b, 0, "TAG"))
        return tag;
    const std::string_view v(b);
    tag.id = "TAG";
    tag.title = trimTagField(v.substr(3, 30));
    tag.artist = trimTagField(v.substr(33, 30));
    tag.album = trimTagField(v.substr(63, 30));
    tag.year = trimTagField(v.substr(93, 4));
    // ID3 v1.1 keeps a track number in the comment's last two bytes.
    tag.comment = trimTagField(v.substr(97, byteAt(b, 125) == 0 && byteAt(b, 126) != 0 ? 28 : 30));
    tag.genre = static_cast<int>(byteAt(b, 127));
    return tag;
}

std::string genreName(int genre)
{
    // Negative numbers and those from 148 up, such as 255 for no genre, give an empty name.
    if (genre < 0 || genre >= static_cast<int>(kGenres.size()))
        return {};
    return kGenres[static_cast<std::size_t>(genre)];
}

bool isSoundFileName(const std::string& name)
{
    static constexpr std::string_view kExtensions[] = {".wav", ".mp3", ".mp2", ".mp1", ".ogg", ".xm",  ".mod",
                                                       ".s3m", ".it",  ".mtm", ".mo3", ".cda", ".flac"};
    // The extension runs from the last dot, so "a.b.mp3" gives ".mp3". A name with no dot is not a
    // sound file.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

} // namespace player::audio

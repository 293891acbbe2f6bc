// The file a fuzz target hands to readers that take a path: one per process, rewritten for every
// input and removed when the fuzzer ends. It lives in memory (/dev/shm) where there is one, so that
// an input costs no disk I/O and the campaign's CPU time goes to the reader, not to waiting.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

class ScratchFile {
public:
    // `name` makes the file's name, with the process number and `extension` ("", ".lng").
    explicit ScratchFile(const std::string& name, const std::string& extension = {})
    {
        std::error_code ec;
        std::filesystem::path dir = "/dev/shm";
        if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
            dir = std::filesystem::temp_directory_path(ec);
        m_path = dir / ("lmb-fuzz-" + name + "-" + std::to_string(::getpid()) + extension);
    }
    ~ScratchFile()
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Writes the input and answers the file's path.
    const std::filesystem::path& hold(const std::uint8_t* data, std::size_t size)
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush())
            std::abort(); // a target that reads something else than its input finds nothing
        return m_path;
    }

private:
    std::filesystem::path m_path;
};

} // namespace fuzzing

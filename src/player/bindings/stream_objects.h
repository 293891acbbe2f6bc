// Streams as scripts hold them. Buffers are strings (the script language has no untyped
// parameters), one character per byte.
//
// A memory stream (TMemoryStream, TStringStream, TResourceStream) keeps its bytes here; a file
// stream (TFileStream, THandleStream) reads and writes its file through the platform's file handle.
// The Handle of a file stream is a number of this run's own: THandleStream.Create(Handle) makes a
// second stream on the same open file.
#pragma once

#include "pascal/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class File;
}

namespace player {

class StreamObject : public pascal::HostObject {
public:
    explicit StreamObject(std::string className) : m_className(std::move(className)) {}
    std::string_view className() const override { return m_className; }

    // Up to n bytes from the position on; the position moves past them.
    virtual std::string read(std::int64_t n) = 0;
    // Writes at the position and moves past; the number of bytes written.
    virtual std::int64_t write(std::string_view bytes) = 0;
    virtual std::int64_t size() const = 0;
    virtual void setSize(std::int64_t size) = 0;
    std::int64_t position() const { return m_position; }
    // Positions past the end are kept (a write there fills the gap with zero bytes).
    void setPosition(std::int64_t p) { m_position = p < 0 ? 0 : p; }
    // Everything from the start, without moving.
    virtual std::string contents() const = 0;

protected:
    std::int64_t m_position = 0;

private:
    std::string m_className;
};

class MemoryStreamObject final : public StreamObject {
public:
    explicit MemoryStreamObject(std::string className, std::string bytes = {})
        : StreamObject(std::move(className)), m_bytes(std::move(bytes))
    {}
    std::string read(std::int64_t n) override;
    std::int64_t write(std::string_view bytes) override;
    std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }
    void setSize(std::int64_t size) override;
    std::string contents() const override { return m_bytes; }
    void replace(std::string bytes)
    {
        m_bytes = std::move(bytes);
        m_position = 0;
    }

private:
    std::string m_bytes;
};

class FileStreamObject final : public StreamObject {
public:
    FileStreamObject(std::string className, std::shared_ptr<platform::File> file, std::int64_t handle)
        : StreamObject(std::move(className)), m_file(std::move(file)), m_handle(handle)
    {}
    std::string read(std::int64_t n) override;
    std::int64_t write(std::string_view bytes) override;
    std::int64_t size() const override;
    void setSize(std::int64_t size) override;
    std::string contents() const override;
    void scriptFree() override;
    std::int64_t handle() const { return m_handle; }
    const std::shared_ptr<platform::File>& file() const { return m_file; }

private:
    std::shared_ptr<platform::File> m_file;
    std::int64_t m_handle;
};

// A TMemoryStream, TStringStream or TBits for TObject.Create; nullptr for any other class.
pascal::HostObject* makeStreamOrBits(std::string_view className);

// The largest stream a script may make in memory or read whole.
constexpr std::int64_t kMaxStreamBytes = std::int64_t(1) << 30;

} // namespace player

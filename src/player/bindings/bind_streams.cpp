// The streams (TStream and its memory, string, resource, file and handle streams), TBits, the stream
// members of TStrings and TGraphic, and the members TObject, TPersistent and TComponent have besides
// construction and the model's properties.
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/path_macros.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime.h"
#include "player/bindings/stream_objects.h"
#include "player/bindings/strings_object.h"

#include <algorithm>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace player {

// ---- the stream objects

std::string MemoryStreamObject::read(std::int64_t n)
{
    // Reads up to n bytes from the position and moves the position past them. A count of zero or
    // less, or a position at or past the end, gives an empty string and leaves the position where
    // it was.
    const std::int64_t size = this->size();
    if (n <= 0 || m_position >= size)
        return {};
    // Near the end only the rest is taken: with size 10, position 8 and n 5, two bytes come back
    // and the position ends at 10.
    const std::int64_t take = std::min(n, size - m_position);
    std::string out = m_bytes.substr(static_cast<std::size_t>(m_position), static_cast<std::size_t>(take));
    m_position += take;
    return out;
}

std::int64_t MemoryStreamObject::write(std::string_view bytes)
{
    // An empty write returns 0 without touching the position or the size.
    if (bytes.empty())
        return 0;
    const std::int64_t end = m_position + static_cast<std::int64_t>(bytes.size());
    // The limit is checked against the end this write would reach, before anything changes, so a
    // refused write leaves the stream as it was.
    if (end > kMaxStreamBytes)
        throw pascal::RuntimeError("Out of memory while expanding memory stream");
    // Writing past the end first grows the buffer with zero bytes. With size 4, position 6 and 3
    // bytes, the size becomes 9 and bytes 4 and 5 are zero.
    if (end > size())
        m_bytes.resize(static_cast<std::size_t>(end), '\0');
    m_bytes.replace(static_cast<std::size_t>(m_position), bytes.size(), bytes);
    m_position = end;
    return static_cast<std::int64_t>(bytes.size());
}

void MemoryStreamObject::setSize(std::int64_t size)
{
    if (size < 0 || size > kMaxStreamBytes)
        throw pascal::RuntimeError("Out of memory while expanding memory stream");
    m_bytes.resize(static_cast<std::size_t>(size), '\0');
    // Shrinking below the position pulls the position back to the new end. Growing pads with zero
    // bytes and leaves the position alone.
    m_position = std::min(m_position, size);
}

namespace {

platform::File& openFile(const std::shared_ptr<platform::File>& f)
{
    // Every file stream member goes through this check. A stream whose shared file has been reset
    // or closed raises a script error instead of using the file.
    if (!f || !f->isOpen())
        throw pascal::RuntimeError("Stream is closed");
    return *f;
}

} // namespace

std::string FileStreamObject::read(std::int64_t n)
{
    platform::File& f = openFile(m_file);
    // Never more than the file holds past the position, whatever count the script gives.
    n = std::min({n, kMaxStreamBytes, size() - m_position});
    // A position past the end makes the count negative above, so that case also returns an empty
    // string.
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::size_t got = 0;
    try {
        // Reads at the stream's own position, not at a shared file offset. Platform file errors
        // become script errors.
        got = f.readAt(out.data(), out.size(), static_cast<std::uint64_t>(m_position));
    } catch (const platform::FileError&) {
        throw pascal::RuntimeError("Stream read error");
    }
    // A short read trims the result, and the position moves only by the bytes that actually came
    // back.
    out.resize(got);
    m_position += static_cast<std::int64_t>(got);
    return out;
}

std::int64_t FileStreamObject::write(std::string_view bytes)
{
    platform::File& f = openFile(m_file);
    try {
        // Writes at this stream's own position. Several THandleStreams on one file can therefore
        // keep separate places.
        f.writeAt(bytes.data(), bytes.size(), static_cast<std::uint64_t>(m_position));
    } catch (const platform::FileError&) {
        // A failed write reports 0 bytes and leaves the position. WriteBuffer and the save members
        // turn that short count into a write error.
        return 0;
    }
    m_position += static_cast<std::int64_t>(bytes.size());
    return static_cast<std::int64_t>(bytes.size());
}

std::int64_t FileStreamObject::size() const
{
    // The size is asked of the file on every call, so it reflects writes made through any other
    // stream sharing the same file.
    return static_cast<std::int64_t>(openFile(m_file).info().size);
}

void FileStreamObject::setSize(std::int64_t size)
{
    try {
        // A negative size truncates the file to zero bytes.
        openFile(m_file).truncate(static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0)));
    } catch (const platform::FileError&) {
        throw pascal::RuntimeError("Stream write error");
    }
    m_position = std::min(m_position, size);
}

std::string FileStreamObject::contents() const
{
    platform::File& f = openFile(m_file);
    // Reads from offset 0 whatever the position is, and never moves the position. The result is
    // capped at kMaxStreamBytes.
    const std::int64_t size = std::min(this->size(), kMaxStreamBytes);
    std::string out(static_cast<std::size_t>(size), '\0');
    out.resize(f.readAt(out.data(), out.size(), 0));
    return out;
}

void FileStreamObject::scriptFree()
{
    // The file closes when the last stream on it goes.
    m_file.reset();
    StreamObject::scriptFree();
}

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

StreamObject& streamSelf(const HostCall& c)
{
    // Every TStream member starts here. Any kind of StreamObject is accepted as the call's object.
    auto* s = dynamic_cast<StreamObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid stream");
    return *s;
}

StreamObject& streamArg(const HostCall& c, int i)
{
    auto* s = c.arg(i).objectAs<StreamObject>();
    if (!s)
        throw RuntimeError("Invalid stream");
    return *s;
}

// The script's open files by the number their Handle shows.
std::map<std::int64_t, std::weak_ptr<platform::File>>& openFiles()
{
    // Holds weak pointers, so this table alone never keeps a file open. Once every stream on a
    // file is freed, its entry expires.
    static std::map<std::int64_t, std::weak_ptr<platform::File>> files;
    return files;
}

std::int64_t registerFile(const std::shared_ptr<platform::File>& f)
{
    // Handle numbers count up from 1 and are not handed out again. Expired entries are swept at
    // each registration, so the map keeps only files that still have streams.
    static std::int64_t next = 1;
    auto& files = openFiles();
    std::erase_if(files, [](const auto& e) { return e.second.expired(); });
    files[next] = f;
    return next++;
}

// ---- TStream

// Read(var Buffer: string; Count): the bytes read go to Buffer.
void streamRead(Runtime&, HostCall& c)
{
    // The result is the number of bytes actually read, which can be fewer than Count near the end.
    // The var buffer is replaced by exactly those bytes.
    std::string bytes = streamSelf(c).read(c.arg(1).asInt());
    c.result = Value::integer(static_cast<std::int64_t>(bytes.size()));
    c.var(0) = Value::string(bytes);
}
void streamWrite(Runtime&, HostCall& c)
{
    const std::string buffer = c.arg(0).asString();
    // Count is clamped to the buffer length. Write('abc', 10) writes and returns 3, and a negative
    // Count writes nothing.
    const std::int64_t count =
        std::clamp<std::int64_t>(c.arg(1).asInt(), 0, static_cast<std::int64_t>(buffer.size()));
    c.result = Value::integer(
        streamSelf(c).write(std::string_view(buffer).substr(0, static_cast<std::size_t>(count))));
}
void streamReadBuffer(Runtime&, HostCall& c)
{
    const std::int64_t count = c.arg(1).asInt();
    std::string bytes = streamSelf(c).read(count);
    // Unlike Read, anything short of Count is an error. A negative Count is treated as 0, so it
    // succeeds with an empty buffer.
    if (static_cast<std::int64_t>(bytes.size()) != std::max<std::int64_t>(count, 0))
        throw RuntimeError("Stream read error");
    c.var(0) = Value::string(bytes);
}
void streamWriteBuffer(Runtime&, HostCall& c)
{
    const std::string buffer = c.arg(0).asString();
    const std::int64_t count = c.arg(1).asInt();
    // A Count outside 0 to the buffer length fails before any write. Otherwise a short write
    // raises the same error.
    if (count < 0 || count > static_cast<std::int64_t>(buffer.size()) ||
        streamSelf(c).write(std::string_view(buffer).substr(0, static_cast<std::size_t>(count))) != count)
        throw RuntimeError("Stream write error");
}
void streamSeek(Runtime&, HostCall& c)
{
    StreamObject& s = streamSelf(c);
    const std::int64_t offset = c.arg(0).asInt();
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. Seek(-4, 2)
    // on a 10-byte stream asks for position 6. The result is whatever position the stream holds
    // afterwards.
    switch (c.arg(1).asInt()) {
    case 0:
        s.setPosition(offset);
        break;
    case 1:
        s.setPosition(s.position() + offset);
        break;
    case 2:
        s.setPosition(s.size() + offset);
        break;
    default:
        throw RuntimeError("Invalid stream seek origin");
    }
    c.result = Value::integer(s.position());
}
// CopyFrom(Source, Count): Count 0 copies the whole source from its start.
void streamCopyFrom(Runtime&, HostCall& c)
{
    StreamObject& self = streamSelf(c);
    StreamObject& source = streamArg(c, 0);
    std::int64_t count = c.arg(1).asInt();
    // Count 0 rewinds the source and takes all of it. A nonzero Count reads from wherever the
    // source's position already is.
    if (count == 0) {
        source.setPosition(0);
        count = source.size();
    }
    const std::string bytes = source.read(count);
    // Both sides must move exactly Count bytes, so asking for more than the source has left fails
    // as a read error.
    if (static_cast<std::int64_t>(bytes.size()) != count)
        throw RuntimeError("Stream read error");
    if (self.write(bytes) != count)
        throw RuntimeError("Stream write error");
    c.result = Value::integer(count);
}
void streamPosition(Runtime&, HostCall& c)
{
    c.result = Value::integer(streamSelf(c).position());
}
void setStreamPosition(Runtime&, HostCall& c)
{
    streamSelf(c).setPosition(c.arg(0).asInt());
}
void streamSize(Runtime&, HostCall& c)
{
    c.result = Value::integer(streamSelf(c).size());
}
void setStreamSize(Runtime&, HostCall& c)
{
    streamSelf(c).setSize(c.arg(0).asInt());
}

// ---- file and handle streams

constexpr std::int64_t kFmCreate = 0xFFFF;

void createFileStream(Runtime&, HostCall& c)
{
    const std::string name = str(c, 0);
    const fs::path path = nativePath(name);
    const std::int64_t mode = c.arg(1).asInt();
    auto file = std::make_shared<platform::File>();
    try {
        // Only the low two bits of any other mode are looked at: 0 opens read-only, and anything
        // else opens for reading and writing. Higher bits play no part.
        if (mode == kFmCreate) {
            *file = platform::File::openOrCreatePrivate(path);
            // An existing file is emptied, then given mode 0644 after being opened privately.
            file->truncate(0);
            file->setPermissions(0644);
        } else if ((mode & 3) == 0) {
            *file = platform::File::openForReading(path);
        } else {
            *file = platform::File::openForUpdate(path);
        }
    } catch (const platform::FileError&) {
        throw RuntimeError(std::string(mode == kFmCreate ? "Cannot create file \"" : "Cannot open file \"") +
                           name + "\"");
    }
    // Each new TFileStream registers its file and gets a fresh handle number.
    c.result = Value::object(new FileStreamObject("TFileStream", file, registerFile(file)));
}
void createHandleStream(Runtime&, HostCall& c)
{
    auto& files = openFiles();
    const auto it = files.find(c.arg(0).asInt());
    // A handle whose streams have all been freed has an expired entry, so lock gives null and the
    // handle is refused like an unknown one.
    std::shared_ptr<platform::File> file = it == files.end() ? nullptr : it->second.lock();
    if (!file)
        throw RuntimeError("Invalid handle " + std::to_string(c.arg(0).asInt()));
    // Shares the same file object and handle number. The calling class's name is kept, so a
    // descendant class reports its own name.
    c.result = Value::object(new FileStreamObject(std::string(c.className), file, it->first));
}
void streamHandle(Runtime&, HostCall& c)
{
    auto* s = dynamic_cast<FileStreamObject*>(c.object());
    // Gives -1 for a stream that is not a file stream or whose file was released by Free.
    c.result = Value::integer(s && s->file() ? s->handle() : -1);
}

// ---- memory, string and resource streams

MemoryStreamObject& memorySelf(const HostCall& c)
{
    auto* s = dynamic_cast<MemoryStreamObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid stream");
    return *s;
}

void memorySaveToStream(Runtime&, HostCall& c)
{
    StreamObject& target = streamArg(c, 0);
    // Writes the whole contents whatever this stream's position is, at the target's current
    // position. streamSelf lets any stream kind answer.
    const std::string bytes = streamSelf(c).contents();
    if (target.write(bytes) != static_cast<std::int64_t>(bytes.size()))
        throw RuntimeError("Stream write error");
}
void memorySaveToFile(Runtime&, HostCall& c)
{
    // The file is replaced in one atomic write. Any failure is reported as the file not being
    // creatable.
    if (!platform::writeFileAtomically(nativePath(str(c, 0)), streamSelf(c).contents()))
        throw RuntimeError("Cannot create file \"" + str(c, 0) + "\"");
}
void memoryClear(Runtime&, HostCall& c)
{
    memorySelf(c).replace({});
}
// LoadFromStream: the whole source, from its start.
void memoryLoadFromStream(Runtime&, HostCall& c)
{
    StreamObject& source = streamArg(c, 0);
    // The source is rewound first. After the read, its position is left wherever the read stopped.
    source.setPosition(0);
    memorySelf(c).replace(source.read(std::min(source.size(), kMaxStreamBytes)));
}
void memoryLoadFromFile(Runtime&, HostCall& c)
{
    // Reads at most kMaxStreamBytes. When no bytes come back, the file is reported as not openable
    // and the stream is unchanged.
    const auto bytes =
        platform::readWholeFile(nativePath(str(c, 0)), static_cast<std::size_t>(kMaxStreamBytes));
    if (!bytes)
        throw RuntimeError("Cannot open file \"" + str(c, 0) + "\"");
    memorySelf(c).replace(*bytes);
}
void memorySetSize(Runtime&, HostCall& c)
{
    memorySelf(c).setSize(c.arg(0).asInt());
}

void createStringStream(Runtime&, HostCall& c)
{
    // The constructor's string becomes the stream's initial contents.
    c.result = Value::object(new MemoryStreamObject("TStringStream", str(c, 0)));
}
void stringStreamReadString(Runtime&, HostCall& c)
{
    // Reads Count bytes from the position, or fewer at the end, and moves the position the same
    // way as Read.
    c.result = Value::string(streamSelf(c).read(c.arg(0).asInt()));
}
void stringStreamWriteString(Runtime&, HostCall& c)
{
    // The whole string is written at the position. The count written is not returned to the
    // script.
    streamSelf(c).write(c.arg(0).str());
}
void stringStreamDataString(Runtime&, HostCall& c)
{
    c.result = Value::string(streamSelf(c).contents());
}

// A resource of the program is a file the project embeds: found by its name, with or without its
// extension, without regard to case. The resource type does not narrow the search.
std::optional<fs::path> findResource(const std::string& name)
{
    const fs::path dir = platform::embeddedDir();
    if (dir.empty() || name.empty())
        return std::nullopt;
    std::error_code ec;
    std::optional<fs::path> stemMatch;
    // An exact file-name match returns at once. A match on the name without its extension is kept
    // only for the first such file the listing yields, and is used only when no exact match is
    // found. A directory error simply ends the search.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string file = it->path().filename().string();
        if (platform::equalsNoCase(file, name))
            return it->path();
        if (!stemMatch && platform::equalsNoCase(it->path().stem().string(), name))
            stemMatch = it->path();
    }
    return stemMatch;
}

std::string resourceBytes(const std::string& name)
{
    const auto file = findResource(name);
    // A resource that is missing and one that cannot be read both report as not found.
    const auto bytes =
        file ? platform::readWholeFile(*file, static_cast<std::size_t>(kMaxStreamBytes)) : std::nullopt;
    if (!bytes)
        throw RuntimeError("Resource " + name + " not found");
    return *bytes;
}

void createResourceStream(Runtime&, HostCall& c)
{
    c.result = Value::object(new MemoryStreamObject("TResourceStream", resourceBytes(str(c, 1))));
}
void createResourceStreamFromId(Runtime&, HostCall& c)
{
    // The numeric id is looked up as its decimal text, so id 101 looks for a resource named 101.
    c.result = Value::object(
        new MemoryStreamObject("TResourceStream", resourceBytes(std::to_string(c.arg(1).asInt()))));
}

// ---- TBits

class BitsObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TBits"; }
    // Grows when a bit past its end is set, and is resized by the Size setter.
    std::vector<bool> bits;
};

// 2 to the 27th, or 134217728 bits. It caps both any index and the size.
constexpr std::int64_t kMaxBits = std::int64_t(1) << 27;

BitsObject& bitsSelf(const HostCall& c)
{
    auto* b = dynamic_cast<BitsObject*>(c.object());
    if (!b)
        throw RuntimeError("Invalid bits object");
    return *b;
}
std::size_t bitIndex(std::int64_t i)
{
    // Negative and too-large indexes are refused before the cast to size_t, so a negative number
    // never becomes a huge index.
    if (i < 0 || i >= kMaxBits)
        throw RuntimeError("Bits index out of range");
    return static_cast<std::size_t>(i);
}
void bitsGet(Runtime&, HostCall& c)
{
    const BitsObject& b = bitsSelf(c);
    const std::size_t i = bitIndex(c.arg(0).asInt());
    // Reading past the end is an error, unlike setting there.
    if (i >= b.bits.size())
        throw RuntimeError("Bits index out of range");
    c.result = Value::boolean(b.bits[i]);
}
// Setting a bit past the end makes the list longer.
void bitsSet(Runtime&, HostCall& c)
{
    BitsObject& b = bitsSelf(c);
    const std::size_t i = bitIndex(c.arg(0).asInt());
    // With Size 3, setting Bits[7] grows the list to 8, and bits 3 to 6 come in as false.
    if (i >= b.bits.size())
        b.bits.resize(i + 1, false);
    b.bits[i] = c.arg(1).asBool();
}
void bitsSize(Runtime&, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(bitsSelf(c).bits.size()));
}
void setBitsSize(Runtime&, HostCall& c)
{
    const std::int64_t n = c.arg(0).asInt();
    // A size equal to kMaxBits is allowed, though no index can reach it.
    if (n < 0 || n > kMaxBits)
        throw RuntimeError("Bits index out of range");
    bitsSelf(c).bits.resize(static_cast<std::size_t>(n), false);
}
// The first bit that is not set (Size when all are).
void bitsOpenBit(Runtime&, HostCall& c)
{
    const auto& bits = bitsSelf(c).bits;
    // For bits 1, 1, 0, 1 the result is 2. An empty list or all bits set gives Size.
    const auto it = std::find(bits.begin(), bits.end(), false);
    c.result = Value::integer(static_cast<std::int64_t>(it - bits.begin()));
}

// ---- TStrings and TGraphic on streams

StringsObject& stringsSelf(const HostCall& c)
{
    auto* s = dynamic_cast<StringsObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid string list");
    return *s;
}
// Reads from the stream's position to its end, like a file.
void stringsLoadFromStream(Runtime&, HostCall& c)
{
    StreamObject& s = streamArg(c, 0);
    // The bytes are taken as ANSI and turned into UTF-8 before being split into lines. A position
    // past the end gives a negative count here, which reads nothing.
    stringsSelf(c).setText(platform::ansiToUtf8(s.read(std::min(s.size() - s.position(), kMaxStreamBytes))));
}
void stringsSaveToStream(Runtime&, HostCall& c)
{
    // The text is written at the target's position with no encoding step in this call. A short
    // write raises an error.
    const std::string text = stringsSelf(c).text();
    if (streamArg(c, 0).write(text) != static_cast<std::int64_t>(text.size()))
        throw RuntimeError("Stream write error");
}

PictureObject& pictureSelf(const HostCall& c)
{
    auto* p = dynamic_cast<PictureObject*>(c.object());
    if (!p)
        throw RuntimeError("Invalid graphic");
    return *p;
}
void graphicLoadFromStream(Runtime&, HostCall& c)
{
    StreamObject& s = streamArg(c, 0);
    // Takes everything from the position to the end, capped at kMaxStreamBytes. The label stream
    // is passed to loadData along with the bytes.
    pictureSelf(c).loadData(s.read(std::min(s.size() - s.position(), kMaxStreamBytes)), "stream");
}
void graphicSaveToStream(Runtime&, HostCall& c)
{
    // Writes the picture's file bytes at the target's position and fails on a short write.
    const std::string bytes = pictureSelf(c).fileData();
    if (streamArg(c, 0).write(bytes) != static_cast<std::int64_t>(bytes.size()))
        throw RuntimeError("Stream write error");
}
void bitmapLoadFromResourceName(Runtime&, HostCall& c)
{
    // The resource name also serves as the label for loadData.
    pictureSelf(c).loadData(resourceBytes(str(c, 1)), str(c, 1));
}
void bitmapLoadFromResourceId(Runtime&, HostCall& c)
{
    const std::string name = std::to_string(c.arg(1).asInt());
    pictureSelf(c).loadData(resourceBytes(name), name);
}

// ---- TObject, TPersistent, TComponent

void classNameIs(Runtime&, HostCall& c)
{
    // The comparison ignores case, so ClassNameIs('tstringlist') holds for a TStringList.
    c.result = Value::boolean(platform::equalsNoCase(c.object()->className(), str(c, 0)));
}
void instanceSize(Runtime&, HostCall& c)
{
    const pascal::HostObject* o = c.object();
    // Model objects count the base size plus 8 per property of their class, so 10 properties add
    // 80. Any stream reports the memory stream's size, and any list reports the string list's
    // size.
    std::size_t size = sizeof(pascal::HostObject);
    if (auto* m = dynamic_cast<const ModelObject*>(o))
        size += 8 * m->modelClass().properties.size();
    else if (dynamic_cast<const StreamObject*>(o))
        size = sizeof(MemoryStreamObject);
    else if (dynamic_cast<const StringsObject*>(o))
        size = sizeof(StringListObject);
    c.result = Value::integer(static_cast<std::int64_t>(size));
}
// "Label1", "Label1.Font"; an object of the script's own answers its class name.
void getNamePath(Runtime&, HostCall& c)
{
    const auto* m = dynamic_cast<const ModelObject*>(c.object());
    vcl::Component* comp = m ? m->component() : nullptr;
    // An object with no component behind it answers its class name.
    if (!comp) {
        c.result = Value::string(c.object()->className());
        return;
    }
    const std::string path = m->path();
    // Label1 with the path Font gives Label1.Font. An empty path gives the name alone.
    c.result = Value::string(path.empty() ? comp->name() : comp->name() + "." + path);
}
// Free notifications go to a component's Notification method, which scripts do not override:
// the calls only check their argument.
void freeNotification(Runtime& rt, HostCall& c)
{
    // Both calls only validate self and the argument. The component found is discarded.
    componentSelf(c);
    rt.objects().componentOf(c.arg(0));
}
void insertComponent(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* child = rt.objects().componentOf(c.arg(0));
    // Nil, self and a child already owned here are ignored without an error.
    if (!child || child == &self || child->owner() == &self)
        return;
    // A child that holds self, or one that has no owner, cannot be moved here.
    if (child->isParentOf(self) || (child->owner() == nullptr))
        throw RuntimeError("Cannot insert " + child->name() + " into " + self.name());
    // Refuses a child that sits anywhere in self's owner chain, which would make ownership
    // circular.
    for (vcl::Component* o = self.owner(); o; o = o->owner())
        if (o == child)
            throw RuntimeError("Cannot insert " + child->name() + " into " + self.name());
    // Names must stay unique among self's components; unnamed children skip this check.
    if (!child->name().empty() && self.findComponent(child->name()))
        throw RuntimeError("A component named " + child->name() + " already exists");
    // The old owner gives up the child as a unique_ptr, and self takes ownership of it.
    self.adopt(child->owner()->release(*child));
}
// A component taken from its owner stays alive: the form takes it over (and frees it at the end).
void removeComponent(Runtime& rt, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* child = rt.objects().componentOf(c.arg(0));
    // A child not owned by self is ignored.
    if (!child || child->owner() != &self)
        return;
    vcl::Component& form = self.root();
    // The form removing its own component does nothing, since the component would only be handed
    // back to the form.
    if (&self == &form)
        return;
    // The name is checked against the form, which will own the component afterwards.
    if (!child->name().empty() && form.findComponent(child->name()))
        throw RuntimeError("A component named " + child->name() + " already exists");
    form.adopt(self.release(*child));
}
// ComponentIndex := N moves the component to place N of its owner's list.
void setComponentIndex(Runtime&, HostCall& c)
{
    vcl::Component& self = componentSelf(c);
    vcl::Component* owner = self.owner();
    if (!owner)
        return;
    const auto& list = owner->components();
    const std::int64_t last = static_cast<std::int64_t>(list.size()) - 1;
    // The wanted index is clamped to the list, so with 5 components any index above 4 becomes 4
    // and any index below 0 becomes 0.
    const std::int64_t want = std::clamp<std::int64_t>(c.arg(0).asInt(), 0, last);
    std::vector<std::unique_ptr<vcl::Component>> after;
    // Self is taken out, then components are taken off the back until want remain. Self is adopted
    // again, followed by the taken components in their old order.
    std::unique_ptr<vcl::Component> me = owner->release(self);
    while (static_cast<std::int64_t>(owner->components().size()) > want)
        after.insert(after.begin(), owner->release(*owner->components().back()));
    owner->adopt(std::move(me));
    for (auto& other : after)
        owner->adopt(std::move(other));
}

// RemoveFreeNotification uses the same checking call as FreeNotification.
constexpr BindingRow kRows[] = {
    method("TStream", "Read", streamRead),
    method("TStream", "Write", streamWrite),
    method("TStream", "Seek", streamSeek),
    method("TStream", "ReadBuffer", streamReadBuffer),
    method("TStream", "WriteBuffer", streamWriteBuffer),
    method("TStream", "CopyFrom", streamCopyFrom),
    getter("TStream", "Position", streamPosition),
    setter("TStream", "Position", setStreamPosition),
    getter("TStream", "Size", streamSize),
    setter("TStream", "Size", setStreamSize),
    method("THandleStream", "Create", createHandleStream),
    getter("THandleStream", "Handle", streamHandle),
    method("TFileStream", "Create", createFileStream),
    method("TCustomMemoryStream", "SaveToStream", memorySaveToStream),
    method("TCustomMemoryStream", "SaveToFile", memorySaveToFile),
    method("TMemoryStream", "Clear", memoryClear),
    method("TMemoryStream", "LoadFromStream", memoryLoadFromStream),
    method("TMemoryStream", "LoadFromFile", memoryLoadFromFile),
    method("TMemoryStream", "SetSize", memorySetSize),
    method("TResourceStream", "Create", createResourceStream),
    method("TResourceStream", "CreateFromID", createResourceStreamFromId),
    method("TStringStream", "Create", createStringStream),
    method("TStringStream", "ReadString", stringStreamReadString),
    method("TStringStream", "WriteString", stringStreamWriteString),
    getter("TStringStream", "DataString", stringStreamDataString),
    method("TBits", "OpenBit", bitsOpenBit),
    getter("TBits", "Bits", bitsGet),
    setter("TBits", "Bits", bitsSet),
    getter("TBits", "Size", bitsSize),
    setter("TBits", "Size", setBitsSize),
    method("TStrings", "LoadFromStream", stringsLoadFromStream),
    method("TStrings", "SaveToStream", stringsSaveToStream),
    method("TGraphic", "LoadFromStream", graphicLoadFromStream),
    method("TGraphic", "SaveToStream", graphicSaveToStream),
    method("TBitmap", "LoadFromResourceName", bitmapLoadFromResourceName),
    method("TBitmap", "LoadFromResourceID", bitmapLoadFromResourceId),
    method("TObject", "ClassNameIs", classNameIs),
    method("TObject", "InstanceSize", instanceSize),
    method("TPersistent", "GetNamePath", getNamePath),
    method("TComponent", "FreeNotification", freeNotification),
    method("TComponent", "RemoveFreeNotification", freeNotification),
    method("TComponent", "InsertComponent", insertComponent),
    method("TComponent", "RemoveComponent", removeComponent),
    setter("TComponent", "ComponentIndex", setComponentIndex),
};

} // namespace

// The objects of this file that TObject.Create makes (TMemoryStream.Create, TBits.Create).
pascal::HostObject* makeStreamOrBits(std::string_view className)
{
    // TCustomMemoryStream is made as a plain TMemoryStream. Any other class name not listed here
    // gives null.
    if (platform::equalsNoCase(className, "TMemoryStream") ||
        platform::equalsNoCase(className, "TCustomMemoryStream"))
        return new MemoryStreamObject("TMemoryStream");
    if (platform::equalsNoCase(className, "TStringStream"))
        return new MemoryStreamObject("TStringStream");
    if (platform::equalsNoCase(className, "TBits"))
        return new BitsObject;
    return nullptr;
}

std::span<const BindingRow> streamBindings()
{
    return kRows;
}

} // namespace player

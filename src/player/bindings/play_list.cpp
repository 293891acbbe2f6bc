// The internal play list; see play_list.h.
#include "player/bindings/play_list.h"

#include "pascal/runtime_error.h"
#include "player/audio/audio_engine.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/media_files.h"

namespace player {

PlayListObject::PlayListObject(Runtime* rt) : StringListObject(rt, "TInternalPlayList")
{}

PlayListObject::~PlayListObject()
{
    // Stops the current sound and marks the list inactive before the object goes away.
    setActive(false);
    // The end listener captures this object, so it is cleared once one was installed; an end
    // reported later would otherwise call into a destroyed list.
    if (m_listening)
        audio::engine().setEndListener({});
}

int PlayListObject::play(const std::string& entry)
{
    // The sound output starts with the first entry played, not with every run.
    if (!m_listening) {
        // Set before installing, so each list installs its listener once, on its first play.
        m_listening = true;
        audio::engine().setEndListener([this](int handle) {
            // Only the end of the sound this list started moves on, and only while active; a zero
            // handle never counts, because stopCurrent() resets m_handle to 0.
            if (handle != 0 && handle == m_handle && m_active)
                playNext();
        });
    }
    return playMedia(entry, {});
}

std::string PlayListObject::nextEntry() const
{
    if (count() == 0)
        return {};
    // indexOf gives -1 for an active file not in the list, so the next entry is the first; with
    // three entries and the active file at index 2, i + 1 is 3, equal to count(), and play wraps
    // to entry 0.
    const int i = indexOf(m_activeFile);
    return at(i + 1 == static_cast<int>(count()) ? 0 : static_cast<std::size_t>(i + 1));
}

void PlayListObject::stopCurrent()
{
    if (m_handle)
        audio::engine().stop(m_handle);
    m_handle = 0;
}

void PlayListObject::playNext()
{
    // An emptied list ends play instead of indexing an empty list.
    if (count() == 0) {
        setActive(false);
        return;
    }
    // With no active file yet, play starts from the first entry.
    m_activeFile = m_activeFile.empty() ? at(0) : nextEntry();
    stopCurrent();
    m_handle = play(m_activeFile);
    // A start that fails (handle 0) leaves the list inactive, so the chain stops rather than
    // retrying.
    m_active = !m_activeFile.empty() && m_handle != 0;
}

void PlayListObject::setActive(bool on)
{
    // Turning on needs a running engine; otherwise the call acts as turning off.
    if (on && audio::engine().running()) {
        m_active = true;
        playNext();
        return;
    }
    m_active = false;
    stopCurrent();
}

void PlayListObject::setActiveFile(const std::string& name)
{
    const int i = indexOf(name);
    if (i < 0)
        return;
    // Stores the list's own spelling of the entry found; m_active is left unchanged.
    m_activeFile = at(static_cast<std::size_t>(i));
    stopCurrent();
    m_handle = play(m_activeFile);
}

namespace {

using pascal::HostCall;
using pascal::Value;

PlayListObject& self(const HostCall& c)
{
    // A call on an object of another class becomes a script run-time error.
    auto* list = dynamic_cast<PlayListObject*>(c.object());
    if (!list)
        throw pascal::RuntimeError("Not a play list");
    return *list;
}

void playNextFile(Runtime&, HostCall& c)
{
    self(c).playNext();
}
void getActive(Runtime&, HostCall& c)
{
    c.result = Value::boolean(self(c).active());
}
void setActive(Runtime&, HostCall& c)
{
    self(c).setActive(c.arg(0).asBool());
}
void getActiveFile(Runtime&, HostCall& c)
{
    c.result = Value::string(self(c).activeFile());
}
void setActiveFile(Runtime&, HostCall& c)
{
    self(c).setActiveFile(c.arg(0).asString());
}
void getHandle(Runtime&, HostCall& c)
{
    c.result = Value::integer(self(c).activeHandle());
}

constexpr BindingRow kRows[] = {
    method("TInternalPlayList", "PlayNextFile", playNextFile),
    getter("TInternalPlayList", "Active", getActive),
    setter("TInternalPlayList", "Active", setActive),
    getter("TInternalPlayList", "ActiveFile", getActiveFile),
    setter("TInternalPlayList", "ActiveFile", setActiveFile),
    getter("TInternalPlayList", "ActiveFileHandle", getHandle),
};

} // namespace

std::span<const BindingRow> playListBindings()
{
    return kRows;
}

} // namespace player

// The internal play list: a string list of files (or URLs) that play in turn on the audio engine.
// Setting Active starts it with the entry after ActiveFile; the end of each entry starts the next
// one, wrapping around, until Active is set to false or the list is emptied. The engine reports an
// end on the UI thread, so the list's state is only ever touched there.
#pragma once

#include "player/bindings/strings_object.h"

namespace player {

class PlayListObject final : public StringListObject {
public:
    explicit PlayListObject(Runtime* rt);
    ~PlayListObject() override;

    bool active() const { return m_active; }
    void setActive(bool on);
    const std::string& activeFile() const { return m_activeFile; }
    // Switches to an entry (matched without regard to case); a name not in the list is ignored.
    void setActiveFile(const std::string& name);
    int activeHandle() const { return m_handle; }
    void playNext();

private:
    std::string nextEntry() const;
    void stopCurrent();
    int play(const std::string& entry);

    bool m_active = false;
    std::string m_activeFile;
    int m_handle = 0;
    bool m_listening = false;
};

} // namespace player

// The objects of the run that are not components: the application (Application) and the screen
// (Screen). The internal play list is a string list of class TInternalPlayList.
#pragma once

#include "pascal/value.h"

#include <cstdint>
#include <map>
#include <string>

namespace player {

class ApplicationObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TApplication"; }
    void scriptFree() override {} // lives as long as the run

    std::string title;
    std::string hint;
    bool showHint = true;
    bool terminated = false;
    // Help and hints (bind_window.cpp); the pauses in milliseconds, as the class library starts them.
    std::string helpFile;
    std::int64_t handle = 0;             // 0: the runtime's own number, given on first use
    std::int64_t hintColor = 0x80000018; // clInfoBk
    std::int64_t hintHidePause = 2500, hintPause = 500, hintShortPause = 50;
    bool showMainForm = true;
};

class ScreenObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TScreen"; }
    void scriptFree() override {}

    int cursor = 0; // crDefault
    // The system fonts (TFont objects made on first use) and the cursors a script registered.
    pascal::ObjectRef hintFont, iconFont, menuFont;
    std::map<std::int64_t, std::int64_t> cursors;
};

} // namespace player

// The objects of the run that are not components: the application (Application) and the screen
// (Screen). The internal play list is a string list of class TInternalPlayList.
#pragma once

#include "pascal/value.h"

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
};

class ScreenObject final : public pascal::HostObject {
public:
    std::string_view className() const override { return "TScreen"; }
    void scriptFree() override {}

    int cursor = 0; // crDefault
};

} // namespace player

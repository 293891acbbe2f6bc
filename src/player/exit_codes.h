// The runtime's exit codes, as the studio explains them after a test run.
#pragma once

namespace player {

enum ExitCode : int {
    kExitNormal = 0,       // the script ended, or its form was closed
    kExitStopped = 10,     // the studio's Stop Running
    kExitScriptError = 30, // an error the script raised or did not handle, or an internal one
    kExitDfp = 50,         // the /DFP switch
    kExitNoProject = 102,  // no project to load
    kExitAbout = 123,      // the /ABOUT switch
    kExitUsage = 124,      // the /? switch
};

} // namespace player

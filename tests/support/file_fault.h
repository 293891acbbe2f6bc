// Fails a step of the platform layer's file operations inside the test's own process, through the
// platform's hook: the way to show what a reader or writer does when the disk or the system fails,
// whoever runs the test (a file made unreadable with chmod is readable to root).
#pragma once

#include "platform/file_handle.h"

namespace lmbtest {

class FileFault {
public:
    // Fails the n-th time (counted from 1) `step` is reached with the error number `code`; with
    // `named`, the file system also counts as one that cannot make files without a name.
    FileFault(platform::FileStep step, int nth, int code, bool named = false)
    {
        platform::setFileFaultForTests([=, count = 0](platform::FileStep s) mutable {
            if (s == platform::FileStep::Unnamed)
                return named ? EOPNOTSUPP : 0;
            return s == step && ++count == nth ? code : 0;
        });
    }
    ~FileFault() { platform::setFileFaultForTests({}); }
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
};

} // namespace lmbtest

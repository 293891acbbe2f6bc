// Where an export reports what it does: the studio's export log window, lmbtool's standard output,
// the tests' record.
#pragma once

#include <string>

namespace exporting {

enum class LogKind { Information = 0, Warning = 1, Error = 2 };

class ExportLog {
public:
    virtual ~ExportLog() = default;
    // One entry of the log.
    virtual void add(LogKind kind, const std::string& text) = 0;
    // The outcome: the log's caption and the text of its summary box (the success or failure report).
    virtual void setSummary(const std::string& caption, const std::string& text) = 0;
};

} // namespace exporting

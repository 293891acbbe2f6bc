// The host the interpreter benchmarks run against: the console routines on C's standard output (the
// runner stays as small as a plain interpreter's process, without the stream library) and a
// TStringList with the members scripts use most (Create, Add, Sort, Count, the default Strings
// property, Free).
#pragma once

#include "pascal/bindings.h"
#include "pascal/registration.h"
#include "pascal/runtime_error.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The object behind each script TStringList: items holds its strings in insertion order until
// Sort.
struct BenchStringList : pascal::HostObject {
    std::vector<std::string> items;
    std::string_view className() const override { return "TStringList"; }
};

inline void bindStdioConsole(pascal::Bindings& b)
{
    // Writes the first argument's bytes and a newline to standard output without flushing.
    b.bindRoutine("Writeln", [](pascal::HostCall& c) {
        std::string_view s = c.arg(0).str();
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fputc('\n', stdout);
    });
    // The prompt is flushed so that it shows before the read blocks. Reading stops at a newline or
    // EOF, and one trailing CR is dropped, so CRLF and LF input give the same string. EOF before
    // any character yields an empty string.
    b.bindRoutine("Readln", [](pascal::HostCall& c) {
        std::string_view prompt = c.arg(0).str();
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        std::fflush(stdout);
        std::string line;
        for (int ch; (ch = std::fgetc(stdin)) != EOF && ch != '\n';)
            line += static_cast<char>(ch);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        c.result = pascal::Value::string(line);
    });
    b.bindRoutine("ExitProcess", [](pascal::HostCall& c) {
        std::fflush(stdout);
        // Output is flushed before the Halt exception carries the exit code out of the script.
        throw pascal::Halt(static_cast<int>(c.arg(0).rawInt()));
    });
}

// Strings is the default property, so L[I] in a script reads or writes L.Strings[I]. TStringList
// inherits Add, Strings and Count from TStrings.
inline void declareStringList(pascal::Registrar& r)
{
    auto s = r.addClass("TStrings", "TObject");
    s.addMethod("function Add(const S: string): Integer;");
    s.addProperty("Strings", "String Integer", 0);
    s.setDefaultProperty("Strings");
    s.addProperty("Count", "Integer", 1);
    auto l = r.addClass("TStringList", "TStrings");
    l.addMethod("constructor Create;");
    l.addMethod("procedure Sort;");
}

inline void bindStringList(pascal::Bindings& b)
{
    // Casts the call's object to BenchStringList without a check, so every object reaching these
    // bindings must have come from Create below.
    auto list = [](pascal::HostCall& c) -> BenchStringList& {
        return *static_cast<BenchStringList*>(c.object());
    };
    b.bindMethod("TStringList", "Create",
                 [](pascal::HostCall& c) { c.result = pascal::Value::object(new BenchStringList); });
    b.bindMethod("TStrings", "Add", [list](pascal::HostCall& c) {
        auto& l = list(c);
        l.items.emplace_back(c.arg(0).str());
        // Returns the new item's index: a third Add on a list returns 2.
        c.result = pascal::Value::integer(static_cast<std::int64_t>(l.items.size() - 1));
    });
    b.bindMethod("TStringList", "Sort", [list](pascal::HostCall& c) {
        auto& l = list(c);
        // std::sort compares bytes, so the order is case-sensitive and uppercase letters sort
        // before lowercase.
        std::sort(l.items.begin(), l.items.end());
    });
    b.bindProperty("TStrings", "Count",
                   [list](pascal::HostCall& c) {
                       // The second argument, {}, gives Count no setter, so Count can only be
                       // read.
                       c.result = pascal::Value::integer(static_cast<std::int64_t>(list(c).items.size()));
                   },
                   {});
    b.bindProperty(
        "TStrings", "Strings",
        [list](pascal::HostCall& c) {
            auto& l = list(c);
            std::int64_t i = c.arg(0).rawInt();
            // Index 3 on a three-item list raises "List index out of bounds (3)".
            if (i < 0 || i >= static_cast<std::int64_t>(l.items.size()))
                throw pascal::RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            c.result = pascal::Value::string(l.items[static_cast<std::size_t>(i)]);
        },
        [list](pascal::HostCall& c) {
            auto& l = list(c);
            std::int64_t i = c.arg(0).rawInt();
            if (i < 0 || i >= static_cast<std::int64_t>(l.items.size()))
                throw pascal::RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            // The setter only replaces an existing item; growing the list needs Add.
            l.items[static_cast<std::size_t>(i)] = std::string(c.arg(1).str());
        });
}

} // namespace bench

// Shared helpers of the project benchmarks: a scratch folder, deterministic test data, a clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline std::filesystem::path scratchFolder(const char* name)
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("cannot create a scratch folder");
    return templ;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Best of `runs` wall-clock times in seconds; `prepare` runs untimed before each.
inline double bestOf(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

// Medians of `runs` alternating timings of two pieces of work (theirs, then ours, then theirs ...),
// so that a machine whose load changes affects both alike. `prepare` runs untimed before each.
struct Pair {
    double reference = 0;
    double ours = 0;
    double ratio() const { return reference > 0 ? ours / reference : 0; }
};
inline Pair alternating(int runs, const std::function<void()>& reference, const std::function<void()>& ours,
                        const std::function<void()>& prepare = {})
{
    std::vector<double> a, b;
    const auto time = [&](const std::function<void()>& work) {
        if (prepare)
            prepare();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < runs; ++i) {
        a.push_back(time(reference));
        b.push_back(time(ours));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

// One row of the table that ./lmb bench prints for this section.
inline void row(const std::string& work, const Pair& p, const char* reference, const char* target)
{
    std::printf("| %-52s | %8.3f | %8.3f %-22s | %6.2fx | %-7s |\n", work.c_str(), p.ours, p.reference,
                reference, p.ratio(), target);
    std::fflush(stdout);
}

inline void tableHead(const std::string& title)
{
    std::printf("\n### %s\n\n", title.c_str());
    std::printf("| %-52s | %8s | %-31s | %7s | %-7s |\n", "Work", "ours s", "reference s", "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(10, '-').c_str(),
                std::string(33, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str());
}

} // namespace bench

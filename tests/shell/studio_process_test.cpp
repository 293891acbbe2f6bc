// The studio's start-up and early exits, driven as a user or a script would: by starting the
// program of the install tree with a throw-away home and checking exit codes, output and files.
#include "platform/file_association.h"
#include "platform/local_socket.h"
#include "support/temp_home.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// How long a start may take to show something, and to end.
const milliseconds kWait = seconds(20);
const milliseconds kWaitForEnd = seconds(30);

// Changes to the studio's environment: a value to set, or nothing to remove the variable.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

std::vector<std::string> environmentWith(const EnvChanges& changes)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('='))))
            out.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            out.push_back(name + "=" + *value);
    }
    return out;
}

// A started studio with its standard output on a pipe and its standard error in a file.
class Studio {
public:
    explicit Studio(const std::vector<std::string>& args, const fs::path& folder = {},
                    const EnvChanges& env = {})
    {
        const std::string exe = (lmbtest::distDir() / "LMB").string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        std::string errName = (fs::temp_directory_path() / "studio-stderr-XXXXXX").string();
        m_err = ::mkstemp(errName.data());
        if (m_err >= 0) {
            ::unlink(errName.c_str());
            posix_spawn_file_actions_adddup2(&actions, m_err, 2);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> envEntries = environmentWith(env);
        std::vector<char*> envp;
        for (std::string& e : envEntries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~Studio()
    {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
        if (m_err >= 0)
            ::close(m_err);
    }

    // Reads output until `text` has appeared or the time is up.
    bool waitForOutput(const std::string& text, milliseconds timeout = kWait)
    {
        const auto until = steady_clock::now() + timeout;
        while (m_output.find(text) == std::string::npos) {
            const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
            pollfd p{m_out, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                return false;
            char buf[4096];
            const ssize_t n = ::read(m_out, buf, sizeof buf);
            if (n <= 0)
                return m_output.find(text) != std::string::npos;
            m_output.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    // The exit code, or -1 when it did not end in time (or ended by a signal).
    int wait(milliseconds timeout = kWaitForEnd)
    {
        const auto until = steady_clock::now() + timeout;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (steady_clock::now() > until)
                return -1;
            waitForOutput("\x01", milliseconds(20)); // keep draining the pipe
        }
        m_done = true;
        waitForOutput("\x01", milliseconds(50));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool running() { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }
    void terminate() { ::kill(m_pid, SIGTERM); }
    const std::string& output() const { return m_output; }
    // What the studio wrote to standard error so far.
    std::string errors() const
    {
        std::string text;
        char buf[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(m_err, buf, sizeof buf, at)) > 0; at += n)
            text.append(buf, static_cast<size_t>(n));
        return text;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_done = false;
    std::string m_output;
};

// Folders named like %TMPAPPDIR% in the temporary folder.
int appDirsIn(const fs::path& tmp)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(tmp)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("lmb-", 0) == 0 && name.size() > 4 && name.ends_with("_al"))
            ++n;
    }
    return n;
}

bool waitUntil(const std::function<bool()>& condition, milliseconds timeout = kWait)
{
    const auto until = steady_clock::now() + timeout;
    while (!condition()) {
        if (steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

// The studio's single-instance channel in a throw-away home.
fs::path instanceSocket(const lmbtest::TempHome& home)
{
    return home.root() / "run/lumeni-zarerud/Lumeni_Zarerud_Application.sock";
}

// Whether the socket of that file is there: the file itself, or, where the path is too long for a
// socket address (a deep build folder), a listener on the abstract name the studio makes of it.
bool listeningAt(const fs::path& socketFile)
{
    sockaddr_un addr{};
    socklen_t len = 0;
    platform::localsocket::fillAddress(socketFile, addr, len);
    if (addr.sun_path[0] != '\0')
        return fs::exists(socketFile);
    const std::string name = "@" + std::string(addr.sun_path + 1, len - offsetof(sockaddr_un, sun_path) - 1);
    std::ifstream table("/proc/net/unix");
    for (std::string line; std::getline(table, line);)
        if (line.ends_with(" " + name))
            return true;
    return false;
}

} // namespace

TEST(StudioProcess, UsageSwitchesPrintAndEndWith130)
{
    lmbtest::TempHome home;
    for (const char* sw : {"/?", "--help", "-h"}) {
        Studio s({sw});
        EXPECT_EQ(s.wait(), 130) << sw;
        EXPECT_EQ(s.output().rfind("Lumeni Zarerud\nversion  2.0\n", 0), 0u) << s.output();
        EXPECT_NE(s.output().find("Run \"lmb.exe /?\" to display this message.\n"), std::string::npos);
    }
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

TEST(StudioProcess, AssociationSwitches)
{
    lmbtest::TempHome home;
    Studio assoc({"/ASSOC"});
    EXPECT_EQ(assoc.wait(), 128);
    EXPECT_TRUE(fs::exists(home.root() / "share/applications/lumeni-zarerud.desktop"));
    EXPECT_TRUE(fs::exists(home.root() / "share/mime/packages/lumeni-zarerud-project.xml"));
    EXPECT_NE(lmbtest::readFile(platform::desktopEntryFile()).find((lmbtest::distDir() / "LMB").string()),
              std::string::npos);
    Studio unassoc({"/UNASSOC"});
    EXPECT_EQ(unassoc.wait(), 129);
    EXPECT_FALSE(fs::exists(home.root() / "share/applications/lumeni-zarerud.desktop"));
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

TEST(StudioProcess, SecondStartHandsOverItsArgument)
{
    lmbtest::TempHome home;
    const fs::path project = home.writeFile("My Project.lmb", "not opened by the placeholder");
    Studio first({});
    ASSERT_TRUE(waitUntil([&] { return listeningAt(instanceSocket(home)); }));
    ASSERT_EQ(appDirsIn(home.tmp()), 1);

    Studio second({project.string()});
    EXPECT_EQ(second.wait(), 200);
    EXPECT_TRUE(first.waitForOutput("Handed over: " + project.string() + "\n")) << first.output();

    // A name relative to the second start's folder reaches the first as a full path.
    const fs::path nearby = home.writeFile("Nearby.lmb", "x");
    Studio relative({"Nearby.lmb"}, home.root());
    EXPECT_EQ(relative.wait(), 200);
    EXPECT_TRUE(first.waitForOutput("Handed over: " + nearby.string() + "\n")) << first.output();

    // "/assoc" in lower case is a file name, not a switch: handed over as well.
    Studio lower({"/assoc"});
    EXPECT_EQ(lower.wait(), 200);
    EXPECT_TRUE(first.waitForOutput("Handed over: /assoc\n"));

    // With /NEW anywhere a second studio starts.
    Studio another({project.string(), "/new"});
    EXPECT_TRUE(waitUntil([&] { return appDirsIn(home.tmp()) == 2; }));
    EXPECT_TRUE(another.running());
    another.terminate();
    EXPECT_EQ(another.wait(), 0);

    first.terminate();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(appDirsIn(home.tmp()), 0); // the shutdown removal ran for every process
}

// Without a display the studio says so in one line and ends with a status of its own, its temporary
// folder removed, whatever the switches; a display that cannot be opened ends the same way.
TEST(StudioProcess, NoDisplayEndsCleanly)
{
    lmbtest::TempHome home;
    const fs::path project = home.writeFile("Menu.lmb", "not read before the windows exist");
    const EnvChanges noDisplay{{"QT_QPA_PLATFORM", std::nullopt},
                               {"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"XDG_SESSION_TYPE", std::nullopt}};
    EnvChanges deadDisplay = noDisplay;
    deadDisplay["QT_QPA_PLATFORM"] = "xcb";
    deadDisplay["DISPLAY"] = ":97"; // no server listens there
    struct Case {
        std::vector<std::string> args;
        EnvChanges env;
    } cases[] = {
        {{project.string(), "/NEW"}, noDisplay},
        {{project.string()}, noDisplay},
        {{}, noDisplay},
        {{"/new"}, noDisplay},
        {{project.string(), "/NEW"}, deadDisplay},
    };
    for (const Case& c : cases) {
        const std::string label = (c.args.empty() ? std::string("(no arguments)") : c.args.front()) +
                                  (c.env.at("DISPLAY") ? " on a dead display" : "");
        Studio s(c.args, {}, c.env);
        EXPECT_EQ(s.wait(), 131) << label;
        const std::string err = s.errors();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << label << ":\n" << err;
        EXPECT_EQ(err.rfind("LMB: no display", 0), 0u) << label << ":\n" << err;
        EXPECT_EQ(appDirsIn(home.tmp()), 0) << label;
        // The single-instance channel went with it: a later studio is the first again.
        EXPECT_FALSE(fs::exists(instanceSocket(home))) << label;
        EXPECT_FALSE(listeningAt(instanceSocket(home))) << label;
    }
}

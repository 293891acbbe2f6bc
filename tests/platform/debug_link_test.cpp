// The debugger link: packets between the studio's end and a runtime's end, texts cut as the protocol
// cuts them, requests reaching only the runtime that announced the window, damaged packets refused.
#include "platform/debug_link.h"
#include "support/temp_home.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Packets handed over by a link thread, waited for by the test.
class Inbox {
public:
    // The handler captures this, so the Inbox must outlive every link it is given to; packets are
    // appended under the mutex and waiters are woken.
    DebugHandler handler()
    {
        return [this](const DebugPacket& p) {
            std::lock_guard lock(m_mutex);
            m_packets.push_back(p);
            m_cv.notify_all();
        };
    }
    // Waits at most 5 seconds and returns false on timeout, so a lost packet fails the test
    // instead of hanging it.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, 5s, [&] { return m_packets.size() >= count; });
    }
    // Returns a copy under the lock, because the link thread may append and reallocate the vector
    // at any time.
    DebugPacket at(std::size_t i)
    {
        std::lock_guard lock(m_mutex);
        return m_packets.at(i);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<DebugPacket> m_packets;
};

TEST(DebugLink, MessagesTravelBothWays)
{
    lmbtest::TempHome home;
    DebugLinkServer studio;
    Inbox studioInbox;
    studio.setHandler(studioInbox.handler());
    ASSERT_TRUE(studio.listen());

    DebugLinkClient runtime;
    Inbox runtimeInbox;
    runtime.setHandler(runtimeInbox.handler());
    ASSERT_TRUE(runtime.connect(studio.number()));
    EXPECT_TRUE(runtime.connected());

    // Before the announcement no window is known.
    EXPECT_FALSE(studio.send(4242, {kDebugEvaluate, 0, {"%TMP%"}}));

    // 254 bytes of 'a' plus a two-byte é make é the 255th character; the received text keeps
    // exactly those 256 bytes and drops "tail", so the cut counts characters and never splits one.
    const std::string longText = std::string(254, 'a') + "\xC3\xA9" + "tail"; // é is the 255th character
    // The announce parameter 4242 becomes the only window number the studio will send to.
    ASSERT_TRUE(runtime.send({kDebugAnnounce, 4242, {}}));
    ASSERT_TRUE(runtime.send({kDebugHint, 0, {longText}}));
    ASSERT_TRUE(runtime.send({kDebugOutcome, 1234, {"Successfully executed"}}));
    ASSERT_TRUE(studioInbox.waitFor(3));
    EXPECT_EQ(studioInbox.at(0).message, kDebugAnnounce);
    EXPECT_EQ(studioInbox.at(0).param, 4242);
    EXPECT_EQ(studioInbox.at(1).text(0), std::string(254, 'a') + "\xC3\xA9");
    EXPECT_EQ(studioInbox.at(2).param, 1234);
    EXPECT_EQ(studioInbox.at(2).text(0), "Successfully executed");

    // A different window number is refused, while 4242 reaches the runtime.
    EXPECT_FALSE(studio.send(1, {kDebugEvaluate, 0, {"%TMP%"}}));
    ASSERT_TRUE(studio.send(4242, {kDebugEvaluate, 0, {"%TMP%"}}));
    ASSERT_TRUE(runtimeInbox.waitFor(1));
    EXPECT_EQ(runtimeInbox.at(0).message, kDebugEvaluate);
    EXPECT_EQ(runtimeInbox.at(0).text(0), "%TMP%");
}

TEST(DebugLink, RuntimeWithoutStudio)
{
    lmbtest::TempHome home;
    DebugLinkClient runtime;
    // A number that no studio listens on leaves the client unconnected, and its sends fail.
    EXPECT_FALSE(runtime.connect(999999999));
    EXPECT_FALSE(runtime.connected());
    EXPECT_FALSE(runtime.send({kDebugHint, 0, {"nobody listens"}}));
}

TEST(DebugLink, StudioGoneEndsTheLink)
{
    lmbtest::TempHome home;
    DebugLinkClient runtime;
    {
        DebugLinkServer studio;
        ASSERT_TRUE(studio.listen());
        ASSERT_TRUE(runtime.connect(studio.number()));
    }
    // Polls up to 100 times 20 ms, about 2 seconds, for the client to notice the server has been
    // destroyed.
    for (int i = 0; i < 100 && runtime.connected(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(runtime.connected());
}

TEST(DebugLink, DamagedPacketsAreRefused)
{
    // decode is given the encoded text without its first 4 bytes.
    const std::string good = encodeDebugPacket({kDebugError, -7, {"a", "bc"}});
    DebugPacket p;
    ASSERT_TRUE(decodeDebugPacket(std::string_view(good).substr(4), p));
    EXPECT_EQ(p.message, kDebugError);
    EXPECT_EQ(p.param, -7);
    EXPECT_EQ(p.texts, (std::vector<std::string>{"a", "bc"}));

    const std::string body = good.substr(4);
    std::string tooMany = body;
    // Byte 12 of the body holds the number of texts and byte 16 the first text's length; the cases
    // also cut the body to 15 bytes, add one byte and drop the last byte.
    tooMany[12] = 9; // nine texts
    std::string lying = body;
    lying[16] = 100; // the first text claims 100 bytes
    const std::string cases[] = {body.substr(0, 15), body + "x", body.substr(0, body.size() - 1), tooMany,
                                 lying};
    for (const std::string& c : cases)
        EXPECT_FALSE(decodeDebugPacket(c, p)) << c.size();
}

} // namespace

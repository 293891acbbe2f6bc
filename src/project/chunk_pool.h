// Worker threads for the chunks of archive blocks. Every chunk is a zlib stream of its own, so
// batches of chunks are compressed or inflated side by side while the caller keeps reading and
// writing in order: the caller submits jobs, and takes their results back in the order it gave them.
// At most a few jobs per worker are under way, so memory stays a few batches per worker whatever the
// size of the block.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace project {

// How many workers the archive blocks use: 0 (the default) means one per processor; 1 does every
// job in the caller's thread, as a machine with one processor would.
void setArchiveWorkers(unsigned count);
unsigned archiveWorkers();

// Runs `Job`s (callables returning a `Result`) on the workers and gives the results back in order.
template <typename Result> class OrderedJobs {
public:
    // `workers` threads (none when it is 1 or less: jobs then run inside submit()).
    explicit OrderedJobs(unsigned workers)
    {
        if (workers <= 1)
            return;
        m_limit = 3 * workers;
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { run(); });
    }
    // Jobs not yet started are dropped (after a failure nobody waits for them).
    ~OrderedJobs()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // Hands a job over. When enough are under way, first waits for the oldest and gives its result
    // to `take` (so results reach `take` in submission order).
    void submit(std::function<Result()> job, const std::function<void(Result&)>& take)
    {
        auto slot = std::make_shared<Slot>();
        if (m_threads.empty()) {
            slot->result = runJob(job, slot->error);
            m_order.push_back(slot);
            slot->done = true;
        } else {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({std::move(job), slot});
            m_order.push_back(slot);
        }
        m_wake.notify_one();
        while (m_order.size() > m_limit)
            takeOldest(take);
    }

    // Gives every result still under way to `take`, in order.
    void drain(const std::function<void(Result&)>& take)
    {
        while (!m_order.empty())
            takeOldest(take);
    }

private:
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };
    struct Queued {
        std::function<Result()> job;
        std::shared_ptr<Slot> slot;
    };

    static std::optional<Result> runJob(const std::function<Result()>& job, std::exception_ptr& error)
    {
        try {
            return job();
        } catch (...) {
            error = std::current_exception();
            return std::nullopt;
        }
    }

    void takeOldest(const std::function<void(Result&)>& take)
    {
        std::shared_ptr<Slot> slot = m_order.front();
        {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [&] { return slot->done; });
        }
        m_order.pop_front();
        if (slot->error)
            std::rethrow_exception(slot->error);
        take(*slot->result);
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Queued q = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            std::exception_ptr error;
            std::optional<Result> result = runJob(q.job, error);
            lock.lock();
            q.slot->result = std::move(result);
            q.slot->error = error;
            q.slot->done = true;
            m_done.notify_all();
        }
    }

    size_t m_limit = 0;
    std::deque<std::shared_ptr<Slot>> m_order; // the caller's thread only
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<Queued> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_threads; // last: started once everything above exists
};

} // namespace project

// The archive sink that unpacks entries into a folder. The files are written by a second thread so
// that inflating the next chunks and writing the previous ones overlap; the reading thread only
// opens files (to see at once whether they can be created) and hands over full buffers.
#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "project/archive_block.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace project {
namespace {

constexpr size_t kBlock = 1 << 20;
constexpr size_t kMaxQueued = 8;

struct Job {
    std::shared_ptr<platform::File> file;
    std::string data;
    bool finish = false;          // the file's last data
    std::optional<int64_t> mtime; // set on finishing
};

class FolderSink final : public ArchiveSink {
public:
    explicit FolderSink(platform::Folder dir) : m_dir(std::move(dir)), m_worker([this] { run(); }) {}

    ~FolderSink() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    Open open(const ArchiveEntry& entry) override
    {
        const std::string name = platform::ansiToUtf8(entry.name);
        if (!isSafeEntryName(name))
            return Open::Skip;
        checkError();
        // A symbolic link of that name is replaced by the file, never written through.
        if (const auto there = m_dir.entryInfo(name); there && there->kind == platform::FileKind::Other)
            m_dir.removeFile(name);
        m_file = std::make_shared<platform::File>(m_dir.createFile(name, false));
        if (m_buffer.capacity() < kBlock)
            m_buffer = takeBuffer();
        return Open::Accept;
    }

    void write(const void* data, size_t n) override
    {
        m_buffer.append(static_cast<const char*>(data), n);
        if (m_buffer.size() >= kBlock) {
            push(Job{m_file, std::exchange(m_buffer, takeBuffer()), false, std::nullopt});
        }
    }

    void close(const ArchiveEntry& entry) override
    {
        Job job{std::move(m_file), std::exchange(m_buffer, takeBuffer()), true, fromDosTime(entry.dosTime)};
        push(std::move(job));
    }

    void finish() override
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
        if (m_error)
            throw IoError("write error", m_error);
    }

private:
    // Buffers go back and forth between the threads instead of being allocated for every block: a
    // fresh megabyte costs a page fault per page.
    std::string takeBuffer()
    {
        std::lock_guard lock(m_mutex);
        std::string b;
        if (!m_free.empty()) {
            b = std::move(m_free.back());
            m_free.pop_back();
        }
        b.clear();
        b.reserve(kBlock);
        return b;
    }

    void checkError()
    {
        std::lock_guard lock(m_mutex);
        if (m_error)
            throw IoError("write error", m_error);
    }

    void push(Job&& job)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.size() < kMaxQueued; });
        if (m_error)
            throw IoError("write error", m_error);
        m_jobs.push_back(std::move(job));
        lock.unlock();
        m_wake.notify_one();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            const bool failed = m_error != 0;
            lock.unlock();
            m_idle.notify_all();
            const int code = failed ? 0 : perform(job);
            if (job.finish)
                job.file.reset();
            lock.lock();
            if (m_free.size() < kMaxQueued + 2)
                m_free.push_back(std::move(job.data));
            if (code && !m_error)
                m_error = code;
            m_busy = false;
            m_idle.notify_all();
        }
    }

    // The error number of a failed write, else 0.
    static int perform(const Job& job)
    {
        try {
            job.file->write(job.data);
            if (job.finish) {
                if (job.mtime) {
                    try {
                        job.file->setModified({*job.mtime, 0});
                    } catch (const platform::FileError&) {
                        // The content is what counts; a time that cannot be set stays as it is.
                    }
                }
                job.file->close();
            }
        } catch (const platform::FileError& e) {
            return e.code();
        }
        return 0;
    }

    platform::Folder m_dir;
    std::shared_ptr<platform::File> m_file; // the entry being read
    std::string m_buffer;

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Job> m_jobs;
    std::vector<std::string> m_free;
    bool m_busy = false;
    bool m_stop = false;
    int m_error = 0;
    std::thread m_worker; // last: started once everything above exists
};

} // namespace

std::unique_ptr<ArchiveSink> makeFolderSink(platform::Folder folder)
{
    return std::make_unique<FolderSink>(std::move(folder));
}

std::unique_ptr<ArchiveSink> makeFolderSink(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return makeFolderSink(platform::Folder::open(dir));
}

} // namespace project

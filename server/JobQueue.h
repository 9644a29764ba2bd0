#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace tovel::server {

// Jobs handed from the event loops to a thread of the store, taken in batches: whatever
// waits when the thread comes back is done together.
template <typename Job> class JobQueue {
public:
    // False once closed: the job was not taken.
    bool push(Job&& job) {
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return false;
            first = jobs_.empty();
            jobs_.push_back(std::move(job));
        }
        // Jobs behind the first find a thread already woken for it, which takes them along:
        // waking costs a system call, and these come by the ten thousand a second.
        if (first)
            ready_.notify_one();
        return true;
    }

    // Waits for jobs and takes up to most of them, oldest first; nothing only once the queue is
    // closed and empty, so that what was taken before the close is still done.
    std::vector<Job> take(std::size_t most) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        std::vector<Job> taken;
        if (jobs_.size() <= most) {
            taken.swap(jobs_);
        } else {
            taken.assign(
                std::make_move_iterator(jobs_.begin()),
                std::make_move_iterator(jobs_.begin() + static_cast<std::ptrdiff_t>(most)));
            jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(most));
        }
        if (!jobs_.empty())
            ready_.notify_one();
        return taken;
    }

    void close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Job> jobs_;
    bool closed_ = false;
};

} // namespace tovel::server

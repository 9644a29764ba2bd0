#pragma once

#include "server/AccessLog.h"
#include "server/Database.h"
#include "server/JobQueue.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <variant>
#include <vector>

namespace tovel::server {

namespace store {
struct Writer;
struct Reader;
} // namespace store

// The members who signed up and the study-group requests, in one SQLite file. No call waits
// for the database: each hands its job to the store's own threads and hears back through a
// callback, on one of those threads. Writes go to one writer (SQLite takes one at a time),
// which commits every write waiting when it comes round in one transaction and reports each
// only once that transaction is on disk, so a reply sent after it never promises more than a
// crash keeps. Look-ups go to reader connections, which a writer, even one in another
// process, never holds up. Safe to call from any number of threads at once.
class MemberStore {
public:
    struct Member {
        std::string uid;
        std::string fname;
        std::string mnum;
    };
    struct StudyGroupRequest {
        std::string name;
        std::string phone;
        std::string email;
        std::string course;
        std::string num;
        std::string spec;
    };
    enum class Outcome {
        Registered, // a new member
        Exists,     // an ID stored before keeps its first registration
        Received,   // a study-group request stored
        Found,      // the ID is registered
        NotFound,
        Failed, // nothing promised: the store could not do it, and the log says why
    };
    using Done = std::function<void(Outcome)>;

    // Opens (or creates) the file and its tables and starts the threads; throws DatabaseError
    // when it cannot. Faults of the store's own go to the log.
    MemberStore(std::string path, const AccessLog& log);
    // Does what was handed over before, then stops.
    ~MemberStore();
    MemberStore(const MemberStore&) = delete;
    MemberStore& operator=(const MemberStore&) = delete;

    void check(std::string uid, Done done);
    void registerMember(Member member, std::string arrivedAt, Done done);
    void addStudyGroupRequest(StudyGroupRequest request, std::string arrivedAt, Done done);
    // Takes no more jobs, finishes those it has, and stops its threads. Jobs handed over later
    // fail at once.
    void close();

    // "2024-05-01T09:30:12.345Z", the form in which the arrival times are stored.
    static std::string timestamp(std::chrono::system_clock::time_point time);

private:
    struct Write {
        std::variant<Member, StudyGroupRequest> row;
        std::string arrivedAt;
        Done done;
    };
    struct Read {
        std::string uid;
        Done done;
    };

    void write(store::Writer& writer);
    void read(store::Reader& reader);
    void checkpoint(Database& db);
    // Whether the file at the path is still the one that the store opened: one removed or
    // replaced under it would take commits that nothing reads again. Says so in the log
    // when that changes.
    bool stillAtPath(const Database& db);

    std::string path_;
    const AccessLog& log_;
    // The device and inode of the file at the path when it was opened.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::atomic<bool> moved_ = false;
    // Set by the checkpointer when it has copied the log, for the writer to finish the job.
    std::atomic<bool> logCopied_ = false;
    JobQueue<Write> writes_;
    JobQueue<Read> reads_;
    // Each the pages that the log held after a commit.
    JobQueue<int> checkpoints_;
    std::vector<std::thread> threads_;
};

} // namespace tovel::server

#include "server/MemberStore.h"

#include "server/DatabaseError.h"
#include "server/Transaction.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace tovel::server {

namespace {

// Long enough to sit out any queue of writers, short enough to answer a stuck disk.
constexpr std::chrono::milliseconds busyTimeout{10'000};

// The primary key on uid is what the insert's ON CONFLICT clause relies on. Requests get their own
// integer id instead, so two identical ones are both kept.
constexpr std::string_view schema = R"(
CREATE TABLE IF NOT EXISTS members (
    uid TEXT PRIMARY KEY NOT NULL,
    fname TEXT NOT NULL,
    mnum TEXT NOT NULL,
    registered_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS study_group_requests (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT NOT NULL,
    email TEXT NOT NULL,
    course TEXT NOT NULL,
    num TEXT NOT NULL,
    spec TEXT NOT NULL,
    received_at TEXT NOT NULL
);
)";

// The synchronous setting and the busy timeout belong to a connection, not to the file, so every
// connection has to be opened here.
Database openConnection(const std::string& path) {
    Database db(path, busyTimeout);
    // WAL lets readers go on while a writer commits; FULL syncs the log at every commit,
    // which is what makes an acknowledged row survive a power cut or a kill.
    db.execute("PRAGMA synchronous=FULL");
    return db;
}

} // namespace

namespace store {

// The writer's connection, with every statement a batch runs prepared once.
struct Writer {
    explicit Writer(const std::string& path)
        : db(openConnection(path))
        , savepoint(db.prepare("SAVEPOINT row"))
        , release(db.prepare("RELEASE row"))
        , undo(db.prepare("ROLLBACK TO row"))
        , insertMember(db.prepare("INSERT INTO members (uid, fname, mnum, registered_at) "
                                  "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (uid) DO NOTHING"))
        , insertRequest(db.prepare("INSERT INTO study_group_requests "
                                   "(name, phone, email, course, num, spec, received_at) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")) {}

    Database db;
    Statement savepoint;
    Statement release;
    Statement undo;
    // Gives one row when the member was new and no row when the uid was already there.
    Statement insertMember;
    Statement insertRequest;
};

struct Reader {
    explicit Reader(const std::string& path)
        : db(openConnection(path))
        , begin((db.execute("PRAGMA query_only=1"), db.prepare("BEGIN")))
        , commit(db.prepare("COMMIT"))
        , findMember(db.prepare("SELECT 1 FROM members WHERE uid = ?1")) {}

    Database db;
    Statement begin;
    Statement commit;
    Statement findMember;
};

} // namespace store

namespace {

using store::Reader;
using store::Writer;

void run(Statement& statement) {
    Statement::Use use(statement);
    while (use->step()) {
    }
}

using Outcome = MemberStore::Outcome;

// An ID already stored keeps its first registration; one stored earlier in the same batch
// counts as stored.
Outcome insert(Writer& writer, const MemberStore::Member& member, std::string_view arrivedAt) {
    Statement::Use insert(writer.insertMember);
    insert->bind(1, member.uid);
    insert->bind(2, member.fname);
    insert->bind(3, member.mnum);
    insert->bind(4, arrivedAt);
    insert->step();
    return writer.db.changes() > 0 ? Outcome::Registered : Outcome::Exists;
}

Outcome insert(Writer& writer, const MemberStore::StudyGroupRequest& request,
               std::string_view arrivedAt) {
    Statement::Use insert(writer.insertRequest);
    insert->bind(1, request.name);
    insert->bind(2, request.phone);
    insert->bind(3, request.email);
    insert->bind(4, request.course);
    insert->bind(5, request.num);
    insert->bind(6, request.spec);
    insert->bind(7, arrivedAt);
    insert->step();
    return Outcome::Received;
}

// Stores one row inside a savepoint of its own, so that a row that fails is undone alone:
// its outcome, or Failed for a row undone. Throws when the transaction itself is lost.
template <typename Row>
Outcome storeAlone(Writer& writer, const Row& row, std::string_view arrivedAt,
                   const AccessLog& log) {
    run(writer.savepoint);
    try {
        const Outcome outcome = insert(writer, row, arrivedAt);
        run(writer.release);
        return outcome;
    } catch (const DatabaseError& error) {
        log.problem(error.what());
    }
    if (!writer.db.inTransaction())
        throw DatabaseError(0, "the transaction was rolled back", "");
    run(writer.undo);
    run(writer.release);
    return Outcome::Failed;
}

// A row of a batch failed where no row was stored alone.
struct RowFailed {};

enum class Rows { Together, EachAlone };

// Every row of a batch in one transaction, and so one wait for the disk: their outcomes, once
// committed. Together, one row that fails undoes the batch (RowFailed); each alone, it fails by
// itself, at the cost of a savepoint a row.
template <typename Write>
std::vector<Outcome> commitBatch(Writer& writer, const std::vector<Write>& batch, Rows rows,
                                 const AccessLog& log) {
    std::vector<Outcome> outcomes(batch.size(), Outcome::Failed);
    Transaction transaction(writer.db);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        outcomes[i] = std::visit(
            [&](const auto& row) {
                if (rows == Rows::EachAlone)
                    return storeAlone(writer, row, batch[i].arrivedAt, log);
                try {
                    return insert(writer, row, batch[i].arrivedAt);
                } catch (const DatabaseError&) {
                    throw RowFailed{};
                }
            },
            batch[i].row);
    }
    transaction.commit();
    return outcomes;
}

// Look-ups of one batch share one read transaction, which sees every commit acknowledged
// before the batch was taken.
constexpr std::size_t readBatch = 256;
// Look-ups are cheap; two threads keep one busy while the other waits to be woken.
constexpr int readers = 2;
// Pages in the log from which on they are copied back into the file, as SQLite does by
// default, but on a thread of their own: copying 4 MB and syncing the file inside a commit
// would hold up every post waiting for it.
constexpr int checkpointPages = 1000;

} // namespace

MemberStore::MemberStore(std::string path, const AccessLog& log)
    : path_(std::move(path))
    , log_(log) {
    Database db = openConnection(path_);
    // The journal mode belongs to the file, so setting it once is enough; a file system
    // without shared memory for WAL would silently keep the old mode.
    if (db.queryText("PRAGMA journal_mode=WAL") != "wal")
        throw DatabaseError(0, "the database file cannot use write-ahead logging", path_);
    {
        Transaction transaction(db);
        db.execute(schema);
        transaction.commit();
    }
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 || db.hasMoved())
        throw DatabaseError(0, "the database file changed while it was opened", path_);
    device_ = status.st_dev;
    inode_ = status.st_ino;
    // Opened here, so that a file that cannot be used stops the server at its start.
    auto writer = std::make_shared<Writer>(path_);
    std::vector<std::shared_ptr<Reader>> readerConnections;
    for (int i = 0; i < readers; ++i)
        readerConnections.push_back(std::make_shared<Reader>(path_));
    writer->db.watchLog([this](int pages) {
        if (pages >= checkpointPages)
            checkpoints_.push(int{pages});
    });
    auto checkpointer = std::make_shared<Database>(openConnection(path_));
    threads_.emplace_back([this, writer] { write(*writer); });
    threads_.emplace_back([this, checkpointer] { checkpoint(*checkpointer); });
    for (auto& reader : readerConnections)
        threads_.emplace_back([this, reader] { read(*reader); });
}

MemberStore::~MemberStore() {
    close();
}

void MemberStore::close() {
    writes_.close();
    reads_.close();
    checkpoints_.close();
    for (auto& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
}

void MemberStore::check(std::string uid, Done done) {
    Read job{std::move(uid), std::move(done)};
    if (!reads_.push(std::move(job)))
        job.done(Outcome::Failed);
}

void MemberStore::registerMember(Member member, std::string arrivedAt, Done done) {
    Write job{std::move(member), std::move(arrivedAt), std::move(done)};
    if (!writes_.push(std::move(job)))
        job.done(Outcome::Failed);
}

void MemberStore::addStudyGroupRequest(StudyGroupRequest request, std::string arrivedAt,
                                       Done done) {
    Write job{std::move(request), std::move(arrivedAt), std::move(done)};
    if (!writes_.push(std::move(job)))
        job.done(Outcome::Failed);
}

void MemberStore::write(Writer& writer) {
    while (true) {
        // Everything that waits: these rows share one commit, and so one wait for the disk.
        auto batch = writes_.take(std::numeric_limits<std::size_t>::max());
        if (batch.empty())
            return;
        std::vector<Outcome> outcomes(batch.size(), Outcome::Failed);
        try {
            try {
                outcomes = commitBatch(writer, batch, Rows::Together, log_);
            } catch (const RowFailed&) {
                // Rarely, and never for a client's input: the rows again, so that only the one
                // that fails is lost.
                outcomes = commitBatch(writer, batch, Rows::EachAlone, log_);
            }
        } catch (const std::exception& error) {
            // Nothing of the batch is promised: a failed commit leaves no row of it.
            log_.problem(error.what());
            std::fill(outcomes.begin(), outcomes.end(), Outcome::Failed);
        }
        // Committed to a file that is no longer the database: on disk, and lost all the same.
        if (!stillAtPath(writer.db))
            std::fill(outcomes.begin(), outcomes.end(), Outcome::Failed);
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].done(outcomes[i]);
        // The checkpointer copies the log while commits go on, so it never quite catches up;
        // once it is done, the frames committed meanwhile are few, and copying them here,
        // between batches, lets the next commit start the log from its beginning again.
        if (logCopied_.exchange(false)) {
            try {
                writer.db.checkpoint();
            } catch (const std::exception& error) {
                log_.problem(error.what());
            }
        }
    }
}

void MemberStore::checkpoint(Database& db) {
    // However many commits asked meanwhile, one checkpoint does for them all.
    while (!checkpoints_.take(std::numeric_limits<std::size_t>::max()).empty()) {
        try {
            db.checkpoint();
            logCopied_ = true;
        } catch (const std::exception& error) {
            log_.problem(error.what());
        }
    }
}

void MemberStore::read(Reader& reader) {
    while (true) {
        auto batch = reads_.take(readBatch);
        if (batch.empty())
            return;
        std::vector<Outcome> outcomes(batch.size(), Outcome::Failed);
        // Not found in a file that is no longer the database would say nothing.
        if (stillAtPath(reader.db)) {
            try {
                run(reader.begin);
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    Statement::Use find(reader.findMember);
                    find->bind(1, batch[i].uid);
                    outcomes[i] = find->step() ? Outcome::Found : Outcome::NotFound;
                }
                run(reader.commit);
            } catch (const std::exception& error) {
                log_.problem(error.what());
                std::fill(outcomes.begin(), outcomes.end(), Outcome::Failed);
                if (reader.db.inTransaction())
                    reader.db.execute("ROLLBACK");
            }
        }
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].done(outcomes[i]);
    }
}

bool MemberStore::stillAtPath(const Database& db) {
    struct stat status {};
    const bool same = ::stat(path_.c_str(), &status) == 0 && status.st_dev == device_ &&
                      status.st_ino == inode_ && !db.hasMoved();
    if (moved_.exchange(!same) != !same) {
        log_.problem(same ? "the database file " + path_ + " is back; posts are stored again"
                          : "the database file " + path_ +
                                " was removed or replaced while the server ran; posts are "
                                "refused until it is back or the server is started again");
    }
    return same;
}

std::string MemberStore::timestamp(std::chrono::system_clock::time_point time) {
    const auto since = time.time_since_epoch();
    // Rounding down, not toward zero, keeps the milliseconds within 0 to 999 even before 1970: -1
    // ms becomes second -1 plus 999 ms, written as 1969-12-31T23:59:59.999Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds);
    const std::time_t whole = seconds.count();
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis.count()));
    return text;
}

} // namespace tovel::server

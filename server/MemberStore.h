#pragma once

#include "server/Database.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tovel::server {

// The members who signed up and the study-group requests, in one SQLite file. Every write
// returns only after its row is on disk, so a reply sent after it never promises more than
// a crash keeps. Safe to call from any number of threads at once.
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
    enum class Registration { Registered, Exists };

    // Opens (or creates) the file and its tables; throws DatabaseError when it cannot.
    explicit MemberStore(std::string path);
    ~MemberStore();
    MemberStore(const MemberStore&) = delete;
    MemberStore& operator=(const MemberStore&) = delete;

    bool isRegistered(std::string_view uid);
    // An ID already stored keeps its first registration.
    Registration registerMember(const Member& member, std::string_view arrivedAt);
    void addStudyGroupRequest(const StudyGroupRequest& request, std::string_view arrivedAt);

    // "2024-05-01T09:30:12.345Z", the form in which the arrival times are stored.
    static std::string timestamp(std::chrono::system_clock::time_point time);

private:
    struct Connection;
    // Lends one connection to the calling thread and takes it back when the scope ends.
    class Lease {
    public:
        explicit Lease(MemberStore& store);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return connection_.get(); }

    private:
        MemberStore& store_;
        std::unique_ptr<Connection> connection_;
    };

    std::unique_ptr<Connection> connect() const;

    std::string path_;
    std::mutex mutex_;
    // Connections not in use; one is opened whenever all are busy, so there are never more
    // than the threads that call at the same time.
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace tovel::server

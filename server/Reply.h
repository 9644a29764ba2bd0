#pragma once

#include "server/ContentRoot.h"
#include "server/FileDescriptor.h"

#include "common/UrlVariables.h"

#include <boost/beast/http/status.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tovel::server {

// One response: the only place where status lines, headers and bodies are put together.
// A small body travels in memory; a file travels as an open descriptor that the session hands
// to the kernel, so no file is ever read into the server.
class Reply {
public:
    using Status = boost::beast::http::status;

    // A body of URL-encoded variables, the form the app decodes.
    static Reply variables(Status status, const UrlVariables& variables);
    // "error=<reason>", with a 4xx or 5xx status.
    static Reply error(Status status, std::string_view reason);
    static Reply methodNotAllowed(std::string_view allow);
    static Reply file(ContentRoot::File file);

    Status status() const { return status_; }
    // The status line and headers, ended by the empty line.
    std::string head(unsigned version, bool keepAlive) const;
    const std::string& body() const { return body_; }
    // The file to send after the head; none when the body is in memory.
    const std::shared_ptr<const FileDescriptor>& file() const { return file_; }
    std::uint64_t contentLength() const { return contentLength_; }

    // A reply to HEAD: the same headers, no body.
    void dropBody();
    // The connection ends after this reply, whatever the client asked.
    void closeConnection() { close_ = true; }
    bool closesConnection() const { return close_; }

private:
    Reply(Status status, std::string_view contentType, std::string body);

    Status status_;
    std::string_view contentType_;
    std::string body_;
    std::shared_ptr<const FileDescriptor> file_;
    std::uint64_t contentLength_ = 0;
    std::string allow_;
    bool close_ = false;
};

// Where a reply made after the request was handed on goes: called once, from whichever thread
// made it.
using LaterReply = std::function<void(Reply)>;

} // namespace tovel::server

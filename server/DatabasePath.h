#pragma once

#include <string>

namespace tovel::server {

// The members' database file by its real path, every link on the way resolved, the file's
// own included when there is one (a link with nothing behind it yet is followed to where
// SQLite would create the file). Throws std::runtime_error, with a message for whoever starts
// the server, when that path cannot be known or lies inside the content folder, where anyone
// could fetch the file and the -wal and -shm beside it.
std::string databaseOutside(const std::string& database, const std::string& canonicalRoot);

} // namespace tovel::server

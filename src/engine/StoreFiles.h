#pragma once
// The files of a preferences store on disk: the database and the companions SQLite keeps
// beside it, and setting aside a database that proved unreadable.
#include <array>
#include <string>
#include <string_view>

namespace engine {

/// Files SQLite keeps beside the database. A file set aside takes them along, so the set can
/// still be opened together for a look, and a stale log can never replay into the fresh store.
inline constexpr std::array<std::string_view, 3> COMPANION_SUFFIXES = {"-wal", "-shm", "-journal"};
/// Which of the COMPANION_SUFFIXES files are there, in that order.
using Companions = std::array<bool, COMPANION_SUFFIXES.size()>;

/// What is at `path` when it is neither missing nor a regular file (a link is followed):
/// "a directory", "a FIFO", "a socket", "a character device", "a block device" or "not a
/// file"; empty otherwise. A store must be a file, and SQLite would wait forever on a FIFO.
std::string NonFileKind(const std::string& path);
/// Whether anything, a dangling link too, is at `path`.
bool PathExists(const std::string& path);
/// The companions of the database at `path` that exist now.
Companions CompanionsOf(const std::string& path);
/// Why the file at `path` cannot be read, from the system itself; SQLite only says that it was
/// "unable to open database file". Empty when the file can be read.
std::string ReadRefusal(const std::string& path);
/// Renames the database and the companions it had before we looked at it (`hadBefore`) to the
/// first "<path>.corrupt-<N>" that is free for all of them, so an earlier copy is never
/// overwritten; companions that only our look at the file created hold nothing of the user's
/// and are removed. False with `error` when the database could not be moved.
bool MoveAside(const std::string& path, const Companions& hadBefore, std::string& movedTo,
               std::string& error);

}  // namespace engine

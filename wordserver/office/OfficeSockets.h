#pragma once
// The named local sockets a process has open, read from /proc: how the office's pipes are found,
// which it names after hashes of its own and puts in the shared temporary folder.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace wordserver {

// Empty when the process or its file table is out of reach.
std::vector<std::filesystem::path> namedSocketsOf(pid_t pid);

}  // namespace wordserver

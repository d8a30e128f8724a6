/*
 * Joins two kernel tables on the inode number: the links in the process's fd folder show which
 * sockets it holds open, and /proc/net/unix shows the path an inode is bound to.
 */
#include "wordserver/office/OfficeSockets.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace wordserver {

namespace fs = std::filesystem;

std::vector<fs::path> namedSocketsOf(pid_t pid) {
  std::set<std::string> inodes;
  std::error_code error;
  const fs::path table = "/proc/" + std::to_string(pid) + "/fd";
  for (fs::directory_iterator entry(table, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code unreadable;
    const std::string target = fs::read_symlink(entry->path(), unreadable).string();
    // "socket:[12345]"
    if (!unreadable && target.starts_with("socket:[") && target.ends_with("]")) {
      // The 14 characters of "socket:[12345]" give substr(8, 5), which is "12345".
      inodes.insert(target.substr(8, target.size() - 9));
    }
  }
  std::vector<fs::path> sockets;
  if (inodes.empty()) return sockets;
  // Num RefCount Protocol Flags Type St Inode [Path]; a path starting with '@' is abstract.
  std::ifstream listing("/proc/net/unix");
  std::string line;
  std::getline(listing, line);
  while (std::getline(listing, line)) {
    std::istringstream fields(line);
    std::string skipped, inode, path;
    for (int i = 0; i < 6; ++i) fields >> skipped;
    // A socket without a name has no eighth field, so reading the path fails and the line is
    // skipped.
    if (!(fields >> inode >> path) || !path.starts_with("/")) continue;
    if (inodes.count(inode)) sockets.emplace_back(path);
  }
  return sockets;
}

}  // namespace wordserver

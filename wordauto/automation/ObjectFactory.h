#pragma once
// Creation of automation objects from a programmatic identifier, over a registry of servers.
// ProgIDs are compared without regard to case, as COM does.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace automation {

using ServerFactory = std::function<std::shared_ptr<Dispatch>()>;

// Keeps a server registered for as long as it lives.
class ServerRegistration {
 public:
  ServerRegistration() = default;
  ServerRegistration(ServerRegistration&& other) noexcept;
  ServerRegistration& operator=(ServerRegistration&& other) noexcept;
  ServerRegistration(const ServerRegistration&) = delete;
  ServerRegistration& operator=(const ServerRegistration&) = delete;
  ~ServerRegistration();

 private:
  friend ServerRegistration registerServer(std::u16string progId, ServerFactory factory);
  explicit ServerRegistration(unsigned long id) : id_(id) {}
  unsigned long id_ = 0;
};

// The latest registration of a ProgID wins until it is withdrawn.
[[nodiscard]] ServerRegistration registerServer(std::u16string progId, ServerFactory factory);

// A new object of the server registered under progId. Fails with the invalid class string
// text when nothing is registered; a factory's own failure passes through unchanged.
Variant createObject(std::u16string_view progId);

}  // namespace automation

#pragma once
// Creation of automation objects from a programmatic identifier, over a registry of servers.
// ProgIDs are compared without regard to case, as COM does.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "wordauto/automation/Variant.h"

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
  friend ServerRegistration registerServer(std::u16string progId, ServerFactory factory, bool runningInstance);
  explicit ServerRegistration(unsigned long id) : id_(id) {}
  unsigned long id_ = 0;
};

// The latest registration of a ProgID wins until it is withdrawn. runningInstance: the factory
// hands out the instance the user already had running, as startApplication tells.
[[nodiscard]] ServerRegistration registerServer(std::u16string progId, ServerFactory factory,
                                                bool runningInstance = false);

// A new object of the server registered under progId. Fails with the invalid class string
// text when nothing is registered; a factory's own failure passes through unchanged.
Variant createObject(std::u16string_view progId);

// An application object, and whether it is the instance the user had running already (the one
// the running object table held before ours was asked for: WPS, and at times Word, hand that one
// out), which is then the user's and not ours to quit.
struct StartedApplication {
  Variant object;
  std::u16string progId;  // the one that answered
  bool wasRunning = false;
};

// The first of progIds that is registered, started. One that is not registered is passed over;
// the failure of one that is ends the search. When none is registered, the failure of the first.
StartedApplication startApplication(std::initializer_list<std::u16string_view> progIds);

// Whether a creation failed because nothing is registered under the ProgID.
bool isNotRegistered(std::uint32_t status);

}  // namespace automation

#include "wordauto/automation/ObjectFactory.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "wordauto/automation/AutomationError.h"
#ifdef _WIN32
#include "wordauto/automation/com/ComObjectFactory.h"
#endif

namespace automation {

namespace {

struct Entry {
  unsigned long id;
  std::u16string progId;
  ServerFactory factory;
  bool runningInstance;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
  unsigned long nextId = 1;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

char16_t foldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool sameProgId(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

void withdraw(unsigned long id) {
  if (id == 0) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.entries, [id](const Entry& e) { return e.id == id; });
}

}  // namespace

ServerRegistration::ServerRegistration(ServerRegistration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ServerRegistration& ServerRegistration::operator=(ServerRegistration&& other) noexcept {
  if (this != &other) {
    withdraw(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

ServerRegistration::~ServerRegistration() { withdraw(id_); }

ServerRegistration registerServer(std::u16string progId, ServerFactory factory, bool runningInstance) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const unsigned long id = r.nextId++;
  r.entries.push_back({id, std::move(progId), std::move(factory), runningInstance});
  return ServerRegistration(id);
}

namespace {

std::optional<Entry> registered(std::u16string_view progId) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = std::find_if(r.entries.rbegin(), r.entries.rend(),
                         [&](const Entry& e) { return sameProgId(e.progId, progId); });
  if (it == r.entries.rend()) return std::nullopt;
  return *it;
}

// The factory runs outside the lock: starting a server may take seconds.
StartedApplication startServed(const Entry& entry, std::u16string_view progId) {
  Variant object(entry.factory());
  if (!object.isObject()) throw AutomationError::creationFailed(status::kInvalidClassString, progId);
  return {std::move(object), std::u16string(progId), entry.runningInstance};
}

StartedApplication start(std::u16string_view progId) {
  if (const std::optional<Entry> entry = registered(progId)) return startServed(*entry, progId);
#ifdef _WIN32
  // What is not served in-process is asked of COM, which knows Word itself.
  return com::startComApplication(progId);
#else
  throw AutomationError::creationFailed(status::kInvalidClassString, progId);
#endif
}

}  // namespace

Variant createObject(std::u16string_view progId) { return start(progId).object; }

StartedApplication startApplication(std::initializer_list<std::u16string_view> progIds) {
  // A server of this process stands in for all of them.
  for (const std::u16string_view progId : progIds) {
    if (const std::optional<Entry> entry = registered(progId)) return startServed(*entry, progId);
  }
  std::optional<AutomationError> first;
  for (const std::u16string_view progId : progIds) {
    try {
      return start(progId);
    } catch (const AutomationError& e) {
      if (!isNotRegistered(e.code())) throw;
      if (!first) first = e;
    }
  }
  if (first) throw *first;
  throw AutomationError::creationFailed(status::kInvalidClassString, u"");
}

bool isNotRegistered(std::uint32_t code) {
  return code == status::kInvalidClassString || code == status::kClassNotRegistered;
}

}  // namespace automation

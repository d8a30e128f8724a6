#include "automation/ObjectFactory.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#ifdef _WIN32
#include "automation/com/ComObjectFactory.h"
#endif

namespace automation {

namespace {

struct Entry {
  unsigned long id;
  std::u16string progId;
  ServerFactory factory;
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

ServerRegistration registerServer(std::u16string progId, ServerFactory factory) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const unsigned long id = r.nextId++;
  r.entries.push_back({id, std::move(progId), std::move(factory)});
  return ServerRegistration(id);
}

Variant createObject(std::u16string_view progId) {
  ServerFactory factory;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::find_if(r.entries.rbegin(), r.entries.rend(),
                           [&](const Entry& e) { return sameProgId(e.progId, progId); });
    if (it != r.entries.rend()) factory = it->factory;
  }
  // The factory runs outside the lock: starting a server may take seconds.
#ifdef _WIN32
  // What is not served in-process is asked of COM, which knows Word itself.
  if (!factory) return com::createComObject(progId);
#endif
  if (!factory) throw AutomationError::creationFailed(status::kInvalidClassString, progId);
  Variant object(factory());
  if (!object.isObject()) throw AutomationError::creationFailed(status::kInvalidClassString, progId);
  return object;
}

}  // namespace automation

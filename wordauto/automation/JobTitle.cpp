#include "wordauto/automation/JobTitle.h"

#include <mutex>
#include <utility>

namespace automation {

namespace {

std::mutex guard;
std::u16string title;

std::u16string exchangeTitle(std::u16string next) {
  const std::lock_guard lock(guard);
  return std::exchange(title, std::move(next));
}

}  // namespace

JobTitle::JobTitle(std::u16string next) : previous_(exchangeTitle(std::move(next))) {}

JobTitle::~JobTitle() { exchangeTitle(std::move(previous_)); }

std::u16string currentJobTitle() {
  const std::lock_guard lock(guard);
  return title;
}

}  // namespace automation

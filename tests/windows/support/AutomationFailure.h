#pragma once
// The text and status of the AutomationError an action ends in, for tests that check both.

#include <cstdint>
#include <string>
#include <utility>

#include "wordauto/automation/AutomationError.h"

namespace wintest {

using TextAndCode = std::pair<std::u16string, std::uint32_t>;

template <typename F>
TextAndCode automationFailure(F&& action) {
  try {
    action();
  } catch (const automation::AutomationError& e) {
    return {e.text(), e.code()};
  }
  return {u"(no failure)", 0};
}

}  // namespace wintest

#pragma once
// A late-bound automation object: members reached by name, as IDispatch offers them.

#include <string_view>

#include "wordauto/automation/Variant.h"

namespace automation {

// Implementations resolve member names without regard to case and anew on every request, and
// report failures as AutomationError. Intermediate objects are owned by the Variants that hold
// them and are released when those go, on success and on failure alike.
class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // A request by name with no arguments whose result is wanted (method or property get).
  virtual Variant get(std::u16string_view member) = 0;
  // A method call; with Result::Dropped the returned value is empty.
  virtual Variant call(std::u16string_view member, const Arguments& args, Result result) = 0;
  // A property put; the server has taken the value when this returns.
  virtual void put(std::u16string_view member, const Variant& value) = 0;
};

}  // namespace automation

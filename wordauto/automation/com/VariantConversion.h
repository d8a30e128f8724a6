#pragma once
// Variants to VARIANTs for a call's argument list, and VARIANTs back to Variants for results.

#include <oaidl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wordauto/automation/Variant.h"

namespace automation::com {

// The VARIANTs of one call, in the order IDispatch::Invoke reads them (rgvarg), with the
// storage that by-reference arguments point at. Everything is cleared when it goes.
class WireArguments {
 public:
  // values in rgvarg order; the Variants and what they refer to must outlive this object.
  explicit WireArguments(const std::vector<const Variant*>& values);
  WireArguments(const WireArguments&) = delete;
  WireArguments& operator=(const WireArguments&) = delete;
  ~WireArguments() = default;

  VARIANT* data() noexcept { return store_.slots.empty() ? nullptr : store_.slots.data(); }
  UINT size() const noexcept { return static_cast<UINT>(store_.slots.size()); }

  // Copies what the server left in by-reference arguments back into the caller's values.
  void writeBack();

 private:
  struct IntRef {
    std::int32_t* target;
    LONG value;
  };
  struct VariantRef {
    Variant* target;
    VARIANT value;
    VARTYPE sentType;  // what was sent, to tell whether the server changed it
    LONGLONG sentBits;
  };
  // A member of its own, so that a conversion failing halfway still clears what was made.
  struct Store {
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();
    // Reserved once, so the addresses handed to the server stay put.
    std::vector<VARIANT> slots;
    std::vector<IntRef> intRefs;
    std::vector<VariantRef> variantRefs;
  };
  Store store_;
};

// A by-value argument (Empty, Int32, String, Boolean, Omitted, Object) into out, which must be
// empty. References fail with "Invalid variant type conversion".
void toVariant(const Variant& value, VARIANT& out);

// A result or a by-reference value as a Variant; by-reference VARIANTs are read through. Numbers
// that are not integers are rounded to the nearest Int32, as the core's Variant has no other
// number kind.
Variant fromVariant(const VARIANT& value);

}  // namespace automation::com

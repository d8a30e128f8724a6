/*
 * Builds automation values and reads them back. The factories store one alternative in value_; the
 * value readings first follow VariantRef links through resolved(), then test the stored type and
 * throw when it does not fit. Member requests all go through asObject(), so a value without an
 * object throws before any Dispatch is reached. By-reference values hold bare pointers, so the
 * caller's target must outlive them and their copies.
 */
#include "wordauto/automation/Variant.h"

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Dispatch.h"

namespace automation {

Variant::Variant(std::shared_ptr<Dispatch> object) {
  // A null pointer leaves the value Empty, not an Object with nothing in it, so a later call
  // throws instead of dereferencing null.
  if (object) value_ = std::move(object);
}

Variant Variant::boolean(bool value) {
  Variant v;
  v.value_ = BooleanBits{value ? kTrue : kFalse};
  return v;
}

Variant Variant::byRef(std::int32_t& target) {
  Variant v;
  v.value_ = &target;
  return v;
}

Variant Variant::byRef(Variant& target) {
  Variant v;
  v.value_ = &target;
  return v;
}

Variant Variant::omitted() {
  Variant v;
  v.value_ = OmittedMark{};
  return v;
}

Variant Variant::bytes(std::vector<std::uint8_t> data) {
  Variant v;
  v.value_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
  return v;
}

VariantKind Variant::kind() const {
  // Each stored type names its kind here, so a new alternative fails to compile until it has one.
  struct KindOf {
    VariantKind operator()(std::monostate) const { return VariantKind::Empty; }
    VariantKind operator()(std::int32_t) const { return VariantKind::Int32; }
    VariantKind operator()(std::int32_t*) const { return VariantKind::Int32Ref; }
    VariantKind operator()(const std::u16string&) const { return VariantKind::String; }
    VariantKind operator()(BooleanBits) const { return VariantKind::Boolean; }
    VariantKind operator()(OmittedMark) const { return VariantKind::Omitted; }
    VariantKind operator()(const std::shared_ptr<Dispatch>&) const { return VariantKind::Object; }
    VariantKind operator()(Variant*) const { return VariantKind::VariantRef; }
    VariantKind operator()(const ByteData&) const { return VariantKind::Bytes; }
  };
  return std::visit(KindOf{}, value_);
}

const Variant& Variant::resolved() const {
  // Follows a chain to its end: a reference to a reference to 5 yields the value holding 5. An
  // Int32Ref stops here; asInt32 dereferences it.
  if (auto target = std::get_if<Variant*>(&value_)) return (*target)->resolved();
  return *this;
}

std::int32_t Variant::asInt32() const {
  const Variant& v = resolved();
  if (auto i = std::get_if<std::int32_t>(&v.value_)) return *i;
  if (auto p = std::get_if<std::int32_t*>(&v.value_)) return **p;
  // The signed cast makes true -1: 0xFFFF would otherwise widen to 65535.
  if (auto b = std::get_if<BooleanBits>(&v.value_)) return static_cast<std::int16_t>(b->bits);
  throw AutomationError::invalidTypeConversion();
}

bool Variant::asBool() const {
  const Variant& v = resolved();
  // Any nonzero bits count as true, not just 0xFFFF. Other kinds go through asInt32, so a string
  // throws whatever its text.
  if (auto b = std::get_if<BooleanBits>(&v.value_)) return b->bits != 0;
  return v.asInt32() != 0;
}

std::u16string Variant::asString() const {
  const Variant& v = resolved();
  if (auto s = std::get_if<std::u16string>(&v.value_)) return *s;
  throw AutomationError::invalidTypeConversion();
}

std::shared_ptr<Dispatch> Variant::asObject() const {
  const Variant& v = resolved();
  if (auto o = std::get_if<std::shared_ptr<Dispatch>>(&v.value_)) return *o;
  throw AutomationError::invalidVariantOperation();
}

const std::vector<std::uint8_t>& Variant::asBytes() const {
  const Variant& v = resolved();
  // The reference points into the shared buffer and stays valid only while some Variant still
  // holds it.
  if (auto b = std::get_if<ByteData>(&v.value_)) return **b;
  throw AutomationError::invalidTypeConversion();
}

std::uint16_t Variant::rawBoolean() const {
  const Variant& v = resolved();
  if (auto b = std::get_if<BooleanBits>(&v.value_)) return b->bits;
  throw AutomationError::invalidTypeConversion();
}

std::int32_t* Variant::int32Target() const {
  // Looks at value_ itself, not resolved(): a VariantRef that leads to an Int32Ref throws here,
  // though asInt32 would read it.
  if (auto p = std::get_if<std::int32_t*>(&value_)) return *p;
  throw AutomationError::invalidTypeConversion();
}

Variant* Variant::variantTarget() const {
  if (auto p = std::get_if<Variant*>(&value_)) return *p;
  throw AutomationError::invalidTypeConversion();
}

// Each call takes its own reference to the object, so a server that drops the value's owner
// meanwhile cannot pull the object out from under the call.
Variant Variant::get(std::u16string_view member) const { return asObject()->get(member); }

Variant Variant::call(std::u16string_view member, const Arguments& args) const {
  return asObject()->call(member, args, Result::Wanted);
}

void Variant::callDropping(std::u16string_view member, const Arguments& args) const {
  asObject()->call(member, args, Result::Dropped);
}

void Variant::put(std::u16string_view member, const Variant& value) const { asObject()->put(member, value); }

}  // namespace automation

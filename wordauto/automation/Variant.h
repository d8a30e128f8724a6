#pragma once
// An automation value: what travels as an argument or a result of a late-bound call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace automation {

class Dispatch;
class Variant;

enum class VariantKind {
  Empty,
  Int32,       // VT_I4
  Int32Ref,    // VT_I4 | VT_BYREF: the caller's integer, which the server may read and write
  String,      // VT_BSTR
  Boolean,     // VT_BOOL: true is all 16 bits set
  Omitted,     // VT_ERROR holding DISP_E_PARAMNOTFOUND: "use your default here"
  Object,      // VT_DISPATCH
  VariantRef,  // VT_VARIANT | VT_BYREF: the caller's value, passed by reference
  Bytes,       // VT_ARRAY | VT_UI1: a picture or file as Word hands one back
};

struct NamedArgument;

// Positional arguments in order, then the named ones.
struct Arguments {
  std::vector<Variant> positional = {};
  std::vector<NamedArgument> named = {};
};

enum class Result { Wanted, Dropped };

class Variant {
 public:
  static constexpr std::uint16_t kTrue = 0xFFFF;  // VARIANT_TRUE
  static constexpr std::uint16_t kFalse = 0;

  Variant() = default;
  Variant(std::int32_t value) : value_(value) {}
  Variant(std::u16string value) : value_(std::move(value)) {}
  Variant(const char16_t* value) : value_(std::u16string(value)) {}
  Variant(std::shared_ptr<Dispatch> object);

  static Variant boolean(bool value);
  static Variant byRef(std::int32_t& target);
  static Variant byRef(Variant& target);
  static Variant omitted();
  static Variant bytes(std::vector<std::uint8_t> data);

  VariantKind kind() const;
  bool isEmpty() const { return kind() == VariantKind::Empty; }
  bool isObject() const { return kind() == VariantKind::Object; }

  // Readings, looking through references. They fail with "Invalid variant type conversion"
  // when the value is of another kind.
  std::int32_t asInt32() const;
  bool asBool() const;
  std::u16string asString() const;
  std::shared_ptr<Dispatch> asObject() const;  // "Invalid variant operation" when no object
  const std::vector<std::uint8_t>& asBytes() const;
  std::uint16_t rawBoolean() const;             // the 16 bits sent for a Boolean
  std::int32_t* int32Target() const;            // for Int32Ref
  Variant* variantTarget() const;               // for VariantRef

  // Late-bound calls on the object this value holds. A value that holds no object fails with
  // "Invalid variant operation" before anything is sent.
  Variant get(std::u16string_view member) const;
  Variant call(std::u16string_view member, const Arguments& args = {}) const;
  void callDropping(std::u16string_view member, const Arguments& args = {}) const;
  void put(std::u16string_view member, const Variant& value) const;

 private:
  struct BooleanBits { std::uint16_t bits; };
  struct OmittedMark {};
  // Shared: a page's picture is copied with the value often on its way and never changed.
  using ByteData = std::shared_ptr<const std::vector<std::uint8_t>>;
  std::variant<std::monostate, std::int32_t, std::int32_t*, std::u16string, BooleanBits, OmittedMark,
               std::shared_ptr<Dispatch>, Variant*, ByteData>
      value_;
  const Variant& resolved() const;
};

struct NamedArgument {
  std::u16string name;
  Variant value;
};

}  // namespace automation

#pragma once
// The base of every object the server hands out: member names resolved without regard to case,
// and the three kinds of request brought to one place.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Dispatch.h"

namespace wordserver {

using automation::Arguments;
using automation::AutomationError;
using automation::Variant;
namespace status = automation::status;

enum class Request { Get, Call, Put };

class ModelObject : public automation::Dispatch {
 public:
  Variant get(std::u16string_view member) final;
  Variant call(std::u16string_view member, const Arguments& args, automation::Result result) final;
  void put(std::u16string_view member, const Variant& value) final;

 protected:
  // member is in lower case. Throw notFound() for a member this object lacks; unknownKind() for
  // a request kind the member does not take. For a Put the value is the one positional argument.
  virtual Variant invoke(Request request, const std::u16string& member, const Arguments& args) = 0;

  struct UnknownMember {};
  [[noreturn]] static void notFound() { throw UnknownMember{}; }
  [[noreturn]] static void unknownKind();
};

// A file or document name as the server's messages quote it.
inline std::u16string inQuotes(const std::u16string& name) { return u"“" + name + u"”"; }

// Reads a call's arguments by position or by parameter name, as Word's do.
class ArgumentReader {
 public:
  ArgumentReader(const Arguments& args, std::initializer_list<std::u16string_view> parameters);
  // The argument, or nullptr when it is missing or omitted.
  const Variant* find(std::size_t index) const;
  std::int32_t int32(std::size_t index) const;             // required
  std::int32_t int32(std::size_t index, std::int32_t fallback) const;
  std::u16string string(std::size_t index) const;          // required
  bool boolean(std::size_t index, bool fallback) const;

 private:
  const Arguments& args_;
  std::vector<std::u16string_view> parameters_;
};

}  // namespace wordserver

#pragma once
// The base of every object the server hands out: member names resolved without regard to case,
// the three kinds of request brought to one place, and each object's members answered from a
// table of its own.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Dispatch.h"

namespace wordserver {

using automation::Arguments;
using automation::AutomationError;
using automation::Variant;
namespace status = automation::status;

enum class Request { Get, Call, Put };

// The kinds of request a member takes, and whether a get or call of it may change a document
// (a put always may).
class Requests {
 public:
  constexpr Requests(std::initializer_list<Request> kinds, bool changes = false) : changes_(changes) {
    for (const Request kind : kinds) bits_ |= bit(kind);
  }
  constexpr bool has(Request kind) const { return (bits_ & bit(kind)) != 0; }
  constexpr bool changes(Request kind) const { return kind == Request::Put || changes_; }

 private:
  static constexpr unsigned bit(Request kind) { return 1u << static_cast<unsigned>(kind); }
  unsigned bits_ = 0;
  bool changes_ = false;
};

inline constexpr Requests kAnyRequest{Request::Get, Request::Call, Request::Put};  // a property a call also reads
inline constexpr Requests kGetOrPut{Request::Get, Request::Put};                   // a property never called
inline constexpr Requests kGetOrCall{Request::Get, Request::Call};  // a read-only property, or a method that only reads
inline constexpr Requests kReadingCall{Request::Call};              // a method that only reads, never a property
inline constexpr Requests kMethod{{Request::Get, Request::Call}, true};  // a method a get also runs
inline constexpr Requests kCallOnly{{Request::Call}, true};              // a method never read as a property

// Counts the requests that may have changed a document, in every session: what was measured of
// a layout holds while the count stands still.
std::uint64_t changingRequests();
void countChangingRequest();

class ModelObject : public automation::Dispatch {
 public:
  Variant get(std::u16string_view member) final;
  Variant call(std::u16string_view member, const Arguments& args, automation::Result result) final;
  void put(std::u16string_view member, const Variant& value) final;

 protected:
  // member is in lower case. An object answers from its table of members, through answer().
  virtual Variant invoke(Request request, const std::u16string& member, const Arguments& args) = 0;

  // One row of an object's table: the member's name in lower case, the kinds of request it
  // takes, and its handler. For a Put the value is the one positional argument.
  template <typename Object>
  struct Member {
    std::u16string_view name;
    Requests takes;
    Variant (Object::*handler)(Request, const Arguments&);
  };
  template <typename Object>
  static constexpr Member<Object> entry(std::u16string_view name, Requests takes,
                                        Variant (Object::*handler)(Request, const Arguments&)) {
    return {name, takes, handler};
  }

  // The handler's answer for the member; a member the table lacks, or one that does not take
  // this kind of request, fails here, alike for every object.
  template <typename Object>
  static Variant answer(Object& object, std::type_identity_t<std::span<const Member<Object>>> members, Request request,
                        const std::u16string& name, const Arguments& args) {
    for (const Member<Object>& member : members) {
      if (member.name != name) continue;
      if (!member.takes.has(request)) unknownKind();
      if (member.takes.changes(request)) countChangingRequest();
      return (object.*member.handler)(request, args);
    }
    notFound();
  }

  // For a handler that finds the member missing after all.
  struct UnknownMember {};
  [[noreturn]] static void notFound() { throw UnknownMember{}; }

 private:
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

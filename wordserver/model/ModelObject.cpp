#include "wordserver/model/ModelObject.h"

#include <algorithm>
#include <atomic>

namespace wordserver {

namespace {

std::u16string lower(std::u16string_view text) {
  std::u16string result(text);
  for (auto& c : result) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return result;
}

bool sameName(std::u16string_view a, std::u16string_view b) { return lower(a) == lower(b); }

std::atomic<std::uint64_t> changing{0};

}  // namespace

std::uint64_t changingRequests() { return changing.load(); }
void countChangingRequest() { ++changing; }

void ModelObject::unknownKind() { throw AutomationError::failedStatus(status::kMemberNotFound); }

Variant ModelObject::get(std::u16string_view member) {
  try {
    return invoke(Request::Get, lower(member), {});
  } catch (const UnknownMember&) {
    throw AutomationError::unknownMember(member);
  }
}

Variant ModelObject::call(std::u16string_view member, const Arguments& args, automation::Result result) {
  try {
    Variant value = invoke(Request::Call, lower(member), args);
    return result == automation::Result::Wanted ? value : Variant();
  } catch (const UnknownMember&) {
    throw AutomationError::unknownMember(member);
  }
}

void ModelObject::put(std::u16string_view member, const Variant& value) {
  try {
    invoke(Request::Put, lower(member), Arguments{{value}});
  } catch (const UnknownMember&) {
    throw AutomationError::unknownMember(member);
  }
}

ArgumentReader::ArgumentReader(const Arguments& args, std::initializer_list<std::u16string_view> parameters)
    : args_(args), parameters_(parameters) {}

const Variant* ArgumentReader::find(std::size_t index) const {
  const Variant* found = nullptr;
  if (index < args_.positional.size()) {
    found = &args_.positional[index];
  } else if (index < parameters_.size()) {
    auto it = std::find_if(args_.named.begin(), args_.named.end(),
                           [&](const automation::NamedArgument& a) { return sameName(a.name, parameters_[index]); });
    if (it != args_.named.end()) found = &it->value;
  }
  if (found && (found->kind() == automation::VariantKind::Omitted || found->isEmpty())) return nullptr;
  return found;
}

std::int32_t ArgumentReader::int32(std::size_t index) const {
  const Variant* value = find(index);
  if (!value) throw AutomationError::failedStatus(status::kParamNotOptional);
  return value->asInt32();
}

std::int32_t ArgumentReader::int32(std::size_t index, std::int32_t fallback) const {
  const Variant* value = find(index);
  return value ? value->asInt32() : fallback;
}

std::u16string ArgumentReader::string(std::size_t index) const {
  const Variant* value = find(index);
  if (!value) throw AutomationError::failedStatus(status::kParamNotOptional);
  return value->asString();
}

bool ArgumentReader::boolean(std::size_t index, bool fallback) const {
  const Variant* value = find(index);
  return value ? value->asBool() : fallback;
}

}  // namespace wordserver

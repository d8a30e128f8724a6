#include "wordauto/automation/com/ComDispatch.h"

#include <objbase.h>

#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/com/MessageFilter.h"
#include "wordauto/automation/com/VariantConversion.h"

namespace automation::com {

namespace {

// A server's own error number, as the status a client reports for it (FACILITY_ITF, from 0x200).
std::uint32_t statusOfWCode(WORD wCode) { return wCode >= 0xFE00 ? 0x8004FFFFu : 0x80040200u + wCode; }

std::uint32_t statusOf(HRESULT hr) { return static_cast<std::uint32_t>(hr); }

}  // namespace

void throwInvokeFailure(HRESULT hr, EXCEPINFO& info) {
  if (hr != DISP_E_EXCEPTION) throw AutomationError::failedStatus(statusOf(hr));
  // A server may leave the details to be filled in only when someone asks.
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  std::uint32_t code = statusOf(hr);
  if (info.scode != 0) {
    code = statusOf(info.scode);
  } else if (info.wCode != 0) {
    code = statusOfWCode(info.wCode);
  }
  throw AutomationError::serverException(textOf(info.bstrDescription), code);
}

std::vector<DISPID> ComDispatch::resolve(std::u16string_view member,
                                         const std::vector<std::u16string_view>& argumentNames) {
  std::vector<std::wstring> names{base::wide(member)};
  for (auto name : argumentNames) names.push_back(base::wide(name));
  std::vector<LPOLESTR> pointers;
  for (auto& name : names) pointers.push_back(name.data());
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  const HRESULT hr = object_->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                                            LOCALE_USER_DEFAULT, ids.data());
  if (hr == DISP_E_UNKNOWNNAME) throw AutomationError::unknownMember(member);
  if (FAILED(hr)) throw AutomationError::failedStatus(statusOf(hr));
  return ids;
}

Variant ComDispatch::invoke(DISPID id, WORD flags, const std::vector<const Variant*>& rgvarg,
                            std::vector<DISPID> namedIds, bool wantResult) {
  WireArguments wire(rgvarg);
  DISPPARAMS params{wire.data(), namedIds.empty() ? nullptr : namedIds.data(), wire.size(),
                    static_cast<UINT>(namedIds.size())};
  OwnedVariant result;
  OwnedExcepInfo info;
  UINT argumentError = 0;
  const OutgoingCall underWay;
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                     wantResult ? result.get() : nullptr, info.get(), &argumentError);
  if (FAILED(hr)) {
    // By-reference values go back as they were left, whatever the outcome; a value that cannot
    // be read back must not hide the failure itself.
    try {
      wire.writeBack();
    } catch (const AutomationError&) {
    }
    throwInvokeFailure(hr, *info.get());
  }
  wire.writeBack();
  return wantResult ? fromVariant(*result) : Variant();
}

Variant ComDispatch::get(std::u16string_view member) {
  const auto ids = resolve(member, {});
  return invoke(ids[0], DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, {}, true);
}

Variant ComDispatch::call(std::u16string_view member, const Arguments& args, Result result) {
  std::vector<std::u16string_view> names;
  for (const auto& named : args.named) names.push_back(named.name);
  const auto ids = resolve(member, names);

  // IDispatch reads the arguments last to first, the named ones ahead of the positional ones,
  // each named one beside its DISPID.
  std::vector<const Variant*> rgvarg;
  std::vector<DISPID> namedIds;
  for (std::size_t i = args.named.size(); i-- > 0;) {
    rgvarg.push_back(&args.named[i].value);
    namedIds.push_back(ids[i + 1]);
  }
  for (auto it = args.positional.rbegin(); it != args.positional.rend(); ++it) rgvarg.push_back(&*it);

  // A dropped result is not asked for at all, as a statement call does; the server need not
  // build an object nobody will use.
  return invoke(ids[0], DISPATCH_METHOD, rgvarg, std::move(namedIds), result == Result::Wanted);
}

void ComDispatch::put(std::u16string_view member, const Variant& value) {
  const auto ids = resolve(member, {});
  // An object is assigned by reference, anything else by value.
  const WORD flags = value.kind() == VariantKind::Object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  invoke(ids[0], flags, {&value}, {DISPID_PROPERTYPUT}, false);
}

}  // namespace automation::com

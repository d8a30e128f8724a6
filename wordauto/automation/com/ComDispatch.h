#pragma once
// automation::Dispatch over a COM IDispatch: every request resolves its names with
// GetIDsOfNames and goes out through Invoke.

#include <oaidl.h>

#include <string_view>
#include <vector>

#include "wordauto/automation/Dispatch.h"
#include "wordauto/automation/com/ComOwners.h"

namespace automation::com {

class ComDispatch final : public Dispatch {
 public:
  explicit ComDispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {}

  Variant get(std::u16string_view member) override;
  Variant call(std::u16string_view member, const Arguments& args, Result result) override;
  void put(std::u16string_view member, const Variant& value) override;

  IDispatch* object() const noexcept { return object_.get(); }

 private:
  // DISPIDs of the member, then of each named argument, from one GetIDsOfNames.
  std::vector<DISPID> resolve(std::u16string_view member, const std::vector<std::u16string_view>& argumentNames);
  Variant invoke(DISPID id, WORD flags, const std::vector<const Variant*>& rgvarg, std::vector<DISPID> namedIds,
                 bool wantResult);

  ComPtr<IDispatch> object_;
};

// Raises what a client shows for a failed Invoke: its exception details, or its status.
[[noreturn]] void throwInvokeFailure(HRESULT hr, EXCEPINFO& info);

}  // namespace automation::com

/*
 * Carries values across the COM boundary in both directions and owns the storage of one call's
 * arguments. toVariant fills a VARIANT by value; fromVariant reads one back, resolving references
 * first and leaving objects, byte arrays and inexact numbers to the helpers. WireArguments builds
 * on both: its constructor converts each argument, giving by-reference ones a cell in its store,
 * and writeBack, which belongs after the server's call, carries the cells' values to the caller.
 * Kinds with no counterpart raise an invalid type conversion.
 */
#include "wordauto/automation/com/VariantConversion.h"

#include <cstring>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/com/ComDispatch.h"
#include "wordauto/automation/com/ComOwners.h"

namespace automation::com {

namespace {

// Copies eight bytes of the value union whatever the type, so that two states of one VARIANT can
// be compared without interpreting them; for a string or object these bytes include the pointer.
LONGLONG bitsOf(const VARIANT& v) {
  LONGLONG bits = 0;
  std::memcpy(&bits, &v.llVal, sizeof bits);
  return bits;
}

Variant objectFrom(IDispatch* object) {
  if (!object) return {};
  return Variant(std::make_shared<ComDispatch>(ComPtr<IDispatch>::share(object)));
}

Variant objectFrom(IUnknown* unknown) {
  if (!unknown) return {};
  ComPtr<IDispatch> object;
  // QueryInterface hands over a reference of its own, so the pointer is moved into the wrapper,
  // where the overload above shares the caller's. An object that offers no IDispatch is refused as
  // a conversion error.
  if (FAILED(unknown->QueryInterface(IID_IDispatch, object.putVoid()))) {
    throw AutomationError::invalidTypeConversion();
  }
  return Variant(std::make_shared<ComDispatch>(std::move(object)));
}

// Any other number, date or currency, as the Int32 the core can hold.
Variant roundedToInt32(const VARIANT& value) {
  OwnedVariant converted;
  const HRESULT hr = VariantChangeType(converted.get(), const_cast<VARIANT*>(&value), 0, VT_I4);
  // A type that cannot be converted is reported as a conversion error; other failures keep their
  // status. A double of 2.6 becomes 3, while a VT_UI4 of 3000000000 exceeds Int32 and fails with
  // the overflow status.
  if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_BADVARTYPE) throw AutomationError::invalidTypeConversion();
  if (FAILED(hr)) throw AutomationError::failedStatus(static_cast<std::uint32_t>(hr));
  return Variant(static_cast<std::int32_t>((*converted).lVal));
}

// A one-dimensional array of bytes, whatever its lower bound.
Variant bytesFrom(SAFEARRAY* array) {
  if (!array) return Variant::bytes({});
  if (SafeArrayGetDim(array) != 1) throw AutomationError::invalidTypeConversion();
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  // Both bounds are inclusive: 1 to 3 gives 3 bytes, and an empty array, whose upper bound is one
  // below its lower, gives 0.
  const std::size_t size = upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0;
  void* data = nullptr;
  const HRESULT hr = SafeArrayAccessData(array, &data);
  if (FAILED(hr)) throw AutomationError::failedStatus(static_cast<std::uint32_t>(hr));
  const auto* first = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> bytes(first, first + size);
  SafeArrayUnaccessData(array);
  return Variant::bytes(std::move(bytes));
}

}  // namespace

void toVariant(const Variant& value, VARIANT& out) {
  switch (value.kind()) {
    case VariantKind::Empty: V_VT(&out) = VT_EMPTY; return;
    case VariantKind::Int32:
      V_VT(&out) = VT_I4;
      V_I4(&out) = value.asInt32();
      return;
    case VariantKind::String:
      // The type is set only once the string exists: if makeBstr throws, out is still empty and
      // clearing it later frees no stray pointer. The object and array cases keep the same order.
      V_BSTR(&out) = makeBstr(value.asString()).release();
      V_VT(&out) = VT_BSTR;
      return;
    case VariantKind::Boolean:
      V_VT(&out) = VT_BOOL;
      V_BOOL(&out) = static_cast<VARIANT_BOOL>(value.rawBoolean());
      return;
    case VariantKind::Omitted:
      V_VT(&out) = VT_ERROR;
      V_ERROR(&out) = DISP_E_PARAMNOTFOUND;
      return;
    case VariantKind::Object: {
      // Only objects that came from COM can go back to it.
      auto* object = dynamic_cast<ComDispatch*>(value.asObject().get());
      if (!object) throw AutomationError::invalidTypeConversion();
      V_DISPATCH(&out) = ComPtr<IDispatch>::share(object->object()).detach();
      V_VT(&out) = VT_DISPATCH;
      return;
    }
    case VariantKind::Bytes: {
      const std::vector<std::uint8_t>& bytes = value.asBytes();
      SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
      if (!array) throw AutomationError::failedStatus(static_cast<std::uint32_t>(E_OUTOFMEMORY));
      if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
      V_ARRAY(&out) = array;
      V_VT(&out) = VT_ARRAY | VT_UI1;
      return;
    }
    case VariantKind::Int32Ref:
    case VariantKind::VariantRef: break;
  }
  throw AutomationError::invalidTypeConversion();
}

Variant fromVariant(const VARIANT& value) {
  // VariantCopyInd yields a by-value copy, so the recursion goes one level deep.
  if (V_VT(&value) & VT_BYREF) {
    OwnedVariant direct;
    const HRESULT hr = VariantCopyInd(direct.get(), const_cast<VARIANT*>(&value));
    if (FAILED(hr)) throw AutomationError::failedStatus(static_cast<std::uint32_t>(hr));
    return fromVariant(*direct);
  }
  if (V_VT(&value) == (VT_ARRAY | VT_UI1)) return bytesFrom(V_ARRAY(&value));
  switch (V_VT(&value)) {
    case VT_EMPTY:
    case VT_NULL: return {};
    case VT_I4: return Variant(static_cast<std::int32_t>(V_I4(&value)));
    case VT_I2: return Variant(std::int32_t{V_I2(&value)});
    case VT_I1: return Variant(std::int32_t{V_I1(&value)});
    case VT_UI1: return Variant(std::int32_t{V_UI1(&value)});
    case VT_UI2: return Variant(std::int32_t{V_UI2(&value)});
    case VT_INT: return Variant(static_cast<std::int32_t>(V_INT(&value)));
    case VT_BOOL: return Variant::boolean(V_BOOL(&value) != VARIANT_FALSE);
    case VT_BSTR: return Variant(textOf(V_BSTR(&value)));
    case VT_DISPATCH: return objectFrom(V_DISPATCH(&value));
    case VT_UNKNOWN: return objectFrom(V_UNKNOWN(&value));
    // The counterpart of Omitted in toVariant; another error code is no value and fails below.
    case VT_ERROR:
      if (V_ERROR(&value) == DISP_E_PARAMNOTFOUND) return Variant::omitted();
      break;
    case VT_UI4:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_DECIMAL: return roundedToInt32(value);
    default: break;
  }
  throw AutomationError::invalidTypeConversion();
}

// Clearing a by-reference slot does not touch what it points at, so the values in variantRefs need
// their own pass and are freed once.
WireArguments::Store::~Store() {
  for (auto& slot : slots) VariantClear(&slot);
  for (auto& ref : variantRefs) VariantClear(&ref.value);
}

WireArguments::WireArguments(const std::vector<const Variant*>& values) {
  std::size_t ints = 0, variants = 0;
  for (const Variant* value : values) {
    if (value->kind() == VariantKind::Int32Ref) ++ints;
    if (value->kind() == VariantKind::VariantRef) ++variants;
  }
  // Two Int32Ref arguments reserve two cells; without that, adding the second could move the first
  // and leave its slot pointing at freed memory.
  store_.slots.reserve(values.size());
  store_.intRefs.reserve(ints);
  store_.variantRefs.reserve(variants);

  for (const Variant* value : values) {
    VARIANT& slot = store_.slots.emplace_back();
    VariantInit(&slot);
    switch (value->kind()) {
      case VariantKind::Int32Ref: {
        // LONG and int32_t are alike but distinct types: the server gets a LONG of ours.
        IntRef& ref = store_.intRefs.emplace_back(IntRef{value->int32Target(), 0});
        ref.value = *ref.target;
        V_VT(&slot) = VT_I4 | VT_BYREF;
        V_I4REF(&slot) = &ref.value;
        break;
      }
      case VariantKind::VariantRef: {
        VariantRef& ref = store_.variantRefs.emplace_back(VariantRef{value->variantTarget(), {}, VT_EMPTY, 0});
        VariantInit(&ref.value);
        // VT_VARIANT | VT_BYREF may not point at another reference.
        toVariant(*ref.target, ref.value);
        ref.sentType = V_VT(&ref.value);
        ref.sentBits = bitsOf(ref.value);
        V_VT(&slot) = VT_VARIANT | VT_BYREF;
        V_VARIANTREF(&slot) = &ref.value;
        break;
      }
      default: toVariant(*value, slot); break;
    }
  }
}

void WireArguments::writeBack() {
  for (const IntRef& ref : store_.intRefs) *ref.target = static_cast<std::int32_t>(ref.value);
  // An untouched value stays as the caller had it: the same object, not a new wrapper of it.
  for (const VariantRef& ref : store_.variantRefs) {
    // An Int32 5 sent and left alone matches in type and bits and is skipped; changed to 7, its
    // bits differ and the caller gets 7. A conversion that throws here leaves earlier targets
    // already updated.
    if (V_VT(&ref.value) == ref.sentType && bitsOf(ref.value) == ref.sentBits) continue;
    *ref.target = fromVariant(ref.value);
  }
}

}  // namespace automation::com

#pragma once
// The office's named values, as its load and store calls take them.

#include <initializer_list>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/uno/Sequence.hxx>

namespace wordserver {

inline css::beans::PropertyValue property(const char* name, const css::uno::Any& value) {
  css::beans::PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

inline css::uno::Sequence<css::beans::PropertyValue> properties(std::initializer_list<css::beans::PropertyValue> list) {
  css::uno::Sequence<css::beans::PropertyValue> sequence(static_cast<sal_Int32>(list.size()));
  sal_Int32 i = 0;
  for (const auto& p : list) sequence.getArray()[i++] = p;
  return sequence;
}

// An object's property read as T; T's empty value when it holds none of that type.
template <typename T>
T propertyOf(const css::uno::Reference<css::beans::XPropertySet>& object, const char* name) {
  T value{};
  object->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
  return value;
}

}  // namespace wordserver

#pragma once
// The character format that Word's insertion point carries: what the font's puts set, applied
// to the text typed next, until the selection moves elsewhere.

#include <optional>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <rtl/ustring.hxx>

namespace wordserver {

struct TypingFormat {
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<sal_Int16> underline;  // css::awt::FontUnderline
  std::optional<sal_Int32> color;      // the office's RGB; -1 is the automatic colour
  std::optional<rtl::OUString> face;
  std::optional<float> size;  // points

  // Sets what was put on the text of target, for Western, Asian and complex scripts alike.
  void applyTo(const css::uno::Reference<css::beans::XPropertySet>& target) const;
};

}  // namespace wordserver

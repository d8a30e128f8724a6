#include "wordserver/model/ParagraphAlignment.h"

#include <string>

#include <com/sun/star/style/ParagraphAdjust.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

namespace {

// In Word's order.
constexpr css::style::ParagraphAdjust kAlignments[] = {
    css::style::ParagraphAdjust_LEFT, css::style::ParagraphAdjust_CENTER, css::style::ParagraphAdjust_RIGHT,
    css::style::ParagraphAdjust_BLOCK};

}  // namespace

sal_Int16 officeAlignment(std::int32_t alignment) {
  if (alignment < 0 || alignment > 3) {
    throw AutomationError::serverException(
        u"不支持的对齐方式 " + toU16(std::to_string(alignment)) + u"：只能是 0（左）、1（居中）、2（右）或 3（两端）",
        status::word::kOutOfRange);
  }
  return static_cast<sal_Int16>(kAlignments[static_cast<std::size_t>(alignment)]);
}

std::int32_t wordAlignment(const css::uno::Any& paraAdjust) {
  sal_Int32 value = 0;
  if (!(paraAdjust >>= value)) {
    css::style::ParagraphAdjust named{};
    if (paraAdjust >>= named) value = static_cast<sal_Int32>(named);
  }
  for (std::int32_t i = 0; i < 4; ++i) {
    if (static_cast<sal_Int32>(kAlignments[i]) == value) return i;
  }
  return 0;
}

}  // namespace wordserver

#include "app/form/FieldMapping.h"

#include "app/form/PreviewDialog.h"
#include "base/Utf.h"

namespace form {

namespace {

std::u16string number(std::size_t value) { return base::fromUtf8(std::to_string(value)); }

// A value's start, enough to tell the columns apart in a narrow list.
std::u16string startOf(std::u16string_view value) {
  constexpr std::size_t kShown = 8;
  if (value.size() <= kShown + 1) return std::u16string(value);
  std::size_t cut = kShown;
  if (base::isHighSurrogate(value[cut - 1])) --cut;  // not between a surrogate pair
  return std::u16string(value.substr(0, cut)) + u"…";
}

}  // namespace

std::u16string furtherFieldsText(const std::vector<batch::FieldCell>& further,
                                 const std::vector<batch::PlaceholderField>& placeholders, int maxWidth,
                                 const std::function<int(std::u16string_view)>& width) {
  std::vector<std::u16string> items;
  for (const batch::FieldCell& cell : further) items.push_back(cellName(cell.row, cell.column));
  for (const batch::PlaceholderField& given : placeholders) {
    items.push_back(given.placeholder + u"→第 " + number(static_cast<std::size_t>(given.field)) + u" 列");
  }
  if (items.empty()) return {};
  std::u16string text = further.empty() ? u"占位符：" : u"另有 " + number(further.size()) + u" 列：";
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::u16string longer = text + (i == 0 ? u"" : u"、") + items[i];
    // The last item needs no room for "…" after it.
    const bool last = i + 1 == items.size();
    if (width(last ? longer : longer + u"、…") > maxWidth) return text + (i == 0 ? u"…" : u"、…");
    text = std::move(longer);
  }
  return text;
}

void showFurtherFields(FormView& view, const std::vector<batch::FieldCell>& further,
                       const std::vector<batch::PlaceholderField>& placeholders) {
  const auto width = [&view](std::u16string_view text) { return view.textWidth(ControlId::Label12, text); };
  const bool some = !further.empty() || !placeholders.empty();
  if (some) {
    view.setText(ControlId::Label12,
                 furtherFieldsText(further, placeholders, control(ControlId::Label12).bounds.width, width));
  }
  view.setVisible(ControlId::Label12, some);
}

std::u16string fieldItem(int field, std::u16string_view value, const std::vector<std::u16string>& placeholders) {
  std::u16string item = u"第 " + number(static_cast<std::size_t>(field)) + u" 列";
  if (!value.empty()) item += u"：" + startOf(value);
  if (!placeholders.empty()) {
    item += u"（" + startOf(placeholders.front()) + (placeholders.size() > 1 ? u" 等" : u"") + u"）";
  }
  return item;
}

}  // namespace form

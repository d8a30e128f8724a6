#pragma once
// The cells the preview gave to a line's second, third, … field, kept while the window is open,
// and the texts that say so: the main window's line and the dialog's choice and note.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/form/FormView.h"
#include "batch/CopySteps.h"
#include "batch/PlaceholderFill.h"

namespace form {

// "另有 2 列：第 3 行第 2 列、第 4 行第 2 列", then the placeholders given a field by hand
// ("{{奖项}}→第 2 列"; "占位符：{{奖项}}→第 2 列" without further cells), with those that do not
// fit in maxWidth given up for "…"; empty when there are none.
std::u16string furtherFieldsText(const std::vector<batch::FieldCell>& further,
                                 const std::vector<batch::PlaceholderField>& placeholders, int maxWidth,
                                 const std::function<int(std::u16string_view)>& width);

// Label12 says which further fields have cells and which placeholders were given a field, and
// shows only while there are some: what the run will fill besides the boxes' cell.
void showFurtherFields(FormView& view, const std::vector<batch::FieldCell>& further,
                       const std::vector<batch::PlaceholderField>& placeholders);

// A field's item in the dialog's choice: "第 2 列：一等奖", its value shortened; "第 3 列" when
// the first line has none there. With the placeholders it goes to: "第 2 列：一等奖（{{奖项}}）",
// "（{{奖项}} 等）" for more than one.
std::u16string fieldItem(int field, std::u16string_view value, const std::vector<std::u16string>& placeholders = {});

}  // namespace form

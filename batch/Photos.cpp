#include "batch/Photos.h"

#include <algorithm>
#include <cmath>

#include "base/Failure.h"
#include "base/Utf.h"
#include "batch/TextRules.h"
#include "pictures/PictureNames.h"
#include "wordauto/CellPicture.h"
#include "wordauto/FirstTable.h"

namespace batch {

namespace {

constexpr std::size_t kNamedFailures = 5;  // the failures a refusal names; it counts the others

std::u16string number(std::int64_t value) { return base::fromUtf8(std::to_string(value)); }

}  // namespace

bool PhotoMaker::namesPhoto(std::u16string_view field) const { return pictures::namesPicture(field); }

std::vector<std::size_t> furtherColumns(const std::vector<FieldCell>& further) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < further.size(); ++i) columns.push_back(i + 1);
  return columns;
}

std::vector<std::size_t> photoColumns(const std::vector<FieldCell>& further, const std::vector<std::size_t>& placeholders) {
  std::vector<std::size_t> columns = furtherColumns(further);
  for (const std::size_t column : placeholders) {
    if (std::ranges::find(columns, column) == columns.end()) columns.push_back(column);
  }
  return columns;
}

word::PictureSize fittedInto(const word::PageBox& room, const ReadyPhoto& photo) {
  if (photo.width <= 0 || photo.height <= 0) return {1, 1};
  const double scale = std::min(static_cast<double>(room.width) / photo.width,
                                static_cast<double>(room.height) / photo.height);
  return {.width = std::max(1, static_cast<std::int32_t>(std::floor(photo.width * scale))),
          .height = std::max(1, static_cast<std::int32_t>(std::floor(photo.height * scale)))};
}

ListPhotos ListPhotos::ready(const NameLines& lines, int firstName, const std::vector<std::size_t>& columns,
                             PhotoMaker& maker, const std::function<void(const std::u16string&)>& say) {
  ListPhotos photos(maker, columns);
  if (columns.empty()) return photos;
  std::vector<std::u16string> failures;
  int ordinal = 0;
  for (auto line = lines.nextFrom(0); line; line = lines.nextFrom(line->index + 1)) {
    if (++ordinal < firstName) continue;
    for (const std::size_t column : columns) {
      if (column >= line->fields.size() || !maker.namesPhoto(line->fields[column])) continue;
      const std::u16string field = trimText(line->fields[column]);
      if (photos.ready_.contains(field)) continue;
      say(u"状态：正在检查照片 " + field);
      try {
        photos.ready_.emplace(field, maker.make(field));
      } catch (const base::Failure& failure) {
        failures.push_back(u"第 " + number(line->index + 1) + u" 行（" + line->fields.front() + u"）的“" + field +
                           u"”：" + failure.text());
      }
    }
  }
  if (failures.empty()) return photos;
  std::u16string text = u"名单中有 " + number(static_cast<std::int64_t>(failures.size())) +
                        u" 张照片无法使用，没有打印任何一份：";
  for (std::size_t i = 0; i < failures.size() && i < kNamedFailures; ++i) text += u"\n" + failures[i];
  if (failures.size() > kNamedFailures) {
    text += u"\n……另有 " + number(static_cast<std::int64_t>(failures.size() - kNamedFailures)) + u" 张";
  }
  throw base::Failure(text + u"\n请改正名单中的照片文件名，或把照片放到照片文件夹中，再开始打印");
}

const ReadyPhoto* ListPhotos::of(std::size_t column, const std::u16string& field) {
  if (!maker_ || std::ranges::find(columns_, column) == columns_.end() || !maker_->namesPhoto(field)) return nullptr;
  const std::u16string name = trimText(field);
  auto at = ready_.find(name);
  if (at != ready_.end()) return &at->second;
  try {
    return &ready_.emplace(name, maker_->make(name)).first->second;
  } catch (const base::Failure& failure) {
    throw base::Failure(u"照片“" + name + u"”无法使用：" + failure.text() + u"。请改正名单中的这一行");
  }
}

const word::PageBox& PhotoRooms::room(TqozWord& word, std::size_t index) {
  if (const auto known = rooms_.find(index); known != rooms_.end()) return known->second;
  if (!layout_) layout_ = word::firstTableLayout(word).value_or(std::vector<word::CellOnPage>{});
  const auto [row, column] = further_.at(index);
  const auto cell = std::ranges::find_if(
      *layout_, [&](const word::CellOnPage& c) { return c.cell.row == row && c.cell.column == column; });
  if (cell == layout_->end()) {
    throw base::Failure(u"第 " + number(static_cast<std::int64_t>(index + 2)) + u" 列要放照片的单元格（第 " +
                        number(row) + u" 行第 " + number(column) +
                        u" 列）不在模板第一个表格的第一页上：请把照片放在表格第一页的单元格里");
  }
  return rooms_.emplace(index, word::cellRoom(word, kFirstTable, row, column, cell->box)).first->second;
}

void PhotoRooms::place(TqozWord& word, CopyRecord& copy, ListPhotos& photos) {
  if (photos.empty() || further_.empty()) return;
  // The further cells follow the name's, when it has one.
  const std::size_t first = copy.cells.size() - further_.size();
  for (std::size_t i = 0; i < further_.size(); ++i) {
    CellText& cell = copy.cells[first + i];
    if (const ReadyPhoto* photo = photos.of(i + 1, cell.text)) {
      cell.picture = photo->file;
      cell.pictureSize = fittedInto(room(word, i), *photo);
    }
  }
}

}  // namespace batch

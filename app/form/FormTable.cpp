#include "app/form/FormTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "base/Utf.h"

namespace form {

namespace {

using enum ControlKind;
using enum ControlId;

constexpr ControlEntry entry(ControlId id, std::u16string_view name, ControlKind kind, Rect bounds,
                             std::u16string_view caption, FontKind font = FontKind::Window,
                             std::optional<int> tabOrder = std::nullopt, bool followsWidth = false,
                             bool startsHidden = false, std::span<const std::u16string_view> items = {}) {
  return ControlEntry{id, name, kind, bounds, caption, font, tabOrder, followsWidth, startsHidden, items};
}

constexpr std::array<std::u16string_view, 2> kOutputItems = {u"打印机", u"PDF 文件"};

constexpr std::array kControls = {
    entry(Label1, u"Label1", Label, {16, 175, 48, 13}, u"模板位置"),
    entry(Label2, u"Label2", Label, {16, 216, 84, 13}, u"姓名所在单元格"),
    entry(Label3, u"Label3", Label, {177, 216, 12, 13}, u"行"),
    entry(Label4, u"Label4", Label, {281, 216, 12, 13}, u"列"),
    entry(Label5, u"Label5", Label, {16, 248, 84, 13}, u"单元格前面内容"),
    entry(Label6, u"Label6", Label, {81, 288, 108, 13}, u"需要打印的姓名名单"),
    entry(Label7, u"Label7", Label, {32, 552, 36, 13}, kStatusCaption),
    entry(Image1, u"Image1", Image, {0, 0, 384, 121}, u"", FontKind::Window, std::nullopt, true),
    entry(Label8, u"Label8", Link, {16, 136, 128, 15}, u"下载更多免费软件", FontKind::Link),
    entry(Label9, u"Label9", Link, {200, 136, 128, 15}, u"联系作者定做软件", FontKind::Link),
    entry(Edit1, u"Edit1", Edit, {70, 172, 219, 21}, u"", FontKind::Window, 0),
    entry(Button1, u"Button1", Button, {295, 171, 74, 23}, u"选择文件", FontKind::Window, 1),
    entry(Edit2, u"Edit2", Edit, {106, 213, 65, 21}, u"", FontKind::Window, 2),
    entry(Edit3, u"Edit3", Edit, {210, 213, 65, 21}, u"", FontKind::Window, 3),
    entry(Edit4, u"Edit4", Edit, {106, 245, 169, 21}, u"", FontKind::Window, 4),
    entry(Memo1, u"Memo1", Memo, {32, 315, 217, 222}, u"", FontKind::Window, 5),
    entry(Button2, u"Button2", Button, {264, 331, 89, 41}, u"粘贴名单", FontKind::Window, 6),
    entry(Button3, u"Button3", Button, {264, 402, 89, 41}, u"清除名单", FontKind::Window, 7),
    entry(Button4, u"Button4", Button, {264, 475, 89, 41}, u"开始打印", FontKind::Window, 8),
    // Right of the column's box, under "选择文件": after every other control in the tab order.
    entry(Button5, u"Button5", Button, {295, 212, 74, 23}, u"预览", FontKind::Window, 9),
    // Where the copies go, in the right column's free space; after the rest in the tab order.
    entry(ComboBox1, u"ComboBox1", Choice, {264, 288, 89, 21}, u"", FontKind::Window, 10, false, false, kOutputItems),
    entry(Button6, u"Button6", Button, {264, 522, 89, 23}, u"选择文件夹", FontKind::Window, 11),
    // The bottom strip, while PDF files are chosen: the folder, as wide as the room left of the
    // link (its text is shortened to fit), and the link that opens it.
    entry(Label10, u"Label10", Label, {32, 568, 262, 13}, kPdfFolderCaption, FontKind::Window, std::nullopt, false,
          true),
    entry(Label11, u"Label11", Link, {300, 566, 80, 15}, u"打开文件夹", FontKind::Link, std::nullopt, false, true),
    // The free row under the prefix's box, while the preview has given cells to further fields:
    // which ones, shortened to the room up to the right margin.
    entry(Label12, u"Label12", Label, {106, 271, 263, 13}, u"另有 1 列：", FontKind::Window, std::nullopt, false,
          true),
    // Right of the prefix's box, under "预览": where a list's photo files are; last in the tab order.
    entry(Button7, u"Button7", Button, {281, 244, 88, 23}, u"选择照片文件夹", FontKind::Window, 12),
};

constexpr std::array kTabOrder = {Edit1,   Button1, Edit2,   Edit3,   Edit4,     Memo1,  Button2,
                                  Button3, Button4, Button5, ComboBox1, Button6, Button7};

// Ids picked from the rows when the program is built: a new row is all a new control needs.
template <typename Keep>
constexpr std::size_t countOf(Keep keep) {
  return static_cast<std::size_t>(std::ranges::count_if(kControls, keep));
}

template <std::size_t Count, typename Keep>
constexpr std::array<ControlId, Count> idsOf(Keep keep) {
  std::array<ControlId, Count> ids{};
  std::size_t next = 0;
  for (const ControlEntry& entry : kControls) {
    if (keep(entry)) ids[next++] = entry.id;
  }
  return ids;
}

constexpr auto isLink = [](const ControlEntry& entry) { return entry.kind == Link; };
constexpr auto followsWidth = [](const ControlEntry& entry) { return entry.followsWidth; };
constexpr auto isMemo = [](const ControlEntry& entry) { return entry.kind == Memo; };

constexpr auto kLinks = idsOf<countOf(isLink)>(isLink);
constexpr auto kWidthFollowers = idsOf<countOf(followsWidth)>(followsWidth);
static_assert(countOf(isMemo) == 1, "the window has one name list");
constexpr ControlId kMemo = idsOf<1>(isMemo)[0];

constexpr FontFace kWindowFont{u"Tahoma", 11, false, kWindowTextColour};  // 8 points at 96 dpi
constexpr FontFace kLinkFont{u"新宋体", 15, true, 0x0000FF};

constexpr std::array<std::u16string_view, 2> kWordPatterns = {u"*.doc", u"*.docx"};
constexpr FileFilter kWordFilter{u"word文档", kWordPatterns};

// The build sets both (app/form/CMakeLists.txt), in UTF-8.
constexpr char kSite[] = BATCHPRINT_SITE_ADDRESS;
constexpr char kContact[] = BATCHPRINT_CONTACT_ADDRESS;

}  // namespace

std::span<const ControlEntry> controls() { return kControls; }

const ControlEntry& control(ControlId id) {
  for (const ControlEntry& entry : kControls) {
    if (entry.id == id) return entry;
  }
  throw std::out_of_range("no such control");
}

const FontFace& font(FontKind kind) { return kind == FontKind::Link ? kLinkFont : kWindowFont; }

std::span<const ControlId> tabOrder() { return kTabOrder; }

std::span<const ControlId> links() { return kLinks; }

std::span<const ControlId> widthFollowers() { return kWidthFollowers; }

ControlId memo() { return kMemo; }

const FileFilter& openFileFilter() { return kWordFilter; }

std::u16string_view siteAddress() {
  static const std::u16string address = base::fromUtf8(kSite);
  return address;
}

std::u16string_view contactAddress() {
  static const std::u16string address = base::fromUtf8(kContact);
  return address;
}

int scaled(int designPixels, int dpi) {
  // Rounded half away from zero, as MulDiv does.
  const long long product = static_cast<long long>(designPixels) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

Rect scaled(const Rect& design, int dpi) {
  return {scaled(design.left, dpi), scaled(design.top, dpi), scaled(design.width, dpi), scaled(design.height, dpi)};
}

Point centredOn(const Rect& desktop, Size window) {
  const int left = desktop.left + desktop.width / 2 - window.width / 2;
  const int top = desktop.top + desktop.height / 2 - window.height / 2;
  return {std::max(desktop.left, left), std::max(desktop.top, top)};
}

}  // namespace form

#pragma once
// The window as designed: every control with its kind, place and size on the client area (laid
// out for 96 pixels per inch), caption, font and place in the tab order. Both views build the
// window from this table.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace form {

enum class ControlId {
  Label1,
  Label2,
  Label3,
  Label4,
  Label5,
  Label6,
  Label7,
  Image1,
  Label8,
  Label9,
  Edit1,
  Button1,
  Edit2,
  Edit3,
  Edit4,
  Memo1,
  Button2,
  Button3,
  Button4,
  Button5,
  ComboBox1,
  Button6,
  Label10,
  Label11,
  Label12,
  Button7,
};

enum class ControlKind {
  Label,   // sizes itself to its caption from its top-left corner
  Link,    // a label that is clicked
  Image,   // the banner, stretched to its size
  Edit,    // one line
  Memo,    // many lines, wrapping, vertical scroll bar always shown
  Button,  // never the default or the cancel button
  Choice,  // a drop-down list of fixed items, not editable; bounds.height is the closed box's
};

enum class FontKind { Window, Link };

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct FontFace {
  std::u16string_view family;
  int pixelHeight = 0;  // character height at 96 pixels per inch
  bool underline = false;
  std::uint32_t colour = 0;  // 0xRRGGBB; kWindowTextColour for the system's window text
};
inline constexpr std::uint32_t kWindowTextColour = 0xFFFFFFFF;

struct ControlEntry {
  ControlId id;
  std::u16string_view name;  // "Edit1": also the name tests find the control by
  ControlKind kind;
  Rect bounds;  // for labels and links the size of the design text; they size themselves
  std::u16string_view caption;
  FontKind font = FontKind::Window;
  std::optional<int> tabOrder;                   // none: takes no focus
  bool followsWidth = false;                     // keeps its left edge and spans the client area's width
  bool startsHidden = false;                     // shown by the logic when it applies
  std::span<const std::u16string_view> items{};  // a choice's items, in their order
};

inline constexpr std::u16string_view kCaption = u"岚舟word表格智能批量打印";
inline constexpr Size kClientSize{384, 583};
inline constexpr int kDesignDpi = 96;
inline constexpr std::u16string_view kStatusCaption = u"状态：";

// In the order the window creates them.
std::span<const ControlEntry> controls();
const ControlEntry& control(ControlId id);
const FontFace& font(FontKind kind);
// The focus-taking controls in tab order; Tab from the last goes back to the first.
std::span<const ControlId> tabOrder();
// The link labels, in the table's order.
std::span<const ControlId> links();
// The controls that keep their left edge and span the client area's width, in the table's order.
std::span<const ControlId> widthFollowers();
// The one memo: the name list the paste and clear buttons act on.
ControlId memo();

// The output choice's items, by their place in ComboBox1.
enum class OutputItem { Printer = 0, PdfFiles = 1 };
// The folder PDF files go to by default, inside the user's Documents; made when a run needs it.
inline constexpr std::u16string_view kDefaultPdfFolderName = u"BatchPrint";
inline constexpr std::u16string_view kPdfFolderCaption = u"保存到：";
inline constexpr std::u16string_view kFolderDialogTitle = u"选择保存 PDF 文件的文件夹";
inline constexpr std::u16string_view kPhotoFolderDialogTitle = u"选择照片所在的文件夹";

// The open-file dialog's one filter entry.
struct FileFilter {
  std::u16string_view description;                // "word文档"
  std::span<const std::u16string_view> patterns;  // "*.doc", "*.docx"
};
const FileFilter& openFileFilter();

// Where the two link labels lead; fixed when the program is built.
std::u16string_view siteAddress();
std::u16string_view contactAddress();

// A length of the design scaled to dpi pixels per inch, rounded to the nearest pixel.
int scaled(int designPixels, int dpi);
Rect scaled(const Rect& design, int dpi);

// A window of the given size centred on the desktop (the area all monitors span), halves
// rounded down, never left of or above the desktop's top-left corner.
Point centredOn(const Rect& desktop, Size window);

}  // namespace form

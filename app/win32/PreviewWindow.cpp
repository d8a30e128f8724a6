/*
 * Shows one page with marks over its cells and placeholders, and hands the user's clicks and
 * choices to a PreviewDialog together with the window itself. showPage and showNote store what
 * they are given and ask for a repaint, and painting works from that stored state. Most calls into
 * the dialog go through looking, which admits one at a time and puts off closing until it has
 * returned. The geometry is worked out afresh from the client area: the note at the bottom, the
 * row of controls above it, the page in the rest, so that painting, layout and clicks agree.
 */
#include "app/win32/PreviewWindow.h"

#include <algorithm>
#include <cmath>

#include "app/windows/EmfHeader.h"
#include "app/windows/GdiOwners.h"
#include "base/Failure.h"
#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"

namespace win32 {

using app::GdiObject;
using app::MemoryDc;
using app::Selection;
using app::WindowDc;

namespace {

constexpr wchar_t kWindowClass[] = L"BatchPrintPreview";
// Posted once the dialog has painted: the first look takes a moment, the window shows meanwhile.
constexpr UINT kOpened = WM_APP + 1;
// The controls paint themselves: the buffered page must not cover them.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;

// Clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kCaptionId = 100;
constexpr int kChoiceId = 101;
constexpr int kClearId = 102;
constexpr int kHeaderRowId = 103;

// The strip of the choice at the design DPI: the caption, the choice and the button in a row.
constexpr int kRowHeight = 23;
constexpr int kCaptionWidth = 100;
constexpr int kChoiceWidth = 180;
constexpr int kChoiceListHeight = 200;  // dropped down
constexpr int kClearWidth = 80;
constexpr int kHeaderRowWidth = 110;
constexpr int kGap = 4;

constexpr COLORREF kBackground = RGB(128, 128, 128);
constexpr COLORREF kCellFrame = RGB(0, 120, 215);
constexpr COLORREF kFirstFrame = RGB(220, 0, 0);
constexpr COLORREF kFurtherFrame = RGB(0, 140, 80);
// Laid over a filled cell by AND, so that its text stays black.
constexpr COLORREF kFirstFill = RGB(255, 236, 160);
constexpr COLORREF kFurtherFill = RGB(190, 235, 205);
constexpr COLORREF kPlaceholderFrame = RGB(150, 0, 200);
// A placeholder's outline lies this far outside its text, which stays readable.
constexpr int kPlaceholderMargin = 2;
constexpr DWORD kAndPattern = 0x00A000C9;  // DPa

// Reads the last error, so it has to be called straight after the call that failed, before another
// one can overwrite it.
base::Failure windowFailure() {
  return base::Failure(u"无法打开预览窗口（" + automation::systemMessage(GetLastError()) + u"），请关闭一些程序后再试");
}

// The child starts with no size or place; layout gives it both. The font is only lent to the
// control, so it must outlive the window.
HWND createChild(HWND parent, HINSTANCE instance, const wchar_t* className, const std::wstring& text, DWORD style,
                 int id, HFONT font) {
  HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!child) throw windowFailure();
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// An empty text counts as one line, so the note's strip keeps its room when there is nothing to
// say; "a\nb" counts as two.
int lineCount(const std::u16string& text) { return 1 + static_cast<int>(std::ranges::count(text, u'\n')); }

// Rounds the edges and not the width, so that boxes sharing an edge on the page share it on the
// screen. A left of 10.4 with a width of 5.3 gives 10 and 16, where a rounded width would end at
// 15.
RECT pixels(const form::RectF& r) {
  return {std::lround(r.left), std::lround(r.top), std::lround(r.left + r.width), std::lround(r.top + r.height)};
}

// Centred over the owner, at most the owner's monitor's work area and inside it.
RECT placeOver(HWND owner, SIZE size) {
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  // Limited to the work area first, which keeps the upper bound of each clamp below from falling
  // under its lower one. An owner from 100 to 500 and a width of 560 give a left edge of (100 +
  // 500 - 560) / 2 = 20.
  const LONG width = std::min(size.cx, work.right - work.left), height = std::min(size.cy, work.bottom - work.top);
  LONG left = (ownerRect.left + ownerRect.right - width) / 2, top = (ownerRect.top + ownerRect.bottom - height) / 2;
  left = std::clamp(left, work.left, work.right - width);
  top = std::clamp(top, work.top, work.bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace

PreviewWindow::PreviewWindow(HINSTANCE instance, HWND owner, int dpi, HFONT font, form::PreviewDialog& dialog)
    : owner_(owner), dpi_(dpi), font_(font), dialog_(dialog) {
  const RECT place = placeOver(owner, {form::scaled(560, dpi), form::scaled(800, dpi)});
  create(instance, {.name = kWindowClass}, base::wide(form::kPreviewCaption), kWindowStyle, {place.left, place.top},
         {place.right - place.left, place.bottom - place.top}, owner, &windowFailure);
  {
    // The line height is measured with the font the window draws in, and before the first layout,
    // because both strips are sized by it.
    const WindowDc dc = WindowDc::client(handle());
    const Selection selected(dc.get(), font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    lineHeight_ = metrics.tmHeight;
  }
  try {
    createControls(instance);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the window is taken
    // down here before the error goes on.
    close();
    throw;
  }
  // Needed although WM_SIZE calls it too: a size message that comes before the choice exists is
  // passed over by layout.
  layout();
}

void PreviewWindow::createControls(HINSTANCE instance) {
  // Made in tab order: the choice, the button, then the check box.
  caption_ = createChild(handle(), instance, L"STATIC", base::wide(form::kFieldChoiceCaption), SS_LEFT | SS_NOPREFIX,
                         kCaptionId, font_);
  choice_ = createChild(handle(), instance, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kChoiceId,
                        font_);
  // A push button, never the default: Enter clears nothing.
  clear_ = createChild(handle(), instance, L"BUTTON", base::wide(form::kClearFurtherCaption),
                       WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, kClearId, font_);
  // Checked by the logic, not by the click: a click during a look changes nothing.
  headerRow_ = createChild(handle(), instance, L"BUTTON", base::wide(form::kHeaderRowCaption), WS_TABSTOP | BS_CHECKBOX,
                           kHeaderRowId, font_);
}

PreviewWindow::~PreviewWindow() { close(); }

PreviewWindow* PreviewWindow::of(HWND window) { return static_cast<PreviewWindow*>(behind(window, kWindowClass)); }

// Disables the owner and runs a message loop of its own until the window is gone, the program is
// asked to quit or GetMessageW fails. The owner is enabled again by close, whichever way the loop
// ends.
void PreviewWindow::runModal() {
  EnableWindow(owner_, FALSE);
  ShowWindow(handle(), SW_SHOWNORMAL);
  SetFocus(choice_);
  UpdateWindow(handle());
  std::optional<int> quit;
  MSG msg;
  while (handle()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      quit = static_cast<int>(msg.wParam);
      break;
    }
    // Tab, Esc and the other dialog keys are dealt with here; a message it has handled must not be
    // dispatched a second time.
    if (IsDialogMessageW(handle(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  close();
  if (IsWindow(owner_)) SetActiveWindow(owner_);
  // GetMessageW has taken WM_QUIT off the queue, so it is posted again with its exit code for the
  // loop that called this one.
  if (quit) PostQuitMessage(*quit);
}

// May be called repeatedly: the message loop, the destructor, WM_CLOSE and a finished look all end
// here, and without a window it does nothing.
void PreviewWindow::close() {
  if (!handle()) return;
  // The owner first: otherwise the system activates some other program's window.
  EnableWindow(owner_, TRUE);
  DestroyWindow(handle());
}

LRESULT PreviewWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole, from a buffer
    case WM_PAINT:
      paintBuffered();
      // Set before posting, so that later repaints do not open the dialog again.
      if (!openPosted_) {
        openPosted_ = true;
        PostMessageW(handle(), kOpened, 0, 0);
      }
      return 0;
    case kOpened: looking([this] { dialog_.opened(*this); }); return 0;
    case WM_SIZE:
      layout();
      return 0;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign: 0xFFFF is -1, not 65535, as happens for points left of
      // or above the client area.
      clicked({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, (wParam & MK_CONTROL) != 0);
      return 0;
    case WM_COMMAND: command(wParam); return 0;
    case WM_ACTIVATE: keptFocus_.activated(handle(), wParam); break;
    case WM_SETFOCUS:
      if (choice_) keptFocus_.giveBack(choice_);
      return 0;
    case WM_CLOSE:
      // A look still uses the window and its controls, and may let messages in while it runs. The
      // wish is only noted, and looking carries it out afterwards.
      if (looking_) {
        closeAsked_ = true;
      } else {
        close();
      }
      return 0;
    case WM_NCDESTROY:
      // The show methods and layout test these handles, so a call that comes after the window is
      // destroyed finds null and sends nothing to a dead control.
      caption_ = choice_ = clear_ = headerRow_ = nullptr;  // they went with the window
      keptFocus_.forget();
      return 0;
    default: break;
  }
  return DefWindowProcW(handle(), message, wParam, lParam);
}

// Runs an action and turns whatever it throws into the note, since an exception must not travel
// out through the window procedure into the system's code.
template <typename Action>
void PreviewWindow::guarded(Action action) {
  try {
    action();
  } catch (...) {
    showNote(base::describeCurrentException());
  }
}

// Runs one look at a time and drops a second one asked for meanwhile, rather than queueing it. As
// guarded catches what the look throws, the flag is cleared on failure too, and a close asked for
// during the look follows last, when nothing uses the window any more.
template <typename Look>
void PreviewWindow::looking(Look look) {
  if (looking_) return;
  looking_ = true;
  guarded(look);
  looking_ = false;
  if (closeAsked_) close();
}

void PreviewWindow::command(WPARAM wParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDCANCEL) {
    // Sent on as WM_CLOSE, so that Esc is put off during a look just like the close button.
    PostMessageW(handle(), WM_CLOSE, 0, 0);  // Esc, through the dialog keys
  } else if (id == kChoiceId && code == CBN_SELCHANGE) {
    // The user's pick only: CB_SETCURSEL sends none. No look, so also while one is under way.
    const auto item = static_cast<int>(SendMessageW(choice_, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected, which is no item to pass on.
    if (item >= 0) guarded([&] { dialog_.fieldChosen(*this, item); });
  } else if (id == kClearId && code == BN_CLICKED) {
    looking([this] { dialog_.clearFurtherClicked(*this); });
  } else if (id == kHeaderRowId && code == BN_CLICKED) {
    // BS_CHECKBOX does not toggle itself, so the box still shows the old state and the wish is its
    // opposite: unchecked now means true. The box changes only when showHeaderRow is called.
    const bool checked = SendMessageW(headerRow_, BM_GETCHECK, 0, 0) != BST_CHECKED;
    looking([&] { dialog_.headerRowChosen(*this, checked); });
  }
}

// Turns a click into a point on the page with the same fit the painting uses. Clicks during a look
// or before there is a page are ignored.
void PreviewWindow::clicked(POINT at, bool nextField) {
  if (looking_ || !page_) return;
  RECT client{};
  GetClientRect(handle(), &client);
  const auto fitted = fit(client);
  if (!fitted) return;
  const form::PointF point = fitted->onPage({double(at.x), double(at.y)});
  looking([&] { dialog_.clickedAt(*this, point.x, point.y, nextField); });
}

void PreviewWindow::showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                             const std::vector<form::PlaceholderMark>& placeholders) {
  page_ = page;
  marks_ = marks;
  placeholders_ = placeholders;
  // Both pictures are dropped first, so that at most one is held and a page whose picture is empty
  // does not show the previous one.
  metafile_.reset();
  bitmap_ = {};
  if (app::emf::isEmf(page.picture)) {
    // The metafile is built from a copy of the bytes, so it does not depend on the page's buffer.
    metafile_.reset(SetEnhMetaFileBits(static_cast<UINT>(page.picture.size()), page.picture.data()));
  } else if (!page.picture.empty()) {
    bitmap_ = decodePicture(page.picture.data(), page.picture.size());
  }
  if (handle()) InvalidateRect(handle(), nullptr, FALSE);
}

void PreviewWindow::showNote(const std::u16string& text) {
  // Compared before note_ is replaced, while the old text is still there to count.
  const bool otherHeight = lineCount(text) != lineCount(note_);
  note_ = text;
  if (!handle()) return;
  // Another number of lines moves the choice and resizes the page.
  if (otherHeight) {
    layout();
  } else {
    InvalidateRect(handle(), nullptr, FALSE);
  }
}

void PreviewWindow::showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) {
  if (!choice_) return;
  // Filled again only when the items change: a pick is told from inside the box's own handling
  // of it, which must not find its list emptied.
  if (items != items_) {
    SendMessageW(choice_, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
      const std::wstring text = base::wide(item);
      SendMessageW(choice_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    items_ = items;
  }
  // Set on each call, even when the items are unchanged, since the chosen one may differ; -1 would
  // clear the selection.
  SendMessageW(choice_, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  // A disabled button keeps no focus: the keys would reach nothing.
  if (!furtherMapped && GetFocus() == clear_) SetFocus(choice_);
  EnableWindow(clear_, furtherMapped);
}

void PreviewWindow::showHeaderRow(bool checked) {
  if (headerRow_) SendMessageW(headerRow_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int PreviewWindow::margin() const { return form::scaled(8, dpi_); }

// The note's lines with a margin above and below, measured up from the bottom. At 96 DPI, two
// lines of 16 pixels take 2 * 16 + 2 * 8 = 48. In a window too low for that the strip begins at
// the client's top instead of above it.
RECT PreviewWindow::noteStrip(const RECT& client) const {
  const int height = lineCount(note_) * lineHeight_ + 2 * margin();
  return {client.left, std::max(client.top, client.bottom - height), client.right, client.bottom};
}

// Sits directly on the note's strip, so it moves up as the note grows. At 96 DPI it is 23 + 8 = 31
// pixels high: with a client 700 high and a note of 48, it runs from 621 to 652.
RECT PreviewWindow::choiceStrip(const RECT& client) const {
  const RECT note = noteStrip(client);
  const int height = form::scaled(kRowHeight, dpi_) + margin();
  return {client.left, std::max(client.top, note.top - height), client.right, note.top};
}

// Places the controls from left to right, each starting where the last one ended plus a gap. At 96
// DPI they start at 8, 112, 300 and 388 and the row ends at 498, within the 560 the window opens
// with. Does nothing until the choice exists.
void PreviewWindow::layout() {
  if (!handle() || !choice_) return;
  RECT client{};
  GetClientRect(handle(), &client);
  const RECT strip = choiceStrip(client);
  const int row = form::scaled(kRowHeight, dpi_), gap = form::scaled(kGap, dpi_);
  const int top = strip.top + margin();
  int left = client.left + margin();
  // The caption is one text line high and centred in the row: with a line of 16 in a row of 23 it
  // is moved down by 3.
  SetWindowPos(caption_, nullptr, left, top + (row - lineHeight_) / 2, form::scaled(kCaptionWidth, dpi_), lineHeight_,
               SWP_NOZORDER | SWP_NOACTIVATE);
  left += form::scaled(kCaptionWidth, dpi_) + gap;
  // A drop-down list's window height is its list's; the closed box takes the font's height.
  RECT closed{};
  GetWindowRect(choice_, &closed);
  const int closedHeight = closed.bottom - closed.top;
  SetWindowPos(choice_, nullptr, left, top + std::max(0, (row - closedHeight) / 2), form::scaled(kChoiceWidth, dpi_),
               form::scaled(kChoiceListHeight, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
  left += form::scaled(kChoiceWidth, dpi_) + 2 * gap;
  SetWindowPos(clear_, nullptr, left, top, form::scaled(kClearWidth, dpi_), row, SWP_NOZORDER | SWP_NOACTIVATE);
  left += form::scaled(kClearWidth, dpi_) + 2 * gap;
  SetWindowPos(headerRow_, nullptr, left, top, form::scaled(kHeaderRowWidth, dpi_), row, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(handle(), nullptr, FALSE);
}

// The single source of the page's place on screen: the client area above the choice's strip, less
// a margin on each side. Empty while there is no page, which callers must check.
std::optional<form::PageFit> PreviewWindow::fit(const RECT& client) const {
  if (!page_) return std::nullopt;
  const int m = margin();
  const RECT strip = choiceStrip(client);
  const form::RectF area{double(client.left + m), double(client.top + m), double(client.right - client.left - 2 * m),
                         double(strip.top - client.top - 2 * m)};
  return form::PageFit::of(area, page_->pageWidth, page_->pageHeight);
}

std::optional<RECT> PreviewWindow::clientRectOf(const batch::PageBox& box) const {
  RECT client{};
  GetClientRect(handle(), &client);
  const auto fitted = fit(client);
  if (!fitted) return std::nullopt;
  return pixels(fitted->drawn(box));
}

// Draws into a bitmap and copies it over in one go, so that no half-painted state is seen; the
// background is not erased beforehand. BeginPaint and EndPaint run even when there is nothing to
// draw, as otherwise the area would stay invalid and WM_PAINT would keep coming.
void PreviewWindow::paintBuffered() {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(handle(), &ps);
  RECT client{};
  GetClientRect(handle(), &client);
  if (client.right > 0 && client.bottom > 0) {
    const MemoryDc buffer(CreateCompatibleDC(target));
    const GdiObject bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    if (buffer && bitmap) {
      // Declared after the bitmap and so destroyed before it: GDI does not delete a bitmap that is
      // still selected into a device context.
      const Selection selected(buffer.get(), bitmap.get());
      paint(buffer.get(), client);
      BitBlt(target, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(handle(), &ps);
}

void PreviewWindow::paintPlaceholders(HDC dc, const form::PageFit& fitted) const {
  // Over the cells, as they may stand in one: a dashed outline and the field's number over its
  // right end, or under it where the page has no room above.
  // Short dashes, as Qt's: PS_DASH's are longer than a short placeholder's outline.
  const LOGBRUSH colour{BS_SOLID, kPlaceholderFrame, 0};
  const DWORD dashes[] = {4, 2};
  // Lengths given by the caller need PS_USERSTYLE; for a cosmetic pen they count in style units,
  // not in page or scaled units.
  const GdiObject pen(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &colour, 2, dashes));
  const GdiObject badgeFill(CreateSolidBrush(kPlaceholderFrame));
  const Selection noFill(dc, GetStockObject(NULL_BRUSH));
  const Selection font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const LONG pageTop = pixels(fitted.page()).top;
  const int outside = form::scaled(kPlaceholderMargin, dpi_);
  for (const form::PlaceholderMark& mark : placeholders_) {
    RECT box = pixels(fitted.drawn(mark.box));
    InflateRect(&box, outside, outside);
    {
      const Selection selected(dc, pen.get());
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    // A placeholder with no field of its own, numbered 0 or less, is shown with a question mark.
    const std::wstring label = mark.field > 0 ? std::to_wstring(mark.field) : std::wstring(L"?");
    SIZE extent{};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
    const LONG height = lineHeight_ + form::scaled(2, dpi_);
    RECT badge{box.right - extent.cx - form::scaled(6, dpi_), box.top - height, box.right, box.top};
    // Moves the badge from above the outline to just under it. With an outline from 5 to 20, a
    // badge 18 high and a page starting at 0, its top of -13 is shifted by 33 to 20.
    if (badge.top < pageTop) OffsetRect(&badge, 0, box.bottom - badge.top);
    FillRect(dc, &badge, static_cast<HBRUSH>(badgeFill.get()));
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &badge,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// Paints the whole client area back to front: background, page, cell frames, filled cells,
// placeholders, then the strips with the note. The order decides what covers what, and nothing is
// changed but the device context.
void PreviewWindow::paint(HDC dc, const RECT& client) const {
  const GdiObject background(CreateSolidBrush(kBackground));
  FillRect(dc, &client, static_cast<HBRUSH>(background.get()));

  if (const auto fitted = fit(client)) {
    const RECT page = pixels(fitted->page());
    // White paper first, since a metafile draws only its own content and would leave the grey
    // showing through.
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (metafile_) {
      PlayEnhMetaFile(dc, metafile_.get(), &page);
    } else if (bitmap_.bitmap) {
      drawPicture(dc, bitmap_, page);
    }
    const GdiObject cellPen(CreatePen(PS_SOLID, 1, kCellFrame));
    const int frameWidth = std::max(2, form::scaled(2, dpi_));
    const GdiObject firstPen(CreatePen(PS_INSIDEFRAME, frameWidth, kFirstFrame));
    const GdiObject furtherPen(CreatePen(PS_INSIDEFRAME, frameWidth, kFurtherFrame));
    const GdiObject firstFill(CreateSolidBrush(kFirstFill));
    const GdiObject furtherFill(CreateSolidBrush(kFurtherFill));
    const GdiObject firstBadge(CreateSolidBrush(kFirstFrame));
    const GdiObject furtherBadge(CreateSolidBrush(kFurtherFrame));
    // Rectangle fills with the current brush, so the empty one is selected for the cells' outlines
    // to leave the page's text visible.
    const Selection noFill(dc, GetStockObject(NULL_BRUSH));
    // Finds a cell's mark by row and column, or null for a cell that is not filled; the two passes
    // below use it to share out the cells between them.
    const auto markOf = [&](const batch::PreviewCell& c) -> const form::CellMark* {
      for (const form::CellMark& m : marks_) {
        if (m.row == c.cell.row && m.column == c.cell.column) return &m;
      }
      return nullptr;
    };
    for (const batch::PreviewCell& c : page_->cells) {
      if (markOf(c)) continue;
      const RECT box = pixels(fitted->drawn(c.box));
      const Selection pen(dc, cellPen.get());
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    // The filled cells last, so that their frames lie over their neighbours'; numbered once more
    // than one field is filled.
    const bool numbered = marks_.size() > 1;
    const Selection font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    for (const batch::PreviewCell& c : page_->cells) {
      const form::CellMark* mark = markOf(c);
      if (!mark) continue;
      const bool first = mark->field == 1;
      const RECT box = pixels(fitted->drawn(c.box));
      {
        const Selection fill(dc, (first ? firstFill : furtherFill).get());
        // On white paper the result is the fill colour itself, as 255 AND 236 is 236, while black
        // text stays 0. The brush is selected for this block only, so the empty one is back for
        // the frame.
        PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, kAndPattern);
      }
      {
        // PS_INSIDEFRAME keeps the wide frame within the cell's box; an ordinary wide pen would be
        // centred on the edge and spill into the neighbours.
        const Selection pen(dc, (first ? firstPen : furtherPen).get());
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
      }
      if (!numbered) continue;
      const std::wstring label = std::to_wstring(mark->field);
      SIZE extent{};
      GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
      // In the top right corner, where a cell's text seldom reaches.
      RECT badge{box.right - extent.cx - form::scaled(6, dpi_), box.top, box.right,
                 box.top + lineHeight_ + form::scaled(2, dpi_)};
      FillRect(dc, &badge, static_cast<HBRUSH>((first ? firstBadge : furtherBadge).get()));
      DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &badge,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    paintPlaceholders(dc, *fitted);
  }

  // The choice's strip and the note's under it, in the controls' colour.
  const RECT strips{client.left, choiceStrip(client).top, client.right, client.bottom};
  // Filled after the page, so that anything drawn past the page's area is covered before the note
  // is written.
  FillRect(dc, &strips, GetSysColorBrush(COLOR_BTNFACE));
  const RECT strip = noteStrip(client);
  const Selection font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Line by line, so that each too long for the width ends in "…" of its own.
  const std::wstring text = base::wide(note_);
  std::size_t start = 0;
  // The test is <= so that an empty note and a last line after a trailing break still count,
  // matching lineCount. For "a\nb" start goes 0, 2, 4 and the loop ends after two lines, 4 being
  // past the size of 3.
  for (int i = 0; start <= text.size(); ++i) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    RECT line{strip.left + margin(), strip.top + margin() + i * lineHeight_, strip.right - margin(),
              strip.top + margin() + (i + 1) * lineHeight_};
    DrawTextW(dc, text.c_str() + start, static_cast<int>(end - start), &line,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    start = end + 1;
  }
}

}  // namespace win32

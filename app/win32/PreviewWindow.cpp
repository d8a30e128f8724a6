#include "app/win32/PreviewWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/Failure.h"
#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"

namespace win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"BatchPrintPreview";
// Posted once the dialog has painted: the first look takes a moment, the window shows meanwhile.
constexpr UINT kOpened = WM_APP + 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

constexpr COLORREF kBackground = RGB(128, 128, 128);
constexpr COLORREF kCellFrame = RGB(0, 120, 215);
constexpr COLORREF kCurrentFrame = RGB(220, 0, 0);
// Laid over the current cell by AND, so that its text stays black.
constexpr COLORREF kCurrentFill = RGB(255, 236, 160);
constexpr DWORD kAndPattern = 0x00A000C9;  // DPa

base::Failure windowFailure() {
  return base::Failure(u"无法打开预览窗口（" + automation::systemMessage(GetLastError()) + u"），请关闭一些程序后再试");
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(instance, kWindowClass, &windowClass)) return;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&windowClass)) throw windowFailure();
}

// Word's page picture: an EMF begins with its EMR_HEADER record.
bool isEnhancedMetafile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 44) return false;
  std::uint32_t type = 0, signature = 0;
  std::memcpy(&type, bytes.data(), 4);
  std::memcpy(&signature, bytes.data() + 40, 4);
  return type == 1 && signature == 0x464D4520;  // EMR_HEADER, " EMF"
}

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
  const LONG width = std::min(size.cx, work.right - work.left), height = std::min(size.cy, work.bottom - work.top);
  LONG left = (ownerRect.left + ownerRect.right - width) / 2, top = (ownerRect.top + ownerRect.bottom - height) / 2;
  left = std::clamp(left, work.left, work.right - width);
  top = std::clamp(top, work.top, work.bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace

PreviewWindow::PreviewWindow(HINSTANCE instance, HWND owner, int dpi, HFONT font, form::PreviewDialog& dialog)
    : owner_(owner), dpi_(dpi), font_(font), dialog_(dialog) {
  registerWindowClass(instance, &PreviewWindow::windowProc);
  const RECT place = placeOver(owner, {form::scaled(560, dpi), form::scaled(800, dpi)});
  const std::wstring caption = base::wide(form::kPreviewCaption);
  window_ = CreateWindowExW(0, kWindowClass, caption.c_str(), kWindowStyle, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, owner, nullptr, instance, this);
  if (!window_) throw windowFailure();
  const WindowDc dc = WindowDc::client(window_);
  const Selection selected(dc.get(), font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  lineHeight_ = metrics.tmHeight;
}

PreviewWindow::~PreviewWindow() { close(); }

PreviewWindow* PreviewWindow::of(HWND window) {
  wchar_t name[64] = {};
  if (!GetClassNameW(window, name, 64) || std::wstring_view(name) != kWindowClass) return nullptr;
  return reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void PreviewWindow::runModal() {
  EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  std::optional<int> quit;
  MSG msg;
  while (window_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      quit = static_cast<int>(msg.wParam);
      break;
    }
    if (IsDialogMessageW(window_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  close();
  if (IsWindow(owner_)) SetActiveWindow(owner_);
  if (quit) PostQuitMessage(*quit);
}

void PreviewWindow::close() {
  if (!window_) return;
  // The owner first: otherwise the system activates some other program's window.
  EnableWindow(owner_, TRUE);
  DestroyWindow(window_);
}

LRESULT CALLBACK PreviewWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<PreviewWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT PreviewWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole, from a buffer
    case WM_PAINT:
      paintBuffered();
      if (!openPosted_) {
        openPosted_ = true;
        PostMessageW(window_, kOpened, 0, 0);
      }
      return 0;
    case kOpened: looking([this] { dialog_.opened(*this); }); return 0;
    case WM_SIZE: InvalidateRect(window_, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: clicked({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}); return 0;
    case WM_COMMAND:
      // Esc, through the dialog keys
      if (LOWORD(wParam) == IDCANCEL) PostMessageW(window_, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      if (looking_) {
        closeAsked_ = true;
      } else {
        close();
      }
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

template <typename Look>
void PreviewWindow::looking(Look look) {
  if (looking_) return;
  looking_ = true;
  try {
    look();
  } catch (...) {
    showNote(base::describeCurrentException());
  }
  looking_ = false;
  if (closeAsked_) close();
}

void PreviewWindow::clicked(POINT at) {
  if (looking_ || !page_) return;
  RECT client{};
  GetClientRect(window_, &client);
  const auto fitted = fit(client);
  if (!fitted) return;
  const form::PointF point = fitted->onPage({double(at.x), double(at.y)});
  looking([&] { dialog_.clickedAt(*this, point.x, point.y); });
}

void PreviewWindow::showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current) {
  page_ = page;
  current_ = current;
  metafile_.reset();
  bitmap_ = {};
  if (isEnhancedMetafile(page.picture)) {
    metafile_.reset(SetEnhMetaFileBits(static_cast<UINT>(page.picture.size()), page.picture.data()));
  } else if (!page.picture.empty()) {
    bitmap_ = decodePicture(page.picture.data(), page.picture.size());
  }
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void PreviewWindow::showNote(const std::u16string& text) {
  note_ = text;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

int PreviewWindow::margin() const { return form::scaled(8, dpi_); }

RECT PreviewWindow::noteStrip(const RECT& client) const {
  return {client.left, std::max(client.top, client.bottom - lineHeight_ - 2 * margin()), client.right, client.bottom};
}

std::optional<form::PageFit> PreviewWindow::fit(const RECT& client) const {
  if (!page_) return std::nullopt;
  const int m = margin();
  const RECT strip = noteStrip(client);
  const form::RectF area{double(client.left + m), double(client.top + m), double(client.right - client.left - 2 * m),
                         double(strip.top - client.top - 2 * m)};
  return form::PageFit::of(area, page_->pageWidth, page_->pageHeight);
}

std::optional<RECT> PreviewWindow::clientRectOf(const batch::PageBox& box) const {
  RECT client{};
  GetClientRect(window_, &client);
  const auto fitted = fit(client);
  if (!fitted) return std::nullopt;
  return pixels(fitted->drawn(box));
}

void PreviewWindow::paintBuffered() {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(window_, &ps);
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right > 0 && client.bottom > 0) {
    const MemoryDc buffer(CreateCompatibleDC(target));
    const GdiObject bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    if (buffer && bitmap) {
      const Selection selected(buffer.get(), bitmap.get());
      paint(buffer.get(), client);
      BitBlt(target, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(window_, &ps);
}

void PreviewWindow::paint(HDC dc, const RECT& client) const {
  const GdiObject background(CreateSolidBrush(kBackground));
  FillRect(dc, &client, static_cast<HBRUSH>(background.get()));

  if (const auto fitted = fit(client)) {
    const RECT page = pixels(fitted->page());
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (metafile_) {
      PlayEnhMetaFile(dc, metafile_.get(), &page);
    } else if (bitmap_.bitmap) {
      drawPicture(dc, bitmap_, page);
    }
    const GdiObject cellPen(CreatePen(PS_SOLID, 1, kCellFrame));
    const GdiObject currentPen(CreatePen(PS_INSIDEFRAME, std::max(2, form::scaled(2, dpi_)), kCurrentFrame));
    const GdiObject currentFill(CreateSolidBrush(kCurrentFill));
    const Selection noFill(dc, GetStockObject(NULL_BRUSH));
    const auto isCurrent = [&](const batch::PreviewCell& c) {
      return current_ && c.cell.row == current_->row && c.cell.column == current_->column;
    };
    for (const batch::PreviewCell& c : page_->cells) {
      if (isCurrent(c)) continue;
      const RECT box = pixels(fitted->drawn(c.box));
      const Selection pen(dc, cellPen.get());
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    // The current cell last, so that its frame lies over its neighbours'.
    for (const batch::PreviewCell& c : page_->cells) {
      if (!isCurrent(c)) continue;
      const RECT box = pixels(fitted->drawn(c.box));
      {
        const Selection fill(dc, currentFill.get());
        PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, kAndPattern);
      }
      const Selection pen(dc, currentPen.get());
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
  }

  const RECT strip = noteStrip(client);
  FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
  RECT line{strip.left + margin(), strip.top, strip.right - margin(), strip.bottom};
  const Selection font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const std::wstring text = base::wide(note_);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace win32

/*
 * Replaces the system's caption and frame of one window with its own. The window passes its
 * messages to handle, which picks a handler; a handler that returns nothing leaves the message to
 * the window. Hit testing turns a point into a hit code, the mouse handlers turn that code into
 * hot_ and pressed_, and a change there asks for a frame repaint, which draws off screen and
 * copies what lies around the client. Geometry is worked out anew from the window's size and dpi_.
 * attach must come first: until then handle declines messages.
 */
#include "app/win32/SkinFrame.h"

#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/form/FormTable.h"
#include "app/form/SkinLook.h"
#include "app/windows/GdiOwners.h"
#include "base/WideText.h"

namespace win32 {

using app::GdiObject;
using app::MemoryDc;
using app::Selection;
using app::WindowDc;

namespace {

namespace look = form::skin;

// COLORREF keeps red in its lowest byte, so the channels swap places: 0xFFFF8000 becomes
// 0x000080FF. The alpha byte is dropped.
COLORREF rgb(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A translucent colour laid over an opaque one.
COLORREF over(std::uint32_t wash, std::uint32_t base) {
  const int alpha = static_cast<int>(wash >> 24);
  const auto channel = [&](int shift) {
    const int w = (wash >> shift) & 0xFF, b = (base >> shift) & 0xFF;
    // Weighted by the wash's alpha: 255 at alpha 128 over 0 gives 128. The alpha of the base plays
    // no part.
    return (w * alpha + b * (255 - alpha)) / 255;
  };
  return RGB(channel(16), channel(8), channel(0));
}

// The colour step/steps of the way from a to b, channel by channel: 16 towards 32 at step 1 of 2
// gives 24. Step 0 is exactly a and step == steps exactly b. The result is opaque.
std::uint32_t mixed(std::uint32_t a, std::uint32_t b, int step, int steps) {
  const auto channel = [&](int shift) {
    const int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    // The channels are signed here so that y - x may be negative. The max keeps a gradient of a
    // single row, where steps is 0, from dividing by zero.
    return static_cast<std::uint32_t>(x + (y - x) * step / std::max(1, steps));
  };
  return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Uses the stock brush with a colour set on the DC, so there is no brush to create or delete.
// FillRect leaves out the right and bottom edges, and the DC keeps the brush colour afterwards.
void fill(HDC dc, const RECT& r, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// LineTo leaves out the end point: a one-pixel line from x 0 to 5 covers 0 to 4. Callers add or
// subtract one where the last pixel matters.
void line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width = 1) {
  // Locals go in reverse order, so the selection ends before the pen is deleted; GDI does not
  // delete a pen that is still selected.
  const GdiObject pen(CreatePen(PS_SOLID, width, colour));
  const Selection drawing(dc, pen.get());
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

RECT rectOf(const form::Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

// The sizing edge or corner a point on the border stands at.
LRESULT borderHit(const look::Edges& e) {
  // A corner has two edges set, so the sides are asked first and top or bottom within them. A
  // point with no edge set would end as HTBOTTOM, so this is for border points only.
  return e.left    ? (e.top      ? HTTOPLEFT
                      : e.bottom ? HTBOTTOMLEFT
                                 : HTLEFT)
         : e.right ? (e.top      ? HTTOPRIGHT
                      : e.bottom ? HTBOTTOMRIGHT
                                 : HTRIGHT)
         : e.top   ? HTTOP
                   : HTBOTTOM;
}

}  // namespace

void SkinFrame::attach(HWND window, int dpi) {
  // From here on handle takes messages, including those the calls below cause.
  window_ = window;
  // The skin draws the frame itself, also where the desktop composes windows.
  const DWMNCRENDERINGPOLICY policy = DWMNCRP_DISABLED;
  DwmSetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy);
  menu_.reset(CreatePopupMenu());
  const std::wstring restore = base::wide(look::restoreText), minimize = base::wide(look::minimizeText),
                     close = base::wide(look::closeText);
  AppendMenuW(menu_.get(), MF_STRING, kRestore, restore.c_str());
  AppendMenuW(menu_.get(), MF_STRING, kMinimize, minimize.c_str());
  AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu_.get(), MF_STRING, kClose, close.c_str());

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  // The tooltip class has to be registered before a window of it can be created.
  InitCommonControlsEx(&controls);
  tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                 0, 0, window, nullptr, nullptr, nullptr));
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // A tracking tool appears only on TTM_TRACKACTIVATE and, being absolute, exactly where
  // TTM_TRACKPOSITION puts it. showTip finds it again by the same hwnd and uId.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = window;
  tool.uId = 1;
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Last, because setDpi also gives the new font to the tooltip, which must exist by then.
  setDpi(dpi);
}

void SkinFrame::setDpi(int dpi) {
  dpi_ = dpi;
  const form::FontFace& font = form::font(form::FontKind::Window);
  const std::wstring family = base::wide(font.family);
  // The negative height asks for a character height rather than a cell height, which would include
  // the internal leading.
  titleFont_.reset(CreateFontW(-form::scaled(font.pixelHeight + look::titleFontGrowth, dpi), 0, 0, 0, FW_BOLD, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, family.c_str()));
  // The reset above ended the font the tooltip was using, so it gets the new one straight away.
  if (tooltip_) SendMessageW(tooltip_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), FALSE);
}

// The reverse of onNcCalcSize, so both must use the same metrics. With a frame of 4 and a caption
// of 30, a client of 400 × 300 needs a window of 408 × 334: the caption stands in for the frame at
// the top.
SIZE SkinFrame::windowSizeFor(SIZE client) const {
  const int f = form::scaled(look::frameWidth, dpi_);
  return {client.cx + 2 * f, client.cy + form::scaled(look::captionHeight, dpi_) + f};
}

form::skin::CaptionLayout SkinFrame::layout() const {
  RECT window{};
  GetWindowRect(window_, &window);
  return look::captionLayout(window.right - window.left, dpi_);
}

// In window coordinates, with the origin at the window's top left corner and not the client's.
// Part::None gives an empty rectangle, which contains no point.
RECT SkinFrame::partRect(Part part) const {
  const form::skin::CaptionLayout parts = layout();
  if (part == Part::Minimize) return rectOf(parts.minimize);
  if (part == Part::Close) return rectOf(parts.close);
  return {};
}

SkinFrame::Part SkinFrame::partAt(POINT window) const {
  for (Part part : {Part::Minimize, Part::Close}) {
    const RECT r = partRect(part);
    if (PtInRect(&r, window)) return part;
  }
  return Part::None;
}

// RDW_FRAME works only together with RDW_INVALIDATE. The call makes WM_NCPAINT due, which ends in
// paint; the child controls are left out.
void SkinFrame::redraw() { RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

void SkinFrame::showTip(Part part) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = 1;
  if (part == Part::None) {
    SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  // The text must live until the messages below have been sent; SendMessageW returns only after
  // the tooltip has handled them.
  const std::wstring text = base::wide(part == Part::Close ? look::closeText : look::minimizeText);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT window{};
  GetWindowRect(window_, &window);
  const RECT r = partRect(part);
  // Text and position are set before activation, so the tip does not show first with the previous
  // button's text or place.
  SendMessageW(tooltip_.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(window.left + r.left, window.top + r.bottom + 2));
  SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// Restore and Minimize exclude each other by the window's state, which is read just before the
// menu opens; Close is left enabled.
void SkinFrame::updateMenu() {
  const bool minimized = IsIconic(window_);
  EnableMenuItem(menu_.get(), kRestore, MF_BYCOMMAND | (minimized ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu_.get(), kMinimize, MF_BYCOMMAND | (minimized ? MF_GRAYED : MF_ENABLED));
}

void SkinFrame::popupSystemMenu(POINT screen) {
  updateMenu();
  // Without the window in the foreground, a click outside the menu might not close it.
  SetForegroundWindow(window_);
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND, and 0 when the menu is
  // dismissed. The command ids therefore start at 1.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu_.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, window_, nullptr));
  switch (chosen) {
    case kRestore: ShowWindow(window_, SW_RESTORE); break;
    case kMinimize: ShowWindow(window_, SW_MINIMIZE); break;
    // Posted, not sent, so this call and the handler above it have returned before the window may
    // be destroyed.
    case kClose: PostMessageW(window_, WM_CLOSE, 0, 0); break;
    default: break;
  }
}

// The menu opens at the client area's top left corner: a window at (100, 50) with a frame of 4 and
// a caption of 30 puts it at (104, 80).
void SkinFrame::popupSystemMenuAtCaption() {
  RECT window{};
  GetWindowRect(window_, &window);
  popupSystemMenu(
      {window.left + form::scaled(look::frameWidth, dpi_), window.top + form::scaled(look::captionHeight, dpi_)});
}

void SkinFrame::paint() {
  RECT window{};
  GetWindowRect(window_, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  if (w <= 0 || h <= 0) return;
  const WindowDc target = WindowDc::whole(window_);
  // Drawn into a bitmap and copied in one go, so the gradient and title do not flicker. The bitmap
  // is declared before its selection so that it outlives it.
  const MemoryDc dc(CreateCompatibleDC(target.get()));
  const GdiObject canvas(CreateCompatibleBitmap(target.get(), w, h));
  const Selection drawing(dc.get(), canvas.get());
  draw(dc.get(), w, h);

  // Only the non-client area: the client keeps what its controls drew.
  RECT client{};
  GetClientRect(window_, &client);
  // The client rectangle goes to screen and then to window coordinates, which the whole-window DC
  // uses: a client at (104, 80) in a window at (100, 50) comes to (4, 30).
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  ExcludeClipRect(target.get(), client.left, client.top, client.right, client.bottom);
  BitBlt(target.get(), 0, 0, w, h, dc.get(), 0, 0, SRCCOPY);
}

void SkinFrame::draw(HDC dc, int w, int h) const {
  const int f = form::scaled(look::frameWidth, dpi_);
  const int caption = form::scaled(look::captionHeight, dpi_);

  // The frame, its inner line and the outline.
  fill(dc, {0, 0, w, h}, rgb(look::palette::frame));
  // These lines run just outside the client. With w 100, h 80 and f 4 they stand at x 3, x 96 and
  // y 76. The bottom one stops at x 95, so the right one goes a pixel further down to fill the
  // corner (96, 76).
  line(dc, f - 1, caption, f - 1, h - f, rgb(look::palette::frameInner));
  line(dc, w - f, caption, w - f, h - f + 1, rgb(look::palette::frameInner));
  line(dc, f - 1, h - f, w - f, h - f, rgb(look::palette::frameInner));
  // The caption bar: a top-to-bottom gradient, a faint highlight under the outline.
  for (int y = 0; y < caption; ++y) {
    // Dividing by caption - 1 makes the first row exactly the top colour and the last row exactly
    // the bottom one.
    fill(dc, {0, y, w, y + 1}, rgb(mixed(look::palette::captionTop, look::palette::captionBottom, y, caption - 1)));
  }
  line(dc, 1, 1, w - 1, 1, over(look::palette::captionHighlight, look::palette::captionTop));
  SetDCBrushColor(dc, rgb(look::palette::outline));
  const RECT whole{0, 0, w, h};
  FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  const form::skin::CaptionLayout parts = look::captionLayout(w, dpi_);
  const auto icon = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_SMALL2, 0));
  // The window's own small icon comes first, then its class's; with neither, the icon's place
  // stays bare. Both handles are borrowed and must not be destroyed here.
  const HICON shown = icon ? icon : reinterpret_cast<HICON>(GetClassLongPtrW(window_, GCLP_HICONSM));
  if (shown)
    DrawIconEx(dc, parts.icon.left, parts.icon.top, shown, parts.icon.width, parts.icon.height, 0, nullptr, DI_NORMAL);

  // The title in bold, with a shadow one pixel under it.
  const int length = GetWindowTextLengthW(window_);
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length may exceed the real one, so the string is cut to the count actually
  // copied. The extra character above is room for the terminating null.
  title.resize(static_cast<std::size_t>(GetWindowTextW(window_, title.data(), length + 1)));
  {
    const Selection font(dc, titleFont_.get());
    SetBkMode(dc, TRANSPARENT);
    RECT text = rectOf(parts.title);
    RECT shadow = text;
    OffsetRect(&shadow, 0, 1);
    constexpr UINT kTitle = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    SetTextColor(dc, over(look::palette::titleShadow, look::palette::captionBottom));
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &shadow, kTitle);
    SetTextColor(dc, rgb(look::palette::captionText));
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, kTitle);
  }

  // The caption buttons: a rounded wash under the mouse, darker when pressed, the close one red.
  for (Part part : {Part::Minimize, Part::Close}) {
    const RECT r = partRect(part);
    const bool isClose = part == Part::Close;
    // The washes are translucent and need an opaque colour beneath; the middle of the gradient
    // stands for the whole button.
    const std::uint32_t base = mixed(look::palette::captionTop, look::palette::captionBottom, 1, 2);
    COLORREF wash = CLR_INVALID;
    // Pressed shows only while the mouse is also over the button; once dragged off, hot_ is None
    // and no wash is drawn.
    if (pressed_ == part && hot_ == part) {
      wash = isClose ? rgb(look::palette::closePressed) : over(look::palette::buttonPressedWash, base);
    } else if (hot_ == part) {
      wash = isClose ? rgb(look::palette::closeHover) : over(look::palette::buttonHoverWash, base);
    }
    if (wash != CLR_INVALID) {
      SetDCBrushColor(dc, wash);
      SetDCPenColor(dc, wash);
      const Selection brush(dc, GetStockObject(DC_BRUSH));
      const Selection pen(dc, GetStockObject(DC_PEN));
      // RoundRect takes the width and height of the corner's ellipse, hence twice the radius.
      const int radius = 2 * form::scaled(look::buttonRadius, dpi_);
      RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
    }
    const int g = form::scaled(look::glyphSize, dpi_);
    // Centres the glyph: a button from 10 to 40 with a glyph of 10 starts it at 20.
    const int gx = (r.left + r.right - g) / 2, gy = (r.top + r.bottom - g) / 2;
    const COLORREF ink = rgb(look::palette::captionText);
    if (isClose) {
      const int pen = std::max(1, form::scaled(1, dpi_));
      line(dc, gx, gy, gx + g, gy + g, ink, pen);
      // Ends at gx - 1 because the end point is not drawn; with a one-pixel pen both strokes then
      // cover the same g columns.
      line(dc, gx + g - 1, gy, gx - 1, gy + g, ink, pen);
    } else {
      // The minimize bar lies six tenths down the glyph: 6 pixels below gy for a glyph of 10.
      const int y = gy + g * 6 / 10;
      fill(dc, {gx, y, gx + g, y + std::max(2, form::scaled(2, dpi_))}, ink);
    }
  }
}

bool SkinFrame::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Messages that arrive while the window is being created, before attach, go to its own handling.
  if (!window_) return false;
  std::optional<LRESULT> answer;
  switch (message) {
    case WM_NCCALCSIZE: answer = onNcCalcSize(wParam, lParam); break;
    case WM_NCPAINT: answer = onNcPaint(); break;
    case WM_NCACTIVATE: answer = onNcActivate(); break;
    case WM_SETTEXT:
    case WM_SETICON: answer = onCaptionChange(message, wParam, lParam); break;
    case WM_NCHITTEST: answer = onNcHitTest(lParam); break;
    case WM_NCMOUSEMOVE: answer = onNcMouseMove(wParam); break;
    case WM_NCMOUSELEAVE: answer = onNcMouseLeave(); break;
    case WM_NCLBUTTONDOWN: answer = onNcLButtonDown(wParam); break;
    case WM_MOUSEMOVE: answer = onMouseMove(lParam); break;
    case WM_LBUTTONUP: answer = onLButtonUp(); break;
    case WM_CAPTURECHANGED: answer = onCaptureChanged(lParam); break;
    case WM_NCLBUTTONDBLCLK: answer = onNcLButtonDblClk(wParam); break;
    case WM_NCRBUTTONUP: answer = onNcRButtonUp(wParam, lParam); break;
    case WM_NCRBUTTONDOWN: answer = onNcRButtonDown(wParam); break;
    case WM_SYSCOMMAND: answer = onSysCommand(wParam, lParam); break;
    case WM_GETMINMAXINFO: answer = onGetMinMaxInfo(lParam); break;
    default: break;
  }
  // An answer of 0 and no answer both store 0 here; only the returned bool tells them apart.
  result = answer.value_or(0);
  return answer.has_value();
}

std::optional<LRESULT> SkinFrame::onNcCalcSize(WPARAM wParam, LPARAM lParam) const {
  // The client area is the window less the skin's frame and caption bar.
  auto* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  const int f = form::scaled(look::frameWidth, dpi_);
  r->left += f;
  r->right -= f;
  r->bottom -= f;
  r->top += form::scaled(look::captionHeight, dpi_);
  // A window smaller than its own frame gets an empty client area instead of a reversed one.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  return 0;
}

std::optional<LRESULT> SkinFrame::onNcPaint() {
  paint();
  return 0;
}

std::optional<LRESULT> SkinFrame::onNcActivate() {
  // Nothing of the system's caption is drawn; the skin looks the same either way.
  redraw();
  // TRUE lets the change of activation go ahead; passing the message to DefWindowProcW would draw
  // the system's caption.
  return TRUE;
}

std::optional<LRESULT> SkinFrame::onCaptionChange(UINT message, WPARAM wParam, LPARAM lParam) {
  // The default procedure stores the new text or icon first, as draw reads them back from the
  // window.
  const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
  redraw();
  return result;
}

std::optional<LRESULT> SkinFrame::onNcHitTest(LPARAM lParam) const {
  RECT window{};
  GetWindowRect(window_, &window);
  // Screen coordinates are signed: left of the primary monitor x may be 0xFFF6, which is -10 and
  // not 65526.
  const POINT at{static_cast<short>(LOWORD(lParam)) - window.left, static_cast<short>(HIWORD(lParam)) - window.top};
  const form::Size size{window.right - window.left, window.bottom - window.top};
  const int f = form::scaled(look::frameWidth, dpi_);
  const int grip = form::scaled(look::cornerGrip, dpi_);
  switch (look::areaAt({at.x, at.y}, size, f, grip, form::scaled(look::captionHeight, dpi_))) {
    case look::Area::Border: return borderHit(look::edgesAt({at.x, at.y}, size, f, grip));
    case look::Area::Caption: return captionHit(at);
    case look::Area::Client: return HTCLIENT;
  }
  return std::nullopt;
}

// The codes returned here come back as wParam of the non-client mouse messages. HTCAPTION leaves
// dragging the window to the system.
LRESULT SkinFrame::captionHit(POINT at) const {
  const Part part = partAt(at);
  const RECT icon = rectOf(layout().icon);
  return part == Part::Close      ? HTCLOSE
         : part == Part::Minimize ? HTMINBUTTON
         : PtInRect(&icon, at)    ? HTSYSMENU
                                  : HTCAPTION;
}

std::optional<LRESULT> SkinFrame::onNcMouseMove(WPARAM wParam) {
  const Part part = wParam == HTCLOSE ? Part::Close : wParam == HTMINBUTTON ? Part::Minimize : Part::None;
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, window_, 0};
    // A tracking request ends with the leave message, so onNcMouseLeave clears the flag and the
    // next move asks again. A failed request is also retried on the next move.
    tracking_ = TrackMouseEvent(&track);
  }
  if (part != hot_) {
    hot_ = part;
    showTip(part);
    redraw();
  }
  return std::nullopt;
}

std::optional<LRESULT> SkinFrame::onNcMouseLeave() {
  tracking_ = false;
  // While a button is held, onMouseMove decides what is hot, so leaving the non-client area must
  // not clear it.
  if (hot_ != Part::None && pressed_ == Part::None) {
    hot_ = Part::None;
    showTip(Part::None);
    redraw();
  }
  return 0;
}

std::optional<LRESULT> SkinFrame::onNcLButtonDown(WPARAM wParam) {
  if (wParam == HTCLOSE || wParam == HTMINBUTTON) {
    // The skin's own buttons: pressed until the release, which acts only over the same button.
    pressed_ = hot_ = wParam == HTCLOSE ? Part::Close : Part::Minimize;
    showTip(Part::None);
    // With the capture, moves and the release arrive as WM_MOUSEMOVE and WM_LBUTTONUP even outside
    // the client, where onMouseMove and onLButtonUp take them. Answering 0 keeps the system from
    // tracking the button itself.
    SetCapture(window_);
    redraw();
    return 0;
  }
  if (wParam == HTSYSMENU) {
    popupSystemMenuAtCaption();
    return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> SkinFrame::onMouseMove(LPARAM lParam) {
  if (pressed_ == Part::None) return std::nullopt;
  // Relative to the client area, so over the caption y is negative: -20 under a caption of 30 is
  // 10 in window coordinates.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(window_, &at);
  RECT window{};
  GetWindowRect(window_, &window);
  const Part over = partAt({at.x - window.left, at.y - window.top});
  // Only the pressed button can light up; sliding onto the other one counts as being off.
  const Part shown = over == pressed_ ? pressed_ : Part::None;
  if (shown != hot_) {
    hot_ = shown;
    redraw();
  }
  return 0;
}

std::optional<LRESULT> SkinFrame::onLButtonUp() {
  if (pressed_ == Part::None) return std::nullopt;
  const Part released = hot_ == pressed_ ? pressed_ : Part::None;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; onCaptureChanged then
  // finds nothing pressed. The button to act on was saved above.
  pressed_ = hot_ = Part::None;
  ReleaseCapture();
  redraw();
  if (released == Part::Close) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (released == Part::Minimize) ShowWindow(window_, SW_MINIMIZE);
  return 0;
}

std::optional<LRESULT> SkinFrame::onCaptureChanged(LPARAM lParam) {
  // Losing the capture to another window, or to none, cancels the press without acting on it.
  if (pressed_ != Part::None && reinterpret_cast<HWND>(lParam) != window_) {
    pressed_ = hot_ = Part::None;
    redraw();
  }
  return std::nullopt;
}

std::optional<LRESULT> SkinFrame::onNcLButtonDblClk(WPARAM wParam) const {
  // No maximise: a double click on the caption or the frame does nothing.
  if (wParam == HTCLIENT) return std::nullopt;
  // This also covers the icon, where the system's default would close the window.
  return 0;
}

std::optional<LRESULT> SkinFrame::onNcRButtonUp(WPARAM wParam, LPARAM lParam) {
  if (wParam != HTCAPTION && wParam != HTSYSMENU) return std::nullopt;
  // For non-client messages lParam is already in screen coordinates, as the menu needs.
  popupSystemMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  return 0;
}

// Takes the press in the same two areas as onNcRButtonUp, so the system does not begin its own
// handling of the click.
std::optional<LRESULT> SkinFrame::onNcRButtonDown(WPARAM wParam) const {
  if (wParam != HTCAPTION && wParam != HTSYSMENU) return std::nullopt;
  return 0;
}

std::optional<LRESULT> SkinFrame::onSysCommand(WPARAM wParam, LPARAM lParam) {
  // The system uses the low four bits of the command itself, so they are masked off. For
  // SC_KEYMENU lParam is the key's character; other keys pass through.
  if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == L' ') {
    // Alt+Space: the skin's menu under the caption's left end.
    popupSystemMenuAtCaption();
    return 0;
  }
  if ((wParam & 0xFFF0) == SC_MAXIMIZE) return 0;  // never maximised
  return std::nullopt;
}

std::optional<LRESULT> SkinFrame::onGetMinMaxInfo(LPARAM lParam) const {
  auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
  const int f = form::scaled(look::frameWidth, dpi_);
  limits->ptMinTrackSize.x = form::scaled(look::minimumClientWidth, dpi_) + 2 * f;
  // Caption and frame alone: the height may shrink until no client area is left.
  limits->ptMinTrackSize.y = form::scaled(look::captionHeight, dpi_) + f;
  // As large as the layout needs, also on a screen smaller than the window.
  const SIZE full =
      windowSizeFor({form::scaled(form::kClientSize.width, dpi_), form::scaled(form::kClientSize.height, dpi_)});
  // Only ever raised: a system limit of 1920 stays when the layout needs 900, and 800 becomes 900.
  limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, full.cx);
  limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, full.cy);
  return 0;
}

}  // namespace win32

/*
 * Builds a window from a table of controls and carries traffic between it and the form logic in
 * both directions. Window messages arrive at handleMessage, where the skin has the first chance;
 * clicks, edits and picks go on to logic_, which works back through the FormView overrides that
 * read and change the controls. The constructor sets up window, DPI, fonts and controls in that
 * order, since later steps use the earlier ones. controls_ holds live handles from createControls
 * until WM_NCDESTROY, and dpi_ and the two fonts feed the measuring and layout code.
 */
#include "app/win32/Win32Form.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/win32/ControlIds.h"
#include "app/win32/FileDialog.h"
#include "app/win32/PreviewWindow.h"
#include "app/win32/ShellOpen.h"
#include "base/Failure.h"
#include "base/WideText.h"
#include "wordauto/automation/AutomationError.h"

namespace win32 {

using app::Selection;
using app::WindowDc;

namespace {

// The system's reason, in the system's language, and what the user can do about it.
base::Failure windowFailure() {
  // Reads GetLastError, so it has to be called straight after the call that failed, before another
  // API call can overwrite the code.
  return base::Failure(u"无法创建程序窗口（" + automation::systemMessage(GetLastError()) + u"），请关闭一些程序后再试");
}

constexpr wchar_t kWindowClass[] = L"BatchPrintTForm1";
// Together with memoProc this id names the subclass; setting and removing it must use the same
// pair.
constexpr UINT_PTR kMemoSubclass = 1;

// A sizeable frame, a system menu and minimise, no maximise; the skin draws the caption bar.
constexpr DWORD kWindowStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;

struct NativeKind {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

// Maps a table kind to the window class and styles createControls passes on. A value outside the
// enumeration throws instead of making a wrong window.
NativeKind nativeKind(form::ControlKind kind) {
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    // A label draws every character as it is: a "&" in a name is no accelerator mark.
    case form::ControlKind::Label: return {L"STATIC", child | SS_LEFT | SS_NOPREFIX, 0};
    // Without SS_NOTIFY a static control sends no STN_CLICKED and lets the mouse through to its
    // parent, so neither the click nor the hand cursor would work.
    case form::ControlKind::Link: return {L"STATIC", child | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0};
    case form::ControlKind::Image: return {L"STATIC", child | SS_OWNERDRAW, 0};
    case form::ControlKind::Edit: return {L"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case form::ControlKind::Memo:
      // No ES_AUTOHSCROLL: long lines wrap at the memo's width.
      return {L"EDIT", child | WS_TABSTOP | WS_VSCROLL | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE};
    case form::ControlKind::Button: return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    // A drop-down list takes no typed text, so the selected index says everything about its state.
    case form::ControlKind::Choice: return {L"COMBOBOX", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
  }
  throw std::logic_error("unknown control kind");
}

HFONT createFont(const form::FontFace& face, int dpi) {
  const std::wstring family = base::wide(face.family);
  // A negative height asks for the character height, without the internal leading.
  return CreateFontW(-form::scaled(face.pixelHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, face.underline, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

// A combo box's height is that of its dropped-down list; the closed box takes the font's.
int windowHeightOf(const form::ControlEntry& entry, const form::Rect& bounds) {
  if (entry.kind != form::ControlKind::Choice) return bounds.height;
  // One height for the closed box and one for each item: a height of 20 with 3 items gives 80.
  return bounds.height * static_cast<int>(entry.items.size() + 1);
}

// The table's colours are 0xRRGGBB while a COLORREF keeps red in the low byte: 0x0000FF, blue,
// becomes 0x00FF0000.
COLORREF colourRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring windowText(HWND window) {
  // The extra character is room for the terminator, which GetWindowTextW counts in its limit. The
  // length asked for beforehand may be too large, so the count really copied sets the final size.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, bool quitWhenClosed)
    : sleeper([](std::chrono::milliseconds d) { Sleep(static_cast<DWORD>(d.count())); }),
      fileChooser(&win32::chooseFile),
      folderChooser(&win32::chooseFolder),
      linkOpener(&win32::shellOpen),
      instance_(instance),
      quitWhenClosed_(quitWhenClosed),
      banner_(instance),
      logic_(*this) {
  const WindowClass windowClass{
      .name = kWindowClass, .icon = L"MAINICON", .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  // Called from the constructor's body because messages reach handleMessage before create returns,
  // and the members must exist by then. The size is provisional: the right one needs the DPI and
  // the skin, both known only once there is a window.
  create(instance, windowClass, base::wide(form::kCaption), kWindowStyle, {CW_USEDEFAULT, CW_USEDEFAULT},
         {form::kClientSize.width, form::kClientSize.height}, nullptr, &windowFailure);
  dpi_ = static_cast<int>(GetDpiForWindow(handle()));
  // textWidth divides by dpi_, so a zero from a failed query must not stay.
  if (dpi_ <= 0) dpi_ = form::kDesignDpi;
  skin_.attach(handle(), dpi_);
  makeFonts();
  createControls();
  const SIZE size =
      skin_.windowSizeFor({form::scaled(form::kClientSize.width, dpi_), form::scaled(form::kClientSize.height, dpi_)});
  // SWP_FRAMECHANGED makes Windows work out the frame again even if the size happens to stay the
  // same. The WM_SIZE that a new size brings gives the width followers their final width.
  SetWindowPos(handle(), nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TForm1::~TForm1() {
  if (handle()) {
    quitWhenClosed_ = false;  // a window that goes with its owner ends no message loop
    // Destroyed here, while the members still exist, so that WM_DESTROY and WM_NCDESTROY run
    // through this class's handler. The base destructor comes after the members are gone and
    // detaches the object first.
    DestroyWindow(handle());
  }
}

// Throws std::out_of_range for an id with no window, which after WM_NCDESTROY means any id.
HWND TForm1::control(form::ControlId id) const { return controls_.at(id); }

// Controls keep the font handle they were last sent, so making new fonts has to be followed by
// layout(), which sends them out.
void TForm1::makeFonts() {
  windowFont_.reset(createFont(form::font(form::FontKind::Window), dpi_));
  linkFont_.reset(createFont(form::font(form::FontKind::Link), dpi_));
}

HFONT TForm1::fontOf(const form::ControlEntry& entry) const {
  return static_cast<HFONT>(entry.font == form::FontKind::Link ? linkFont_.get() : windowFont_.get());
}

void TForm1::createControls() {
  // Created in the table's order; the focus-taking ones then stand in tab order, which is the
  // order the dialog keys walk.
  for (const form::ControlEntry& entry : form::controls()) {
    const NativeKind kind = nativeKind(entry.kind);
    const std::wstring caption = base::wide(entry.caption);
    const form::Rect bounds = form::scaled(entry.bounds, dpi_);
    // A control that starts hidden is made without WS_VISIBLE, so it never flashes up; setVisible
    // shows it later.
    const DWORD style = entry.startsHidden ? kind.style & ~WS_VISIBLE : kind.style;
    HWND child =
        CreateWindowExW(kind.extendedStyle, kind.className, caption.c_str(), style, bounds.left, bounds.top,
                        bounds.width, windowHeightOf(entry, bounds), handle(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlIdOf(entry.id))), instance_, nullptr);
    // If this throws, ~TForm1 does not run; the base destructor still does, and takes the window
    // and the children made so far with it.
    if (!child) throw windowFailure();
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(entry)), FALSE);
    controls_[entry.id] = child;
    for (std::u16string_view item : entry.items) {
      const std::wstring text = base::wide(item);
      SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (!entry.items.empty()) SendMessageW(child, CB_SETCURSEL, 0, 0);
    if (entry.kind == form::ControlKind::Memo) {
      // The subclass gets this object as its reference data, which is how the static memoProc
      // finds logic_.
      SetWindowSubclass(child, &TForm1::memoProc, kMemoSubclass, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  // IsDialogMessageW walks siblings in Z order. Each control is put directly behind the one before
  // it, so a tab order A, B, C ends with A on top, B below A and C below B.
  HWND previous = HWND_TOP;
  for (form::ControlId id : form::tabOrder()) {
    SetWindowPos(controls_[id], previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = controls_[id];
  }
  layout();
}

void TForm1::layout() {
  RECT client{};
  GetClientRect(handle(), &client);
  // Sets every control's font and place afresh, at creation and after a DPI change. Fonts are sent
  // without a redraw because the whole window is invalidated at the end.
  for (const form::ControlEntry& entry : form::controls()) {
    HWND child = controls_[entry.id];
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(entry)), FALSE);
    form::Rect bounds = form::scaled(entry.bounds, dpi_);
    // A client area narrower than the control's left edge gives width 0, not a negative one: 300
    // wide with a left edge of 320 would come to -20.
    if (entry.followsWidth) bounds.width = std::max<int>(0, client.right - bounds.left);
    SetWindowPos(child, nullptr, bounds.left, bounds.top, bounds.width, windowHeightOf(entry, bounds),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (entry.kind == form::ControlKind::Label || entry.kind == form::ControlKind::Link) fitLabel(entry.id);
  }
  InvalidateRect(handle(), nullptr, TRUE);
}

void TForm1::followWidth(int clientWidth) {
  for (form::ControlId id : form::widthFollowers()) {
    // Sizes arrive while the window is made, before its controls.
    const auto child = controls_.find(id);
    if (child == controls_.end()) continue;
    const form::Rect bounds = form::scaled(form::control(id).bounds, dpi_);
    // Minimising reports a client width of 0, which shrinks these controls to nothing; the WM_SIZE
    // on restoring brings them back.
    SetWindowPos(child->second, nullptr, 0, 0, std::max(0, clientWidth - bounds.left), bounds.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos may keep the old pixels, so the whole control is marked for repainting at its
    // new width.
    InvalidateRect(child->second, nullptr, FALSE);
  }
}

// Labels size themselves to their caption from their top-left corner.
void TForm1::fitLabel(form::ControlId id) {
  HWND label = controls_[id];
  TEXTMETRICW metrics{};
  const SIZE extent = textExtent(id, windowText(label), &metrics);
  RECT old{};
  GetWindowRect(label, &old);
  // The old rectangle comes in screen coordinates, but InvalidateRect wants the parent's client
  // coordinates. It has to be read before the label is resized.
  MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&old), 2);
  InvalidateRect(handle(), &old, TRUE);  // what a shorter caption leaves behind
  // The height comes from the font, not from the text, so an empty caption shrinks to width 0 but
  // keeps a line's height.
  SetWindowPos(label, nullptr, 0, 0, extent.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(label, nullptr, TRUE);
}

SIZE TForm1::textExtent(form::ControlId id, const std::wstring& text, TEXTMETRICW* metrics) {
  SIZE extent{};
  const WindowDc dc = WindowDc::client(controls_.at(id));
  // A fresh device context carries the system font; without this selection the text would be
  // measured in the wrong face. Declared after dc, it is undone before dc is released.
  const Selection font(dc.get(), fontOf(form::control(id)));
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  if (metrics) GetTextMetricsW(dc.get(), metrics);
  return extent;
}

void TForm1::show(int showCommand) {
  RECT frame{};
  GetWindowRect(handle(), &frame);
  // The origin of the virtual screen is negative when a monitor stands left of or above the
  // primary one, so it cannot be taken as 0, 0.
  const form::Rect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const form::Point place = form::centredOn(desktop, {frame.right - frame.left, frame.bottom - frame.top});
  SetWindowPos(handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(handle(), showCommand);
  UpdateWindow(handle());
  SetFocus(controls_[form::tabOrder().front()]);
}

void TForm1::dispatch(MSG& msg) {
  // IsDialogMessageW translates and dispatches the messages it accepts, so those must not be
  // dispatched a second time. Once the window is gone, messages take the plain route.
  if (handle() && IsDialogMessageW(handle(), &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

LRESULT CALLBACK TForm1::memoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  if (message == WM_GETDLGCODE) {
    // Tab leaves the memo rather than going into it; Enter still starts a new line.
    LRESULT code = DefSubclassProc(memo, message, wParam, lParam);
    // lParam is the message being asked about, or null for a general query. The multi-line edit
    // claims keys through DLGC_WANTALLKEYS, so clearing DLGC_WANTTAB alone would not release Tab.
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) && key->wParam == VK_TAB) {
      code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    }
    return code;
  }
  // A subclass has to be removed before its window is gone, and this is the last message.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(memo, &TForm1::memoProc, kMemoSubclass);
  // The edit control handles the message first, so memoChanged already finds the new text when it
  // reads the memo.
  const LRESULT result = DefSubclassProc(memo, message, wParam, lParam);
  // A multi-line edit reports no EN_CHANGE for WM_SETTEXT.
  if (message == WM_SETTEXT) reinterpret_cast<TForm1*>(self)->logic_.memoChanged();
  return result;
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message the skin answers never reaches the switch below, so a case added there for such a
  // message would not run.
  if (LRESULT answer = 0; skin_.handle(message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_COMMAND: {
      const std::optional<form::ControlId> control = formControlOf(LOWORD(wParam));
      if (!control) return 0;
      const int code = HIWORD(wParam);
      const form::ControlKind kind = form::control(*control).kind;
      // Notification codes are unique only within a control class: BN_CLICKED and STN_CLICKED are
      // both 0, CBN_SELCHANGE and STN_DBLCLK both 1. The kind must therefore be tested along with
      // the code.
      if ((kind == form::ControlKind::Button && code == BN_CLICKED) ||
          (kind == form::ControlKind::Link && code == STN_CLICKED)) {
        logic_.clicked(*control);
      } else if (kind == form::ControlKind::Memo && code == EN_CHANGE) {
        logic_.memoChanged();
      } else if (kind == form::ControlKind::Choice && code == CBN_SELCHANGE) {
        logic_.choiceChanged(*control);  // the user's picks only: CB_SETCURSEL sends none
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      auto dc = reinterpret_cast<HDC>(wParam);
      const std::optional<form::ControlId> control = formControlOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      const std::uint32_t colour = control ? form::font(form::control(*control).font).colour : form::kWindowTextColour;
      SetTextColor(dc, colour == form::kWindowTextColour ? GetSysColor(COLOR_WINDOWTEXT) : colourRef(colour));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      // The brush fills the control around the text, so it matches the background colour set
      // above. It belongs to the system and must not be deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
      const std::optional<form::ControlId> control = formControlOf(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)));
      // A child's WM_SETCURSOR comes to the parent first, with the child in wParam; TRUE keeps the
      // child from setting its own cursor. Elsewhere the default handling picks the arrow or the
      // sizing cursors.
      if (control && std::ranges::find(form::links(), *control) != form::links().end()) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      // The image is the one owner-drawn control: it shows the banner.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const std::optional<form::ControlId> control = formControlOf(static_cast<int>(item->CtlID));
      if (control && form::control(*control).kind == form::ControlKind::Image) {
        banner_.draw(item->hDC, item->rcItem);
        return TRUE;
      }
      break;
    }
    case WM_SIZE:
      // Only the width followers change; everything else keeps its place, clipped if need be.
      followWidth(LOWORD(lParam));
      return 0;
    case WM_DPICHANGED: {
      // The new DPI and fonts are in place before the window is resized, because SetWindowPos
      // sends WM_SIZE at once and followWidth scales by dpi_. layout() then moves everything to
      // the new scale.
      dpi_ = HIWORD(wParam);
      skin_.setDpi(dpi_);
      makeFonts();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      layout();
      return 0;
    }
    // Goes on to DefWindowProcW, which gives the activated window the focus; the WM_SETFOCUS that
    // follows passes it to a control.
    case WM_ACTIVATE: keptFocus_.activated(handle(), wParam); break;
    case WM_SETFOCUS:
      // Focus can arrive while there are no controls yet, and at() would then throw out of the
      // window procedure.
      if (!controls_.empty()) keptFocus_.giveBack(controls_.at(form::tabOrder().front()));
      return 0;
    case WM_CLOSE:
      // During a run the logic holds the window until the run has ended.
      if (logic_.closeRequested()) closeWindow();
      // Returns without DefWindowProcW, which would destroy the window even when the logic
      // refuses.
      return 0;
    case WM_DESTROY:
      if (quitWhenClosed_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      keptFocus_.forget();
      // The child windows are already destroyed at this point, so the stored handles are dead. The
      // base clears its own handle once this returns.
      controls_.clear();
      return 0;
    default: break;
  }
  return DefWindowProcW(handle(), message, wParam, lParam);
}

std::u16string TForm1::text(form::ControlId control) { return base::utf16(windowText(controls_.at(control))); }

// On the memo this reaches logic_.memoChanged before it returns, by way of WM_SETTEXT and
// memoProc.
void TForm1::setText(form::ControlId control, const std::u16string& text) {
  const std::wstring value = base::wide(text);
  SetWindowTextW(controls_.at(control), value.c_str());
  const form::ControlKind kind = form::control(control).kind;
  if (kind == form::ControlKind::Label || kind == form::ControlKind::Link) fitLabel(control);
}

int TForm1::selectedItem(form::ControlId control) {
  // Gives -1, CB_ERR, when nothing is selected.
  return static_cast<int>(SendMessageW(controls_.at(control), CB_GETCURSEL, 0, 0));
}

void TForm1::selectItem(form::ControlId control, int item) {
  // An item of -1 clears the selection. The logic gets no choiceChanged for what it selects
  // itself.
  SendMessageW(controls_.at(control), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void TForm1::setVisible(form::ControlId control, bool visible) {
  // SW_SHOWNA shows the control without activating it, so focus stays where it is.
  ShowWindow(controls_.at(control), visible ? SW_SHOWNA : SW_HIDE);
}

int TForm1::textWidth(form::ControlId control, std::u16string_view text) {
  // Measured at the window's DPI, in the design's pixels rounded up: what fits there fits here.
  const LONG width = textExtent(control, base::wide(text)).cx;
  // Adding dpi_ - 1 before dividing rounds up. With a design DPI of 96, 101 pixels at 144 DPI are
  // 67.3 and come back as 68. The long long keeps the product from overflowing.
  return static_cast<int>((static_cast<long long>(width) * form::kDesignDpi + dpi_ - 1) / dpi_);
}

// Emptying goes through WM_SETTEXT, so memoProc tells the logic; a paste reports itself by
// EN_CHANGE instead.
void TForm1::clearMemo() { SetWindowTextW(controls_.at(form::memo()), L""); }

void TForm1::pasteIntoMemo() {
  // The edit control's own paste: the clipboard's Unicode text at the caret, nothing without it.
  SendMessageW(controls_.at(form::memo()), WM_PASTE, 0, 0);
}

std::optional<std::u16string> TForm1::chooseFile(const form::FileFilter& filter) {
  return fileChooser(handle(), filter);
}

std::optional<std::u16string> TForm1::chooseFolder(std::u16string_view title, const std::u16string& start) {
  return folderChooser(handle(), title, start);
}

// The win32:: qualifier is needed: unqualified, the name would find this member and call itself
// without end.
std::u16string TForm1::documentsFolder() { return win32::documentsFolder(); }

void TForm1::openLink(std::u16string_view target) { linkOpener(std::u16string(target), std::u16string()); }

void TForm1::showPreview(form::PreviewDialog& dialog) {
  // The preview window gets the font as a bare handle; windowFont_ stays the owner here.
  PreviewWindow window(instance_, handle(), dpi_, static_cast<HFONT>(windowFont_.get()), dialog);
  window.runModal();
}

void TForm1::showErrorBox(const std::u16string& caption, const std::u16string& text) {
  const std::wstring title = base::wide(caption), message = base::wide(text);
  // The owner is whichever of this thread's windows is active, so an error raised while another
  // window is in front blocks that one; with none active the box has no owner.
  MessageBoxW(GetActiveWindow(), message.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

std::u16string TForm1::executablePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit returns the full buffer size, so only a smaller count is complete;
    // otherwise the buffer doubles, 260 to 520 to 1040. A failed call returns 0 and gives an empty
    // path.
    if (length < path.size()) return base::utf16({path.data(), length});
    path.resize(path.size() * 2);
  }
}

void TForm1::processMessages() {
  MSG msg;
  // Handlers run inside this call, so the logic can be entered again, or the window destroyed,
  // before it returns to its caller.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the message loop, once the run is over
      return;
    }
    dispatch(msg);
  }
}

void TForm1::sleep(std::chrono::milliseconds duration) { sleeper(duration); }

bool TForm1::closeAskedWhileWaiting() {
  // A null window would make PeekMessageW look at messages of every window on the thread.
  if (!handle()) return false;
  // The first message of each kind in the queue decides; each is removed when it asks to close.
  const auto taken = [&](UINT message, const auto& asksToClose) {
    MSG msg;
    // The window filter also takes in its child controls, where Alt+F4 lands when one has the
    // focus. The first look leaves the message queued, so an ordinary click or key is still
    // handled later.
    if (!PeekMessageW(&msg, handle(), message, message, PM_NOREMOVE) || !asksToClose(msg)) return false;
    // The same filter picks the message just examined, so one request to close is reported once.
    PeekMessageW(&msg, handle(), message, message, PM_REMOVE);
    return true;
  };
  // The search stops at the first match and leaves later kinds queued. Windows uses the low four
  // bits of a system command itself, hence the mask: 0xF063 still counts as SC_CLOSE, 0xF060.
  return taken(WM_CLOSE, [](const MSG&) { return true; }) ||
         taken(WM_NCLBUTTONDOWN, [](const MSG& msg) { return msg.wParam == HTCLOSE; }) ||
         taken(WM_SYSCOMMAND, [](const MSG& msg) { return (msg.wParam & 0xFFF0) == SC_CLOSE; }) ||
         taken(WM_SYSKEYDOWN, [](const MSG& msg) { return msg.wParam == VK_F4; });
}

void TForm1::closeWindow() {
  // Destroys without asking the logic again. WM_DESTROY and WM_NCDESTROY are handled before this
  // returns, so the controls cannot be used afterwards; a second call does nothing.
  if (handle()) DestroyWindow(handle());
}

}  // namespace win32

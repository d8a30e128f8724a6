// BatchPrint.exe's window, made in this process and found by its control IDs: its layout at the
// monitor's DPI, and a run driven by messages to its controls against the recording
// "Word.application", with the error box, a click during a run and a close during a run; the
// preview's dialog, driven from inside its own message loop; and the output to PDF files.

#include <windows.h>
// after windows.h, whose types it uses
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/form/ErrorBoxText.h"
#include "app/form/PreviewDialog.h"
#include "app/form/SkinGeometry.h"
#include "app/form/SkinLook.h"
#include "app/win32/Banner.h"
#include "app/win32/ControlIds.h"
#include "app/win32/FileDialog.h"
#include "app/win32/PreviewWindow.h"
#include "app/win32/Win32Form.h"
#include "base/Utf.h"
#include "base/WideText.h"
#include "files/TempFolder.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/RecordingServer.h"

using form::ControlId;
using form::ControlKind;
using testsupport::Lines;

namespace {

std::string get(const std::string& path) { return path + " METHOD|PROPERTYGET [] -> result"; }
std::string put(const std::string& path, const std::string& value) {
  return path + " PROPERTYPUT [DISPID_PROPERTYPUT:=" + value + "]";
}
const std::string kPrint = "Doc.PrintOut METHOD [Background:=bool 0]";

std::string utf8(const std::wstring& text) { return base::toUtf8(base::utf16(text)); }

std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Where a control stands on its parent's client area.
RECT placeOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The focus within top as the user finds it there. The lane's other programs share the desktop
// and may have taken the foreground meanwhile: top is brought back first (its controls keep the
// focus they had), within a bound.
HWND focusIn(HWND top) {
  for (int attempt = 0; attempt < 200 && GetForegroundWindow() != top; ++attempt) {
    SetForegroundWindow(top);
    pump();
    if (GetForegroundWindow() != top) Sleep(50);  // polling, bounded: another program's turn
  }
  return GetFocus();
}

// The clipboard holding text, as another program would leave it.
void putOnClipboard(HWND owner, const std::wstring& text) {
  // Another program may hold it open a while; ten seconds is long even on a loaded machine.
  for (int attempt = 0; !OpenClipboard(owner); ++attempt) {
    ASSERT_LT(attempt, 500) << "the clipboard stays open";
    Sleep(20);
  }
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // else the clipboard owns it
  CloseClipboard();
}

// The next message box of this thread, answered with OK: its caption, text, owner and icon.
struct ErrorBoxWatch {
  std::wstring caption, text;
  HWND owner = nullptr;
  bool stopIcon = false;
  bool seen = false;
  UINT_PTR timer;

  static ErrorBoxWatch*& current() {
    static ErrorBoxWatch* watch = nullptr;
    return watch;
  }
  ErrorBoxWatch() {
    current() = this;
    timer = SetTimer(nullptr, 0, 50, &ErrorBoxWatch::look);
  }
  ~ErrorBoxWatch() {
    KillTimer(nullptr, timer);
    current() = nullptr;
  }

  static BOOL CALLBACK findBox(HWND window, LPARAM found) {
    if (classOf(window) == L"#32770" && IsWindowVisible(window)) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  static BOOL CALLBACK findIcon(HWND child, LPARAM watch) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
            LoadIconW(nullptr, MAKEINTRESOURCEW(32513))) {  // IDI_HAND
      reinterpret_cast<ErrorBoxWatch*>(watch)->stopIcon = true;
    }
    return TRUE;
  }
  static void CALLBACK look(HWND, UINT, UINT_PTR, DWORD) {
    ErrorBoxWatch* watch = current();
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findBox, reinterpret_cast<LPARAM>(&box));
    if (!watch || !box || watch->seen) return;
    watch->seen = true;
    watch->caption = textOf(box);
    watch->text = textOf(GetDlgItem(box, 0xFFFF));  // the message's static
    watch->owner = GetWindow(box, GW_OWNER);
    EnumChildWindows(box, &findIcon, reinterpret_cast<LPARAM>(watch));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
};

class Win32Window : public testing::Test {
 protected:
  wintest::ComApartment apartment;
  Lines log;
  wintest::RecordingServer word{log};
  wintest::ClassRegistration registration{word, L"Word.application"};
  win32::TForm1 form{GetModuleHandleW(nullptr), false};
  int sleeps = 0;
  std::function<void(int)> onSleep;

  Win32Window() {
    form.sleeper = [this](std::chrono::milliseconds) {
      ++sleeps;
      if (onSleep) onSleep(sleeps);
    };
    form.show(SW_SHOWNORMAL);
    pump();
  }

  HWND item(ControlId id) { return GetDlgItem(form.handle(), win32::controlIdOf(id)); }
  std::wstring text(ControlId id) { return textOf(item(id)); }
  void type(ControlId id, const std::wstring& text) {
    SendMessageW(item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void click(ControlId id) { SendMessageW(item(id), BM_CLICK, 0, 0); }

  // The boxes filled in and the names pasted with "粘贴名单".
  void fillIn(const std::wstring& names) {
    type(ControlId::Edit1, L"D:\\证书.docx");
    type(ControlId::Edit2, L"2");
    type(ControlId::Edit3, L"3");
    type(ControlId::Edit4, L"获奖者：");
    putOnClipboard(form.handle(), names);
    click(ControlId::Button2);
  }

  int prints() const { return static_cast<int>(std::count(log.begin(), log.end(), kPrint)); }
};

Lines turn(const std::string& name) {
  return {get("Doc.tables"),
          "Doc.tables.Item METHOD [i4& 1] -> result",
          "Doc.tables.Item.Cell METHOD [i4& 3, i4& 2] -> result",  // last argument first
          get("Doc.tables.Item.Cell.Range"),
          put("Doc.tables.Item.Cell.Range.Text", "str \"获奖者：" + name + "\""),
          // read back through the cell it reached, before it is printed
          get("Doc.tables.Item.Cell.Range"),
          get("Doc.tables.Item.Cell.Range.Text"),
          kPrint};
}

const Lines kOpening = {put("App.visible", "bool -1"),
                        put("App.DisplayAlerts", "i4 0"),
                        get("App.Name"),
                        put("App.AutomationSecurity", "i4 3"),
                        get("App.documents"),
                        get("App.documents.Count"),
                        "App.documents.open METHOD [PasswordDocument:=str \"BatchPrint-7f3c9a51-no-password\", "
                        "ConfirmConversions:=bool 0, AddToRecentFiles:=bool 0, ReadOnly:=bool -1, str "
                        "\"D:\\证书.docx\"] -> result",
                        put("Doc.TrackRevisions", "bool 0")};
const Lines kClosing = {"Doc.Close METHOD [i4 0]",
                        get("App.documents"),
                        get("App.documents.Count"),
                        get("App.NormalTemplate"),
                        put("App.NormalTemplate.Saved", "bool -1"),
                        "App.quit METHOD [i4 0]"};

}  // namespace

TEST_F(Win32Window, ControlsStandWhereTheTableSaysScaledToTheDpi) {
  const int dpi = form.dpi();
  EXPECT_EQ(dpi, static_cast<int>(GetDpiForWindow(form.handle())));
  EXPECT_EQ(utf8(textOf(form.handle())), "岚舟word表格智能批量打印");
  RECT client{};
  GetClientRect(form.handle(), &client);
  EXPECT_EQ(client.right, form::scaled(384, dpi));
  EXPECT_EQ(client.bottom, form::scaled(583, dpi));
  const LONG style = GetWindowLongW(form.handle(), GWL_STYLE);
  EXPECT_TRUE((style & WS_MINIMIZEBOX) && (style & WS_SYSMENU) && (style & WS_THICKFRAME));
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  for (const form::ControlEntry& entry : form::controls()) {
    const std::string name = base::toUtf8(entry.name);
    HWND control = item(entry.id);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(GetParent(control), form.handle()) << name;
    const form::Rect bounds = form::scaled(entry.bounds, dpi);
    const RECT place = placeOf(control);
    EXPECT_EQ(place.left, bounds.left) << name;
    EXPECT_EQ(place.top, bounds.top) << name;
    const LONG controlStyle = GetWindowLongW(control, GWL_STYLE);
    switch (entry.kind) {
      case ControlKind::Label:
      case ControlKind::Link:
        EXPECT_EQ(classOf(control), L"Static") << name;
        EXPECT_TRUE(controlStyle & SS_NOPREFIX) << name;
        EXPECT_EQ(base::utf16(text(entry.id)), entry.caption) << name;
        EXPECT_GT(place.right - place.left, 0) << name;  // sized to the caption
        break;
      case ControlKind::Image:
        EXPECT_EQ(classOf(control), L"Static");
        EXPECT_EQ(place.right, client.right);  // the client's width
        EXPECT_EQ(place.bottom - place.top, bounds.height);
        break;
      case ControlKind::Edit:
      case ControlKind::Memo:
      case ControlKind::Button:
        EXPECT_EQ(place.right - place.left, bounds.width) << name;
        EXPECT_EQ(place.bottom - place.top, bounds.height) << name;
        EXPECT_EQ(base::utf16(text(entry.id)), entry.caption) << name;
        break;
      case ControlKind::Choice: {
        EXPECT_EQ(classOf(control), L"ComboBox") << name;
        EXPECT_EQ(controlStyle & 3, CBS_DROPDOWNLIST) << name;  // the type bits: not editable
        EXPECT_EQ(place.right - place.left, bounds.width) << name;
        EXPECT_LE(place.bottom - place.top, bounds.height) << name << ": the closed box";
        ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(entry.items.size())) << name;
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
          wchar_t item[40] = {};
          SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
          EXPECT_EQ(base::utf16(item), entry.items[i]) << name;
        }
        EXPECT_EQ(SendMessageW(control, CB_GETCURSEL, 0, 0), 0) << name;  // the printer
        // dropped down, the list holds every item without scrolling
        SendMessageW(control, CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        ASSERT_TRUE(GetComboBoxInfo(control, &parts)) << name;
        RECT list{}, inside{};
        GetWindowRect(parts.hwndList, &list);
        GetClientRect(parts.hwndList, &inside);
        EXPECT_TRUE(IsWindowVisible(parts.hwndList)) << name;
        const auto itemHeight = static_cast<LONG>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
        EXPECT_GE(inside.bottom, itemHeight * static_cast<LONG>(entry.items.size())) << name;
        SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
        break;
      }
    }
    EXPECT_EQ((controlStyle & WS_VISIBLE) != 0, !entry.startsHidden) << name;
    EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, entry.tabOrder.has_value()) << name;
    if (entry.kind == ControlKind::Button) {
      EXPECT_EQ(classOf(control), L"Button");
      EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_PUSHBUTTON) << name;  // never the default button
    }
    if (entry.kind == ControlKind::Edit) {
      EXPECT_EQ(classOf(control), L"Edit");
      EXPECT_FALSE(controlStyle & ES_MULTILINE);
    }
    if (entry.kind == ControlKind::Memo) {
      EXPECT_EQ(classOf(control), L"Edit");
      EXPECT_TRUE((controlStyle & ES_MULTILINE) && (controlStyle & WS_VSCROLL) && (controlStyle & ES_WANTRETURN));
      EXPECT_FALSE(controlStyle & (ES_AUTOHSCROLL | WS_HSCROLL));  // long lines wrap
    }
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font))
        << name;
    const form::FontFace& expected = form::font(entry.font);
    EXPECT_EQ(font.lfHeight, -form::scaled(expected.pixelHeight, dpi)) << name;
    EXPECT_EQ(base::utf16(font.lfFaceName), expected.family) << name;
    EXPECT_EQ(font.lfUnderline != 0, expected.underline) << name;
  }
}

TEST_F(Win32Window, TabWalksTheTableOrderAndTheBannerFollowsTheWidth) {
  EXPECT_EQ(focusIn(form.handle()), item(ControlId::Edit1));
  HWND current = item(ControlId::Edit1);
  const auto order = form::tabOrder();
  for (std::size_t i = 1; i <= order.size(); ++i) {
    current = GetNextDlgTabItem(form.handle(), current, FALSE);
    EXPECT_EQ(current, item(order[i % order.size()])) << "step " << i;
  }
  // Tab in the memo is the dialog manager's, Enter is the memo's own.
  MSG tab{item(ControlId::Memo1), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(SendMessageW(item(ControlId::Memo1), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) &
               (DLGC_WANTTAB | DLGC_WANTALLKEYS));
  MSG enter{item(ControlId::Memo1), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(SendMessageW(item(ControlId::Memo1), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
              (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));

  const RECT button = placeOf(item(ControlId::Button4));
  RECT frame{};
  GetWindowRect(form.handle(), &frame);
  SetWindowPos(form.handle(), nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  pump();
  RECT client{};
  GetClientRect(form.handle(), &client);
  EXPECT_EQ(placeOf(item(ControlId::Image1)).right, client.right);
  const RECT moved = placeOf(item(ControlId::Button4));
  EXPECT_TRUE(EqualRect(&moved, &button));
}

// Left for another window and come back to, the window gives the focus back to the control
// that had it, as a dialog box does, not to itself.
TEST_F(Win32Window, FocusComesBackToTheControlThatHadIt) {
  SetFocus(item(ControlId::Edit3));
  HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(other);
  focusIn(other);
  EXPECT_NE(GetFocus(), item(ControlId::Edit3));
  DestroyWindow(other);
  EXPECT_EQ(focusIn(form.handle()), item(ControlId::Edit3));
}

TEST_F(Win32Window, BannerIsTheCarriedJpegDecodedByWic) {
  const win32::Banner banner(GetModuleHandleW(nullptr));
  EXPECT_EQ(banner.size().cx, 532);
  EXPECT_EQ(banner.size().cy, 215);
}

TEST_F(Win32Window, RunOfTwoNamesDrivenByMessagesToTheControls) {
  putOnClipboard(form.handle(), L"旧名单");
  type(ControlId::Memo1, L"要被替换的名单");
  fillIn(L"张三\r\n李四");
  EXPECT_EQ(utf8(text(ControlId::Memo1)), "张三\r\n李四");
  std::vector<std::string> statuses;
  onSleep = [&](int sleep) {
    if (sleep % 50 == 1) statuses.push_back(utf8(text(ControlId::Label7)));
  };
  click(ControlId::Button4);

  EXPECT_EQ(statuses, (Lines{"状态：正在打印张三", "状态：正在打印李四"}));
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：完成任务");
  EXPECT_EQ(log, kOpening + turn("张三") + turn("李四") + kClosing);
  EXPECT_EQ(sleeps, 100);
  EXPECT_EQ(word.liveObjects(), 0);
  EXPECT_FALSE(form.isPrinting());
}

TEST_F(Win32Window, ListTypedDuringAPauseIsReadFromTheNextName) {
  fillIn(L"张三\r\n李四\r\n王五");
  onSleep = [&](int sleep) {
    if (sleep == 3) type(ControlId::Memo1, L"张三\r\n孙七");
  };
  click(ControlId::Button4);
  EXPECT_EQ(log, kOpening + turn("张三") + turn("孙七") + kClosing);
}

TEST_F(Win32Window, FailureShowsTheErrorBoxOwnedByTheWindowAndTheWindowCarriesOn) {
  word.answer("Doc.PrintOut", [](DISPPARAMS&, VARIANT*, EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(L"打印机没有响应。");
    info->scode = E_FAIL;
    return DISP_E_EXCEPTION;
  });
  fillIn(L"张三\r\n李四");
  ErrorBoxWatch watch;
  click(ControlId::Button4);
  ASSERT_TRUE(watch.seen);
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  EXPECT_EQ(base::utf16(watch.caption), form::applicationTitleFor(base::utf16(program)));
  EXPECT_EQ(utf8(watch.text), "打印机没有响应。.");
  EXPECT_EQ(watch.owner, form.handle());
  EXPECT_TRUE(watch.stopIcon);
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：正在打印张三");
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_TRUE(IsWindow(form.handle()));
  EXPECT_FALSE(form.isPrinting());
}

TEST_F(Win32Window, ClickDuringARunIsIgnoredAndOneAfterItStartsAnother) {
  fillIn(L"张三\r\n李四");
  onSleep = [&](int sleep) {
    if (sleep == 5) PostMessageW(item(ControlId::Button4), BM_CLICK, 0, 0);
  };
  click(ControlId::Button4);
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(prints(), 2);
  EXPECT_EQ(sleeps, 100);
  onSleep = nullptr;
  PostMessageW(item(ControlId::Button4), BM_CLICK, 0, 0);  // the same posted click, now heard
  pump();
  EXPECT_EQ(word.creations(), 2);
}

TEST_F(Win32Window, CloseDuringARunStopsAfterTheCurrentNameThenTheWindowGoes) {
  fillIn(L"张三\r\n李四\r\n王五");
  HWND window = form.handle();
  onSleep = [&](int sleep) {
    if (sleep == 7) PostMessageW(window, WM_CLOSE, 0, 0);
    if (sleep == 8) ADD_FAILURE() << "the rest of the pause is waited for";
  };
  click(ControlId::Button4);
  EXPECT_EQ(prints(), 1);
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.handle(), nullptr);
}

TEST_F(Win32Window, LinksAndTheFileDialogGoThroughTheirSeams) {
  std::vector<std::u16string> opened;
  form.linkOpener = [&](const std::u16string& target, const std::u16string& parameters) {
    EXPECT_TRUE(parameters.empty());
    opened.push_back(target);
    return false;
  };
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label8), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label8)));
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label9), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label9)));
  EXPECT_EQ(opened,
            (std::vector<std::u16string>{std::u16string(form::siteAddress()), std::u16string(form::contactAddress())}));

  std::optional<std::u16string> answer = u"C:\\模板\\证书.docx";
  form.fileChooser = [&](HWND owner, const form::FileFilter& filter) {
    EXPECT_EQ(owner, form.handle());
    EXPECT_EQ(filter.description, u"word文档");
    return answer;
  };
  click(ControlId::Button1);
  EXPECT_EQ(utf8(text(ControlId::Edit1)), "C:\\模板\\证书.docx");
  answer.reset();
  click(ControlId::Button1);
  EXPECT_EQ(utf8(text(ControlId::Edit1)), "C:\\模板\\证书.docx");
  // Enter and Esc in a box start nothing: no button is the default
  SendMessageW(form.handle(), WM_COMMAND, IDOK, 0);
  SendMessageW(form.handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(word.creations(), 0);
  EXPECT_TRUE(IsWindow(form.handle()));
}

namespace {

// A point on the window, in its own coordinates, as a screen point for WM_NCHITTEST.
LPARAM screenPoint(HWND window, int x, int y) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return MAKELPARAM(frame.left + x, frame.top + y);
}

POINT centre(const form::Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

TEST_F(Win32Window, SkinFrameAndCaptionStandWhereTheSharedMetricsSay) {
  const int dpi = form.dpi();
  const int f = form::scaled(form::skin::frameWidth, dpi), caption = form::scaled(form::skin::captionHeight, dpi);
  RECT frame{}, client{};
  GetWindowRect(form.handle(), &frame);
  GetClientRect(form.handle(), &client);
  MapWindowPoints(form.handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.left - frame.left, f);
  EXPECT_EQ(client.top - frame.top, caption);
  EXPECT_EQ(frame.right - client.right, f);
  EXPECT_EQ(frame.bottom - client.bottom, f);

  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const form::skin::CaptionLayout parts = form::skin::captionLayout(w, dpi);
  struct Case {
    POINT at;
    LRESULT hit;
  };
  const Case cases[] = {
      {{w / 2, caption / 2}, HTCAPTION},
      {centre(parts.close), HTCLOSE},
      {centre(parts.minimize), HTMINBUTTON},
      {centre(parts.icon), HTSYSMENU},
      {{0, h / 2}, HTLEFT},
      {{w - 1, h / 2}, HTRIGHT},
      {{w / 2, 0}, HTTOP},
      {{w / 2, h - 1}, HTBOTTOM},
      {{w - 1, h - 1}, HTBOTTOMRIGHT},
      {{form::scaled(form::skin::cornerGrip, dpi) - 1, 0}, HTTOPLEFT},  // near the corner, still the corner
      {{0, h - form::scaled(form::skin::cornerGrip, dpi)}, HTBOTTOMLEFT},
      {{w / 2, h / 2}, HTCLIENT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendMessageW(form.handle(), WM_NCHITTEST, 0, screenPoint(form.handle(), c.at.x, c.at.y)), c.hit)
        << c.at.x << "," << c.at.y;
  }
}

TEST_F(Win32Window, CaptionButtonsNameThemselvesAndCloseCloses) {
  const auto tipText = [&] {
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form.handle();
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(form.skin().tooltip(), TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return std::wstring(text);
  };
  RECT frame{};
  GetWindowRect(form.handle(), &frame);
  const form::skin::CaptionLayout parts = form::skin::captionLayout(frame.right - frame.left, form.dpi());
  const POINT minimize = centre(parts.minimize), close = centre(parts.close);
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTMINBUTTON, screenPoint(form.handle(), minimize.x, minimize.y));
  EXPECT_EQ(form.skin().hotPart(), win32::SkinFrame::Part::Minimize);
  EXPECT_EQ(utf8(tipText()), "Minimize");
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTCLOSE, screenPoint(form.handle(), close.x, close.y));
  EXPECT_EQ(utf8(tipText()), "Close");

  // The skin's system menu: no maximise item, and a double click on the caption maximises nothing.
  HMENU menu = form.skin().systemMenu();
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  std::vector<std::string> items;
  for (int i = 0; i < 4; ++i) {
    wchar_t item[40] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), item, 40, MF_BYPOSITION);
    items.push_back(utf8(item));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Restore", "Minimize", "", "Close"}));
  SendMessageW(form.handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, screenPoint(form.handle(), 60, 5));
  SendMessageW(form.handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(IsZoomed(form.handle()));
  RECT after{};
  GetWindowRect(form.handle(), &after);
  EXPECT_TRUE(EqualRect(&frame, &after));

  // Pressed and released over the close button: the window closes as from its close box.
  HWND window = form.handle();
  SendMessageW(window, WM_NCLBUTTONDOWN, HTCLOSE, screenPoint(window, close.x, close.y));
  POINT release{frame.left + close.x, frame.top + close.y};
  ScreenToClient(window, &release);
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  pump();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32Window, SkinIsPaintedInTheSharedColours) {
  // Drawn into a bitmap of the window's size: Wine's window DCs give no pixels back to read.
  RECT frame{};
  GetWindowRect(form.handle(), &frame);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = SelectObject(dc, copy);
  form.skin().draw(dc, w, h);
  const auto colour = [](std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); };
  const int f = form::scaled(form::skin::frameWidth, form.dpi());
  EXPECT_EQ(GetPixel(dc, 0, h / 2), colour(form::skin::palette::outline));
  EXPECT_EQ(GetPixel(dc, 1, h / 2), colour(form::skin::palette::frame));
  EXPECT_EQ(GetPixel(dc, f - 1, h / 2), colour(form::skin::palette::frameInner));
  const int caption = form::scaled(form::skin::captionHeight, form.dpi());
  EXPECT_EQ(GetPixel(dc, w / 2, caption - 1), colour(form::skin::palette::captionBottom));  // the gradient's end
  EXPECT_EQ(GetPixel(dc, w / 2, 0), colour(form::skin::palette::outline));
  // the close button under the mouse turns red
  const form::Rect close = form::skin::captionLayout(w, form.dpi()).close;
  const POINT inside{close.left + 3, close.top + close.height / 2};
  EXPECT_NE(GetPixel(dc, inside.x, inside.y), colour(form::skin::palette::closeHover));
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTCLOSE, screenPoint(form.handle(), inside.x, inside.y));
  form.skin().draw(dc, w, h);
  EXPECT_EQ(GetPixel(dc, inside.x, inside.y), colour(form::skin::palette::closeHover));
  EXPECT_EQ(GetPixel(dc, w - 1, h - 1), colour(form::skin::palette::outline));
  SelectObject(dc, previous);
  DeleteObject(copy);
  DeleteDC(dc);
}

// While Word does not answer, Windows' COM leaves input in the queue; the run asks the window
// whether a close waits there. (Wine's COM dispatches everything, so the run's own test cannot
// show this under Wine.)
TEST_F(Win32Window, CloseGestureHeldInTheQueueIsFoundAndTakenOut) {
  HWND window = form.handle();
  pump();
  EXPECT_FALSE(form.closeAskedWhileWaiting());
  struct Case {
    const char* gesture;
    HWND target;
    UINT message;
    WPARAM wParam;
    bool closes;
  };
  const Case cases[] = {
      {"press on the close button", window, WM_NCLBUTTONDOWN, HTCLOSE, true},
      {"press on the caption", window, WM_NCLBUTTONDOWN, HTCAPTION, false},
      {"the system menu's close", window, WM_SYSCOMMAND, SC_CLOSE, true},
      {"the system menu's move", window, WM_SYSCOMMAND, SC_MOVE, false},
      {"Alt+F4 in an edit box", item(ControlId::Edit2), WM_SYSKEYDOWN, VK_F4, true},
      {"a posted close", window, WM_CLOSE, 0, true},
  };
  for (const auto& c : cases) {
    PostMessageW(c.target, c.message, c.wParam, 0);
    EXPECT_EQ(form.closeAskedWhileWaiting(), c.closes) << c.gesture;
    MSG left;
    EXPECT_EQ(PeekMessageW(&left, c.target, c.message, c.message, PM_REMOVE) != 0, !c.closes)
        << c.gesture << ": what does not close stays for the window";
  }
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32Window, PreviewButtonSitsInFreeSpaceAndFollowsTheStartButtonInTheTabOrder) {
  const RECT button = placeOf(item(ControlId::Button5));
  for (const form::ControlEntry& entry : form::controls()) {
    if (entry.id == ControlId::Button5) continue;
    const RECT other = placeOf(item(entry.id));
    RECT common{};
    EXPECT_FALSE(IntersectRect(&common, &button, &other)) << base::toUtf8(entry.name);
  }
  EXPECT_EQ(utf8(text(ControlId::Button5)), "预览");
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), item(ControlId::Button4), FALSE), item(ControlId::Button5));
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), item(ControlId::Button5), FALSE), item(ControlId::ComboBox1));
}

namespace {

struct TestCell {
  std::int32_t row, column;
  std::wstring text;  // as Word reads it, end-of-cell mark included
  batch::PageBox box;
};

std::int32_t intOf(const VARIANT& v) { return V_VT(&v) == (VT_I4 | VT_BYREF) ? *V_I4REF(&v) : V_I4(&v); }

HRESULT answerInt(VARIANT* result, std::int32_t value) {
  if (result) {
    V_VT(result) = VT_I4;
    V_I4(result) = value;
  }
  return S_OK;
}

// A small EMF, as Word hands out a page: black all over, so that its playing shows.
std::vector<std::uint8_t> blackPage() {
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, 595, 842);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(metafile);
  return bytes;
}

// The recording Word answering for the template's first table, its page's size and picture, as
// batch/PagePreview.cpp asks for them.
void answerPreview(wintest::RecordingServer& word, const std::vector<TestCell>& cells,
                   const std::vector<std::uint8_t>& picture) {
  const std::string path = "Doc.Tables.Item.Range.Cells";
  auto index = std::make_shared<std::size_t>(0);
  const auto current = [cells, index]() -> const TestCell& { return cells.at(*index); };
  word.answer("Doc.Tables.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 1); });
  word.answer(path + ".Count", [n = static_cast<std::int32_t>(cells.size())](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
    return answerInt(result, n);
  });
  word.answer(path + ".Item", [&word, path, index](DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
    *index = static_cast<std::size_t>(intOf(params.rgvarg[0]) - 1);
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = word.newObject(path + ".Item");
    return S_OK;
  });
  const auto number = [&](const std::string& member, std::int32_t (*of)(const TestCell&)) {
    word.answer(path + ".Item." + member,
                [current, of](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, of(current())); });
  };
  number("RowIndex", [](const TestCell& c) { return c.row; });
  number("ColumnIndex", [](const TestCell& c) { return c.column; });
  number("Width", [](const TestCell& c) { return c.box.width; });
  number("Height", [](const TestCell& c) { return c.box.height; });
  word.answer(path + ".Item.Range.Text", [current](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocString(current().text.c_str());
    return S_OK;
  });
  word.answer(path + ".Item.Range.Information", [current](DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
    switch (intOf(params.rgvarg[0])) {
      case 3: return answerInt(result, 1);  // the page
      case 5: return answerInt(result, current().box.left);
      case 6: return answerInt(result, current().box.top);
      default: return DISP_E_BADINDEX;
    }
  });
  word.answer("Doc.PageSetup.PageWidth",
              [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 595); });
  word.answer("Doc.PageSetup.PageHeight",
              [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 842); });
  word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits",
              [picture](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
                SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(picture.size()));
                void* data = nullptr;
                SafeArrayAccessData(array, &data);
                std::copy(picture.begin(), picture.end(), static_cast<std::uint8_t*>(data));
                SafeArrayUnaccessData(array);
                V_VT(result) = VT_ARRAY | VT_UI1;
                V_ARRAY(result) = array;
                return S_OK;
              });
}

// A thread timer calling tick while it lives: it fires inside whatever message loop runs.
class Ticker {
 public:
  explicit Ticker(std::function<void()> tick) : tick_(std::move(tick)) {
    current() = this;
    timer_ = SetTimer(nullptr, 0, 20, &Ticker::fired);
  }
  ~Ticker() {
    KillTimer(nullptr, timer_);
    current() = nullptr;
  }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

 private:
  static Ticker*& current() {
    static Ticker* ticker = nullptr;
    return ticker;
  }
  static void CALLBACK fired(HWND, UINT, UINT_PTR, DWORD) {
    // A tick's clicks run looks, whose waits handle messages: no tick inside a tick.
    Ticker* ticker = current();
    if (!ticker || ticker->busy_) return;
    ticker->busy_ = true;
    ticker->tick_();
    ticker->busy_ = false;
  }

  std::function<void()> tick_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
};

BOOL CALLBACK findPreview(HWND window, LPARAM found) {
  if (win32::PreviewWindow::of(window) && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

HWND previewDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &findPreview, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The first look has shown the page: its note names a cell. A bound, not a pause: a dialog that
// never comes or never fills fails the test instead of hanging it.
bool waitedTooLong(ULONGLONG since) { return GetTickCount64() - since > 30'000; }

const std::vector<TestCell> kPreviewCells = {{1, 1, L"姓名\r\a", {90, 100, 100, 30}},
                                             {1, 2, L"\r\a", {190, 100, 200, 60}},  // merged down over row 2
                                             {2, 1, L"奖项\r\a", {90, 130, 100, 30}}};

}  // namespace

class Win32Preview : public Win32Window {
 protected:
  Win32Preview() {
    answerPreview(word, kPreviewCells, blackPage());
    type(ControlId::Edit1, L"D:\\证书.docx");
    type(ControlId::Edit2, L"1");
    type(ControlId::Edit3, L"1");
    type(ControlId::Memo1, L"张三\r\n李四");
  }

  // Opens the dialog with "预览" and, once its first look has shown the page, hands it to inDialog
  // from inside the dialog's loop, then closes it.
  void inPreview(const std::function<void(HWND dialog, win32::PreviewWindow& window)>& inDialog) {
    const ULONGLONG started = GetTickCount64();
    bool done = false;
    Ticker ticker([&] {
      HWND found = previewDialog();
      if (done) return;
      win32::PreviewWindow* window = found ? win32::PreviewWindow::of(found) : nullptr;
      if (waitedTooLong(started)) {
        done = true;
        ADD_FAILURE() << "the dialog did not show a filled page";
        if (found) PostMessageW(found, WM_CLOSE, 0, 0);
        return;
      }
      if (!window || window->note().rfind(u"第", 0) != 0) return;
      done = true;
      inDialog(found, *window);
      PostMessageW(found, WM_CLOSE, 0, 0);  // dropped if the dialog has gone already
    });
    click(ControlId::Button5);
    EXPECT_TRUE(done);
    EXPECT_EQ(previewDialog(), nullptr);
  }
};

namespace {

// A click in the middle of a box of the page, with the keys held.
void clickCell(HWND dialog, const win32::PreviewWindow& window, const batch::PageBox& box, WPARAM keys = 0) {
  const RECT rect = *window.clientRectOf(box);
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  SendMessageW(dialog, WM_LBUTTONUP, keys, at);
}

Lines itemsOf(HWND choice) {
  Lines items;
  const auto count = SendMessageW(choice, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(choice, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<std::size_t>(SendMessageW(choice, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(utf8(item));
  }
  return items;
}

int lineHeightOf(HWND control) {
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

// The dialog's client area drawn into a bitmap: Wine's window DCs give no pixels back to read.
class Drawn {
 public:
  explicit Drawn(const win32::PreviewWindow& window) {
    GetClientRect(window.handle(), &client_);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    window.paint(dc_, client_);
  }
  ~Drawn() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;

  COLORREF at(LONG x, LONG y) const { return GetPixel(dc_, x, y); }
  bool holds(const RECT& area, COLORREF colour) const {
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        if (at(x, y) == colour) return true;
      }
    }
    return false;
  }

 private:
  RECT client_{};
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

const batch::PageBox kNameCell = kPreviewCells[0].box, kMergedCell = kPreviewCells[1].box,
                     kRow2Cell = kPreviewCells[2].box;

}  // namespace

TEST_F(Win32Preview, ClickOnACellPicksItAndWhereAMergedCellCoversARowPicksTheMergedCell) {
  const ULONGLONG started = GetTickCount64();
  bool done = false;
  HWND dialog = nullptr;
  std::vector<std::string> notes, boxes;
  Ticker ticker([&] {
    HWND found = previewDialog();
    if (done) return;
    if (waitedTooLong(started)) {
      done = true;
      ADD_FAILURE() << "the dialog did not show a filled page";
      if (found) PostMessageW(found, WM_CLOSE, 0, 0);
      return;
    }
    win32::PreviewWindow* window = found ? win32::PreviewWindow::of(found) : nullptr;
    if (!window || window->note().rfind(u"第", 0) != 0) return;
    done = true;
    dialog = found;
    EXPECT_EQ(utf8(textOf(dialog)), "预览第一份");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), form.handle());
    EXPECT_FALSE(IsWindowEnabled(form.handle()));
    notes.push_back(base::toUtf8(window->note()));
    const auto clickAt = [&](const batch::PageBox& box, double dx, double dy) {
      const RECT rect = *window->clientRectOf(box);
      const int x = rect.left + static_cast<int>((rect.right - rect.left) * dx);
      const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * dy);
      SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      notes.push_back(base::toUtf8(window->note()));
      boxes.push_back(utf8(text(ControlId::Edit2)) + "," + utf8(text(ControlId::Edit3)));
    };
    clickAt({90, 130, 100, 30}, 0.5, 0.5);                               // row 2's first cell
    clickAt({190, 100, 200, 60}, 0.5, 0.8);                              // where the merged cell covers row 2
    clickAt({0, 0, 50, 50}, 0.5, 0.5);                                   // the page's margin: nothing
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));  // the grey beside the page
    EXPECT_EQ(utf8(text(ControlId::Edit2)) + "," + utf8(text(ControlId::Edit3)), "1,2");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  click(ControlId::Button5);

  EXPECT_TRUE(done);
  EXPECT_EQ(notes, (Lines{"第 1 行第 1 列", "第 2 行第 1 列", "第 1 行第 2 列", "第 1 行第 2 列"}));
  EXPECT_EQ(boxes, (Lines{"2,1", "1,2", "1,2"}));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(form.handle()));
  EXPECT_EQ(GetActiveWindow(), form.handle());
  // Each look filled its cell with the first name, as the run would, read it back, and printed nothing.
  const auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("Doc.tables.Item.Cell METHOD [i4& 1, i4& 1] -> result"), 1);  // last argument first
  EXPECT_EQ(count("Doc.tables.Item.Cell METHOD [i4& 1, i4& 2] -> result"), 1);
  EXPECT_EQ(count("Doc.tables.Item.Cell METHOD [i4& 2, i4& 1] -> result"), 1);
  EXPECT_EQ(count(put("Doc.tables.Item.Cell.Range.Text", "str \"张三\"")), 3);
  EXPECT_EQ(count(get("Doc.tables.Item.Cell.Range.Text")), 3);
  EXPECT_EQ(count(put("Doc.ActiveWindow.View.Type", "i4 3")), 3);
  EXPECT_EQ(count("Doc.Close METHOD [i4 0]"), 3);  // the template never saved
  EXPECT_EQ(prints(), 0);
  EXPECT_EQ(word.creations(), 3);
  EXPECT_EQ(word.liveObjectNames(), Lines{});
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：");
}

TEST_F(Win32Preview, PageIsPlayedOnGreyWithTheCellsFramedAndTheCurrentOneInRed) {
  inPreview([&](HWND, win32::PreviewWindow& window) {
    const Drawn drawn(window);
    RECT client{};
    GetClientRect(window.handle(), &client);
    const RECT current = *window.clientRectOf(kNameCell), other = *window.clientRectOf(kRow2Cell);
    const RECT bare = *window.clientRectOf({300, 600, 1, 1});
    EXPECT_EQ(drawn.at(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(drawn.at(bare.left, bare.top), RGB(0, 0, 0));  // the EMF played over the white page
    EXPECT_EQ(drawn.at(current.left, (current.top + current.bottom) / 2), RGB(220, 0, 0));
    EXPECT_EQ(drawn.at(current.left + 1, (current.top + current.bottom) / 2), RGB(220, 0, 0));  // 2 px
    EXPECT_EQ(drawn.at(other.left, (other.top + other.bottom) / 2), RGB(0, 120, 215));
    EXPECT_EQ(drawn.at(current.left + 2, current.top + 4), RGB(0, 0, 0));  // one field: no number
    EXPECT_EQ(drawn.at(0, client.bottom - 1), GetSysColor(COLOR_BTNFACE));  // the note's line
  });
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32Preview, QuitArrivingWhileTheDialogIsOpenClosesItAndIsPostedAgain) {
  const ULONGLONG started = GetTickCount64();
  bool done = false;
  Ticker ticker([&] {
    HWND found = previewDialog();
    if (done || !found) {
      if (!done && waitedTooLong(started)) {
        done = true;
        ADD_FAILURE() << "the dialog did not show";
      }
      return;
    }
    done = true;
    PostQuitMessage(7);
  });
  click(ControlId::Button5);
  EXPECT_TRUE(done);
  EXPECT_EQ(previewDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(form.handle()));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(word.liveObjects(), 0);
}

// Columns pasted from a spreadsheet: the second chosen by key and given a cell by a click, the
// third by a click with Ctrl; the window says so and its run fills them in every copy.
TEST_F(Win32Preview, FieldChosenByKeyAndCtrlClickGetCellsThatTheRunFills) {
  type(ControlId::Memo1, L"张三\t一等奖\t2026 年度\r\n李四\t二等奖");
  Lines notes;
  inPreview([&](HWND dialog, win32::PreviewWindow& window) {
    HWND choice = window.fieldChoice(), clear = window.clearFurther();
    ASSERT_TRUE(choice && clear);
    EXPECT_EQ(GetParent(choice), dialog);
    EXPECT_EQ(classOf(choice), L"ComboBox");
    EXPECT_EQ(GetWindowLongW(choice, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(GetWindowLongW(clear, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);  // never the default
    EXPECT_EQ(utf8(textOf(clear)), "清除其他列");
    EXPECT_EQ(utf8(textOf(GetWindow(choice, GW_HWNDPREV))), "单击单元格填入：");
    EXPECT_EQ(SendMessageW(choice, WM_GETFONT, 0, 0), SendMessageW(item(ControlId::Edit1), WM_GETFONT, 0, 0));
    EXPECT_EQ(itemsOf(choice), (Lines{"第 1 列：张三", "第 2 列：一等奖"}));
    EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(clear));
    EXPECT_EQ(focusIn(dialog), choice);
    const LONG oneLineTop = placeOf(choice).top;

    SendMessageW(choice, WM_KEYDOWN, VK_DOWN, 0);  // the user's pick: CBN_SELCHANGE to the dialog
    EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 1);
    clickCell(dialog, window, kRow2Cell);
    notes.push_back(base::toUtf8(window.note()));
    clickCell(dialog, window, kMergedCell, MK_CONTROL);
    notes.push_back(base::toUtf8(window.note()));

    EXPECT_EQ(itemsOf(choice), (Lines{"第 1 列：张三", "第 2 列：一等奖", "第 3 列：2026 年度", "第 4 列"}));
    EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowEnabled(clear));
    // The note's three lines push the choice up; the page ends above it.
    EXPECT_EQ(oneLineTop - placeOf(choice).top, 2 * lineHeightOf(choice));
    EXPECT_LT(window.clientRectOf({0, 0, 595, 842})->bottom, placeOf(choice).top);
    // Made lower, the dialog keeps the strip over the note at its bottom.
    const LONG tallTop = placeOf(choice).top;
    RECT frame{};
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - 100,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(tallTop - placeOf(choice).top, 100);
    EXPECT_LT(window.clientRectOf({0, 0, 595, 842})->bottom, placeOf(choice).top);
    // Tab walks the choice and the button, through the dialog keys of the dialog's loop.
    MSG tab{choice, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
    EXPECT_EQ(focusIn(dialog), clear);
    tab.hwnd = clear;
    EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
    EXPECT_EQ(focusIn(dialog), choice);
    // Esc in the choice asks the dialog to close.
    MSG escape{choice, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &escape));
    MSG close;
    EXPECT_TRUE(PeekMessageW(&close, dialog, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  });
  EXPECT_EQ(notes, (Lines{"第 1 列 → 第 1 行第 1 列：张三\n第 2 列 → 第 2 行第 1 列：一等奖",
                          "第 1 列 → 第 1 行第 1 列：张三\n第 2 列 → 第 2 行第 1 列：一等奖\n"
                          "第 3 列 → 第 1 行第 2 列：2026 年度"}));
  EXPECT_TRUE(IsWindowVisible(item(ControlId::Label12)));
  EXPECT_EQ(utf8(text(ControlId::Label12)), "另有 2 列：第 2 行第 1 列、第 1 行第 2 列");
  EXPECT_EQ(word.liveObjects(), 0);

  log.clear();
  click(ControlId::Button4);
  Lines writes;
  for (const std::string& line : log) {
    if (line.starts_with("Doc.tables.Item.Cell METHOD") || line.starts_with("Doc.tables.Item.Cell.Range.Text") ||
        line == kPrint) {
      writes.push_back(line);
    }
  }
  const auto cell = [](int row, int column) {  // last argument first
    return "Doc.tables.Item.Cell METHOD [i4& " + std::to_string(column) + ", i4& " + std::to_string(row) + "] -> result";
  };
  const auto wrote = [](const std::string& value) {
    return put("Doc.tables.Item.Cell.Range.Text", "str \"" + value + "\"");
  };
  const std::string read = get("Doc.tables.Item.Cell.Range.Text");
  // The further cells exist before anything is printed; each copy is read back before it is.
  const Lines readBack = {read, read, read, kPrint};
  const Lines first = {cell(1, 1), wrote("张三"), cell(2, 1), wrote("一等奖"), cell(1, 2), wrote("2026 年度")};
  const Lines second = {cell(1, 1), wrote("李四"), cell(2, 1), wrote("二等奖"), cell(1, 2), wrote("")};
  EXPECT_EQ(writes, (Lines{cell(2, 1), cell(1, 2)} + first + readBack + second + readBack));
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：完成任务");
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32Preview, FurtherCellIsFramedGreenAndEveryFilledCellNumbered) {
  type(ControlId::Memo1, L"张三\t一等奖");
  inPreview([&](HWND dialog, win32::PreviewWindow& window) {
    SendMessageW(window.fieldChoice(), WM_KEYDOWN, VK_DOWN, 0);
    clickCell(dialog, window, kRow2Cell);
    const Drawn drawn(window);
    const RECT first = *window.clientRectOf(kNameCell), further = *window.clientRectOf(kRow2Cell);
    const LONG badgeHeight = lineHeightOf(window.fieldChoice());
    EXPECT_EQ(drawn.at(further.left, (further.top + further.bottom) / 2), RGB(0, 140, 80));
    EXPECT_EQ(drawn.at(further.right - 1, (further.top + further.bottom) / 2), RGB(0, 140, 80));
    EXPECT_EQ(drawn.at(further.left + 3, further.bottom - 3), RGB(0, 0, 0));  // the black page shows through
    EXPECT_EQ(drawn.at(first.left, first.bottom - 3), RGB(220, 0, 0));
    // Each badge in its frame's colour, in the cell's top right corner, with its number in white.
    EXPECT_EQ(drawn.at(first.right - 2, first.top + badgeHeight / 2), RGB(220, 0, 0));
    EXPECT_EQ(drawn.at(further.right - 2, further.top + badgeHeight / 2), RGB(0, 140, 80));
    EXPECT_TRUE(drawn.holds({first.right - 20, first.top, first.right, first.top + badgeHeight}, RGB(255, 255, 255)));
    EXPECT_TRUE(
        drawn.holds({further.right - 20, further.top, further.right, further.top + badgeHeight}, RGB(255, 255, 255)));
    // and not at its left, where the text begins
    EXPECT_FALSE(drawn.holds({further.left + 2, further.top + 2, further.left + 12, further.top + badgeHeight},
                             RGB(0, 140, 80)));
  });
}

TEST_F(Win32Preview, ClearButtonTakesTheFurtherCellsBackAndLeavesTheFocusOnTheChoice) {
  type(ControlId::Memo1, L"张三\t一等奖");
  inPreview([&](HWND dialog, win32::PreviewWindow& window) {
    SendMessageW(window.fieldChoice(), WM_KEYDOWN, VK_DOWN, 0);
    clickCell(dialog, window, kRow2Cell);
  });
  ASSERT_TRUE(IsWindowVisible(item(ControlId::Label12)));
  inPreview([&](HWND dialog, win32::PreviewWindow& window) {
    HWND choice = window.fieldChoice(), clear = window.clearFurther();
    // the cells stay from one opening to the next; the choice starts at the name again
    EXPECT_EQ(itemsOf(choice), (Lines{"第 1 列：张三", "第 2 列：一等奖", "第 3 列"}));
    EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 0);
    ASSERT_TRUE(IsWindowEnabled(clear));
    SetFocus(clear);
    SendMessageW(clear, BM_CLICK, 0, 0);
    EXPECT_EQ(base::toUtf8(window.note()), "第 1 行第 1 列");
    EXPECT_EQ(itemsOf(choice), (Lines{"第 1 列：张三", "第 2 列：一等奖"}));
    EXPECT_FALSE(IsWindowEnabled(clear));
    EXPECT_EQ(focusIn(dialog), choice);
  });
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label12)));
  EXPECT_EQ(word.liveObjects(), 0);
}

namespace {

std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(utf8(entry.path().filename()));
  return names;
}

}  // namespace

// The window with its output going to PDF files: the folder dialog answered through its seam
// with a private folder, and the recording Word exporting as Word does.
class Win32Pdf : public Win32Window {
 protected:
  files::TempFolder temp{"batchprint-window-pdf"};
  std::wstring folder = (temp.path() / L"证书 PDF").wstring();
  std::optional<std::u16string> picked;
  std::vector<std::string> dialogs;  // owner, title and start of each folder dialog

  Win32Pdf() {
    form.folderChooser = [this](HWND owner, std::u16string_view title, const std::u16string& start) {
      EXPECT_EQ(owner, form.handle());
      dialogs.push_back(base::toUtf8(title) + " at " + base::toUtf8(start));
      return picked;
    };
    word.answer("App.Version", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
      V_VT(result) = VT_BSTR;
      V_BSTR(result) = SysAllocString(L"16.0");
      return S_OK;
    });
    word.answer("Doc.ExportAsFixedFormat", [](DISPPARAMS& params, VARIANT*, EXCEPINFO*) {
      // (path, 17): the last argument first
      std::ofstream(std::filesystem::path(V_BSTR(&params.rgvarg[1])), std::ios::binary) << "%PDF";
      return S_OK;
    });
  }

  bool folderShown() { return IsWindowVisible(item(ControlId::Label10)) && IsWindowVisible(item(ControlId::Label11)); }
  void pick(const std::wstring& chosen) {
    picked = base::utf16(chosen);
    click(ControlId::Button6);
  }
};

TEST_F(Win32Pdf, ChoiceSwitchedByKeysShowsTheDefaultFolderInDocumentsAndHidesItAgain) {
  HWND choice = item(ControlId::ComboBox1);
  SetFocus(choice);
  SendMessageW(choice, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(utf8(text(ControlId::ComboBox1)), "PDF 文件");
  EXPECT_TRUE(folderShown());
  const std::string shown = utf8(text(ControlId::Label10));
  EXPECT_EQ(shown.rfind("保存到：", 0), 0u) << shown;
  EXPECT_TRUE(shown.ends_with("\\BatchPrint")) << shown;
  SendMessageW(choice, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)) || IsWindowVisible(item(ControlId::Label11)));
  EXPECT_EQ(dialogs, Lines{});
}

TEST_F(Win32Pdf, FolderPickedChoosesPdfFilesAndTheLinkOpensIt) {
  click(ControlId::Button6);  // cancelled
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)));
  pick(folder);
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 1);
  // the temporary folder's path may be long enough to be shortened
  const std::wstring shown = text(ControlId::Label10);
  EXPECT_EQ(shown.substr(0, 7), L"保存到：" + folder.substr(0, 3)) << utf8(shown);
  EXPECT_TRUE(shown.ends_with(L"\\证书 PDF")) << utf8(shown);
  EXPECT_TRUE(folderShown());
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].rfind("选择保存 PDF 文件的文件夹 at ", 0), 0u) << dialogs[1];

  std::vector<std::u16string> opened;
  form.linkOpener = [&](const std::u16string& target, const std::u16string&) {
    opened.push_back(target);
    return true;
  };
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label11), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label11)));
  EXPECT_EQ(opened, std::vector<std::u16string>{base::utf16(folder)});
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(Win32Pdf, LongFolderIsShortenedToStayLeftOfTheLink) {
  pick(L"C:\\Users\\用户\\很长很长的文件夹名字\\第二层文件夹\\第三层文件夹\\二〇二六年获奖证书");
  const std::wstring shown = text(ControlId::Label10);
  EXPECT_NE(shown.find(L"…"), std::wstring::npos) << utf8(shown);
  EXPECT_TRUE(shown.ends_with(L"证书")) << utf8(shown);
  EXPECT_LE(placeOf(item(ControlId::Label10)).right, placeOf(item(ControlId::Label11)).left);
}

TEST_F(Win32Pdf, RunExportsEveryNameIntoTheFolderAndPrintsNothing) {
  pick(folder);
  fillIn(L"张三\r\n李四");
  click(ControlId::Button4);
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"0001-张三.pdf", "0002-李四.pdf"}));
  EXPECT_EQ(prints(), 0);
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：完成任务");
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32Pdf, FolderThatIsAFileShowsTheErrorBoxAndStartsNothing) {
  std::ofstream(std::filesystem::path(folder)) << "x";
  pick(folder);
  fillIn(L"张三");
  ErrorBoxWatch watch;
  click(ControlId::Button4);
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(watch.text, L"无法使用 PDF 文件夹“" + folder + L"”：这是一个文件，不是文件夹.");
  EXPECT_EQ(watch.owner, form.handle());
  EXPECT_EQ(word.creations(), 0);
}

// The shell's own folder dialog, as Wine draws it: its file name box (1152) takes a typed folder
// and its OK button (IDOK) takes it. Windows' dialog looks otherwise, which Wine cannot show.
TEST_F(Win32Pdf, RealFolderDialogIsOwnedByTheWindowAndTakesATypedFolderOrACancel) {
  form.folderChooser = &win32::chooseFolder;
  std::filesystem::create_directory(folder);
  const auto answerDialog = [&](const std::function<void(HWND dialog)>& answer) {
    const ULONGLONG started = GetTickCount64();
    bool done = false;
    Ticker ticker([&] {
      HWND found = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), &ErrorBoxWatch::findBox, reinterpret_cast<LPARAM>(&found));
      if (done || (!found && !waitedTooLong(started))) return;
      done = true;
      if (!found) {
        ADD_FAILURE() << "no folder dialog";
        return;
      }
      EXPECT_EQ(utf8(textOf(found)), "选择保存 PDF 文件的文件夹");
      EXPECT_EQ(GetWindow(found, GW_OWNER), form.handle());
      EXPECT_FALSE(IsWindowEnabled(form.handle()));  // modal over the window
      answer(found);
    });
    click(ControlId::Button6);
    EXPECT_TRUE(done);
  };
  answerDialog([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)));

  answerDialog([&](HWND dialog) {
    HWND name = GetDlgItem(dialog, 1152);
    ASSERT_NE(name, nullptr);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(text(ControlId::Label10).ends_with(L"\\证书 PDF")) << utf8(text(ControlId::Label10));
  EXPECT_TRUE(IsWindowEnabled(form.handle()));
}

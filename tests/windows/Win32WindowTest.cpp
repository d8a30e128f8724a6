// BatchPrint.exe's window, made in this process and found by its control IDs: its layout at the
// monitor's DPI, and a run driven by messages to its controls against the recording
// "Word.application", with the error box, a click during a run and a close during a run; the
// skin's frame, caption buttons and colours; a close held in the queue.

#include <windows.h>
// after windows.h, whose types it uses
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/form/ErrorBoxText.h"
#include "app/form/FormTable.h"
#include "app/form/SkinGeometry.h"
#include "app/form/SkinLook.h"
#include "app/win32/Banner.h"
#include "app/win32/ControlIds.h"
#include "app/win32/SkinFrame.h"
#include "base/Utf.h"
#include "base/WideText.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/StoryWalk.h"
#include "tests/windows/support/WindowFixture.h"
#include "tests/windows/support/WindowProbes.h"

using form::ControlId;
using form::ControlKind;
using testsupport::Lines;
using wintest::classOf;
using wintest::ErrorBoxWatch;
using wintest::focusIn;
using wintest::get;
using wintest::kPrint;
using wintest::placeOf;
using wintest::pump;
using wintest::put;
using wintest::putOnClipboard;
using wintest::textOf;
using wintest::utf8;

namespace {

// Expected log for one name: the cell at row 2, column 3 of table 1 is found once, its Range is
// fetched to write the text, then fetched again to read it back, and the print comes last. Tests
// put one such block per name between the story walk and kClosing, so the order and number of
// calls are checked as strictly as their arguments.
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

// The calls expected before the first name. AutomationSecurity 3 disables macros and has to be set
// before the document is opened, as it governs files opened from code. The adjacent literals of
// the open call join into one log entry; a comma between them would make them separate entries.
// ReadOnly -1 is the automation value for true.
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
// The calls expected at the end of a run, whether it finished, failed or was stopped by a close.
// Close and quit pass 0, which means do not save, and NormalTemplate is marked as saved first so
// that quitting has no changed template to ask about.
const Lines kClosing = {"Doc.Close METHOD [i4 0]",
                        get("App.documents"),
                        get("App.documents.Count"),
                        get("App.NormalTemplate"),
                        put("App.NormalTemplate.Saved", "bool -1"),
                        "App.quit METHOD [i4 0]"};

}  // namespace

// Walks the form's table and compares each entry with the real control, so a control added to the
// table is checked here without a new test. The kinds differ in what can be fixed in advance,
// which is why the size checks sit in the switch and the shared ones after it.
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
    // The later checks need a real handle, so a missing control ends the test here instead of
    // adding a string of follow-on failures.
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
        // A combo box takes the height of its closed part from its font, while the height given at
        // creation also covers the dropped list. The table's height is therefore only an upper
        // limit for the closed box.
        EXPECT_LE(place.bottom - place.top, bounds.height) << name << ": the closed box";
        ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(entry.items.size())) << name;
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
          // CB_GETLBTEXT takes no buffer size and copies the whole item, so table items have to
          // stay below 40 characters including the terminating null.
          wchar_t item[40] = {};
          SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
          EXPECT_EQ(base::utf16(item), entry.items[i]) << name;
        }
        EXPECT_EQ(SendMessageW(control, CB_GETCURSEL, 0, 0), 0) << name;  // the printer
        // dropped down, the list holds every item without scrolling
        SendMessageW(control, CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO parts{};
        // GetComboBoxInfo fails unless the structure's size is filled in first.
        parts.cbSize = sizeof parts;
        ASSERT_TRUE(GetComboBoxInfo(control, &parts)) << name;
        RECT list{}, inside{};
        GetWindowRect(parts.hwndList, &list);
        GetClientRect(parts.hwndList, &inside);
        EXPECT_TRUE(IsWindowVisible(parts.hwndList)) << name;
        // Index 0 asks for the height of a list item; -1 would give that of the closed box's own
        // field. With four items of 20 pixels, for example, the list's client area must be at
        // least 80 high.
        const auto itemHeight = static_cast<LONG>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
        EXPECT_GE(inside.bottom, itemHeight * static_cast<LONG>(entry.items.size())) << name;
        SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
        break;
      }
    }
    // The style bit is read rather than IsWindowVisible, which would also depend on whether the
    // parent is shown.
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
    // The height is negative because a negative lfHeight asks for the character height; a positive
    // one would be taken as the cell height, which includes internal leading, and give smaller
    // letters.
    const form::FontFace& expected = form::font(entry.font);
    EXPECT_EQ(font.lfHeight, -form::scaled(expected.pixelHeight, dpi)) << name;
    EXPECT_EQ(base::utf16(font.lfFaceName), expected.family) << name;
    EXPECT_EQ(font.lfUnderline != 0, expected.underline) << name;
  }
}

// Checks the keyboard order against the table, then widens the window to see that only the
// banner's right edge moves with it while the start button stays put.
TEST_F(Win32Window, TabWalksTheTableOrderAndTheBannerFollowsTheWidth) {
  EXPECT_EQ(focusIn(form.handle()), item(ControlId::Edit1));
  HWND current = item(ControlId::Edit1);
  const auto order = form::tabOrder();
  // The loop runs one step beyond the last index so that the wrap is tested too: with three
  // entries the steps expect entries 1, 2 and 0. This needs Edit1, where the walk starts, to be
  // the first entry.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    current = GetNextDlgTabItem(form.handle(), current, FALSE);
    EXPECT_EQ(current, item(order[i % order.size()])) << "step " << i;
  }
  // Tab in the memo is the dialog manager's, Enter is the memo's own.
  MSG tab{item(ControlId::Memo1), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // A multiline edit control normally asks for all keys, and Tab would then be typed into the list
  // instead of moving the focus. The message in lParam lets the control answer differently for
  // each key, so Tab and Enter are asked separately.
  EXPECT_FALSE(SendMessageW(item(ControlId::Memo1), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) &
               (DLGC_WANTTAB | DLGC_WANTALLKEYS));
  MSG enter{item(ControlId::Memo1), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(SendMessageW(item(ControlId::Memo1), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
              (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));

  const RECT button = placeOf(item(ControlId::Button4));
  RECT frame{};
  GetWindowRect(form.handle(), &frame);
  // Only the width grows, by 100 pixels; the flags keep position and stacking order, so the client
  // coordinates read before and after can be compared directly.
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
  // Edit3 is chosen because it is not the control that has the focus at the start, so a window
  // that merely went back to its first control would fail.
  SetFocus(item(ControlId::Edit3));
  HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(other);
  focusIn(other);
  // Confirms that the focus really left; without this the last check could pass with nothing
  // having been restored.
  EXPECT_NE(GetFocus(), item(ControlId::Edit3));
  DestroyWindow(other);
  EXPECT_EQ(focusIn(form.handle()), item(ControlId::Edit3));
}

// The size is in the picture's own pixels, so it does not change with the monitor's DPI.
TEST_F(Win32Window, BannerIsTheCarriedJpegDecodedByWic) {
  const win32::Banner banner(GetModuleHandleW(nullptr));
  EXPECT_EQ(banner.size().cx, 532);
  EXPECT_EQ(banner.size().cy, 215);
}

TEST_F(Win32Window, RunOfTwoNamesDrivenByMessagesToTheControls) {
  // An old list lies both on the clipboard and in the memo before the fields are filled in, so the
  // check after fillIn shows that the memo holds just the new names.
  putOnClipboard(form.handle(), L"旧名单");
  type(ControlId::Memo1, L"要被替换的名单");
  fillIn(L"张三\r\n李四");
  EXPECT_EQ(utf8(text(ControlId::Memo1)), "张三\r\n李四");
  std::vector<std::string> statuses;
  // Two names make 100 sleeps, 50 for each pause, so the remainder 1 picks sleeps 1 and 51, the
  // first of each pause. The status read there must name the person just printed.
  onSleep = [&](int sleep) {
    if (sleep % 50 == 1) statuses.push_back(utf8(text(ControlId::Label7)));
  };
  click(ControlId::Button4);

  EXPECT_EQ(statuses, (Lines{"状态：正在打印张三", "状态：正在打印李四"}));
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：完成任务");
  EXPECT_EQ(log, kOpening + wintest::kStoryWalk + turn("张三") + turn("李四") + kClosing);
  EXPECT_EQ(sleeps, 100);
  EXPECT_EQ(word.liveObjects(), 0);
  EXPECT_FALSE(form.isPrinting());
}

// Sleep 3 falls in the pause after the first name. The second line is by then 孙七, so that name is
// printed instead of 李四, and the run ends after two names because the new list has no third line.
TEST_F(Win32Window, ListTypedDuringAPauseIsReadFromTheNextName) {
  fillIn(L"张三\r\n李四\r\n王五");
  onSleep = [&](int sleep) {
    if (sleep == 3) type(ControlId::Memo1, L"张三\r\n孙七");
  };
  click(ControlId::Button4);
  EXPECT_EQ(log, kOpening + wintest::kStoryWalk + turn("张三") + turn("孙七") + kClosing);
}

TEST_F(Win32Window, FailureShowsTheErrorBoxOwnedByTheWindowAndTheWindowCarriesOn) {
  // Makes the print call fail the way an automation server does: DISP_E_EXCEPTION with the details
  // in EXCEPINFO. The description is allocated with SysAllocString because the caller of Invoke
  // takes ownership and frees it.
  word.answer("Doc.PrintOut", [](DISPPARAMS&, VARIANT*, EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(L"打印机没有响应。");
    info->scode = E_FAIL;
    return DISP_E_EXCEPTION;
  });
  fillIn(L"张三\r\n李四");
  // The watch has to exist before the click, since the error box runs its own message loop and the
  // click does not return until the box is gone.
  ErrorBoxWatch watch;
  click(ControlId::Button4);
  ASSERT_TRUE(watch.seen);
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  EXPECT_EQ(base::utf16(watch.caption), form::applicationTitleFor(base::utf16(program)));
  // The box shows the server's description with a full stop added, even where the text already
  // ends in its own, as here.
  EXPECT_EQ(utf8(watch.text), "打印机没有响应。.");
  EXPECT_EQ(watch.owner, form.handle());
  EXPECT_TRUE(watch.stopIcon);
  // The status keeps the name that failed and does not go on to the finished text; the second name
  // is not tried.
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：正在打印张三");
  // Compares the last six log entries, as many as kClosing has, so Word is closed after a failure
  // just as after a full run. The cast keeps the offset signed for the iterator arithmetic.
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_TRUE(IsWindow(form.handle()));
  EXPECT_FALSE(form.isPrinting());
}

TEST_F(Win32Window, ClickDuringARunIsIgnoredAndOneAfterItStartsAnother) {
  fillIn(L"张三\r\n李四");
  // The click is posted in the first name's pause, so the run's own message handling meets it
  // while printing is under way. One creation, two prints and 100 sleeps show that it neither
  // starts a second run nor lengthens the first.
  onSleep = [&](int sleep) {
    if (sleep == 5) PostMessageW(item(ControlId::Button4), BM_CLICK, 0, 0);
  };
  click(ControlId::Button4);
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(prints(), 2);
  EXPECT_EQ(sleeps, 100);
  // The hook is removed so that the second run posts no click of its own and the count of
  // creations stays at two.
  onSleep = nullptr;
  PostMessageW(item(ControlId::Button4), BM_CLICK, 0, 0);  // the same posted click, now heard
  pump();
  EXPECT_EQ(word.creations(), 2);
}

TEST_F(Win32Window, CloseDuringARunStopsAfterTheCurrentNameThenTheWindowGoes) {
  fillIn(L"张三\r\n李四\r\n王五");
  // The handle is kept because the form's own becomes null once the window is destroyed, and
  // IsWindow needs the old value.
  HWND window = form.handle();
  // The close arrives at sleep 7 of the first pause. A sleep 8 would mean that the run had waited
  // on, so reaching it is itself the failure.
  onSleep = [&](int sleep) {
    if (sleep == 7) PostMessageW(window, WM_CLOSE, 0, 0);
    if (sleep == 8) ADD_FAILURE() << "the rest of the pause is waited for";
  };
  click(ControlId::Button4);
  // Only the first of three names is printed, and the document and Word are still closed in the
  // usual order.
  EXPECT_EQ(prints(), 1);
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.handle(), nullptr);
}

TEST_F(Win32Window, LinksAndTheFileDialogGoThroughTheirSeams) {
  std::vector<std::u16string> opened;
  // Records the target instead of opening a browser or mail program.
  form.linkOpener = [&](const std::u16string& target, const std::u16string& parameters) {
    EXPECT_TRUE(parameters.empty());
    opened.push_back(target);
    return false;
  };
  // A static control reports a click to its parent as WM_COMMAND, with its ID in the low word and
  // STN_CLICKED in the high word. Sending that directly needs no mouse position.
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label8), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label8)));
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label9), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label9)));
  EXPECT_EQ(opened,
            (std::vector<std::u16string>{std::u16string(form::siteAddress()), std::u16string(form::contactAddress())}));

  std::optional<std::u16string> answer = u"C:\\模板\\证书.docx";
  // The lambda holds the answer by reference, so changing the variable between clicks lets one
  // chooser play both a picked file and a cancelled dialog.
  form.fileChooser = [&](HWND owner, const form::FileFilter& filter) {
    EXPECT_EQ(owner, form.handle());
    EXPECT_EQ(filter.description, u"word文档");
    return answer;
  };
  click(ControlId::Button1);
  EXPECT_EQ(utf8(text(ControlId::Edit1)), "C:\\模板\\证书.docx");
  // An empty answer stands for a cancelled dialog, which must leave the path chosen before in the
  // box.
  answer.reset();
  click(ControlId::Button1);
  EXPECT_EQ(utf8(text(ControlId::Edit1)), "C:\\模板\\证书.docx");
  // Enter and Esc in a box start nothing: no button is the default
  SendMessageW(form.handle(), WM_COMMAND, IDOK, 0);
  // The dialog manager turns Enter and Esc into WM_COMMAND with IDOK and IDCANCEL when no button
  // claims them. Neither may create Word or close the window.
  SendMessageW(form.handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(word.creations(), 0);
  EXPECT_TRUE(IsWindow(form.handle()));
}

namespace {

// A point on the window, in its own coordinates, as a screen point for WM_NCHITTEST.
LPARAM screenPoint(HWND window, int x, int y) {
  // The offset counts from the outer corner of the frame, not from the client area: with the
  // window at 200,150 the point 10,5 becomes 210,155.
  RECT frame{};
  GetWindowRect(window, &frame);
  return MAKELPARAM(frame.left + x, frame.top + y);
}

// The result is in the same coordinates as the rectangle. The halves round down, so a part at left
// 10 with width 5 gives 12, which is inside it.
POINT centre(const form::Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

TEST_F(Win32Window, SkinFrameAndCaptionStandWhereTheSharedMetricsSay) {
  const int dpi = form.dpi();
  const int f = form::scaled(form::skin::frameWidth, dpi), caption = form::scaled(form::skin::captionHeight, dpi);
  RECT frame{}, client{};
  GetWindowRect(form.handle(), &frame);
  GetClientRect(form.handle(), &client);
  // The client rectangle is turned into screen coordinates as two points, its corners, so that it
  // can be subtracted from the window rectangle, which is already in them.
  MapWindowPoints(form.handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.left - frame.left, f);
  EXPECT_EQ(client.top - frame.top, caption);
  EXPECT_EQ(frame.right - client.right, f);
  EXPECT_EQ(frame.bottom - client.bottom, f);

  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // The layout is asked for the actual window width, so the expected button positions come from
  // the same calculation that the skin shares and not from fixed pixels.
  const form::skin::CaptionLayout parts = form::skin::captionLayout(w, dpi);
  struct Case {
    POINT at;
    LRESULT hit;
  };
  // Right and bottom edges are exclusive, so w - 1 and h - 1 are the last pixels of the window.
  // The corner cases probe the far end of the grip: if it is 16 pixels, column 15 of the top row
  // is still the top left corner, and row h - 16 of the left edge already belongs to the bottom
  // left one.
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
  // The tooltip finds its tool by window and ID together, so both must match those it was
  // registered with. The 80 in wParam is the buffer's size in characters.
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
  // The mouse is simulated: wParam carries the part that a hit test would have found and lParam
  // the screen position. The tooltip text follows the part under the mouse, so the same tool is
  // read again after the second move.
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTMINBUTTON, screenPoint(form.handle(), minimize.x, minimize.y));
  EXPECT_EQ(form.skin().hotPart(), win32::SkinFrame::Part::Minimize);
  EXPECT_EQ(utf8(tipText()), "Minimize");
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTCLOSE, screenPoint(form.handle(), close.x, close.y));
  EXPECT_EQ(utf8(tipText()), "Close");

  // The skin's system menu: no maximise item, and a double click on the caption maximises nothing.
  HMENU menu = form.skin().systemMenu();
  // The loop below reads exactly four entries, so any other count ends the test here. The
  // separator is one of them and has no text, hence the empty string in the expected list.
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
  // The rectangle taken at the start is compared as well, since a window could be stretched over
  // the screen without counting as maximised.
  EXPECT_TRUE(EqualRect(&frame, &after));

  // Pressed and released over the close button: the window closes as from its close box.
  HWND window = form.handle();
  // The press is a non-client message with screen coordinates, but the release comes as
  // WM_LBUTTONUP in client coordinates, as it does for a window that has captured the mouse. The
  // button lies above the client area, so the converted y is negative; its low 16 bits keep the
  // sign when read back as a signed value.
  SendMessageW(window, WM_NCLBUTTONDOWN, HTCLOSE, screenPoint(window, close.x, close.y));
  POINT release{frame.left + close.x, frame.top + close.y};
  ScreenToClient(window, &release);
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
  // Lets messages queued by the release be handled before the window is checked.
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
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with it would have no colours to compare.
  HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = SelectObject(dc, copy);
  form.skin().draw(dc, w, h);
  // The palette keeps red in the high byte and COLORREF keeps it in the low one: 0xFF123456
  // becomes RGB(0x12, 0x34, 0x56), stored as 0x00563412. The alpha byte is dropped.
  const auto colour = [](std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); };
  const int f = form::scaled(form::skin::frameWidth, form.dpi());
  // The left border is read from the outside inwards at half height, away from caption and
  // corners: first the outline, then the frame colour, and at the last column before the client
  // area the inner line.
  EXPECT_EQ(GetPixel(dc, 0, h / 2), colour(form::skin::palette::outline));
  EXPECT_EQ(GetPixel(dc, 1, h / 2), colour(form::skin::palette::frame));
  EXPECT_EQ(GetPixel(dc, f - 1, h / 2), colour(form::skin::palette::frameInner));
  const int caption = form::scaled(form::skin::captionHeight, form.dpi());
  EXPECT_EQ(GetPixel(dc, w / 2, caption - 1), colour(form::skin::palette::captionBottom));  // the gradient's end
  EXPECT_EQ(GetPixel(dc, w / 2, 0), colour(form::skin::palette::outline));
  // the close button under the mouse turns red
  const form::Rect close = form::skin::captionLayout(w, form.dpi()).close;
  const POINT inside{close.left + 3, close.top + close.height / 2};
  // Read before the mouse moves, to show that the red seen later comes from the hover and was not
  // there from the start.
  EXPECT_NE(GetPixel(dc, inside.x, inside.y), colour(form::skin::palette::closeHover));
  SendMessageW(form.handle(), WM_NCMOUSEMOVE, HTCLOSE, screenPoint(form.handle(), inside.x, inside.y));
  // The bitmap keeps the earlier drawing, so the skin has to be drawn again before the changed
  // button can be read.
  form.skin().draw(dc, w, h);
  EXPECT_EQ(GetPixel(dc, inside.x, inside.y), colour(form::skin::palette::closeHover));
  EXPECT_EQ(GetPixel(dc, w - 1, h - 1), colour(form::skin::palette::outline));
  // A bitmap cannot be deleted while it is selected into a DC, so the DC's first one is put back
  // before the clean-up.
  SelectObject(dc, previous);
  DeleteObject(copy);
  DeleteDC(dc);
}

// While Word does not answer, Windows' COM leaves input in the queue; the run asks the window
// whether a close waits there. (Wine's COM dispatches everything, so the run's own test cannot
// show this under Wine.)
TEST_F(Win32Window, CloseGestureHeldInTheQueueIsFoundAndTakenOut) {
  HWND window = form.handle();
  // Empties the queue, so the check that follows starts from a queue with no close in it.
  pump();
  EXPECT_FALSE(form.closeAskedWhileWaiting());
  struct Case {
    const char* gesture;
    HWND target;
    UINT message;
    WPARAM wParam;
    bool closes;
  };
  // The same message can close or not depending on wParam, so both kinds appear in pairs. Alt+F4
  // goes to the edit box because key messages are queued for the control with the focus, not for
  // the top window.
  const Case cases[] = {
      {"press on the close button", window, WM_NCLBUTTONDOWN, HTCLOSE, true},
      {"press on the caption", window, WM_NCLBUTTONDOWN, HTCAPTION, false},
      {"the system menu's close", window, WM_SYSCOMMAND, SC_CLOSE, true},
      {"the system menu's move", window, WM_SYSCOMMAND, SC_MOVE, false},
      {"Alt+F4 in an edit box", item(ControlId::Edit2), WM_SYSKEYDOWN, VK_F4, true},
      {"a posted close", window, WM_CLOSE, 0, true},
  };
  for (const auto& c : cases) {
    // Posted and not pumped: the message has to be still in the queue when the form is asked, as
    // it would be while a call to Word is pending.
    PostMessageW(c.target, c.message, c.wParam, 0);
    EXPECT_EQ(form.closeAskedWhileWaiting(), c.closes) << c.gesture;
    MSG left;
    // A closing gesture must be gone after the question, or it would be acted on a second time
    // later. One that does not close must still be there, and removing it here keeps it out of the
    // next case.
    EXPECT_EQ(PeekMessageW(&left, c.target, c.message, c.message, PM_REMOVE) != 0, !c.closes)
        << c.gesture << ": what does not close stays for the window";
  }
  // The question only reports and takes out the gesture; destroying the window is left to the
  // caller.
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32Window, PreviewButtonSitsInFreeSpaceAndFollowsTheStartButtonInTheTabOrder) {
  const RECT button = placeOf(item(ControlId::Button5));
  for (const form::ControlEntry& entry : form::controls()) {
    // The button would overlap itself, so its own entry is left out.
    if (entry.id == ControlId::Button5) continue;
    const RECT other = placeOf(item(entry.id));
    RECT common{};
    // IntersectRect returns zero when there is no common area, so controls that merely touch pass.
    // Hidden controls are compared too, since they need their space once they are shown.
    EXPECT_FALSE(IntersectRect(&common, &button, &other)) << base::toUtf8(entry.name);
  }
  EXPECT_EQ(utf8(text(ControlId::Button5)), "预览");
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), item(ControlId::Button4), FALSE), item(ControlId::Button5));
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), item(ControlId::Button5), FALSE), item(ControlId::ComboBox1));
}

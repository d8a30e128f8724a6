// The preview's dialog over BatchPrint.exe's window, opened with "预览" against the recording
// "Word.application" and driven from inside its own message loop: the page as drawn, the cells
// picked by clicks, the further fields and their cells, and a quit while it is open.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form/FormTable.h"
#include "app/win32/PreviewWindow.h"
#include "base/Utf.h"
#include "batch/PagePreview.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/RecordingServer.h"
#include "tests/windows/support/WindowFixture.h"
#include "tests/windows/support/WindowProbes.h"
#include "tests/windows/Win32PreviewFixture.h"

using form::ControlId;
using testsupport::Lines;
using wintest::classOf;
using wintest::focusIn;
using wintest::get;
using wintest::kPrint;
using wintest::placeOf;
using wintest::put;
using wintest::textOf;
using wintest::Ticker;
using wintest::utf8;
using wintest::waitedTooLong;
using wintest::clickCell;
using wintest::Drawn;
using wintest::itemsOf;
using wintest::kMergedCell;
using wintest::kNameCell;
using wintest::kRow2Cell;
using wintest::lineHeightOf;
using wintest::previewDialog;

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
    // Tab walks the choice, the button and the check box, through the dialog keys of the dialog's loop.
    MSG tab{choice, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
    EXPECT_EQ(focusIn(dialog), clear);
    tab.hwnd = clear;
    EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
    EXPECT_EQ(focusIn(dialog), window.headerRow());
    tab.hwnd = window.headerRow();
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

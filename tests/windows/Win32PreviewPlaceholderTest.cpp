// The preview's dialog over BatchPrint.exe's window for a template with placeholders, against the
// recording "Word.application": the check box "第一行是列名" (its style, place and tab order, its
// click changing the look and the run), a click on a placeholder's outline, and the outline drawn.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form/FormTable.h"
#include "app/win32/PreviewWindow.h"
#include "base/Utf.h"
#include "tests/support/Lines.h"
#include "tests/windows/Win32PreviewFixture.h"
#include "tests/windows/support/WindowProbes.h"

using form::ControlId;
using testsupport::Lines;
using wintest::classOf;
using wintest::focusIn;
using wintest::placeOf;
using wintest::textOf;
using wintest::utf8;

namespace {

constexpr COLORREF kOutline = RGB(150, 0, 200);

// The page shows, whatever its note says.
bool pageShown(const win32::PreviewWindow& window) { return window.clientRectOf({0, 0, 1, 1}).has_value(); }

class Win32PreviewPlaceholders : public Win32Preview {
 protected:
  std::vector<std::u16string> printed;  // the main text as each copy went out

  Win32PreviewPlaceholders() {
    word.answer("Doc.PrintOut", [this](DISPPARAMS&, VARIANT*, EXCEPINFO*) {
      printed.push_back(word.storyText(1));
      return S_OK;
    });
  }

  std::vector<std::u16string> run() {
    printed.clear();
    click(ControlId::Button4);
    return printed;
  }
};

}  // namespace

TEST_F(Win32PreviewPlaceholders, HeaderRowCheckBoxStandsRightOfTheButtonLastByTabAndChangesTheLookAndTheRun) {
  word.stories({{1, u"{{姓名}}：{{奖项}}\r"}});
  type(ControlId::Memo1, L"姓名\t奖项\r\n张三\t一等奖\r\n李四\t二等奖");
  Lines notes;
  inPreview(
      [&](HWND dialog, win32::PreviewWindow& window) {
        HWND box = window.headerRow(), choice = window.fieldChoice(), clear = window.clearFurther();
        ASSERT_TRUE(box);
        EXPECT_EQ(GetParent(box), dialog);
        EXPECT_EQ(classOf(box), L"Button");
        const LONG style = GetWindowLongW(box, GWL_STYLE);
        EXPECT_EQ(style & BS_TYPEMASK, BS_CHECKBOX);  // checked by the logic, not by the click
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_TRUE(IsWindowEnabled(box));
        EXPECT_EQ(utf8(textOf(box)), "第一行是列名");
        EXPECT_EQ(SendMessageW(box, WM_GETFONT, 0, 0), SendMessageW(item(ControlId::Edit1), WM_GETFONT, 0, 0));
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // In the row's free room, right of the button, as high as it; made after it.
        const RECT place = placeOf(box), button = placeOf(clear), list = placeOf(choice);
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_GT(place.left, button.right);
        EXPECT_GT(place.left, list.right);
        EXPECT_EQ(place.top, button.top);
        EXPECT_EQ(place.bottom, button.bottom);
        EXPECT_LE(place.right, client.right);
        EXPECT_EQ(GetWindow(clear, GW_HWNDNEXT), box);
        // The button disabled, Tab goes from the choice to the box and back.
        EXPECT_FALSE(IsWindowEnabled(clear));
        MSG tab{choice, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
        EXPECT_EQ(focusIn(dialog), box);
        tab.hwnd = box;
        EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
        EXPECT_EQ(focusIn(dialog), choice);

        notes.push_back(base::toUtf8(window.note()));
        SendMessageW(box, BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        notes.push_back(base::toUtf8(window.note()));
      },
      pageShown);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("没有对应的列"), std::string::npos) << notes[0];
  EXPECT_EQ(notes[1], "第 1 行第 1 列\n{{姓名}}（正文 1 处）填写了“张三”\n{{奖项}}（正文 1 处）填写了“一等奖”");
  EXPECT_EQ(run(), (std::vector<std::u16string>{u"张三：一等奖\r", u"李四：二等奖\r"}));
  // Opened again, the box is still checked.
  inPreview([&](HWND, win32::PreviewWindow& window) {
    EXPECT_EQ(SendMessageW(window.headerRow(), BM_GETCHECK, 0, 0), BST_CHECKED);
  });
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32PreviewPlaceholders, AClickOnAPlaceholdersOutlineGivesItTheFieldChosenAndTheRunFillsIt) {
  word.stories({{1, u"兹授予{{1}}同志{{2}}称号\r"}});
  type(ControlId::Memo1, L"张三\t一等奖\t优秀\r\n李四\t二等奖\t先进");
  Lines notes, items;
  inPreview([&](HWND dialog, win32::PreviewWindow& window) {
    HWND choice = window.fieldChoice();
    SendMessageW(choice, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(choice, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 2);
    // {{2}} holds "一等奖": 36 pt from 100 pt, 220 pt down. A click just inside its outline's top.
    const RECT outline = *window.clientRectOf({100, 220, 36, 12});
    const LPARAM at = MAKELPARAM((outline.left + outline.right) / 2, outline.top + 1);
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(dialog, WM_LBUTTONUP, 0, at);
    notes.push_back(base::toUtf8(window.note()));
    items = wintest::itemsOf(choice);
    EXPECT_TRUE(IsWindowEnabled(window.clearFurther()));
  });
  EXPECT_EQ(notes, (Lines{"第 1 行第 1 列\n{{1}}（正文 1 处）填写了“张三”\n{{2}}（正文 1 处）填写了“优秀”"}));
  EXPECT_EQ(items, (Lines{"第 1 列：张三（{{1}}）", "第 2 列：一等奖", "第 3 列：优秀（{{2}}）", "第 4 列"}));
  EXPECT_EQ(run(), (std::vector<std::u16string>{u"兹授予张三同志优秀称号\r", u"兹授予李四同志先进称号\r"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32PreviewPlaceholders, EachPlaceholderIsDrawnInADashedOutlineWithItsFieldsNumberOverIt) {
  word.stories({{1, u"兹授予{{1}}同志{{2}}称号\r"}});
  type(ControlId::Memo1, L"张三\t优秀学生");
  inPreview([&](HWND, win32::PreviewWindow& window) {
    const wintest::Drawn drawn(window);
    const LONG badgeHeight = wintest::lineHeightOf(window.fieldChoice());
    for (const batch::PageBox& box : {batch::PageBox{100, 200, 24, 12}, batch::PageBox{100, 220, 48, 12}}) {
      SCOPED_TRACE(box.top);
      const RECT text = *window.clientRectOf(box);
      // 2 px outside the text: its top edge outline and the black page by turns, left of the number.
      int outline = 0, page = 0;
      for (LONG x = text.left - 2; x < (text.left + text.right) / 2; ++x) {
        if (drawn.at(x, text.top - 2) == kOutline) ++outline;
        if (drawn.at(x, text.top - 2) == RGB(0, 0, 0)) ++page;
      }
      EXPECT_GT(outline, 1);
      EXPECT_GT(page, 0);
      EXPECT_TRUE(drawn.holds({text.left - 2, text.top, text.left - 1, text.bottom}, kOutline));  // the left edge
      // The text as Word drew it, the page black here.
      EXPECT_EQ(drawn.at((text.left + text.right) / 2, (text.top + text.bottom) / 2), RGB(0, 0, 0));
      // The number in white on the outline's colour, over the outline's right end.
      const RECT badge{text.right - 8, text.top - 2 - badgeHeight, text.right + 2, text.top - 2};
      EXPECT_TRUE(drawn.holds(badge, kOutline));
      EXPECT_TRUE(drawn.holds(badge, RGB(255, 255, 255)));
    }
    // The cells as before.
    const RECT current = *window.clientRectOf(wintest::kNameCell);
    EXPECT_EQ(drawn.at(current.left, (current.top + current.bottom) / 2), RGB(220, 0, 0));
  });
}

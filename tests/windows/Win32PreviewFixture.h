/*
 * Feeds the preview a made-up page and lets tests act on the dialog and read what it draws. The
 * answers for cells share one index: a request for an item sets it, and requests for that item's
 * members read it. Win32Preview installs these answers and fills in the form. Its inPreview then
 * presses the button and does the test's work from a ticker, because the click returns only after
 * the dialog has closed. Clicks are placed through the window's own mapping from page to client
 * coordinates, and Drawn has the window paint itself into a bitmap.
 */
#pragma once
// The preview's dialog over BatchPrint.exe's window against the recording "Word.application":
// what Word answers for the template's first table and its page, the fixture that opens the
// dialog with "预览" and acts inside its loop, and the probes of what the dialog shows.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/PreviewWindow.h"
#include "batch/PagePreview.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/RecordingServer.h"
#include "tests/windows/support/WindowFixture.h"
#include "tests/windows/support/WindowProbes.h"

namespace wintest {


// Row and column count from 1, as in Word. The box is left, top, width and height on the page, in
// points.
struct TestCell {
  std::int32_t row, column;
  std::wstring text;  // as Word reads it, end-of-cell mark included
  batch::PageBox box;
};

// Takes an integer by value or by reference. Nothing is converted: any other type would be read as
// if it were a VT_I4.
inline std::int32_t intOf(const VARIANT& v) { return V_VT(&v) == (VT_I4 | VT_BYREF) ? *V_I4REF(&v) : V_I4(&v); }

inline HRESULT answerInt(VARIANT* result, std::int32_t value) {
  // The result is null when the caller wants no value back.
  if (result) {
    V_VT(result) = VT_I4;
    V_I4(result) = value;
  }
  return S_OK;
}

// A small EMF, as Word hands out a page: black all over, so that its playing shows.
inline std::vector<std::uint8_t> blackPage() {
  // With no file name the metafile is kept in memory, and with no reference DC it is measured
  // against the screen.
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The pen draws the border, so it has to be black as well for the whole rectangle to be.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // The same 595 by 842 that PageWidth and PageHeight answer.
  Rectangle(dc, 0, 0, 595, 842);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  // Called without a buffer, the function returns the size needed. The second call fills the
  // bytes.
  std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(metafile);
  return bytes;
}

// The recording Word answering for the template's first table, its page's size and picture, as
// batch/PagePreview.cpp asks for them.
inline void answerPreview(wintest::RecordingServer& word, const std::vector<TestCell>& cells,
                   const std::vector<std::uint8_t>& picture) {
  const std::string path = "Doc.Tables.Item.Range.Cells";
  // Shared and on the heap, because the handlers run after this function has returned. The Item
  // handler writes it and the handlers for the cell's members read it.
  auto index = std::make_shared<std::size_t>(0);
  // The cells are copied for the same reason. An answer concerns the item requested last,
  // whichever object is asked: Item(3) sets the index to 2, after which RowIndex gives 2 and
  // ColumnIndex 1.
  const auto current = [cells, index]() -> const TestCell& { return cells.at(*index); };
  word.answer("Doc.Tables.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 1); });
  word.answer(path + ".Count", [n = static_cast<std::int32_t>(cells.size())](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
    return answerInt(result, n);
  });
  word.answer(path + ".Item", [&word, path, index](DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
    *index = static_cast<std::size_t>(intOf(params.rgvarg[0]) - 1);
    V_VT(result) = VT_DISPATCH;
    // Named with the path under which the member answers below are registered.
    V_DISPATCH(result) = word.newObject(path + ".Item");
    return S_OK;
  });
  // Captures by reference because it is used only within this function. The handler it registers
  // holds copies.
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
    // Kinds other than these fail with DISP_E_BADINDEX, so an unexpected request shows up as an
    // error and not as a plausible number.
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
                // A new array for each request, since it passes to the caller with the result.
                SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(picture.size()));
                void* data = nullptr;
                SafeArrayAccessData(array, &data);
                std::copy(picture.begin(), picture.end(), static_cast<std::uint8_t*>(data));
                // Ends the lock taken by SafeArrayAccessData. A locked array cannot be destroyed
                // by its receiver.
                SafeArrayUnaccessData(array);
                V_VT(result) = VT_ARRAY | VT_UI1;
                V_ARRAY(result) = array;
                return S_OK;
              });
}

// Returning FALSE ends the enumeration at the first visible preview window. Windows for which of()
// gives null are passed over.
inline BOOL CALLBACK findPreview(HWND window, LPARAM found) {
  if (win32::PreviewWindow::of(window) && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Looks only among the calling thread's windows and gives null when no preview is visible.
inline HWND previewDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &findPreview, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The merged cell runs from 100 to 160, the height of both rows beside it (30 + 30), so there is
// no cell for row 2, column 2.
inline const std::vector<TestCell> kPreviewCells = {{1, 1, L"姓名\r\a", {90, 100, 100, 30}},
                                             {1, 2, L"\r\a", {190, 100, 200, 60}},  // merged down over row 2
                                             {2, 1, L"奖项\r\a", {90, 130, 100, 30}}};



// A click in the middle of a box of the page, with the keys held.
inline void clickCell(HWND dialog, const win32::PreviewWindow& window, const batch::PageBox& box, WPARAM keys = 0) {
  // The box has to have a place on screen, so the page must already be showing: the optional is
  // dereferenced unchecked.
  const RECT rect = *window.clientRectOf(box);
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  // MK_LBUTTON is left out because the button is no longer down when this message arrives. Keys
  // such as MK_CONTROL still are.
  SendMessageW(dialog, WM_LBUTTONUP, keys, at);
}

inline testsupport::Lines itemsOf(HWND choice) {
  testsupport::Lines items;
  const auto count = SendMessageW(choice, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // One more than the length, for the terminating null that CB_GETLBTEXT writes. Resizing to the
    // count it returns drops that null again.
    std::wstring item(static_cast<std::size_t>(SendMessageW(choice, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<std::size_t>(SendMessageW(choice, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(utf8(item));
  }
  return items;
}

inline int lineHeightOf(HWND control) {
  HDC dc = GetDC(control);
  // A fresh DC has the system font selected, so the control's own font has to be selected before
  // measuring.
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The control's font must not stay selected in a DC that is given back.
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
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    window.paint(dc_, client_);
  }
  ~Drawn() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would free the same DC and bitmap twice.
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;

  // Outside the bitmap GetPixel gives CLR_INVALID, which equals no RGB colour.
  COLORREF at(LONG x, LONG y) const { return GetPixel(dc_, x, y); }
  // Right and bottom are exclusive, as in any RECT, so an empty area holds nothing.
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

// Taken from kPreviewCells, which has to stand above to be initialised first.
inline const batch::PageBox kNameCell = kPreviewCells[0].box, kMergedCell = kPreviewCells[1].box,
                     kRow2Cell = kPreviewCells[2].box;


}  // namespace wintest

class Win32Preview : public Win32Window {
 protected:
  Win32Preview() {
    // The base class is complete by now, so word and form can be used. The answers have to be in
    // place before a test opens the dialog.
    wintest::answerPreview(word, wintest::kPreviewCells, wintest::blackPage());
    type(form::ControlId::Edit1, L"D:\\证书.docx");
    type(form::ControlId::Edit2, L"1");
    type(form::ControlId::Edit3, L"1");
    type(form::ControlId::Memo1, L"张三\r\n李四");
  }

  // Opens the dialog with "预览" and, once its first look has shown the page (by default: with the
  // name's cell filled), hands it to inDialog from inside the dialog's loop, then closes it.
  void inPreview(const std::function<void(HWND dialog, win32::PreviewWindow& window)>& inDialog,
                 const std::function<bool(const win32::PreviewWindow&)>& looked = {}) {
    const ULONGLONG started = GetTickCount64();
    bool done = false;
    // Ticks arrive while the click below is still running, from inside the dialog's loop.
    wintest::Ticker ticker([&] {
      HWND found = wintest::previewDialog();
      if (done) return;
      win32::PreviewWindow* window = found ? win32::PreviewWindow::of(found) : nullptr;
      // Closes a dialog that never became ready, so that the click returns and the test fails
      // instead of hanging.
      if (wintest::waitedTooLong(started)) {
        done = true;
        ADD_FAILURE() << "the dialog did not show a filled page";
        if (found) PostMessageW(found, WM_CLOSE, 0, 0);
        return;
      }
      // By default the page counts as ready once the note starts with "第", as in "第 1 行第 1 列".
      // Until then each tick returns and the next looks again.
      if (!window || !(looked ? looked(*window) : window->note().rfind(u"第", 0) == 0)) return;
      // Set before inDialog, which may handle messages itself, so that a tick arriving meanwhile
      // does not start it again.
      done = true;
      inDialog(found, *window);
      PostMessageW(found, WM_CLOSE, 0, 0);  // dropped if the dialog has gone already
    });
    click(form::ControlId::Button5);
    // Still false if the dialog closed, or never opened, before a tick could act.
    EXPECT_TRUE(done);
    EXPECT_EQ(wintest::previewDialog(), nullptr);
  }
};

#include "tests/windows/support/PreviewTable.h"

#include <oleauto.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/windows/support/PagePictures.h"

namespace wintest {

namespace {

struct Cell {
  int row, column;
  std::u16string text;  // as Word's Range.Text ends a cell's: CR and BEL
  int left, top;        // Range.Information(5) and (6)
  float width, height;  // Single, as Word's are
};

const Cell kCells[] = {{1, 1, u"姓名\r\a", 20, 30, 100.5f, 24.f}, {1, 2, u"\r\a", 121, 30, 140.f, 24.f}};

// Word's Information types the look asks for.
constexpr std::int32_t kEndPageNumber = 3, kLeftOnPage = 5, kTopOnPage = 6;

HRESULT answerInt(VARIANT* result, std::int32_t value) {
  if (result) {
    V_VT(result) = VT_I4;
    V_I4(result) = value;
  }
  return S_OK;
}

HRESULT answerSingle(VARIANT* result, float value) {
  if (result) {
    V_VT(result) = VT_R4;
    V_R4(result) = value;
  }
  return S_OK;
}

HRESULT answerText(VARIANT* result, const std::u16string& text) {
  if (result) {
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  }
  return S_OK;
}

// The one argument of a call, as an integer; 0 when it is none.
std::int32_t intArgument(const DISPPARAMS& params) {
  if (params.cArgs != 1) return 0;
  const VARIANT& v = params.rgvarg[0];
  if (V_VT(&v) == VT_I4) return V_I4(&v);
  if (V_VT(&v) == (VT_I4 | VT_BYREF)) return *V_I4REF(&v);
  return 0;
}

// A byte array as Word hands back EnhMetaFileBits; the caller's to free.
HRESULT answerBytes(VARIANT* result, const std::vector<std::uint8_t>& bytes) {
  if (!result) return S_OK;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return E_FAIL;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(array);
  V_VT(result) = VT_ARRAY | VT_UI1;
  V_ARRAY(result) = array;
  return S_OK;
}

std::string cellPath(int i) { return "Cells.Item(" + std::to_string(i) + ")"; }

}  // namespace

void answerPreviewTable(RecordingServer& server) {
  server.answer("Doc.Tables.Count", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, 1); });
  const std::string cells = "Doc.Tables.Item.Range.Cells";
  const int count = static_cast<int>(std::size(kCells));
  server.answer(cells + ".Count", [count](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, count); });
  // Each cell an object of its own, named by its index, so that each answers for itself.
  server.answer(cells + ".Item", [&server, count](DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
    const int i = intArgument(params);
    if (i < 1 || i > count) return DISP_E_BADINDEX;
    if (result) {
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = server.newObject(cellPath(i));
    }
    return S_OK;
  });
  for (int i = 1; i <= count; ++i) {
    const Cell& cell = kCells[i - 1];
    const std::string path = cellPath(i);
    server.answer(path + ".RowIndex", [cell](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, cell.row); });
    server.answer(path + ".ColumnIndex",
                  [cell](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerInt(result, cell.column); });
    server.answer(path + ".Width", [cell](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerSingle(result, cell.width); });
    server.answer(path + ".Height",
                  [cell](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerSingle(result, cell.height); });
    server.answer(path + ".Range.Text", [cell](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerText(result, cell.text); });
    server.answer(path + ".Range.Information", [cell](DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
      switch (intArgument(params)) {
        case kEndPageNumber: return answerInt(result, 1);
        case kLeftOnPage: return answerInt(result, cell.left);
        case kTopOnPage: return answerInt(result, cell.top);
        default: return DISP_E_BADINDEX;
      }
    });
  }
  // The cells' font, for the room under a photo: Word's 10.5 pt, a Single.
  server.answer("Doc.tables.Item.Cell.Range.Font.Size",
                [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerSingle(result, 10.5f); });
  server.answer("Doc.PageSetup.PageWidth",
                [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerSingle(result, kPreviewPageWidth); });
  server.answer("Doc.PageSetup.PageHeight",
                [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerSingle(result, kPreviewPageHeight); });
  auto picture = std::make_shared<const std::vector<std::uint8_t>>(halfBlackEmf(kPreviewPageWidthMm, kPreviewPageHeightMm));
  server.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits",
                [picture](DISPPARAMS&, VARIANT* result, EXCEPINFO*) { return answerBytes(result, *picture); });
}

}  // namespace wintest

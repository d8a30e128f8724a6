#pragma once
// The dialog "预览第一份" in Win32: a window owned by the main window and modal over it, that
// shows the page as Word drew it scaled to fit, the first table's cells framed over it and the
// filled ones marked (numbered by their fields once there are several), each placeholder in a
// dashed outline with its field's number. Under the page, the choice of the field a click fills,
// the button that clears the further fields and the check box "第一行是列名", then the note's
// lines. A left click on the page goes to the dialog's logic in points on the page, with
// Ctrl held or not.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/form/PageFit.h"
#include "app/form/PreviewDialog.h"
#include "app/win32/KeptFocus.h"
#include "app/win32/WicPicture.h"
#include "app/win32/WindowBase.h"
#include "app/windows/GdiOwners.h"

namespace win32 {

class PreviewWindow : public WindowBase, private form::PreviewView {
 public:
  // Made hidden; font is the main window's, which outlives the dialog.
  PreviewWindow(HINSTANCE instance, HWND owner, int dpi, HFONT font, form::PreviewDialog& dialog);
  ~PreviewWindow() override;
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Shows the dialog with its owner disabled and returns once it is closed. A WM_QUIT that
  // arrives meanwhile closes it and is posted again for the loop outside.
  void runModal();

  // The dialog behind a window of its class, or null: for tests in the same process.
  static PreviewWindow* of(HWND window);
  HWND fieldChoice() const { return choice_; }
  HWND clearFurther() const { return clear_; }
  HWND headerRow() const { return headerRow_; }
  const std::u16string& note() const { return note_; }
  // Where a box of the page is drawn on the client area; none before a page shows.
  std::optional<RECT> clientRectOf(const batch::PageBox& box) const;
  // The whole client area, client.right × client.bottom, drawn into dc; the controls draw
  // themselves.
  void paint(HDC dc, const RECT& client) const;

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                const std::vector<form::PlaceholderMark>& placeholders) override;
  void showNote(const std::u16string& text) override;
  void showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) override;
  void showHeaderRow(bool checked) override;

  // What the logic does for the dialog, its failure shown as the note.
  template <typename Action>
  void guarded(Action action);
  // A look at the page runs one at a time; a close asked for meanwhile waits for its end.
  template <typename Look>
  void looking(Look look);
  void command(WPARAM wParam);
  void clicked(POINT at, bool nextField);
  void close();
  void createControls(HINSTANCE instance);
  void layout();
  void paintBuffered();
  void paintPlaceholders(HDC dc, const form::PageFit& fitted) const;

  int margin() const;
  RECT noteStrip(const RECT& client) const;
  RECT choiceStrip(const RECT& client) const;
  std::optional<form::PageFit> fit(const RECT& client) const;

  HWND owner_;
  int dpi_;
  HFONT font_;
  form::PreviewDialog& dialog_;
  // Children of the window, which they go with.
  HWND caption_ = nullptr, choice_ = nullptr, clear_ = nullptr, headerRow_ = nullptr;
  KeptFocus keptFocus_;
  int lineHeight_ = 0;

  std::optional<batch::PagePreview> page_;
  std::vector<form::CellMark> marks_;
  std::vector<form::PlaceholderMark> placeholders_;
  app::EnhMetaFile metafile_;
  DecodedPicture bitmap_;
  std::u16string note_ = u"正在打开模板……";
  std::vector<std::u16string> items_;  // the choice's, as last filled

  bool openPosted_ = false;
  bool looking_ = false;
  bool closeAsked_ = false;
};

}  // namespace win32

#pragma once
// The skin on a Win32 window: the caption bar, frame and caption buttons drawn in the window's
// non-client area with the Qt skin's colours and metrics, the buttons' tooltips, and the skin's
// own system menu. The window hands it every message first.

#include <windows.h>

#include <optional>

#include "app/form/SkinGeometry.h"
#include "app/win32/UserObject.h"
#include "app/windows/GdiOwners.h"

namespace win32 {

class SkinFrame {
 public:
  enum class Part { None, Minimize, Close };
  // The system menu's commands.
  static constexpr UINT kRestore = 1, kMinimize = 2, kClose = 3;

  SkinFrame() = default;
  SkinFrame(const SkinFrame&) = delete;
  SkinFrame& operator=(const SkinFrame&) = delete;

  // Made once the window exists, and again when its DPI changes.
  void attach(HWND window, int dpi);
  void setDpi(int dpi);

  // The window's size for a client area of the given size.
  SIZE windowSizeFor(SIZE client) const;
  // True when the message was the skin's; result is then the window procedure's answer.
  bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HMENU systemMenu() const { return menu_.get(); }
  HWND tooltip() const { return tooltip_.get(); }
  Part hotPart() const { return hot_; }
  // Draws the whole skin of a window w × h onto dc: what the non-client area shows.
  void draw(HDC dc, int w, int h) const;
  // Opens the system menu at a point on the screen and carries out the chosen item.
  void popupSystemMenu(POINT screen);

 private:
  // One handler per message the skin takes: the window procedure's answer, or nothing when the
  // window's own handling follows.
  std::optional<LRESULT> onNcCalcSize(WPARAM wParam, LPARAM lParam) const;
  std::optional<LRESULT> onNcPaint();
  std::optional<LRESULT> onNcActivate();
  // WM_SETTEXT and WM_SETICON: the caption bar shows both.
  std::optional<LRESULT> onCaptionChange(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> onNcHitTest(LPARAM lParam) const;
  std::optional<LRESULT> onNcMouseMove(WPARAM wParam);
  std::optional<LRESULT> onNcMouseLeave();
  std::optional<LRESULT> onNcLButtonDown(WPARAM wParam);
  std::optional<LRESULT> onMouseMove(LPARAM lParam);
  std::optional<LRESULT> onLButtonUp();
  std::optional<LRESULT> onCaptureChanged(LPARAM lParam);
  std::optional<LRESULT> onNcLButtonDblClk(WPARAM wParam) const;
  std::optional<LRESULT> onNcRButtonUp(WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> onNcRButtonDown(WPARAM wParam) const;
  std::optional<LRESULT> onSysCommand(WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> onGetMinMaxInfo(LPARAM lParam) const;

  // What a point of the caption bar, in window coordinates, is to the system.
  LRESULT captionHit(POINT at) const;
  // The system menu under the caption's left end: for a click on the icon and for Alt+Space.
  void popupSystemMenuAtCaption();
  void paint();
  void redraw();
  void updateMenu();
  void showTip(Part part);
  Part partAt(POINT window) const;
  RECT partRect(Part part) const;
  form::skin::CaptionLayout layout() const;

  HWND window_ = nullptr;
  int dpi_ = 96;
  app::GdiObject titleFont_;  // outlives the tooltip that shows in it
  OwnedMenu menu_;
  OwnedWindow tooltip_;
  Part hot_ = Part::None;
  Part pressed_ = Part::None;
  bool tracking_ = false;
};

}  // namespace win32

#include "app/gui/skin/SkinStyle.h"

#include <QColor>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <utility>

#include "app/form/SkinLook.h"

namespace skin {

namespace {

namespace palette = form::skin::palette;

QString colourName(QRgb rgb) { return QColor(rgb).name(); }

constexpr char idleProperty[] = "skinIdle";

// A scroll bar with nothing to scroll shows an empty groove rather than a full-length handle.
void markIdle(QScrollBar* bar) {
  const bool idle = bar->minimum() == bar->maximum();
  if (bar->property(idleProperty) == QVariant(idle)) return;
  bar->setProperty(idleProperty, idle);
  // Property selectors are matched only when the widget is polished.
  bar->style()->unpolish(bar);
  bar->style()->polish(bar);
  bar->update();
}

}  // namespace

QString styleSheet() {
  // No font-family or font-size here: the controls keep the fonts the window gives them.
  // Scroll bars are matched through QAbstractScrollArea: a memo styles its scroll bars while its
  // base class is still being built, before it is a QPlainTextEdit.
  QString sheet = QStringLiteral(R"(
QLineEdit, QPlainTextEdit {
  color: {text};
  background-color: #ffffff;
  border: 1px solid {editBorder};
  border-radius: 2px;
  selection-color: #ffffff;
  selection-background-color: {accent};
}
QLineEdit { padding: 1px 3px; }
QLineEdit:focus, QPlainTextEdit:focus { border-color: {accent}; }
QLineEdit:read-only { background-color: {disabledFill}; }
QLineEdit:disabled, QPlainTextEdit:disabled {
  color: {disabledText};
  background-color: {disabledFill};
  border-color: {frame};
}

QAbstractScrollArea QScrollBar:vertical {
  width: 12px;
  margin: 0px;
  border: none;
  border-left: 1px solid {frame};
  background: {track};
}
QAbstractScrollArea QScrollBar:horizontal {
  height: 12px;
  margin: 0px;
  border: none;
  border-top: 1px solid {frame};
  background: {track};
}
QAbstractScrollArea QScrollBar::handle {
  margin: 2px;
  border-radius: 3px;
  background: {accent};
}
QAbstractScrollArea QScrollBar::handle:vertical { min-height: 24px; }
QAbstractScrollArea QScrollBar::handle:horizontal { min-width: 24px; }
QAbstractScrollArea QScrollBar::handle:hover { background: {accentHover}; }
QAbstractScrollArea QScrollBar::handle:pressed { background: {accentPressed}; }
QAbstractScrollArea QScrollBar[skinIdle="true"]::handle { background: {track}; }
QAbstractScrollArea QScrollBar::add-line, QAbstractScrollArea QScrollBar::sub-line {
  width: 0px;
  height: 0px;
  border: none;
  background: none;
}
QAbstractScrollArea QScrollBar::add-page, QAbstractScrollArea QScrollBar::sub-page {
  background: none;
}

QPushButton {
  color: {text};
  border: 1px solid {buttonBorder};
  border-radius: 3px;
  padding: 2px 10px;
  background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {buttonTop}, stop:1 {buttonBottom});
}
QPushButton:focus, QPushButton:default { border-color: {accent}; }
QPushButton:hover {
  border-color: {accent};
  background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {buttonHoverTop}, stop:1 {buttonHoverBottom});
}
QPushButton:pressed {
  border-color: {accentPressed};
  padding-top: 3px;
  padding-bottom: 1px;
  background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {buttonPressedTop}, stop:1 {buttonPressedBottom});
}
QPushButton:disabled {
  color: {disabledText};
  border-color: {frame};
  background-color: {disabledFill};
}

QToolTip {
  color: {captionText};
  background-color: {captionBottom};
  border: 1px solid {outline};
  padding: 2px 4px;
}

QMenu {
  color: {text};
  background-color: #ffffff;
  border: 1px solid {outline};
  padding: 3px 0px;
}
QMenu::item {
  padding: 4px 28px 4px 6px;
  background: transparent;
}
QMenu::icon { padding-left: 6px; }
QMenu::item:selected { color: #ffffff; background-color: {accent}; }
QMenu::item:disabled { color: {disabledText}; background: transparent; }
QMenu::separator {
  height: 1px;
  margin: 3px 8px;
  background: {frame};
}
)");
  const std::pair<const char*, QRgb> colours[] = {
      {"{text}", palette::text},
      {"{editBorder}", palette::editBorder},
      {"{accent}", palette::accent},
      {"{accentHover}", palette::accentHover},
      {"{accentPressed}", palette::accentPressed},
      {"{disabledFill}", palette::disabledFill},
      {"{disabledText}", palette::disabledText},
      {"{frame}", palette::frame},
      {"{track}", palette::track},
      {"{buttonBorder}", palette::buttonBorder},
      {"{buttonTop}", palette::buttonTop},
      {"{buttonBottom}", palette::buttonBottom},
      {"{buttonHoverTop}", palette::buttonHoverTop},
      {"{buttonHoverBottom}", palette::buttonHoverBottom},
      {"{buttonPressedTop}", palette::buttonPressedTop},
      {"{buttonPressedBottom}", palette::buttonPressedBottom},
      {"{captionText}", palette::captionText},
      {"{captionBottom}", palette::captionBottom},
      {"{outline}", palette::outline},
  };
  for (const auto& [token, rgb] : colours) sheet.replace(QLatin1String(token), colourName(rgb));
  return sheet;
}

void markIdleScrollBars(QWidget* window) {
  for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
    if (bar->property(idleProperty).isValid()) continue;
    markIdle(bar);
    QObject::connect(bar, &QAbstractSlider::rangeChanged, bar, [bar] { markIdle(bar); });
  }
}

}  // namespace skin

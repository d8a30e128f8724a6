#include "app/gui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include "app/gui/ErrorBox.h"
#include "app/gui/PreviewWindow.h"
#include "app/gui/ShellOpen.h"
#include "app/gui/skin/SkinData.h"

TForm1* Form1 = nullptr;

const QString TForm1::kCaption = QString::fromStdU16String(std::u16string(form::kCaption));
// The build sets both links (app/form/CMakeLists.txt).
const QString TForm1::kSiteAddress = QString::fromStdU16String(std::u16string(form::siteAddress()));
const QString TForm1::kContactAddress = QString::fromStdU16String(std::u16string(form::contactAddress()));

namespace {

QString qt(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

QFont qtFont(const form::FontFace& face) {
  QFont font(qt(face.family));
  font.setPixelSize(face.pixelHeight);
  font.setUnderline(face.underline);
  return font;
}

QWidget* createControl(const form::ControlEntry& entry, QWidget* parent) {
  const QRect geometry(entry.bounds.left, entry.bounds.top, entry.bounds.width, entry.bounds.height);
  switch (entry.kind) {
    case form::ControlKind::Label:
    case form::ControlKind::Link: {
      QLabel* label = entry.kind == form::ControlKind::Link ? new ClickableLabel(qt(entry.caption), parent)
                                                            : new QLabel(qt(entry.caption), parent);
      label->setTextFormat(Qt::PlainText);
      label->move(geometry.topLeft());
      return label;
    }
    case form::ControlKind::Image: {
      auto* image = new QLabel(parent);
      image->setPixmap(QPixmap(QStringLiteral(":/batchprint/banner.jpg")));
      image->setScaledContents(true);  // stretched, proportions not kept
      image->setGeometry(geometry);
      return image;
    }
    case form::ControlKind::Edit: {
      auto* edit = new QLineEdit(qt(entry.caption), parent);
      edit->setGeometry(geometry);
      return edit;
    }
    case form::ControlKind::Memo: {
      auto* memo = new QPlainTextEdit(qt(entry.caption), parent);
      memo->setGeometry(geometry);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setTabChangesFocus(true);
      return memo;
    }
    case form::ControlKind::Choice: {
      auto* choice = new QComboBox(parent);
      for (std::u16string_view item : entry.items) choice->addItem(qt(item));
      choice->setEditable(false);
      choice->setGeometry(geometry);
      return choice;
    }
    case form::ControlKind::Button: {
      auto* button = new QPushButton(qt(entry.caption), parent);
      button->setGeometry(geometry);
      // No default or cancel button: Enter and Esc in a box trigger nothing.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
  }
  return nullptr;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      OpenDialog1(std::make_unique<SystemOpenFileDialog>()),
      FolderDialog1(std::make_unique<SystemFolderDialog>()),
      sleeper([](std::chrono::milliseconds d) { QThread::msleep(static_cast<unsigned long>(d.count())); }),
      shellOpen(&ShellOpen),
      logic_(*this) {
  setWindowTitle(kCaption);
  setFont(qtFont(form::font(form::FontKind::Window)));
  setAttribute(Qt::WA_DeleteOnClose, false);
  SkinData1 = new skin::SkinData(this, {form::kClientSize.width, form::kClientSize.height});
  createControls();
  connectHandlers();
}

TForm1::~TForm1() = default;

QWidget* TForm1::clientArea() const { return SkinData1->client(); }

QWidget* TForm1::controlWidget(form::ControlId id) const { return widgets_.at(id); }

void TForm1::createControls() {
  QWidget* client = clientArea();
  client->setBackgroundRole(QPalette::Button);  // the button-face colour
  client->setAutoFillBackground(true);

  for (const form::ControlEntry& entry : form::controls()) {
    QWidget* widget = createControl(entry, client);
    widget->setObjectName(qt(entry.name));
    if (entry.font != form::FontKind::Window) {
      const form::FontFace& font = form::font(entry.font);
      widget->setFont(qtFont(font));
      // A sheet: the skin's sheet would win over a palette.
      if (font.colour != form::kWindowTextColour) {
        widget->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(QRgb(font.colour)).name()));
      }
    }
    if (entry.kind == form::ControlKind::Link) widget->setCursor(Qt::PointingHandCursor);
    // Labels size themselves to their caption, in their own font.
    if (auto* label = qobject_cast<QLabel*>(widget); label && entry.kind != form::ControlKind::Image)
      label->adjustSize();
    if (!entry.tabOrder) widget->setFocusPolicy(Qt::NoFocus);
    if (entry.startsHidden) widget->hide();
    widgets_[entry.id] = widget;
  }
  using form::ControlId;
  Label1 = static_cast<QLabel*>(widgets_[ControlId::Label1]);
  Label2 = static_cast<QLabel*>(widgets_[ControlId::Label2]);
  Label3 = static_cast<QLabel*>(widgets_[ControlId::Label3]);
  Label4 = static_cast<QLabel*>(widgets_[ControlId::Label4]);
  Label5 = static_cast<QLabel*>(widgets_[ControlId::Label5]);
  Label6 = static_cast<QLabel*>(widgets_[ControlId::Label6]);
  Label7 = static_cast<QLabel*>(widgets_[ControlId::Label7]);
  Image1 = static_cast<QLabel*>(widgets_[ControlId::Image1]);
  Label8 = static_cast<ClickableLabel*>(widgets_[ControlId::Label8]);
  Label9 = static_cast<ClickableLabel*>(widgets_[ControlId::Label9]);
  Edit1 = static_cast<QLineEdit*>(widgets_[ControlId::Edit1]);
  Button1 = static_cast<QPushButton*>(widgets_[ControlId::Button1]);
  Edit2 = static_cast<QLineEdit*>(widgets_[ControlId::Edit2]);
  Edit3 = static_cast<QLineEdit*>(widgets_[ControlId::Edit3]);
  Edit4 = static_cast<QLineEdit*>(widgets_[ControlId::Edit4]);
  Memo1 = static_cast<QPlainTextEdit*>(widgets_[ControlId::Memo1]);
  Button2 = static_cast<QPushButton*>(widgets_[ControlId::Button2]);
  Button3 = static_cast<QPushButton*>(widgets_[ControlId::Button3]);
  Button4 = static_cast<QPushButton*>(widgets_[ControlId::Button4]);
  ComboBox1 = static_cast<QComboBox*>(widgets_[ControlId::ComboBox1]);
  Button6 = static_cast<QPushButton*>(widgets_[ControlId::Button6]);
  Label10 = static_cast<QLabel*>(widgets_[ControlId::Label10]);
  Label11 = static_cast<ClickableLabel*>(widgets_[ControlId::Label11]);
  Label12 = static_cast<QLabel*>(widgets_[ControlId::Label12]);
  Button7 = static_cast<QPushButton*>(widgets_[ControlId::Button7]);

  const auto order = form::tabOrder();
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(widgets_[order[i]], widgets_[order[i + 1]]);

  client->installEventFilter(this);  // the banner follows the client's width
  widgets_[order.front()]->setFocus();
}

void TForm1::connectHandlers() {
  for (const form::ControlEntry& entry : form::controls()) {
    const form::ControlId id = entry.id;
    if (auto* button = qobject_cast<QPushButton*>(widgets_[id])) {
      connect(button, &QPushButton::clicked, this, [this, id] { logic_.clicked(id); });
    } else if (auto* link = qobject_cast<ClickableLabel*>(widgets_[id])) {
      connect(link, &ClickableLabel::clicked, this, [this, id] { logic_.clicked(id); });
    } else if (auto* choice = qobject_cast<QComboBox*>(widgets_[id])) {
      // The user's picks only, by mouse or key; a selection made from code is the logic's own.
      connect(choice, &QComboBox::activated, this, [this, id] { logic_.choiceChanged(id); });
    }
  }
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { logic_.memoChanged(); });
}

void TForm1::followWidth() {
  for (form::ControlId id : form::widthFollowers()) {
    const form::Rect& bounds = form::control(id).bounds;
    widgets_[id]->setGeometry(bounds.left, bounds.top, clientArea()->width() - bounds.left, bounds.height);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clientArea() && event->type() == QEvent::Resize) followWidth();
  return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!centred_) {
    centred_ = true;
    centreOnDesktop();
    widgets_[form::tabOrder().front()]->setFocus();
  }
}

void TForm1::centreOnDesktop() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desktop = screen->virtualGeometry();
  const QSize size = frameGeometry().size();
  const form::Point place = form::centredOn({desktop.left(), desktop.top(), desktop.width(), desktop.height()},
                                            {size.width(), size.height()});
  move(place.x, place.y);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!logic_.closeRequested()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

std::u16string TForm1::text(form::ControlId control) {
  QWidget* widget = widgets_.at(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdU16String();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText().toStdU16String();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text().toStdU16String();
  if (auto* choice = qobject_cast<QComboBox*>(widget)) return choice->currentText().toStdU16String();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdU16String();
  return {};
}

void TForm1::setText(form::ControlId control, const std::u16string& text) {
  QWidget* widget = widgets_.at(control);
  const QString value = QString::fromStdU16String(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    memo->setPlainText(value);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);  // plain text: a "&" in a name stays as it is
    label->adjustSize();
  }
}

int TForm1::selectedItem(form::ControlId control) {
  return static_cast<QComboBox*>(widgets_.at(control))->currentIndex();
}

void TForm1::selectItem(form::ControlId control, int item) {
  static_cast<QComboBox*>(widgets_.at(control))->setCurrentIndex(item);
}

void TForm1::setVisible(form::ControlId control, bool visible) { widgets_.at(control)->setVisible(visible); }

int TForm1::textWidth(form::ControlId control, std::u16string_view text) {
  // Qt's pixels are the design's: it scales them to the screen itself.
  return QFontMetrics(widgets_.at(control)->font()).horizontalAdvance(qt(text));
}

void TForm1::clearMemo() { Memo1->setPlainText(QString()); }

void TForm1::pasteIntoMemo() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data && data->hasText()) Memo1->paste();
}

std::optional<std::u16string> TForm1::chooseFile(const form::FileFilter&) {
  // The system dialog knows the shared filter itself; tests answer through OpenDialog1.
  if (const auto file = OpenDialog1->execute(this)) return file->toStdU16String();
  return std::nullopt;
}

std::optional<std::u16string> TForm1::chooseFolder(std::u16string_view title, const std::u16string& start) {
  if (const auto folder = FolderDialog1->execute(this, qt(title), QString::fromStdU16String(start)))
    return folder->toStdU16String();
  return std::nullopt;
}

std::u16string TForm1::documentsFolder() {
  return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdU16String();
}

void TForm1::openLink(std::u16string_view target) { shellOpen(qt(target), QString()); }

void TForm1::showErrorBox(const std::u16string& caption, const std::u16string& text) {
  ::showErrorBox(QString::fromStdU16String(caption), QString::fromStdU16String(text));
}

void TForm1::showPreview(form::PreviewDialog& dialog) {
  PreviewWindow window(dialog, this);
  window.exec();
}

std::u16string TForm1::executablePath() { return QCoreApplication::applicationFilePath().toStdU16String(); }

void TForm1::processMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TForm1::sleep(std::chrono::milliseconds duration) { sleeper(duration); }

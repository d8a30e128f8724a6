#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QThread>

#include "ErrorBox.h"
#include "NameList.h"
#include "PrintRun.h"
#include "ShellOpen.h"
#include "automation/ScopeExit.h"
#include "skin/SkinData.h"

TForm1* Form1 = nullptr;

const QString TForm1::kCaption = QStringLiteral("岚舟word表格智能批量打印");
// The build sets both links (app/gui/CMakeLists.txt).
const QString TForm1::kSiteAddress = QStringLiteral(BATCHPRINT_SITE_ADDRESS);
const QString TForm1::kContactAddress = QStringLiteral(BATCHPRINT_CONTACT_ADDRESS);

namespace {

constexpr QSize kClientSize{384, 583};
constexpr int kBannerHeight = 121;

QFont windowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);  // 8 points at 96 dpi
  return font;
}

QFont linkFont() {
  QFont font(QStringLiteral("新宋体"));
  font.setPixelSize(15);
  font.setUnderline(true);
  return font;
}

// Labels size themselves to their caption from their top-left corner.
QLabel* label(QWidget* parent, const QString& caption, int left, int top) {
  auto* l = new QLabel(caption, parent);
  l->setTextFormat(Qt::PlainText);
  l->move(left, top);
  l->adjustSize();
  return l;
}

ClickableLabel* linkLabel(QWidget* parent, const QString& caption, int left, int top) {
  auto* l = new ClickableLabel(caption, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(linkFont());
  l->setStyleSheet(QStringLiteral("color: #0000ff;"));  // a sheet: the skin's sheet would win over a palette
  l->setCursor(Qt::PointingHandCursor);
  l->move(left, top);
  l->adjustSize();
  return l;
}

template <typename Control>
Control* control(QWidget* parent, const QString& caption, QRect geometry) {
  auto* c = new Control(caption, parent);
  c->setGeometry(geometry);
  return c;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      OpenDialog1(std::make_unique<SystemOpenFileDialog>()),
      sleeper([](std::chrono::milliseconds d) { QThread::msleep(static_cast<unsigned long>(d.count())); }),
      shellOpen(&ShellOpen) {
  setWindowTitle(kCaption);
  setFont(windowFont());
  setAttribute(Qt::WA_DeleteOnClose, false);
  SkinData1 = new skin::SkinData(this, kClientSize);
  createControls();
  connectHandlers();
}

TForm1::~TForm1() = default;

QWidget* TForm1::clientArea() const { return SkinData1->client(); }

void TForm1::createControls() {
  QWidget* client = clientArea();
  client->setBackgroundRole(QPalette::Button);  // the button-face colour
  client->setAutoFillBackground(true);

  Label1 = label(client, QStringLiteral("模板位置"), 16, 175);
  Label2 = label(client, QStringLiteral("姓名所在单元格"), 16, 216);
  Label3 = label(client, QStringLiteral("行"), 177, 216);
  Label4 = label(client, QStringLiteral("列"), 281, 216);
  Label5 = label(client, QStringLiteral("单元格前面内容"), 16, 248);
  Label6 = label(client, QStringLiteral("需要打印的姓名名单"), 81, 288);
  Label7 = label(client, QStringLiteral("状态："), 32, 552);

  Image1 = new QLabel(client);
  Image1->setPixmap(QPixmap(QStringLiteral(":/batchprint/banner.jpg")));
  Image1->setScaledContents(true);  // stretched, proportions not kept
  Image1->setGeometry(0, 0, client->width(), kBannerHeight);

  Label8 = linkLabel(client, QStringLiteral("下载更多免费软件"), 16, 136);
  Label9 = linkLabel(client, QStringLiteral("联系作者定做软件"), 200, 136);

  Edit1 = control<QLineEdit>(client, {}, {70, 172, 219, 21});
  Button1 = control<QPushButton>(client, QStringLiteral("选择文件"), {295, 171, 74, 23});
  Edit2 = control<QLineEdit>(client, {}, {106, 213, 65, 21});
  Edit3 = control<QLineEdit>(client, {}, {210, 213, 65, 21});
  Edit4 = control<QLineEdit>(client, {}, {106, 245, 169, 21});
  Memo1 = control<QPlainTextEdit>(client, {}, {32, 315, 217, 222});
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Button2 = control<QPushButton>(client, QStringLiteral("粘贴名单"), {264, 331, 89, 41});
  Button3 = control<QPushButton>(client, QStringLiteral("清除名单"), {264, 402, 89, 41});
  Button4 = control<QPushButton>(client, QStringLiteral("开始打印"), {264, 475, 89, 41});

  // No default or cancel button: Enter and Esc in a box trigger nothing.
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  for (QWidget* passive : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label6, Label7,
                                                          Image1, Label8, Label9}) {
    passive->setFocusPolicy(Qt::NoFocus);
  }
  QWidget* order[] = {Edit1, Button1, Edit2, Edit3, Edit4, Memo1, Button2, Button3, Button4};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  client->installEventFilter(this);  // the banner follows the client's width
  Edit1->setFocus();
}

void TForm1::connectHandlers() {
  connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    guarded([this] { Button4Click(); });
    // Closed during the run: now that Word is shut down (and any failure shown), really close.
    if (closeRequested_ && !printing_) close();
  });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { names_.reset(); });
  connect(Label8, &ClickableLabel::clicked, this, [this] { guarded([this] { Label8Click(); }); });
  connect(Label9, &ClickableLabel::clicked, this, [this] { guarded([this] { Label9Click(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clientArea() && event->type() == QEvent::Resize) {
    Image1->setGeometry(0, 0, clientArea()->width(), kBannerHeight);
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!centred_) {
    centred_ = true;
    centreOnDesktop();
    Edit1->setFocus();
  }
}

// Centred on the area that all monitors span, never left of or above its top-left corner.
void TForm1::centreOnDesktop() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desktop = screen->virtualGeometry();
  const QSize size = frameGeometry().size();
  const int left = std::max(desktop.left(), desktop.left() + desktop.width() / 2 - size.width() / 2);
  const int top = std::max(desktop.top(), desktop.top() + desktop.height() / 2 - size.height() / 2);
  move(left, top);
}

void TForm1::Button1Click() {
  if (const auto file = OpenDialog1->execute(this)) Edit1->setText(*file);
}

void TForm1::Button2Click() {
  Memo1->setPlainText(QString());  // one change, not line by line
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data && data->hasText()) Memo1->paste();
}

void TForm1::Button3Click() { Memo1->setPlainText(QString()); }

void TForm1::Button4Click() {
  // A click during a run is ignored: a second run inside the first's pause would print every
  // name twice.
  if (printing_) return;
  printing_ = true;
  const auto ends = automation::scopeExit([this] { printing_ = false; });
  batch::runBatchPrint(*this);
}

void TForm1::Label8Click() { shellOpen(kSiteAddress, QString()); }

void TForm1::Label9Click() { shellOpen(kContactAddress, QString()); }

void TForm1::closeEvent(QCloseEvent* event) {
  if (printing_) {
    // The run stops after the current name, shuts Word down, and then the window closes.
    closeRequested_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

std::u16string TForm1::templatePath() { return Edit1->text().toStdU16String(); }
std::u16string TForm1::rowText() { return Edit2->text().toStdU16String(); }
std::u16string TForm1::columnText() { return Edit3->text().toStdU16String(); }
std::u16string TForm1::prefixText() { return Edit4->text().toStdU16String(); }

const batch::NameList& TForm1::names() {
  if (!names_) names_.emplace(Memo1->toPlainText().toStdU16String());
  return *names_;
}

int TForm1::nameLineCount() { return names().lineCount(); }

std::u16string TForm1::nameLine(int i) { return names().line(i); }

void TForm1::setStatus(const std::u16string& text) {
  Label7->setText(QString::fromStdU16String(text));  // plain text: a "&" in a name stays as it is
  Label7->adjustSize();
}

void TForm1::processMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TForm1::sleep(std::chrono::milliseconds duration) {
  if (closeRequested_) return;  // the rest of the pause is not worth waiting for
  sleeper(duration);
}

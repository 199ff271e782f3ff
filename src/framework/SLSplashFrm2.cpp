#include "framework/SLSplashFrm2.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWindow>
#include <future>
#include <memory>

#include "app/SLApplication.h"
#include "framework/SLCipher.h"
#include "framework/SLDialogCommon.h"

namespace {

std::unique_ptr<TSplashForm> gSplash;
std::future<QImage> gPicture;  // being read on a helper thread

QLabel* NewLabel(QWidget* parent, const char* name, QRect geometry, int pointSize) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setTextFormat(Qt::PlainText);
  QFont font(QString::fromLatin1(kDialogFontName));
  font.setPointSize(pointSize);
  label->setFont(font);
  return label;
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("SplashForm");
  setFixedSize(500, 400);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));  // silver
  setPalette(palette);

  ImgSplash = new QLabel(this);
  ImgSplash->setObjectName("ImgSplash");
  ImgSplash->setGeometry(0, 0, 500, 400);

  lblCopyright = NewLabel(this, "lblCopyright", QRect(16, 280, 457, 11), 7);
  lblWarning = NewLabel(this, "lblWarning", QRect(16, 296, 457, 11), 7);
  lblWarning->setWordWrap(true);
  lblApplicationVersion = NewLabel(this, "lblApplicationVersion", QRect(16, 328, 225, 13), 8);
  lblApplicationVersion->setText(QStringLiteral("%s %s"));
  SetTextColour(lblApplicationVersion, Qt::black);
}

// The picture is compiled into this static library: its registration has to
// be asked for by name.
static void InitSplashResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(splash);
    return true;
  }();
  (void)done;
}

// The stored picture (images/splash.png, drawn by images/MakeSplash.cpp).
QImage LoadSplashPicture() {
  InitSplashResources();
  return ReadStoredPng(QStringLiteral(":/framework/images/splash.png"))
      .convertToFormat(QImage::Format_RGB32);
}

void PrepareSplashPicture() {
  try {
    gPicture = std::async(std::launch::async, LoadSplashPicture);
  } catch (...) {
    // No thread to be had: LoadSplashBitmap reads it then.
  }
}

QPixmap* LoadSplashBitmap() {
  try {
    QImage picture;
    if (gPicture.valid())
      picture = gPicture.get();
    else
      picture = LoadSplashPicture();
    auto bitmap = std::make_unique<QPixmap>(QPixmap::fromImage(std::move(picture)));
    if (bitmap->isNull()) return nullptr;
    return bitmap.release();
  } catch (...) {
    return nullptr;
  }
}

void ShowSplash(const TSLApplication& Descriptor, const QPixmap* Bitmap, const QColor& TextColour) {
  gSplash = std::make_unique<TSplashForm>();
  TSplashForm& form = *gSplash;
  form.lblApplicationVersion->setText(FormatS(
      form.lblApplicationVersion->text(),
      {ToQ(SecretText(TSLSecret::LeadingWord, Descriptor.English)), ToQ(Descriptor.Version)}));
  form.lblCopyright->setText(ToQ(Descriptor.LegalNotice));
  SetTextColour(form.lblCopyright, TextColour);
  form.lblWarning->setText(ToQ(SecretText(TSLSecret::SplashWarning, Descriptor.English)));
  SetTextColour(form.lblWarning, TextColour);
  if (Bitmap != nullptr) form.ImgSplash->setPixmap(*Bitmap);
  CentreOnScreen(&form);
  form.show();
  // The window system exposes and the form paints itself while start-up
  // waits with the splash up: that wait runs the event loop, so nothing here
  // waits for the window to appear.
  QCoreApplication::processEvents();
}

void HideSplash() {
  gSplash.reset();
  QCoreApplication::processEvents();
}

TSplashForm* SplashForm() {
  return gSplash.get();
}

#pragma once
// The splash that start-up shows during its pause: a borderless 500 by 400
// window over the splash picture with the legal notice, a warning line and
// the version line.
#include <QColor>
#include <QWidget>

class QImage;
class QLabel;
class QPixmap;
class TSLApplication;

class TSplashForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashForm(QWidget* parent = nullptr);

  QLabel* ImgSplash;
  QLabel* lblCopyright;
  QLabel* lblWarning;
  QLabel* lblApplicationVersion;
};

// The splash picture, 500 by 400, as stored in the program; a null image
// when it cannot be read. Safe on any thread.
QImage LoadSplashPicture();
// Starts reading the splash picture on a helper thread, so that it is ready
// when start-up shows the splash; the thread's work overlaps start-up's own.
void PrepareSplashPicture();
// A new bitmap of the splash picture (the caller frees it), or null: the
// prepared picture when PrepareSplashPicture ran, else read now.
QPixmap* LoadSplashBitmap();

// Creates and shows the splash (one at a time), paints it at once and returns
// with it on screen. Bitmap may be null: the silver background shows.
void ShowSplash(const TSLApplication& Descriptor, const QPixmap* Bitmap, const QColor& TextColour);
// Closes and releases the splash, then processes pending events once.
void HideSplash();
// The splash on screen, or null.
TSplashForm* SplashForm();

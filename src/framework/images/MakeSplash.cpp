// Draws the splash picture, 500 by 400, and writes it as splash.png. The
// program shows the stored picture: decoding it takes a fraction of the time
// that drawing it (and loading its fonts) takes at start-up.
// The PNG file is kept in the repository; run this again after a change:
//   g++ -std=c++20 -fPIC MakeSplash.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-splash
//   QT_QPA_PLATFORM=offscreen /tmp/make-splash <this folder>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// One sheet of the stack on the splash: a parchment page with lines of text.
void DrawSheet(QPainter& p, QPointF centre, qreal angle, qreal lines) {
  p.save();
  p.translate(centre);
  p.rotate(angle);
  QRectF page(-70, -90, 140, 180);
  p.setPen(QPen(QColor(120, 100, 70), 1));
  p.setBrush(QColor(246, 238, 218));
  p.drawRoundedRect(page, 4, 4);
  p.setPen(QPen(QColor(150, 140, 120), 2));
  for (int i = 0; i < lines; ++i) {
    qreal y = -70 + i * 14;
    qreal right = (i % 4 == 3) ? 10 : 52;
    p.drawLine(QPointF(-54, y), QPointF(right, y));
  }
  p.restore();
}

QImage DrawSplashPicture() {
  QImage picture(500, 400, QImage::Format_RGB32);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  // Deep blue field over a silver foot where the version line sits.
  QLinearGradient sky(0, 0, 0, 318);
  sky.setColorAt(0, QColor(24, 52, 96));
  sky.setColorAt(1, QColor(58, 110, 165));
  p.fillRect(QRect(0, 0, 500, 318), sky);
  QLinearGradient foot(0, 318, 0, 400);
  foot.setColorAt(0, QColor(214, 214, 214));
  foot.setColorAt(1, QColor(184, 184, 184));
  p.fillRect(QRect(0, 318, 500, 82), foot);
  p.fillRect(QRect(0, 318, 500, 2), QColor(240, 240, 240));

  // A stack of pages with a quill across them.
  DrawSheet(p, QPointF(410, 150), 10, 9);
  DrawSheet(p, QPointF(396, 146), 2, 10);
  DrawSheet(p, QPointF(386, 144), -7, 11);
  QPainterPath quill;
  quill.moveTo(336, 250);
  quill.cubicTo(380, 170, 440, 90, 484, 40);
  quill.cubicTo(458, 110, 424, 180, 336, 250);
  p.setPen(QPen(QColor(90, 70, 40), 1.5));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawPath(quill);
  p.drawLine(QPointF(336, 250), QPointF(324, 268));

  // The name.
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(16);
  small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  p.setFont(small);
  p.setPen(QColor(200, 218, 240));
  p.drawText(QRect(36, 70, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KESTRELAY"));
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(46);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(30, 92, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vellumin"));
  p.fillRect(QRect(36, 168, 200, 3), QColor(246, 238, 218));
  QFont tag(QStringLiteral("DejaVu Sans"));
  tag.setPixelSize(14);
  tag.setItalic(true);
  p.setFont(tag);
  p.setPen(QColor(225, 232, 245));
  p.drawText(QRect(36, 180, 290, 44), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Your texts, typed where you work."));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/splash.png");
  if (!DrawSplashPicture().save(path, "PNG", 9)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}

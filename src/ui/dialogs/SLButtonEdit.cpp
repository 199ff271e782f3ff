/*
 * Builds a read-only line edit with a square tool button inside its right edge. The button's
 * clicks are re-emitted as buttonClicked, and keyPressEvent turns F4 or Alt+Down into a click on
 * it.
 */
#include "ui/dialogs/SLButtonEdit.h"

#include <QKeyEvent>
#include <QToolButton>

#include "ui/dialogs/DialogParts.h"

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
  setReadOnly(true);
  button_->setObjectName(QStringLiteral("cmdEllipsis"));
  button_->setText(QStringLiteral("..."));
  button_->setCursor(Qt::ArrowCursor);
  button_->setFocusPolicy(Qt::TabFocus);
  connect(button_, &QToolButton::clicked, this, &TButtonEdit::buttonClicked);
}

void TButtonEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // The button is a square inset 2 px; a 24 px high field gets a 20 px button at x = width - 22,
  // and a right text margin of 22 keeps the text from running under it.
  const int side = height() - 4;
  button_->setGeometry(width() - side - 2, 2, side, side);
  setTextMargins(0, 0, side + 2, 0);
}

void TButtonEdit::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is cleared, so Alt+Down on the keypad counts too.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool altDown = event->key() == Qt::Key_Down && mods == Qt::AltModifier;
  const bool f4 = event->key() == Qt::Key_F4 && mods == Qt::NoModifier;
  // With the button disabled, the key goes on to QLineEdit unchanged.
  if ((altDown || f4) && button_->isEnabled()) {
    event->accept();
    button_->click();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TButtonEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  PaintFocusCaret(this, cursorRect());
}

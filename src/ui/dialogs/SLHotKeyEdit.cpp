/*
 * Implements the hot-key field. value_ holds the shortcut code, and ShowValue renders it through
 * ShortCutText, or shows the none text when it is 0. event claims every ShortcutOverride except
 * Esc and Tab, so each other key press reaches keyPressEvent. That method either turns the press
 * into a value through ShortCutOfKey or shows the modifiers being held, and keyReleaseEvent brings
 * back the value's text once no modifier is held.
 */
#include "ui/dialogs/SLHotKeyEdit.h"

#include <QKeyEvent>

#include "app/Strings.h"
#include "framework/SLDialogCommon.h"
#include "ui/dialogs/DialogParts.h"
#include "ui/dialogs/SLKeyMap.h"

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  ShowValue();
}

void THotKeyEdit::SetValue(uint16_t value) {
  // valueChanged fires only on a real change, but the text is rewritten either way, replacing any
  // modifier text shown.
  const bool changed = value != value_;
  value_ = value;
  ShowValue();
  if (changed) emit valueChanged(value_);
}

void THotKeyEdit::ShowValue() {
  setText(value_ == 0 ? ToQ(Text(Str::DlgHotKeyNone)) : ShortCutText(value_));
}

bool THotKeyEdit::event(QEvent* event) {
  // Every key but Tab and Esc is a candidate, accelerators and shortcuts included.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab &&
        key->key() != Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void THotKeyEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  PaintFocusCaret(this, cursorRect());
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    event->ignore();
    return;
  }
  event->accept();
  // Backspace with Ctrl, Shift or Alt is not a clear; it goes through ShortCutOfKey like any other
  // combination.
  if (key == Qt::Key_Backspace &&
      (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
    SetValue(0);
    return;
  }
  const uint16_t value = ShortCutOfKey(key, mods);
  // A zero result falls through to the modifier display; with no modifiers held either, the
  // field's text stays as it was.
  if (value != 0) {
    SetValue(value);
    return;
  }
  // Modifiers alone: show them while they are held.
  QString pending;
  // The order is fixed, so Shift and Ctrl held together show "Ctrl + Shift + ".
  if (mods & Qt::ControlModifier) pending += QStringLiteral("Ctrl + ");
  if (mods & Qt::ShiftModifier) pending += QStringLiteral("Shift + ");
  if (mods & Qt::AltModifier) pending += QStringLiteral("Alt + ");
  if (!pending.isEmpty()) setText(pending);
}

void THotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
  // An ignored Esc release passes on to the parent, where the dialog's own key handling can see
  // it.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  // Releasing one of two held modifiers leaves the modifier text shown; once the last one is up,
  // the stored value's text returns, so an unfinished combination leaves the value unchanged.
  if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
    ShowValue();
  event->accept();
}

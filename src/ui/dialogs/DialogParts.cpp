/*
 * Supplies the helpers the program's dialogs share: message boxes that take caption, language and
 * font from SLApplication when it exists and fall back to defaults before it does, buttons kept in
 * step with a QAction, and a one-pixel caret painted over read-only fields. It also holds two
 * event filters. TDialogKeyRelay sits on the dialog's children: it passes Esc presses made in the
 * dialog's own window to NoteEscapePress, and on the matching release it hands Esc or F1 to
 * HandleDialogKey. TTypedCharFilter swallows key presses whose text is one refused character.
 */
#include "ui/dialogs/DialogParts.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "app/SLApplication.h"
#include "framework/SLDialogKeys.h"
#include "framework/SLMsgFrm.h"

std::string DialogCaption() {
  return SLApplication != nullptr ? SLApplication->Title : std::string(kApplicationTitle);
}

bool DialogEnglish() {
  return SLApplication == nullptr || SLApplication->English;
}

std::string DialogFontName() {
  return SLApplication != nullptr ? SLApplication->FontName : std::string();
}

TSLMessageResult AskUser(const std::string& text, TSLMessageType type, TSLMessageButtons buttons,
                         int defaultButton) {
  return SLMessage(text, DialogCaption(), type, buttons, static_cast<int16_t>(defaultButton),
                   LanguageOf(DialogEnglish()), DialogFontName());
}

void BindButton(QAbstractButton* button, QAction* action) {
  // The state is copied once now and again on every changed signal; the connection uses the button
  // as its context, so it ends when the button is destroyed.
  auto sync = [button, action] { button->setEnabled(action->isEnabled()); };
  sync();
  QObject::connect(action, &QAction::changed, button, sync);
  QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

void PaintFocusCaret(QLineEdit* field, const QRect& cursor) {
  if (!field->hasFocus()) return;
  QPainter painter(field);
  // A bar one pixel wide at the horizontal centre of the cursor rectangle, full height, in the
  // text colour; a cursorRect at x 10 with width 6 (right edge 15) puts the bar at x 12.
  painter.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()),
                   field->palette().color(QPalette::Text));
}

namespace {

class TDialogKeyRelay : public QObject {
 public:
  TDialogKeyRelay(QWidget* dialog, bool escape)
      : QObject(dialog), dialog_(dialog), escape_(escape) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      // A press inside the dialog's own window; one a popup took is not.
      auto* widget = qobject_cast<QWidget*>(watched);
      // A press is noted only when the Esc handling is on and the watched widget's top-level
      // window is the dialog itself.
      if (escape_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && widget != nullptr &&
          widget->window() == dialog_)
        NoteEscapePress(dialog_);
      // Presses are never consumed, so the child still gets Esc and F1 as usual.
      return false;
    }
    if (event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool handled = key->key() == Qt::Key_F1 || (escape_ && key->key() == Qt::Key_Escape);
    if (!handled || key->isAutoRepeat()) return false;
    // An Esc release with no noted press (one a popup took, or one made in another window) is
    // swallowed and does nothing.
    if (key->key() == Qt::Key_Escape && !TakeEscapePress(dialog_)) return true;
    // With no application descriptor, Esc just closes the dialog and an F1 release is only
    // swallowed.
    if (SLApplication != nullptr)
      HandleDialogKey(key->key(), dialog_, *SLApplication);
    else if (key->key() == Qt::Key_Escape)
      dialog_->close();
    return true;
  }

 private:
  QWidget* dialog_;
  bool escape_;
};

}  // namespace

void RelayDialogKeys(QWidget* dialog, bool escape) {
  WatchEscapePresses();
  auto* relay = new TDialogKeyRelay(dialog, escape);
  // Only children that exist at this call are watched; widgets added later are not. The relay's
  // parent is the dialog, so it is deleted with it.
  for (QWidget* child : dialog->findChildren<QWidget*>()) child->installEventFilter(relay);
}

TTypedCharFilter::TTypedCharFilter(QObject* owner, QString refused)
    : QObject(owner), refused_(std::move(refused)) {}

void TTypedCharFilter::Watch(QWidget* widget) {
  widget->installEventFilter(this);
}

bool TTypedCharFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only presses whose text is exactly one character are checked; with "\/" refused, a typed
    // backslash is dropped, while text of two or more characters passes.
    if (text.size() == 1 && refused_.contains(text.at(0))) return true;
  }
  return QObject::eventFilter(watched, event);
}

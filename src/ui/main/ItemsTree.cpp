/*
 * Implements the library tree. TItemNode keeps its object, image index, cut mark, icon and text as
 * members and answers them through data() under three user roles, and TItemsTree's static helpers
 * read and write those roles on any item. The tree routes edits, key releases and drops to the
 * std::function hooks the main window sets. edit() gates the delayed click rename with two flags
 * that key, focus and timer events set. TItemsDelegate creates the name editor, hands the accepted
 * text to OnEdited rather than writing it into the node, and draws cut nodes dimmed.
 */
#include "ui/main/ItemsTree.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

namespace {
// The roles under which a node carries its object pointer (as quintptr), its image index and its
// cut mark; data(), setData() and the static helpers must use the same values.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kCutRole = Qt::UserRole + 2;
}  // namespace

TItemsTree::TItemsTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(19);
  setRootIsDecorated(false);  // no button at the top level
  setSelectionMode(SingleSelection);
  // Only a click on the node that is already selected opens the editor; typing does not, and a
  // double-click expands the node.
  setEditTriggers(SelectedClicked);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setExpandsOnDoubleClick(true);
  setItemDelegate(new TItemsDelegate(this));
  // The selection stays visible while the tree does not have the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

QVariant TItemNode::data(int column, int role) const {
  if (column == 0) {
    switch (role) {
      case kObjectRole:
        // The pointer travels as an integer and setData() turns it back, so it round-trips
        // unchanged.
        return QVariant::fromValue(reinterpret_cast<quintptr>(object));
      case kImageRole:
        return image;
      case kCutRole:
        return cut;
      case Qt::DecorationRole:
        return icon;
      case Qt::DisplayRole:
      case Qt::EditRole:
        return text;
      default:
        break;
    }
  }
  // Other columns and roles fall back to the base class's own storage.
  return QTreeWidgetItem::data(column, role);
}

void TItemNode::setData(int column, int role, const QVariant& value) {
  if (column == 0) {
    switch (role) {
      case kObjectRole:
        object = reinterpret_cast<void*>(value.value<quintptr>());
        return;
      case kImageRole:
        image = value.toInt();
        return;
      case kCutRole:
        cut = value.toBool();
        // Only the roles that are drawn (cut mark, icon, text) notify the view to repaint; the
        // object and the image index are not painted.
        emitDataChanged();
        return;
      case Qt::DecorationRole:
        icon = value.value<QIcon>();
        emitDataChanged();
        return;
      case Qt::DisplayRole:
      case Qt::EditRole:
        text = value.toString();
        emitDataChanged();
        return;
      default:
        break;
    }
  }
  QTreeWidgetItem::setData(column, role, value);
}

void* TItemsTree::NodeObject(const QTreeWidgetItem* node) {
  return node != nullptr ? reinterpret_cast<void*>(node->data(0, kObjectRole).value<quintptr>())
                         : nullptr;
}

int TItemsTree::NodeImage(const QTreeWidgetItem* node) {
  return node != nullptr ? node->data(0, kImageRole).toInt() : -1;
}

void TItemsTree::SetNodeData(QTreeWidgetItem* node, void* object, int image) {
  node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  node->setData(0, kImageRole, image);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The root is neither editable nor draggable, and items are no drop targets; a folder (2) gets
  // all five flags.
  if (image != niRoot) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
  if (image != niItem) flags |= Qt::ItemIsDropEnabled;
  node->setFlags(flags);
}

bool TItemsTree::IsCutMarked(const QTreeWidgetItem* node) {
  return node != nullptr && node->data(0, kCutRole).toBool();
}

void TItemsTree::SetCutMark(QTreeWidgetItem* node, bool cut) {
  // Comparing first avoids a repaint when the mark does not change.
  if (IsCutMarked(node) != cut) node->setData(0, kCutRole, cut);
}

bool TItemsTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The slow second click: the view asks again from its timer, with every
  // trigger allowed, once the double-click interval has passed.
  if (trigger == SelectedClicked) clickRenameCancelled_ = false;
  // inViewTimer_ singles out the view's delayed rename; an AllEditTriggers call made outside the
  // timer, such as a program's editItem, is not blocked here.
  if (inViewTimer_ && trigger == AllEditTriggers &&
      (clickRenameCancelled_ || QApplication::activeModalWidget() != nullptr))
    return false;
  if (trigger != NoEditTriggers && index.isValid() && state() != EditingState) {
    QTreeWidgetItem* node = itemFromIndex(index);
    // The root node never gets an editor.
    if (node == nullptr || NodeImage(node) == niRoot) return false;
    if ((editTriggers() & trigger) || trigger == AllEditTriggers) {
      // A false answer from OnEditing refuses the editor before the base class opens it.
      if (OnEditing && !OnEditing(node)) return false;
    }
  }
  return QTreeWidget::edit(index, trigger, event);
}

void TItemsTree::CommitEditor() {
  if (!IsEditing()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  // commitData reaches TItemsDelegate::setModelData, and so OnEdited, before the editor is closed.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TItemsTree::event(QEvent* event) {
  // Any key event aimed at the tree cancels a pending click rename.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
    clickRenameCancelled_ = true;
  // Delete belongs to the key table while the tree itself has the keyboard.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override turns Delete into an ordinary key press for the tree instead of
    // firing the Remove shortcut; keyPressEvent then swallows it, and the release reaches OnKeyUp.
    // While editing, the key is left to the editor.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && !IsEditing()) {
      event->accept();
      return true;
    }
  }
  return QTreeWidget::event(event);
}

void TItemsTree::keyPressEvent(QKeyEvent* event) {
  // Auto-repeated presses do not overwrite the key, so the release can be matched with its first
  // press.
  if (!event->isAutoRepeat()) pressedKey_ = event->key();
  // The view's own copy (Ctrl+C, Ctrl+Insert) would put the node's text on
  // the system clipboard behind the Copy command's back, also while Copy is
  // disabled: the clipboard keys belong to the main window's commands.
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Escape ||
      event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Space) {
    // Accepted without the base call, these keys do nothing in the view itself: Space never starts
    // the keyboard search, and Delete and Esc act only on release through OnKeyUp.
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TItemsTree::keyReleaseEvent(QKeyEvent* event) {
  const int key = event->key();
  // If Esc is pressed in the editor, the editor closes and the release lands on the tree;
  // pressedKey_ does not hold Esc then, so OnKeyUp is not called.
  const bool ours = !event->isAutoRepeat() && key == pressedKey_ && !IsEditing();
  if (!event->isAutoRepeat()) pressedKey_ = 0;
  if (ours && OnKeyUp) OnKeyUp(key);
  QTreeWidget::keyReleaseEvent(event);
}

void TItemsTree::focusOutEvent(QFocusEvent* event) {
  // Losing the focus also cancels a pending click rename.
  clickRenameCancelled_ = true;
  QTreeWidget::focusOutEvent(event);
}

void TItemsTree::timerEvent(QTimerEvent* event) {
  // The flag is set only while the base timer handling runs, so edit() can tell that the call came
  // from the view's timer.
  inViewTimer_ = true;
  QTreeWidget::timerEvent(event);
  inViewTimer_ = false;
}

void TItemsTree::selectionChanged(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
  QTreeWidget::selectionChanged(selected, deselected);
  // The current node is selected again after any selection change, so a Ctrl+click that deselects
  // it leaves it highlighted.
  SelectCurrent();
}

void TItemsTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeWidget::currentChanged(current, previous);
  SelectCurrent();
}

void TItemsTree::SelectCurrent() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel() != nullptr && !selectionModel()->isSelected(current))
    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void TItemsTree::startDrag(Qt::DropActions supportedActions) {
  QTreeWidgetItem* node = currentItem();
  // Only the current node is dragged, never the root.
  if (node == nullptr || NodeImage(node) == niRoot) return;
  const QModelIndexList indexes = {currentIndex()};
  QMimeData* data = model()->mimeData(indexes);
  if (data == nullptr) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(node->icon(0).pixmap(16, 16));
  // The drop itself does the move (a cut and a paste); nothing is removed here.
  drag->exec(supportedActions, Qt::MoveAction);
}

bool TItemsTree::AcceptsDrop(QDropEvent* event) {
  const bool fromTree = event->source() == this;
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // Without an OnDragOver hook no drop is accepted; the target is null over empty space.
  return OnDragOver && OnDragOver(target, fromTree);
}

void TItemsTree::dragEnterEvent(QDragEnterEvent* event) {
  // Drags from outside the tree are refused at entry. DraggingState is set by hand so that the
  // base dragMoveEvent scrolls and expands.
  if (event->source() == this) {
    setState(DraggingState);
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TItemsTree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event);  // auto-scroll and auto-expand
  if (AcceptsDrop(event)) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TItemsTree::dropEvent(QDropEvent* event) {
  // The state is reset first, so a refused drop also leaves the drag state.
  setState(NoState);
  if (!AcceptsDrop(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);  // the source is not removed by the view
  event->accept();
  // OnDragDrop gets the node under the drop point, or null over empty space.
  if (OnDragDrop) OnDragDrop(itemAt(event->position().toPoint()));
}

TItemsDelegate::TItemsDelegate(TItemsTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

QWidget* TItemsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  // A plain line edit; the base setEditorData fills it from the EditRole text.
  auto* editor = new QLineEdit(parent);
  editor->setObjectName("tvItemsEditor");
  editor->setFrame(true);
  return editor;
}

void TItemsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  QTreeWidgetItem* node = tree_->itemFromIndex(index);
  // The node is never written here; without an OnEdited hook the typed name is dropped.
  if (line != nullptr && node != nullptr && tree_->OnEdited) tree_->OnEdited(node, line->text());
}

void TItemsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Cut nodes are drawn as disabled, yet their flags keep them selectable.
  if (index.data(kCutRole).toBool()) option->state &= ~QStyle::State_Enabled;
}

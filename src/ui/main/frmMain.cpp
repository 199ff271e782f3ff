/*
 * Builds and runs the program's main window: the library tree and its preview pane, the actions
 * shared by the menu bar, the toolbar and the context menus, the tray icon with its menu of paste
 * items, and the stored window placement. The editing commands end in LibraryChanged, which saves
 * the library and rebuilds the tray menu, so the tree, the folders and TrayItems stay in step; a
 * paste item's index in TrayItems is the tag its tray entry carries and the paste host pastes by.
 * Node cut, copy and paste pass through NodeClipboard, whose pending node is dropped whenever that
 * node or the whole tree goes. The constructor's order matters: the tray icon first, the paste
 * host before the tray menu, the tree last, with several steps left to the event loop.
 */
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/SLApplication.h"
#include "app/Startup.h"
#include "app/StartupTrace.h"
#include "app/Strings.h"
#include "framework/SLAppEvents.h"
#include "framework/SLDialogCommon.h"
#include "framework/SLFormStorage.h"
#include "framework/SLMsgDetailsFrm.h"
#include "framework/SLMsgFrm.h"
#include "framework/SLText.h"
#include "framework/SLUtils.h"
#include "library/clsLibrary.h"
#include "rules/clsOptions.h"
#include "ui/dialogs/ProgramDialogs.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainDialogs.h"
#include "ui/main/PasteHost.h"
#include "ui/main/SLVCLUtils.h"
#include "ui_frmMain.h"

// The one main window that other code reaches; the destructor sets it back to null only while it
// still points at the window being destroyed.
TVLMNMain* VLMNMain = nullptr;
// Each dialog member is tested before it is called (SearchPasteItems, AddPasteItem, EditPasteItem
// and the Copy/Move ones), so an empty member makes its command do nothing.
TMainDialogs MainDialogs = ProgramDialogs();

// The pictures are compiled into this static library: their registration
// has to be asked for by name.
static void InitMainImages() {
  // A function-local static is initialised once, so the resource registration runs on the first
  // call only, however many of ProgramIcon, IconOfSizes and the constructor ask for it.
  static const bool done = [] {
    Q_INIT_RESOURCE(images);
    return true;
  }();
  (void)done;
}

namespace {

// How long after start-up the tray menu is prepared for its first showing.
constexpr int kPrepareTrayMenuDelayMs = 200;
// How long the registry must have been left alone before its copy goes.
constexpr int kRegistryIdleMs = 5000;

// Home and End in a tray menu select its first and last enabled entry, as
// desktop menus do; a Qt menu that does not scroll ignores both keys.
class TMenuHomeEnd : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Only key presses without any modifier reach the search; Shift+Home, Ctrl+End and every other
  // event go on to the menu unchanged, and objects that are not menus are never touched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier) return false;
    if (key->key() != Qt::Key_Home && key->key() != Qt::Key_End) return false;
    QList<QAction*> entries = menu->actions();
    // Reversing the list lets End reuse the forward search below: the first enabled entry of the
    // reversed list is the menu's last one.
    if (key->key() == Qt::Key_End) std::reverse(entries.begin(), entries.end());
    for (QAction* entry : entries)
      if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
        menu->setActiveAction(entry);
        break;
      }
    // The key is taken even when no entry qualifies, so a menu of separators and disabled entries
    // just keeps its current selection.
    return true;
  }
};

void AddHomeEnd(QMenu* menu) {
  // The filter is a child of the menu, so it is deleted with it; sub-menus dropped by
  // BuildTrayMenu take their filters along.
  menu->installEventFilter(new TMenuHomeEnd(menu));
}

// Longest name, in characters, that a folder or item keeps after in-place renaming; tvItemsEdited
// cuts longer text to this with TruncateChars.
constexpr int kNameMax = 100;

QString T(Str id) {
  return ToQ(Text(id));
}

// Adds one of the program's stored pictures to an icon. Not QIcon::addFile:
// it asks every image plugin about the file, a millisecond that the program
// icon made before the splash would otherwise spend.
void AddStoredPng(QIcon& icon, const QString& path) {
  // A picture that cannot be read is skipped, so a name whose @2x file is missing still gets an
  // icon with its single size.
  const QImage image = ReadStoredPng(path);
  if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
}

// A name's position in the list is the image index the lists are later asked for: in imlMenus,
// index 6 is menu06-ontop-off and 7 is menu07-ontop-on, which alActionsUpdate switches between.
TSLImageList LoadImages(const QStringList& names) {
  QList<QIcon> icons;
  for (const QString& name : names) {
    QIcon icon;
    AddStoredPng(icon, ":/main/images/" + name + ".png");
    AddStoredPng(icon, ":/main/images/" + name + "@2x.png");
    icons.append(icon);
  }
  return TSLImageList(icons);
}

// A folder node's icon shows the open folder while the node is selected.
QIcon NodeIcon(const TSLImageList& images, int image, int selectedImage) {
  // With one image for both states the stored icon is returned as it is; only folders, whose
  // AddNode call passes the open-folder image as the selected one, get the combined icon.
  if (image == selectedImage) return images.Image(image);
  QIcon icon;
  const QIcon normal = images.Image(image), selected = images.Image(selectedImage);
  // Both states are given at 16 and 32 pixels; any other size the tree asks for is scaled from
  // these pixmaps.
  for (int size : {16, 32}) {
    icon.addPixmap(normal.pixmap(size, size), QIcon::Normal);
    icon.addPixmap(selected.pixmap(size, size), QIcon::Selected);
  }
  return icon;
}

// Strict descent: the search starts at the node's parent, so a node is not below itself and a null
// node is below nothing; with Root > A > B, B is below A and Root, A is not below B.
bool IsBelow(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
  for (const QTreeWidgetItem* p = node != nullptr ? node->parent() : nullptr; p != nullptr;
       p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// Any area other than the bottom is stored as the top dock; the bars are only allowed in those two
// areas anyway.
std::string DockName(Qt::ToolBarArea area) {
  return area == Qt::BottomToolBarArea ? "DockBottom" : "DockTop";
}

// Each size names its own stored file, e.g. 48 reads kvlmn-48.png, so the icon holds exactly the
// listed sizes.
QIcon IconOfSizes(std::initializer_list<int> sizes) {
  InitMainImages();
  QIcon made;
  for (int size : sizes) AddStoredPng(made, QStringLiteral(":/main/images/kvlmn-%1.png").arg(size));
  return made;
}

}  // namespace

QIcon ProgramIcon() {
  // Made once: the main window and the about box show it.
  static const QIcon icon = IconOfSizes({16, 32, 48, 64, 128, 256});
  return icon;
}

QIcon SmallProgramIcon() {
  // Every window carries its icon's pixels in a property that the window
  // system copies at creation: 30 KB for these sizes instead of 350 KB for
  // all of them, for the tray's icon window, the splash, menus and dialogs,
  // where no desktop shows the icon larger than 64 pixels.
  static const QIcon icon = IconOfSizes({16, 32, 48, 64});
  return icon;
}

TVLMNMain::TVLMNMain(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::frmMain>()) {
  // TrayItems only lists the items the library folders hold, so it is set not to own them:
  // BuildTrayMenu clears it on every rebuild while the folders keep their items.
  TrayItems.OwnsObjects = false;
  TraceStartup("main window: begin");
  // The icon is what the user waits for: the tray gets it first, and the
  // window, the menus and the tree are built while the tray embeds it.
  ShowTrayIcon();
  // Registers the stored pictures before setupUi builds the form from them.
  InitMainImages();
  ui_->setupUi(this);
  setObjectName("VLMNMain");
  // 1. The caption.
  setWindowTitle(ToQ(SLApplication != nullptr ? SLApplication->Title : kApplicationTitle));
  setWindowIcon(ProgramIcon());

  // The form's widgets are copied into members so the rest of the class reaches them without going
  // through ui_.
  sbMain = ui_->sbMain;
  pClient = ui_->pClient;
  lblPasteItems = ui_->lblPasteItems;
  tvItems = ui_->tvItems;
  sSplitter = ui_->sSplitter;
  pRight = ui_->pRight;
  lblPreview = ui_->lblPreview;
  cmdClosePreview = ui_->cmdClosePreview;
  txtPreview = ui_->txtPreview;
  lblPasteItems->setText(T(Str::MainPasteItemsLabel));
  lblPreview->setText(T(Str::MainPreviewLabel));
  cmdClosePreview->setStatusTip(T(Str::ActViewPreviewHint));
  cmdClosePreview->setToolTip(T(Str::ActViewPreviewHint));
  // The preview's selection keeps its active colours when the window or the pane loses the focus,
  // so text selected for Copy stays visibly selected while the user goes to a menu.
  QPalette previewPalette = txtPreview->palette();
  previewPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                          previewPalette.color(QPalette::Active, QPalette::Highlight));
  previewPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                          previewPalette.color(QPalette::Active, QPalette::HighlightedText));
  txtPreview->setPalette(previewPalette);
  // When the window is resized the tree takes all the change and the preview pane keeps its width.
  sSplitter->setStretchFactor(0, 1);
  sSplitter->setStretchFactor(1, 0);
  // Starting widths: the design width 511 used in SetUpStorage less the preview's 185 and 3 more,
  // which leaves 323 for the tree.
  sSplitter->setSizes({511 - 185 - 3, 185});

  // The tree images in index order: root, open folder, folder, item, the indexes the node kinds
  // and NodeIcon use.
  imlItems = LoadImages({"tree0-root", "tree1-folder-open", "tree2-folder", "tree3-item"});
  imlMenus =
      LoadImages({"menu00-help", "menu01-cut", "menu02-copy", "menu03-paste", "menu04-remove",
                  "menu05-search", "menu06-ontop-off", "menu07-ontop-on", "menu08-new-folder",
                  "menu09-folder-open", "menu10-add-item", "menu11-modify-item",
                  "menu12-item-to-folder", "menu13-move-up", "menu14-move-down"});

  // Status bar: panel 0 the hint, panel 1 the tracker's text (added by the paste host).
  sbHint = new QLabel(sbMain);
  sbHint->setObjectName("sbHint");
  sbHint->setTextFormat(Qt::PlainText);
  sbHint->setFixedWidth(300);
  sbMain->addWidget(sbHint);

  TraceStartup("main window: widgets");
  CreateActions();
  CreateMenus();
  TraceStartup("main window: actions and menus");

  // Remembers the last control inside this window that got the focus other than the menu bar or
  // its children, so ActiveControl can still name it while the menu bar holds the keyboard.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == this && now != mnuMain && !mnuMain->isAncestorOf(now))
      lastControl_ = now;
  });

  // The tree's events.
  tvItems->OnEditing = [this](QTreeWidgetItem* node) { return tvItemsEditing(node); };
  tvItems->OnEdited = [this](QTreeWidgetItem* node, const QString& text) {
    tvItemsEdited(node, text);
  };
  tvItems->OnKeyUp = [this](int key) { tvItemsKeyUp(key); };
  tvItems->OnDragOver = [this](QTreeWidgetItem* target, bool fromTree) {
    return tvItemsDragOver(target, fromTree);
  };
  tvItems->OnDragDrop = [this](QTreeWidgetItem* target) { tvItemsDragDrop(target); };
  connect(tvItems, &QTreeWidget::currentItemChanged, this, [this] { tvItemsChange(); });
  connect(tvItems, &QTreeWidget::itemDoubleClicked, this, [this] { tvItemsDblClick(); });
  // The tree reports the click in viewport coordinates, hence mapping through its viewport rather
  // than the tree widget itself.
  connect(tvItems, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popItems->popup(tvItems->viewport()->mapToGlobal(at)); });
  connect(txtPreview, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popPreview->popup(txtPreview->mapToGlobal(at)); });
  // Going through the action list runs the same toggle as the View menu, so the pane, its splitter
  // handle and the check mark stay in step.
  connect(cmdClosePreview, &QToolButton::clicked, this,
          [this] { alActions->Execute(actViewPreview); });

  // A 100 ms one-shot that StorageRestorePlacement starts, so the stored on-top style is applied a
  // moment after the window appears rather than while it is being placed.
  tSetFormStyle = new QTimer(this);
  tSetFormStyle->setObjectName("tSetFormStyle");
  tSetFormStyle->setInterval(100);
  tSetFormStyle->setSingleShot(true);
  connect(tSetFormStyle, &QTimer::timeout, this, &TVLMNMain::tSetFormStyleTimer);

  // The tracking timer and the tracker's status panel.
  PasteHost = new TPasteHost(this);

  // 3. The placement store; 4. the font; 5. the tray menu; 6. the tree.
  TraceStartup("main window: paste host");
  // Needs tbMain, tbMenu and sbMain from CreateMenus, since it registers their visibility and
  // docking as stored properties.
  SetUpStorage();
  ApplyFont();
  TraceStartup("main window: placement and font");
  // CreateTray fills the menu that ShowTrayIcon made with the fixed entries; BuildTrayMenu then
  // has to follow, as it keeps only entries tagged -1 and puts the library's entries above them.
  CreateTray();
  BuildTrayMenu();
  TraceStartup("main window: tray menu");
  // Last, so the tree shows the library with the font applied and the preview gets its first text
  // from tvItemsChange.
  BuildTree(true);
  TraceStartup("main window: tree");

  // Once a second; tTrayWatchTimer counts the ticks in a row without a notification area before
  // giving up on it.
  tTrayWatch = new QTimer(this);
  tTrayWatch->setObjectName("tTrayWatch");
  tTrayWatch->setInterval(1000);
  connect(tTrayWatch, &QTimer::timeout, this, &TVLMNMain::tTrayWatchTimer);
  // A session that only pastes leaves the registry alone: once it has been
  // unused for a few seconds, the registry lets go of its copy of the
  // library (some 400 bytes an item) and reads it again on the next change.
  connect(tTrayWatch, &QTimer::timeout, this,
          [] { Registry().ReleaseIdleMemory(kRegistryIdleMs); });
  tTrayWatch->start();

  // Ahead of the first right-click, but only once the tray has had the loop
  // for its embedding handshake: preparing takes some 20 ms, which would
  // otherwise come before the icon appears.
  QTimer::singleShot(kPrepareTrayMenuDelayMs, this, [this] { PrepareTrayMenu(); });
  // Tracking and pasting fail without a word on a desktop the program
  // cannot reach: say so once, from the loop.
  if (MainCommands.PastingUnavailable && MainCommands.PastingUnavailable())
    QTimer::singleShot(0, this,
                       [this] { TellAboutDesktop(Str::MainNoPasting, Str::MainNoPastingHelp); });

  // 7. The tip of the day, once the message loop runs: its dialog then
  // lives inside the loop, where the end of the session or a termination
  // request can still end the program in order.
  if (VLMNOptions != nullptr && VLMNOptions->ShowTips)
    QTimer::singleShot(0, this, [] {
      // Tested again inside the deferred call, since the options may be gone by the time the loop
      // runs it.
      if (VLMNOptions == nullptr) return;
      VLMNOptions->ShowTips = MainCommands.ShowTipOfTheDay(VLMNOptions->ShowTips, false);
      VLMNOptions->Save();
    });
}

// The tree's hooks, signals and idle updates are cut first, then timers and tray, and only then
// the data is saved and released, so nothing fires into a library being freed.
TVLMNMain::~TVLMNMain() {
  // The library goes below: nothing the tree does while it is taken apart
  // (an open editor committing, the selection moving) may reach it.
  tvItems->OnEditing = {};
  tvItems->OnEdited = {};
  tvItems->OnKeyUp = {};
  tvItems->OnDragOver = {};
  tvItems->OnDragDrop = {};
  // Drops every connection from the tree to this window, such as the selection and double-click
  // handlers set up in the constructor.
  tvItems->disconnect(this);
  tvItems->blockSignals(true);
  alActions->StopIdleUpdates();
  alStd->StopIdleUpdates();
  // The tracking timer lives in the paste host; stopping it keeps a tick from querying windows
  // during teardown.
  if (PasteHost != nullptr && PasteHost->tTracking != nullptr) PasteHost->tTracking->stop();
  TrayIcon->hide();
  // The store saves once more when nothing saved it since it restored.
  if (Storage->Restored() && !Storage->SavedSinceRestore()) Storage->SaveFormPlacement(true);
  // Placement was handled just above, so false here; SaveAndRelease does nothing if a session end
  // already released.
  SaveAndRelease(false);
  if (VLMNMain == this) VLMNMain = nullptr;
}

// ---------------------------------------------------------------- actions

void TVLMNMain::CreateActions() {
  // Each action's number is its image index in imlMenus and -1 means no image: Cut is 1
  // (menu01-cut), Remove is 4 (menu04-remove), On Top is 6.
  alActions = new TSLActionList(this, "alActions", &imlMenus);
  alActions->OnUpdate = [this] { alActionsUpdate(); };
  TSLActionList& a = *alActions;
  using K = QKeySequence;
  const K none;
  // The five header actions run nothing themselves; they only carry the drop-down menus that
  // CreateMenus attaches and show in the menu bar.
  actFile = a.Add("actFile", T(Str::ActFile), none, -1, T(Str::ActFileHint), NullHandler);
  actEdit = a.Add("actEdit", T(Str::ActEdit), none, -1, T(Str::ActEditHint), NullHandler);
  actView = a.Add("actView", T(Str::ActView), none, -1, T(Str::ActViewHint), NullHandler);
  actItem = a.Add("actItem", T(Str::ActItem), none, -1, T(Str::ActItemHint), NullHandler);
  actHelp = a.Add("actHelp", T(Str::ActHelp), none, -1, T(Str::ActHelpHint), NullHandler);

  actEditCut = a.Add("actEditCut", T(Str::ActEditCut), K(Qt::CTRL | Qt::Key_X), 1,
                     T(Str::ActEditCutHint), [this] { actEditCutExecute(); });
  actEditCopy = a.Add("actEditCopy", T(Str::ActEditCopy), K(Qt::CTRL | Qt::Key_C), 2,
                      T(Str::ActEditCopyHint), [this] { actEditCopyExecute(); });
  actEditPaste = a.Add("actEditPaste", T(Str::ActEditPaste), K(Qt::CTRL | Qt::Key_V), 3,
                       T(Str::ActEditPasteHint), [this] { actEditPasteExecute(); });
  actEditSelectAll = a.Add("actEditSelectAll", T(Str::ActEditSelectAll), K(Qt::CTRL | Qt::Key_A),
                           -1, T(Str::ActEditSelectAllHint), [this] { actEditSelectAllExecute(); });
  actEditSearch = a.Add("actEditSearch", T(Str::ActEditSearch), K(Qt::CTRL | Qt::Key_S), 5,
                        T(Str::ActEditSearchHint), [this] { actEditSearchExecute(); });
  actItemNewFolder =
      a.Add("actItemNewFolder", T(Str::ActItemNewFolder), K(Qt::CTRL | Qt::SHIFT | Qt::Key_N), 8,
            T(Str::ActItemNewFolderHint), [this] { actItemNewFolderExecute(); });
  actItemAdd = a.Add("actItemAdd", T(Str::ActItemAdd), K(Qt::CTRL | Qt::Key_N), 10,
                     T(Str::ActItemAddHint), [this] { actItemAddExecute(); });
  actItemModify = a.Add("actItemModify", T(Str::ActItemModify), K(Qt::CTRL | Qt::Key_M), 11,
                        T(Str::ActItemModifyHint), [this] { actItemModifyExecute(); });
  actItemRename = a.Add("actItemRename", T(Str::ActItemRename), K(Qt::Key_F2), -1,
                        T(Str::ActItemRenameHint), [this] { actItemRenameExecute(); });
  actItemRemove = a.Add("actItemRemove", T(Str::ActItemRemove), K(Qt::Key_Delete), 4,
                        T(Str::ActItemRemoveHint), [this] { actItemRemoveExecute(); });
  // Up and Down share one handler that moves the node by -1 or +1 among its siblings of the same
  // kind.
  actItemMoveUp = a.Add("actItemMoveUp", T(Str::ActItemMoveUp), none, 13, T(Str::ActItemMoveUpHint),
                        [this] { actItemMoveExecute(-1); });
  actItemMoveDown = a.Add("actItemMoveDown", T(Str::ActItemMoveDown), none, 14,
                          T(Str::ActItemMoveDownHint), [this] { actItemMoveExecute(+1); });
  // Copy To and Move To share one handler; the flag decides which dialog is asked and whether the
  // paste removes the source.
  actItemCopyTo = a.Add("actItemCopyTo", T(Str::ActItemCopyTo), none, -1, T(Str::ActItemCopyToHint),
                        [this] { actItemCopyToExecute(false); });
  actItemMoveTo = a.Add("actItemMoveTo", T(Str::ActItemMoveTo), none, -1, T(Str::ActItemMoveToHint),
                        [this] { actItemCopyToExecute(true); });
  actItemPasteLast = a.Add("actItemPasteLast", T(Str::ActItemPasteLast), none, -1,
                           T(Str::ActItemPasteLastHint), [this] { actItemPasteLastExecute(); });

  actFileImport = a.Add("actFileImport", T(Str::ActFileImport), none, -1, T(Str::ActFileImportHint),
                        [this] { actFileImportExecute(); });
  actFileExport = a.Add("actFileExport", T(Str::ActFileExport), none, -1, T(Str::ActFileExportHint),
                        [this] { actFileExportExecute(); });
  actFilePreferences =
      a.Add("actFilePreferences", T(Str::ActFilePreferences), none, -1,
            T(Str::ActFilePreferencesHint), [this] { actFilePreferencesExecute(); });
  actFileExit = a.Add("actFileExit", T(Str::ActFileExit), none, -1, T(Str::ActFileExitHint),
                      [this] { actFileExitExecute(); });
  actViewPreview = a.Add("actViewPreview", T(Str::ActViewPreview), none, -1,
                         T(Str::ActViewPreviewHint), [this] { actViewPreviewExecute(); });
  // Both toggles read the current hidden state, so they also agree with a bar hidden by the stored
  // placement.
  actViewToolbar =
      a.Add("actViewToolbar", T(Str::ActViewToolbar), none, -1, T(Str::ActViewToolbarHint),
            [this] { tbMain->setVisible(tbMain->isHidden()); });
  actViewStatusBar =
      a.Add("actViewStatusBar", T(Str::ActViewStatusBar), none, -1, T(Str::ActViewStatusBarHint),
            [this] { sbMain->setVisible(sbMain->isHidden()); });
  actViewOnTop = a.Add("actViewOnTop", T(Str::ActViewOnTop), none, 6, T(Str::ActViewOnTopHint),
                       [this] { actViewOnTopExecute(); });
  // Only these four are checkable; their check marks are set from the real state in
  // alActionsUpdate, not left to the toggles.
  for (QAction* check : {actViewPreview, actViewToolbar, actViewStatusBar, actViewOnTop})
    check->setCheckable(true);
  actHelpContents = a.Add("actHelpContents", T(Str::ActHelpContents), K(Qt::Key_F1), 0,
                          T(Str::ActHelpContentsHint), [this] { actHelpContentsExecute(); });
  actHelpTipOfTheDay =
      a.Add("actHelpTipOfTheDay", T(Str::ActHelpTipOfTheDay), none, -1,
            T(Str::ActHelpTipOfTheDayHint), [this] { actHelpTipOfTheDayExecute(); });
  actHelpOnTheWeb = a.Add("actHelpOnTheWeb", T(Str::ActHelpOnTheWeb), none, -1,
                          T(Str::ActHelpOnTheWebHint), [this] { actHelpOnTheWebExecute(); });
  actHelpSendEmail = a.Add("actHelpSendEmail", T(Str::ActHelpSendEmail), none, -1,
                           T(Str::ActHelpSendEmailHint), [this] { actHelpSendEmailExecute(); });
  actHelpAbout = a.Add("actHelpAbout", T(Str::ActHelpAbout), none, -1, T(Str::ActHelpAboutHint),
                       [this] { actHelpAboutExecute(); });
  // The shortcuts work wherever the focus is in this window.
  addActions(alActions->Actions());

  // The tray's fixed entries use imlItems and have no hints, as their status tips have nowhere to
  // show in the tray.
  alStd = new TSLActionList(this, "alStd", &imlItems);
  actStdOpen = alStd->Add("actStdOpen", T(Str::MainTrayOpen), none, -1, QString(),
                          [this] { actStdOpenExecute(); });
  // Bold marks Open as the default entry, which CreateTray also makes the menu's default action.
  QFont bold = actStdOpen->font();
  bold.setBold(true);
  actStdOpen->setFont(bold);
  actStdHelp = alStd->Add("actStdHelp", T(Str::MainTrayHelp), none, -1, QString(),
                          [this] { actHelpContentsExecute(); });
  actStdExit = alStd->Add("actStdExit", T(Str::MainTrayExit), none, -1, QString(),
                          [this] { actFileExitExecute(); });
}

void TVLMNMain::CreateMenus() {
  // Names the menu after its header with the act prefix replaced (actFile gives mnuFile); a null
  // entry in the list becomes a separator.
  auto menuOf = [this](QAction* header, std::initializer_list<QAction*> entries) {
    auto* menu = new QMenu(this);
    menu->setObjectName("mnu" + header->objectName().mid(3));
    for (QAction* entry : entries) {
      if (entry == nullptr)
        menu->addSeparator();
      else
        menu->addAction(entry);
    }
    header->setMenu(menu);
    return menu;
  };
  menuOf(actFile,
         {actFileImport, actFileExport, nullptr, actFilePreferences, nullptr, actFileExit});
  menuOf(actEdit, {actEditCut, actEditCopy, actEditPaste, nullptr, actEditSelectAll, nullptr,
                   actEditSearch});
  menuOf(actView, {actViewPreview, actViewToolbar, actViewStatusBar, nullptr, actViewOnTop});
  menuOf(actItem, {actItemNewFolder, nullptr, actItemAdd, actItemModify, nullptr, actItemRename,
                   actItemRemove, nullptr, actItemMoveUp, actItemMoveDown, nullptr, actItemCopyTo,
                   actItemMoveTo, nullptr, actItemPasteLast});
  menuOf(actHelp, {actHelpContents, actHelpTipOfTheDay, nullptr, actHelpOnTheWeb, actHelpSendEmail,
                   nullptr, actHelpAbout});

  // The menu bar lives in a toolbar, so the user can move and dock it.
  tbMenu = new QToolBar(T(Str::MainStandardMenu), this);
  tbMenu->setObjectName("tbMenu");
  tbMenu->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  tbMenu->setMovable(true);
  // Hiding the bar's toggle entry keeps the menu bar from being switched off through the toolbar
  // context menus.
  tbMenu->toggleViewAction()->setVisible(false);  // no close button
  mnuMain = new QMenuBar(tbMenu);
  mnuMain->setObjectName("mnuMain");
  // A native menu bar would leave the toolbar for the platform's global menu, and the dockable
  // toolbar holding it would be empty.
  mnuMain->setNativeMenuBar(false);
  for (QAction* header : {actFile, actEdit, actView, actItem, actHelp}) mnuMain->addAction(header);
  tbMenu->addWidget(mnuMain);
  addToolBar(Qt::TopToolBarArea, tbMenu);
  // The break puts tbMain on its own row below the menu bar instead of beside it.
  addToolBarBreak(Qt::TopToolBarArea);

  tbMain = new QToolBar(T(Str::MainStandardToolbar), this);
  tbMain->setObjectName("tbMain");
  tbMain->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  tbMain->setMovable(true);
  tbMain->setIconSize(QSize(16, 16));
  for (QAction* entry :
       {actItemNewFolder, (QAction*)nullptr, actItemAdd, actItemModify, (QAction*)nullptr,
        actItemRemove, (QAction*)nullptr, actEditCut, actEditCopy, actEditPaste, (QAction*)nullptr,
        actEditSearch, (QAction*)nullptr, actItemMoveUp, actItemMoveDown, (QAction*)nullptr,
        actViewOnTop, (QAction*)nullptr, actHelpContents}) {
    if (entry == nullptr)
      tbMain->addSeparator();
    else
      tbMain->addAction(entry);
  }
  addToolBar(Qt::TopToolBarArea, tbMain);
  // The window's own context menu would offer to hide the menu bar.
  setContextMenuPolicy(Qt::NoContextMenu);

  // The tree's right-click menu: the Item commands plus Search, built from the same actions, so
  // their enabling is shared.
  popItems = new QMenu(this);
  popItems->setObjectName("popItems");
  for (QAction* entry :
       {actItemNewFolder, (QAction*)nullptr, actItemAdd, actItemModify, (QAction*)nullptr,
        actItemRename, actItemRemove, (QAction*)nullptr, actItemMoveUp, actItemMoveDown,
        (QAction*)nullptr, actItemCopyTo, actItemMoveTo, (QAction*)nullptr, actEditSearch}) {
    if (entry == nullptr)
      popItems->addSeparator();
    else
      popItems->addAction(entry);
  }
  // The read-only preview offers only Copy and Select All.
  popPreview = new QMenu(this);
  popPreview->setObjectName("popPreview");
  popPreview->addAction(actEditCopy);
  popPreview->addSeparator();
  popPreview->addAction(actEditSelectAll);
}

// Sets every action's enabled and checked state from the current node, the focused control and the
// pending node; the action list calls it through OnUpdate until StopIdleUpdates.
void TVLMNMain::alActionsUpdate() {
  QTreeWidgetItem* node = tvItems->currentItem();
  // A node without an object counts as nothing at all, as the root does when RootFolder is null.
  const bool object = node != nullptr && TItemsTree::NodeObject(node) != nullptr;
  const int image = TItemsTree::NodeImage(node);
  const bool item = object && image == niItem;
  const bool folder = object && image == niFolder;
  const bool root = object && image == niRoot;
  const bool container = folder || root;
  QWidget* active = ActiveControl();
  const bool editing = OpenEditor(tvItems) != nullptr;
  // The tree counts as focused also while its in-place editor, a child of the tree, has the focus.
  const bool treeFocus = active != nullptr && (active == tvItems || tvItems->isAncestorOf(active));
  const bool previewActive = active == txtPreview;
  const bool previewText = previewActive && !txtPreview->toPlainText().isEmpty();
  const bool previewSelection = previewActive && txtPreview->textCursor().hasSelection();
  QTreeWidgetItem* pending = NodeClipboard.Node;

  // Cut and Copy act on a preview selection, on any non-root node, or on the editor's text; the
  // root cannot be cut or copied.
  const bool cutCopy = previewSelection || (treeFocus && !root);
  actEditCut->setEnabled(cutCopy);
  actEditCopy->setEnabled(cutCopy);
  // Pasting a cut folder into itself or below it is refused: with Root > A > B and A cut, Paste is
  // off on A and B but on for Root.
  const bool pasteIntoSelf = pending != nullptr && NodeClipboard.IsCut &&
                             TItemsTree::NodeImage(pending) == niFolder &&
                             (node == pending || IsBelow(node, pending));
  // Paste works on a container holding the focus with something pending, or as text paste in the
  // open editor.
  actEditPaste->setEnabled((treeFocus && container && pending != nullptr && !pasteIntoSelf) ||
                           (treeFocus && editing));
  actEditSelectAll->setEnabled(previewText || (treeFocus && editing));
  actEditSearch->setEnabled(object && !editing);
  actItemNewFolder->setEnabled(container);
  actItemAdd->setEnabled(container);
  actItemModify->setEnabled(item);
  actItemRename->setEnabled(!root);
  actItemCopyTo->setEnabled(!root);
  actItemMoveTo->setEnabled(!root);
  // Needs an item and a window the tracker has remembered to paste into.
  actItemPasteLast->setEnabled(item && LastWindow != kNoWindow);
  // Remove also works in the editor, where it deletes text instead of a node.
  actItemRemove->setEnabled(treeFocus && (folder || item || editing));

  // The node's place among its siblings of the same kind: with three items and the second one
  // current, index is 1 of 3, so Up and Down are both on; on the third, Down goes off.
  int index = -1, count = 0;
  if (folder || item) {
    TFolder* parent = ParentFolder(node);
    if (parent != nullptr) {
      if (folder) {
        index = parent->Folders.IndexOf(static_cast<TFolder*>(TItemsTree::NodeObject(node)));
        count = parent->Folders.Count();
      } else {
        index = parent->Items.IndexOf(static_cast<TPasteItem*>(TItemsTree::NodeObject(node)));
        count = parent->Items.Count();
      }
    }
  }
  actItemMoveUp->setEnabled(!root && index > 0);
  actItemMoveDown->setEnabled(!root && index >= 0 && index < count - 1);

  // The check marks follow the widgets, so hiding a bar by other means still shows right.
  actViewPreview->setChecked(!pRight->isHidden());
  actViewToolbar->setChecked(!tbMain->isHidden());
  actViewStatusBar->setChecked(!sbMain->isHidden());
  actViewOnTop->setChecked(IsOnTop());
  // Switches the On Top button's picture between menu06-ontop-off and menu07-ontop-on.
  alActions->SetImageIndex(actViewOnTop, IsOnTop() ? 7 : 6);
}

// ---------------------------------------------------------------- tree

QTreeWidgetItem* TVLMNMain::RootNode() const {
  // The root is always the only top-level node, as BuildTree makes it.
  return tvItems->topLevelItem(0);
}

// Only root and folder nodes hold a TFolder; items and a null node give null.
TFolder* TVLMNMain::NodeFolder(QTreeWidgetItem* node) const {
  const int image = TItemsTree::NodeImage(node);
  if (image == niRoot || image == niFolder)
    return static_cast<TFolder*>(TItemsTree::NodeObject(node));
  return nullptr;
}

TFolder* TVLMNMain::ParentFolder(QTreeWidgetItem* node) const {
  // The root's parent is null, so the root, like a null node, has no parent folder.
  return node != nullptr ? NodeFolder(node->parent()) : nullptr;
}

// An index below zero or past the last child appends; otherwise the node is inserted at that row,
// e.g. index 0 puts it first.
QTreeWidgetItem* TVLMNMain::AddNode(QTreeWidgetItem* parent, int index, void* object,
                                    const QString& text, int image) {
  auto* node = new TItemNode;
  node->setText(0, text);
  TItemsTree::SetNodeData(node, object, image);
  node->setIcon(0, NodeIcon(imlItems, image, image == niFolder ? niFolderOpen : image));
  if (parent == nullptr)
    tvItems->addTopLevelItem(node);
  else if (index < 0 || index >= parent->childCount())
    parent->addChild(node);
  else
    parent->insertChild(index, node);
  return node;
}

// Rebuilds the whole tree from the library; every node is new, so no earlier node pointer stays
// valid.
void TVLMNMain::BuildTree(bool expandAll) {
  // A pending node never outlives its node.
  ClearCutMarks();
  NodeClipboard.Clear();
  // Updates come back on at every exit of this function, an exception included, through the Resume
  // guard's destructor.
  tvItems->setUpdatesEnabled(false);
  struct Resume {
    QWidget* w;
    ~Resume() { w->setUpdatesEnabled(true); }
  } resume{tvItems};
  // Blocking the tree's signals keeps clear() and the new current item from reaching tvItemsChange
  // half-built; it is called once at the end instead.
  const QSignalBlocker quiet(tvItems);
  tvItems->clear();
  // The root node is made even without a library; its object is then null, and alActionsUpdate
  // treats it as nothing.
  QTreeWidgetItem* root = AddNode(nullptr, -1, RootFolder, T(Str::MainRootNode), niRoot);
  if (RootFolder != nullptr) AddFolderNodes(root, RootFolder);
  if (expandAll) tvItems->expandAll();
  tvItems->setCurrentItem(root);
  tvItems->scrollToItem(root);
  tvItemsChange();
}

// Sub-folders come before items, the order actItemNewFolderExecute and actFileImportExecute rely
// on when they compute insertion rows.
void TVLMNMain::AddFolderNodes(QTreeWidgetItem* node, TFolder* folder) {
  for (TFolder* sub : folder->Folders) {
    QTreeWidgetItem* child = AddNode(node, -1, sub, ToQ(sub->Name), niFolder);
    AddFolderNodes(child, sub);
  }
  for (TPasteItem* item : folder->Items) AddNode(node, -1, item, ToQ(item->Name), niItem);
}

// A family is always applied; a size of zero or less keeps the tree's current point size.
void TVLMNMain::ApplyFont() {
  if (VLMNOptions == nullptr) return;
  QFont font = tvItems->font();
  font.setFamily(ToQ(VLMNOptions->FontName));
  if (VLMNOptions->FontSize > 0) font.setPointSize(VLMNOptions->FontSize);
  tvItems->setFont(font);
  txtPreview->setFont(font);
}

// Shows the selected item's value, or a note and a disabled preview for any folder, root or empty
// selection.
void TVLMNMain::tvItemsChange() {
  QTreeWidgetItem* node = tvItems->currentItem();
  if (TItemsTree::NodeImage(node) == niItem && TItemsTree::NodeObject(node) != nullptr) {
    auto* item = static_cast<TPasteItem*>(TItemsTree::NodeObject(node));
    txtPreview->setEnabled(true);
    txtPreview->setPlainText(DisplayLines(item->Value));
  } else {
    txtPreview->setPlainText(T(Str::MainNoItemSelected));
    // A greyed preview cannot hold the focus; it does not pass it on either,
    // so no other control becomes active behind the user's back.
    if (focusWidget() == txtPreview) txtPreview->clearFocus();
    txtPreview->setEnabled(false);
  }
}

bool TVLMNMain::tvItemsEditing(QTreeWidgetItem* node) {
  // The root's caption is fixed; for other nodes the old text is kept to restore an empty name.
  if (TItemsTree::NodeImage(node) == niRoot) return false;
  OldNodeText = node->text(0);
  return true;
}

void TVLMNMain::tvItemsEdited(QTreeWidgetItem* node, const QString& text) {
  const int image = TItemsTree::NodeImage(node);
  if (text.isEmpty()) {
    node->setText(0, OldNodeText);
    // Once the editor has closed: the warning through the application-wide
    // handler, then the editor again on the same node.
    const QPersistentModelIndex where = tvItems->indexFromItem(node);
    const std::string message =
        Text(image == niFolder ? Str::MainInvalidFolderName : Str::MainInvalidItemName);
    // The warning and the reopened editor wait for the loop, since this runs while the first
    // editor is closing.
    QTimer::singleShot(0, this, [this, where, message] {
      ReportWarning(message);
      if (where.isValid()) {
        QTreeWidgetItem* again = tvItems->itemFromIndex(where);
        tvItems->setCurrentItem(again);
        tvItems->editItem(again);
      }
    });
    return;
  }
  // Cut to kNameMax characters and shown cut, so the caption, the library name and the tray entry
  // match.
  const std::string name = TruncateChars(FromQ(text), kNameMax);
  node->setText(0, ToQ(name));
  void* object = TItemsTree::NodeObject(node);
  if (image == niFolder)
    static_cast<TFolder*>(object)->Name = name;
  else if (image == niItem)
    static_cast<TPasteItem*>(object)->Name = name;
  LibraryChanged();
}

void TVLMNMain::ReportWarning(const std::string& message) {
  // Warnings go through the application's exception handler so they look like every other message
  // of the program.
  aeMainException(this, std::make_exception_ptr(ESLException(message, std::string(), smtWarning)));
}

// Escape gives up a pending cut or copy; Delete and Space run their actions through the action
// list, as the menus would.
void TVLMNMain::tvItemsKeyUp(int key) {
  switch (key) {
    case Qt::Key_Escape:
      ClearCutMarks();
      NodeClipboard.Clear();
      break;
    case Qt::Key_Delete:
      alActions->Execute(actItemRemove);
      break;
    case Qt::Key_Space:
      alActions->Execute(actItemModify);
      break;
    default:
      break;
  }
}

void TVLMNMain::tvItemsDblClick() {
  alActions->Execute(actItemModify);
}

// A drop is allowed from the tree onto a folder or the root, never onto the dragged node, anything
// below it, or an item, and never with the root dragged.
bool TVLMNMain::tvItemsDragOver(QTreeWidgetItem* target, bool fromTree) {
  QTreeWidgetItem* dragged = tvItems->currentItem();
  return fromTree && target != nullptr && dragged != nullptr &&
         TItemsTree::NodeImage(target) != niItem && target != dragged &&
         !IsBelow(target, dragged) && TItemsTree::NodeImage(dragged) != niRoot;
}

// A drop is a cut of the dragged node and a paste into the target, reusing the paste command's
// copying and removing.
void TVLMNMain::tvItemsDragDrop(QTreeWidgetItem* target) {
  QTreeWidgetItem* dragged = tvItems->currentItem();
  if (dragged == nullptr || target == nullptr) return;
  NodeClipboard.Set(dragged, true);
  tvItems->setCurrentItem(target);
  alActions->Execute(actEditPaste);
}

void TVLMNMain::DeleteNode(QTreeWidgetItem* node) {
  // The pending node must not outlive its node: if it is the node being deleted or lies below it,
  // the pending cut or copy is dropped first.
  if (NodeClipboard.Node != nullptr &&
      (NodeClipboard.Node == node || IsBelow(NodeClipboard.Node, node))) {
    ClearCutMarks();
    NodeClipboard.Clear();
  }
  // Deleting the item takes its whole sub-tree; the library objects are left to the caller, which
  // has already removed them from their folder.
  delete node;
}

void TVLMNMain::ClearCutMarks() {
  // Every node of the tree is visited, so only one node ever shows the cut mark.
  for (QTreeWidgetItemIterator it(tvItems); *it != nullptr; ++it)
    TItemsTree::SetCutMark(*it, false);
}

// Saves the whole library under the product's key and rebuilds the tray menu, so tags and
// TrayItems follow the new contents.
void TVLMNMain::LibraryChanged() {
  if (SLApplication != nullptr && RootFolder != nullptr)
    SaveLibrary(RegHive::CurrentUser, LibraryKey(SLApplication->ProductKey), *RootFolder);
  BuildTrayMenu();
}

// ---------------------------------------------------------------- Edit and Item commands

QWidget* TVLMNMain::ActiveControl() const {
  // Falls back to the remembered control only while the menu bar has the focus; any other focus is
  // returned as it is.
  QWidget* active = focusWidget();
  // The menu bar takes the keyboard while it is worked with the keys; the
  // control the user was in stays the active one.
  if (active != nullptr && (active == mnuMain || mnuMain->isAncestorOf(active)))
    return lastControl_;
  return active;
}

void TVLMNMain::actEditCutExecute() {
  QWidget* active = ActiveControl();
  // Outside the tree only the preview takes Cut, and it copies, the preview being read-only.
  if (active != tvItems && !tvItems->isAncestorOf(active)) {
    if (active == txtPreview) txtPreview->copy();  // read-only: Cut copies
    return;
  }
  if (OpenEditor(tvItems) != nullptr) {
    TreeEditorCut(tvItems);
    return;
  }
  QTreeWidgetItem* node = tvItems->currentItem();
  if (node == nullptr || TItemsTree::NodeObject(node) == nullptr) return;
  ClearCutMarks();
  // A cut only marks the node; the source is removed when it is pasted, and Escape or a new cut
  // forgets it.
  NodeClipboard.Set(node, true);
  TItemsTree::SetCutMark(node, true);
}

void TVLMNMain::actEditCopyExecute() {
  QWidget* active = ActiveControl();
  if (active != tvItems && !tvItems->isAncestorOf(active)) {
    if (active == txtPreview) txtPreview->copy();
    return;
  }
  if (OpenEditor(tvItems) != nullptr) {
    TreeEditorCopy(tvItems);
    return;
  }
  QTreeWidgetItem* node = tvItems->currentItem();
  if (node == nullptr || TItemsTree::NodeObject(node) == nullptr) return;
  ClearCutMarks();
  // A copy clears any cut marks but sets none.
  NodeClipboard.Set(node, false);
}

// Copies the pending node into the current folder, or into the current item's folder; a cut then
// removes the source from its folder and the tree.
void TVLMNMain::actEditPasteExecute() {
  if (OpenEditor(tvItems) != nullptr) {
    TreeEditorPaste(tvItems);
    return;
  }
  QTreeWidgetItem* node = tvItems->currentItem();
  QTreeWidgetItem* pending = NodeClipboard.Node;
  if (node == nullptr || pending == nullptr) return;
  QTreeWidgetItem* target = TItemsTree::NodeImage(node) == niItem ? node->parent() : node;
  TFolder* targetFolder = NodeFolder(target);
  if (targetFolder == nullptr) return;
  QTreeWidgetItem* added;
  if (TItemsTree::NodeImage(pending) == niFolder) {
    auto* copy = new TFolder;
    copy->Assign(*static_cast<TFolder*>(TItemsTree::NodeObject(pending)));
    // A pasted folder goes first in both the library and the tree, row 0, so the two orders stay
    // the same.
    targetFolder->Folders.Insert(0, copy);
    added = AddNode(target, 0, copy, ToQ(copy->Name), niFolder);
    // Made current before its sub-tree is added, so the new folder is selected once its children
    // are in.
    tvItems->setCurrentItem(added);
    AddFolderNodes(added, copy);
  } else {
    auto* copy = new TPasteItem;
    copy->Assign(*static_cast<TPasteItem*>(TItemsTree::NodeObject(pending)));
    // A pasted item is appended in both places, as it is last among the items.
    targetFolder->Items.Add(copy);
    added = AddNode(target, -1, copy, ToQ(copy->Name), niItem);
    tvItems->setCurrentItem(added);
  }
  tvItems->scrollToItem(added);
  // The copy comes first and the source is removed after, so a cut pasted back into its own folder
  // ends as one copy rather than none.
  if (NodeClipboard.IsCut) {
    TFolder* source = ParentFolder(pending);
    void* object = TItemsTree::NodeObject(pending);
    if (source != nullptr) {
      if (TItemsTree::NodeImage(pending) == niFolder)
        source->Folders.Remove(static_cast<TFolder*>(object));
      else
        source->Items.Remove(static_cast<TPasteItem*>(object));
    }
    // DeleteNode drops the pending node itself since it is the node deleted; the Clear after it
    // keeps that true however DeleteNode changes.
    DeleteNode(pending);
    NodeClipboard.Clear();
  }
  ClearCutMarks();
  LibraryChanged();
}

void TVLMNMain::actEditSelectAllExecute() {
  // Everything that is not the preview goes to the tree's editor; alActionsUpdate enables this
  // only for the preview or an open editor.
  if (ActiveControl() == txtPreview)
    txtPreview->selectAll();
  else
    TreeEditorSelectAll(tvItems);
}

void TVLMNMain::actEditSearchExecute() {
  QTreeWidgetItem* node = tvItems->currentItem();
  if (node == nullptr) return;
  // The search covers the current folder, or the folder of the current item.
  TFolder* folder = TItemsTree::NodeImage(node) == niItem ? ParentFolder(node) : NodeFolder(node);
  if (folder == nullptr || !MainDialogs.SearchPasteItems) return;
  // The tray menu stays usable while the dialog is up, and the tree and
  // TrayItems refer to the items the dialog may free: both are rebuilt at
  // each change, before the dialog returns to the event loop.
  MainDialogs.SearchPasteItems(folder, [this] {
    BuildTree(true);
    LibraryChanged();
  });
}

// Creates a folder with the default name in the current folder or root and opens its name for
// editing at once.
void TVLMNMain::actItemNewFolderExecute() {
  QTreeWidgetItem* node = tvItems->currentItem();
  TFolder* parent = NodeFolder(node);
  if (parent == nullptr) return;
  auto* folder = new TFolder;
  folder->Name = Text(Str::MainNewFolderName);
  parent->Folders.Add(folder);
  // After the last sub-folder node: before the first item node, if any.
  QTreeWidgetItem* added =
      AddNode(node, parent->Items.Count() > 0 ? parent->Folders.Count() - 1 : -1, folder,
              ToQ(folder->Name), niFolder);
  tvItems->scrollToItem(added);
  tvItems->setCurrentItem(added);
  // The name typed here reaches the library through tvItemsEdited, which saves again.
  tvItems->editItem(added);
  LibraryChanged();
}

void TVLMNMain::actItemAddExecute() {
  QTreeWidgetItem* node = tvItems->currentItem();
  TFolder* folder = NodeFolder(node);
  if (folder == nullptr || !MainDialogs.AddPasteItem) return;
  std::string name, value;
  if (!MainDialogs.AddPasteItem(name, value)) return;
  auto* item = new TPasteItem;
  item->Name = name;
  item->Kind = 1;
  item->Value = value;
  folder->Items.Add(item);
  QTreeWidgetItem* added = AddNode(node, -1, item, ToQ(item->Name), niItem);
  tvItems->setCurrentItem(added);
  tvItems->scrollToItem(added);
  LibraryChanged();
}

void TVLMNMain::actItemModifyExecute() {
  QTreeWidgetItem* node = tvItems->currentItem();
  // Only items have a value to edit; the dialog edits copies, which are written back on
  // confirmation only.
  if (TItemsTree::NodeImage(node) != niItem || !MainDialogs.EditPasteItem) return;
  auto* item = static_cast<TPasteItem*>(TItemsTree::NodeObject(node));
  std::string name = item->Name, value = item->Value;
  if (!MainDialogs.EditPasteItem(name, value)) return;
  item->Name = name;
  item->Value = value;
  node->setText(0, ToQ(name));
  // Refreshes the preview with the changed value.
  tvItemsChange();
  LibraryChanged();
}

void TVLMNMain::actItemRenameExecute() {
  if (QTreeWidgetItem* node = tvItems->currentItem()) tvItems->editItem(node);
}

void TVLMNMain::actItemRemoveExecute() {
  // With the editor open, Remove deletes the editor's text and leaves the node.
  if (OpenEditor(tvItems) != nullptr) {
    TreeEditorDelete(tvItems);
    return;
  }
  QTreeWidgetItem* node = tvItems->currentItem();
  const int image = TItemsTree::NodeImage(node);
  TFolder* parent = ParentFolder(node);
  if (parent == nullptr || (image != niFolder && image != niItem)) return;
  const std::string question = FormatOne(
      Text(image == niFolder ? Str::MainDeleteFolder : Str::MainDeleteItem), FromQ(node->text(0)));
  const bool english = SLApplication == nullptr || SLApplication->English;
  const TSLMessageResult answer =
      SLMessage(question, SLApplication != nullptr ? SLApplication->Title : kApplicationTitle,
                smtQuestion, smbYesNo, 1, LanguageOf(english),
                SLApplication != nullptr ? SLApplication->FontName : std::string());
  if (answer != smrYes) return;
  // The selection goes to the parent before the node is deleted, so the current item is never a
  // destroyed node.
  tvItems->setCurrentItem(node->parent());
  tvItems->scrollToItem(node->parent());
  void* object = TItemsTree::NodeObject(node);
  if (image == niFolder)
    parent->Folders.Remove(static_cast<TFolder*>(object));
  else
    parent->Items.Remove(static_cast<TPasteItem*>(object));
  DeleteNode(node);
  LibraryChanged();
}

void TVLMNMain::actItemMoveExecute(int delta) {
  // A name being typed is kept: the editor closes with it before the node
  // moves (the view would close it on the move and drop the text).
  tvItems->CommitEditor();
  QTreeWidgetItem* node = tvItems->currentItem();
  TFolder* parent = ParentFolder(node);
  if (parent == nullptr) return;
  const int image = TItemsTree::NodeImage(node);
  void* object = TItemsTree::NodeObject(node);
  int index, count;
  if (image == niFolder) {
    index = parent->Folders.IndexOf(static_cast<TFolder*>(object));
    count = parent->Folders.Count();
  } else {
    index = parent->Items.IndexOf(static_cast<TPasteItem*>(object));
    count = parent->Items.Count();
  }
  // A move off either end does nothing: index 0 with delta -1, or the last index with +1.
  if (index < 0 || index + delta < 0 || index + delta >= count) return;
  if (image == niFolder)
    parent->Folders.Move(index, index + delta);
  else
    parent->Items.Move(index, index + delta);
  // The node's row differs from its library index (folders precede items), but both shift by the
  // same delta, so the orders stay the same.
  QTreeWidgetItem* parentNode = node->parent();
  const int row = parentNode->indexOfChild(node);
  const bool expanded = node->isExpanded();
  // Moving the node keeps its sub-tree; the selection and the view follow it.
  const QSignalBlocker quiet(tvItems);
  parentNode->takeChild(row);
  parentNode->insertChild(row + delta, node);
  node->setExpanded(expanded);
  tvItems->setCurrentItem(node);
  tvItems->scrollToItem(node);
  LibraryChanged();
}

// Asks for a target node, then runs the ordinary paste with the node pending, as a cut when
// moving.
void TVLMNMain::actItemCopyToExecute(bool move) {
  QTreeWidgetItem* node = tvItems->currentItem();
  if (node == nullptr) return;
  const bool folder = TItemsTree::NodeImage(node) == niFolder;
  const auto& dialog = folder ? (move ? MainDialogs.MoveFolderTo : MainDialogs.CopyFolderTo)
                              : (move ? MainDialogs.MoveItemTo : MainDialogs.CopyItemTo);
  // The dialog returns the chosen target node, or null when the user cancels.
  if (!dialog) return;
  QTreeWidgetItem* target = dialog(node);
  if (target == nullptr) return;
  ClearCutMarks();
  NodeClipboard.Set(node, move);
  tvItems->setCurrentItem(target);
  alActions->Execute(actEditPaste);
}

// ---------------------------------------------------------------- File, View and Help

void TVLMNMain::actFileImportExecute() {
  const std::string fileName = MainCommands.ChooseImportFile(this);
  if (fileName.empty()) return;
  // The file is checked after it is chosen; a null folder from the import then leaves the tree
  // untouched.
  MainCommands.CheckImportFileName(fileName);
  TFolder* folder = MainCommands.ImportPasteItems(fileName);
  if (folder == nullptr) return;
  QTreeWidgetItem* root = RootNode();
  // Row Count()-1 puts the node after the root's other folder nodes and before its items, where
  // the last of RootFolder's folders stands.
  QTreeWidgetItem* added =
      AddNode(root, RootFolder->Folders.Count() - 1, folder, ToQ(folder->Name), niFolder);
  AddFolderNodes(added, folder);
  added->setExpanded(true);
  tvItems->scrollToItem(added);
  tvItems->setCurrentItem(added);
  LibraryChanged();
}

void TVLMNMain::actFileExportExecute() {
  const std::string fileName = MainCommands.ChooseExportFile(this);
  if (fileName.empty()) return;
  // The extension is checked before anything is written.
  MainCommands.CheckExportFileExt(fileName);
  MainCommands.ExportPasteItems(fileName);
}

void TVLMNMain::actFilePreferencesExecute() {
  if (MainDialogs.ShowPreferences) MainDialogs.ShowPreferences();
}

// Closing tells closeEvent this close is meant, so Close Minimizes does not turn it into a hide.
void TVLMNMain::actFileExitExecute() {
  Closing = true;
  close();
}

void TVLMNMain::actViewPreviewExecute() {
  // The splitter's handle hides and shows with the panel.
  const bool show = pRight->isHidden();
  pRight->setVisible(show);
  sSplitter->handle(sSplitter->indexOf(pRight))->setVisible(show);
}

void TVLMNMain::actViewOnTopExecute() {
  // Only the wanted style is set here; ApplyFormStyle changes the window flags when they differ.
  WantedFormStyle = IsOnTop() ? fsNormal : fsStayOnTop;
  ApplyFormStyle();
}

void TVLMNMain::actHelpContentsExecute() {
  MainCommands.ShowHelp(0);
}

void TVLMNMain::actHelpTipOfTheDayExecute() {
  if (VLMNOptions == nullptr) return;
  // The dialog returns whether tips should keep showing at start-up; the answer is saved at once.
  VLMNOptions->ShowTips = MainCommands.ShowTipOfTheDay(VLMNOptions->ShowTips, true);
  VLMNOptions->Save();
}

void TVLMNMain::actHelpOnTheWebExecute() {
  MainCommands.OpenHomePage();
}

void TVLMNMain::actHelpSendEmailExecute() {
  MainCommands.SendSupportMail(this);
}

void TVLMNMain::actHelpAboutExecute() {
  MainCommands.ShowAbout();
}

// ---------------------------------------------------------------- tray and window

void TVLMNMain::CreateTray() {
  popTray->setObjectName("popTray");
  AddHomeEnd(popTray);
  // The fixed entries carry -1, which BuildTrayMenu reads through TrayEntryTag to keep them on
  // each rebuild.
  auto fixed = [](QAction* entry) {
    entry->setData(-1);
    return entry;
  };
  fixed(popTray->addSeparator());
  popTray->addAction(fixed(actStdOpen));
  popTray->setDefaultAction(actStdOpen);
  fixed(popTray->addSeparator());
  popTray->addAction(fixed(actStdHelp));
  fixed(popTray->addSeparator());
  popTray->addAction(fixed(actStdExit));
  connect(popTray, &QMenu::aboutToShow, this, [] {
    // Whatever held the mouse lets go before the menu takes it.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  });
  // From here on the host's tracking timer enables and disables the menu's paste entries.
  PasteHost->SetTrayMenu(popTray);
  TrayIcon->setContextMenu(popTray);
}

void TVLMNMain::ShowTrayIcon() {
  // The menu is filled later (CreateTray), but made before the icon: the
  // window's children go in the order they came, and the menu has always
  // gone before the icon that shows it.
  popTray = new QMenu(this);
  // The small icon set, so the tray's window is created with less pixel data in its property.
  TrayIcon = new QSystemTrayIcon(SmallProgramIcon(), this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setToolTip(ToQ(SLApplication != nullptr ? SLApplication->Title : kApplicationTitle));
  connect(TrayIcon, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (alStd == nullptr) return;  // still being built
            // An icon in an XEmbed area opens the window on a double click. A
            // StatusNotifierItem host sends Activate for its left click (Qt's
            // Trigger) and most never send a double click; there the menu
            // travels over D-Bus, which is what gives it a platform menu.
            const bool overDBus = popTray->platformMenu() != nullptr;
            // A double click opens everywhere; a single click only where the menu travels over
            // D-Bus, which a platform menu marks.
            if (reason == QSystemTrayIcon::DoubleClick ||
                (reason == QSystemTrayIcon::Trigger && overDBus))
              alStd->Execute(actStdOpen);
          });
  TrayIcon->show();
  TraceStartup("tray icon shown");
}

void TVLMNMain::popTrayClick(QAction* entry) {
  // The entry's tag, its data(), indexes TrayItems, which BuildTrayMenu built together with the
  // entries.
  PasteHost->PasteItemClick(entry, TrayItems);
}

// Tags are TrayItems indexes, depth first with sub-folders before a folder's own items: with root
// holding sub-folder A of 2 items and 3 items of its own, A's items are 0 and 1 and root's start
// at 2.
void TVLMNMain::ListTrayItems(TFolder* folder) {
  for (TFolder* sub : folder->Folders) ListTrayItems(sub);
  trayItemStart_.insert(folder, TrayItems.Count());
  // Insert at the end grows the list in steps (Add keeps it exactly sized).
  for (TPasteItem* item : folder->Items) TrayItems.Insert(TrayItems.Count(), item);
}

namespace {

// A name as a menu entry's caption: shown as it is, an "&" included (a menu
// takes a single one as the mark of a mnemonic).
QString MenuCaption(const std::string& name) {
  // Each & is doubled so it shows as written: Salt & Pepper becomes Salt && Pepper.
  return ToQ(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// With position 0 or more, entries go before the one at that position, which moves along, so the
// root's entries end up above the fixed ones in order; -1 appends.
void TVLMNMain::FillTrayMenu(QMenu* menu, TFolder* folder, int position) {
  auto insert = [&](QAction* entry) {
    if (position >= 0) {
      const QList<QAction*> entries = menu->actions();
      menu->insertAction(position < entries.size() ? entries.at(position) : nullptr, entry);
      ++position;
    } else {
      menu->addAction(entry);
    }
  };
  for (TFolder* sub : folder->Folders) {
    QAction* entry;
    // An empty folder gets a plain entry and no sub-menu, so nothing opens from it.
    if (sub->Folders.Count() == 0 && sub->Items.Count() == 0) {
      entry = new QAction(MenuCaption(sub->Name), menu);
    } else {
      // A sub-menu gets its entries the first time it opens.
      auto* subMenu = new QMenu(MenuCaption(sub->Name), menu);
      AddHomeEnd(subMenu);
      // The Filled property makes the first opening fill the sub-menu and later openings leave it
      // alone; a rebuild deletes the whole sub-menu with its entries.
      connect(subMenu, &QMenu::aboutToShow, this, [this, subMenu, sub] {
        if (subMenu->property("Filled").toBool()) return;
        subMenu->setProperty("Filled", true);
        FillTrayMenu(subMenu, sub, -1);
      });
      entry = subMenu->menuAction();
    }
    entry->setIcon(imlItems.Image(niFolder));
    // Folder entries carry 0, not -1, so BuildTrayMenu removes them on the next rebuild.
    entry->setData(0);
    insert(entry);
  }
  // The folder's first tag is its start in TrayItems, and its items follow one by one, matching
  // ListTrayItems.
  int tag = trayItemStart_.value(folder);
  for (TPasteItem* item : folder->Items) {
    auto* entry = new QAction(MenuCaption(item->Name), menu);
    entry->setIcon(imlItems.Image(niItem));
    entry->setData(tag++);
    entry->setProperty("TrayItem", true);
    // The click is handled once the menu has closed.
    connect(entry, &QAction::triggered, this, [this, entry] {
      // The QPointer stays null if a rebuild deleted the entry before the queued call ran, so no
      // click reaches a freed entry.
      QPointer<QAction> later(entry);
      QMetaObject::invokeMethod(
          this,
          [this, later] {
            if (later) popTrayClick(later);
          },
          Qt::QueuedConnection);
    });
    insert(entry);
  }
}

void TVLMNMain::PrepareTrayMenu() {
  // Polishing, sizing and creating the native window ahead of time leaves that work out of the
  // first right-click.
  popTray->ensurePolished();
  popTray->adjustSize();
  popTray->winId();
}

void TVLMNMain::BuildTrayMenu() {
  TrayItems.Clear();
  const QList<QAction*> entries = popTray->actions();
  // Walks backwards over a copy of the list, so removing entries does not shift those still to
  // come.
  for (qsizetype i = entries.size(); i-- > 0;) {
    QAction* entry = entries.at(i);
    if (TrayEntryTag(entry) == -1) continue;  // a fixed entry
    popTray->removeAction(entry);
    // deleteLater, not delete: the rebuild can start from a slot a menu entry triggered, and the
    // entry must outlive that call; a sub-menu takes its own entries with it.
    if (QMenu* sub = entry->menu())
      sub->deleteLater();
    else
      entry->deleteLater();
  }
  trayItemStart_.clear();
  if (RootFolder == nullptr) return;
  // TrayItems and the start indexes are filled before the menu, whose tags are read from them.
  ListTrayItems(RootFolder);
  FillTrayMenu(popTray, RootFolder, 0);
}

void TVLMNMain::ShowMainWindow(bool bringToFront) {
  // Either flag counts: minimized_ covers a window hidden to the tray, isMinimized one left on the
  // taskbar.
  if (minimized_ || isMinimized()) {
    minimized_ = false;
    setWindowState(windowState() & ~Qt::WindowMinimized);
  }
  if (!isVisible()) show();
  // Raised only when the user asked to open it; a restore just shows and activates.
  if (bringToFront) raise();
  activateWindow();
}

void TVLMNMain::actStdOpenExecute() {
  ShowMainWindow(true);
}

// Only with a notification area does the window hide; minimized_ then tells the store and
// ShowMainWindow that the hide stands for a minimize.
void TVLMNMain::aeMainMinimize() {
  // Without a notification area the taskbar button is the way back.
  if (withoutTray_) {
    if (!isMinimized()) showMinimized();
    return;
  }
  // No taskbar button: the program stays in the tray only.
  minimized_ = true;
  hide();
}

void TVLMNMain::tTrayWatchTimer() {
  // A present tray resets the count and the fallback; an absent one is tolerated for
  // kNoTrayGraceTicks ticks in a row before the window is shown.
  if (MainCommands.TrayAvailable && MainCommands.TrayAvailable()) {
    ticksWithoutTray_ = 0;
    withoutTray_ = false;
    return;
  }
  if (withoutTray_ || ++ticksWithoutTray_ < kNoTrayGraceTicks) return;
  withoutTray_ = true;
  ShowMainWindow(true);
  // The message comes once per run, even if the tray comes back and goes again.
  if (toldWithoutTray_) return;
  toldWithoutTray_ = true;
  // From the loop, not from inside the timer's own handling.
  QTimer::singleShot(0, this, [this] { TellAboutDesktop(Str::MainNoTray, Str::MainNoTrayHelp); });
}

void TVLMNMain::TellAboutDesktop(Str text, Str details) {
  // English is the default when there is no application object.
  const bool english = SLApplication == nullptr || SLApplication->English;
  SLMessageDetails(Text(text), Text(details),
                   SLApplication != nullptr ? SLApplication->Title : kApplicationTitle,
                   smtInformation, LanguageOf(english),
                   SLApplication != nullptr ? SLApplication->FontName : std::string(), true);
}

void TVLMNMain::actItemPasteLastExecute() {
  QTreeWidgetItem* node = tvItems->currentItem();
  if (TItemsTree::NodeImage(node) != niItem) return;
  // The tag is the item's index in TrayItems, the same one its tray entry carries; an item not
  // listed gives -1 and nothing is pasted.
  const int tag = TrayItems.IndexOf(static_cast<TPasteItem*>(TItemsTree::NodeObject(node)));
  if (tag >= 0) PasteHost->PasteTag(tag, TrayItems);
}

void TVLMNMain::aeMainRestore() {
  ShowMainWindow(false);
}

void TVLMNMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The minimize is handled from the loop, after the state change has finished, and only if the
  // window is still minimized by then.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible())
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) aeMainMinimize();
    });
}

void TVLMNMain::closeEvent(QCloseEvent* event) {
  // With Close Minimizes set, a close from the window's own button minimizes; Exit and the
  // session's end set Closing first.
  if (VLMNOptions != nullptr && VLMNOptions->CloseMinimizes && !Closing) {
    event->ignore();
    aeMainMinimize();
    return;
  }
  event->accept();
  // The placement is saved before quitting; the data itself is written by the destructor through
  // SaveAndRelease.
  Storage->SaveFormPlacement();
  // The main window's closing ends the program; its destruction writes and frees.
  QCoreApplication::quit();
}

bool TVLMNMain::event(QEvent* event) {
  // Status tips go to the hint panel, not the status bar's temporary message, so the tracker's
  // panel stays in view.
  if (event->type() == QEvent::StatusTip) {
    sbHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool TVLMNMain::IsOnTop() const {
  return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The store is switched off while the window flags change and put back to its former state;
// changing the on-top flag makes a new native window.
void TVLMNMain::ApplyFormStyle() {
  const bool active = Storage->Active;
  Storage->Active = false;
  const bool wanted = WantedFormStyle == fsStayOnTop;
  if (wanted != IsOnTop()) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
    // Setting a flag hides a visible window, so it is shown again; a hidden one stays hidden.
    if (visible) show();  // new flags hide the window
  }
  Storage->Active = active;
}

void TVLMNMain::tSetFormStyleTimer() {
  // Stopped explicitly, though single-shot, so a later start always waits the full interval.
  tSetFormStyle->stop();
  ApplyFormStyle();
}

void TVLMNMain::SetUpStorage() {
  Storage = new TSLFormStorage(this);
  Storage->RegistryRoot = RegHive::CurrentUser;
  Storage->Key = SLApplication != nullptr ? SLApplication->ProductKey : kProductKey;
  Storage->Section = "Storage";
  Storage->Active = VLMNOptions == nullptr || VLMNOptions->SaveWindow;
  Storage->IsMinimized = [this] { return minimized_; };
  // Each boolean property is a getter and setter pair that writes and reads the widget's
  // visibility as text.
  auto boolean = [](QWidget* w) {
    return std::make_pair([w] { return BoolToText(!w->isHidden()); },
                          [w](const std::string& v) { w->setVisible(TextToBool(v)); });
  };
  auto sb = boolean(sbMain);
  Storage->AddProperty("sbMain_Visible", sb.first, sb.second);
  // Where the two bars are docked: the dock, the row in it and the position in the row.
  for (QToolBar* bar : {tbMain, tbMenu}) {
    const std::string name = FromQ(bar->objectName());
    // Rows count from the window's edge: in the top area the highest bar is row 0, in the bottom
    // area the lowest; with both bars at the top, y 0 and 26, tbMain is row 1.
    auto row = [this, bar] {
      std::vector<int> ys;
      for (QToolBar* other : {tbMain, tbMenu})
        if (toolBarArea(other) == toolBarArea(bar)) ys.push_back(other->y());
      std::sort(ys.begin(), ys.end());
      // Bars side by side share a y and so a row, hence the duplicates are removed before
      // counting.
      ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
      int r = static_cast<int>(std::find(ys.begin(), ys.end(), bar->y()) - ys.begin());
      if (toolBarArea(bar) == Qt::BottomToolBarArea) r = static_cast<int>(ys.size()) - 1 - r;
      return r;
    };
    Storage->AddProperty(
        name + "_DockPos", [bar] { return std::to_string(bar->x()); },
        [bar](const std::string& v) { bar->setProperty("DockPos", std::atoi(v.c_str())); });
    Storage->AddProperty(
        name + "_DockRow", [row] { return std::to_string(row()); },
        [bar](const std::string& v) { bar->setProperty("DockRow", std::atoi(v.c_str())); });
    if (bar == tbMain) {
      auto visible = boolean(tbMain);
      Storage->AddProperty("tbMain_Visible", visible.first, visible.second);
    }
  }
  for (QToolBar* bar : {tbMain, tbMenu}) {
    Storage->AddProperty(
        FromQ(bar->objectName()) + "_CurrentDock",
        [this, bar] { return DockName(toolBarArea(bar)); },
        [bar](const std::string& v) {
          bar->setProperty("CurrentDock", QString::fromStdString(v));
        });
  }
  Storage->OnRestorePlacement = [this] { StorageRestorePlacement(); };
  Storage->OnSavePlacement = [this] { StorageSavePlacement(); };
  // Without a kept placement the window takes its design size in the middle of the primary
  // screen's free area.
  if (!Storage->Active) {
    // Not kept: the design size in the middle of the screen.
    resize(511, 407);
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
}

void TVLMNMain::StorageRestorePlacement() {
  // Re-dock the two bars as stored: by dock, then row, then position.
  struct Place {
    QToolBar* bar;
    Qt::ToolBarArea area;
    int row, pos;
  };
  std::vector<Place> places;
  // Both bars need a stored row; with either missing, the bars stay as CreateMenus placed them.
  if (!tbMenu->property("DockRow").isValid() || !tbMain->property("DockRow").isValid()) {
    places.clear();  // nothing stored yet: the bars stay where they are
  } else {
    for (QToolBar* bar : {tbMenu, tbMain}) {
      const QString dock = bar->property("CurrentDock").toString();
      // An unknown dock name keeps the bar's current area.
      Qt::ToolBarArea area = dock == "DockBottom" ? Qt::BottomToolBarArea
                             : dock == "DockTop"  ? Qt::TopToolBarArea
                                                  : toolBarArea(bar);
      places.push_back(
          {bar, area, bar->property("DockRow").toInt(), bar->property("DockPos").toInt()});
    }
    // Sorted by area, then row, then position, the order in which the bars are added back.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
      return std::tie(a.area, a.row, a.pos) < std::tie(b.area, b.row, b.pos);
    });
    // Both bars are removed first; removing hides a bar, so its visibility is read before and put
    // back after.
    for (const Place& p : places) {
      const bool visible = !p.bar->isHidden();
      removeToolBarBreak(p.bar);
      removeToolBar(p.bar);
      p.bar->setVisible(visible);
    }
    for (size_t i = 0; i < places.size(); ++i) {
      // A break starts a new row when two bars in the same area have different rows: tbMenu top
      // row 0 and tbMain top row 1 get a break between them.
      if (i > 0 && places[i].area == places[i - 1].area && places[i].row != places[i - 1].row)
        addToolBarBreak(places[i].area);
      const bool visible = !places[i].bar->isHidden();
      addToolBar(places[i].area, places[i].bar);
      places[i].bar->setVisible(visible);
    }
  }
  // The stored style is applied a moment after the window is shown.
  const std::string style = Storage->ReadString("FormStyle", IsOnTop() ? "3" : "0");
  WantedFormStyle = style == "3" ? fsStayOnTop : fsNormal;
  tSetFormStyle->start();
}

void TVLMNMain::StorageSavePlacement() {
  Storage->WriteString("FormStyle", IsOnTop() ? "3" : "0");
}

void TVLMNMain::SaveAndRelease(bool savePlacement) {
  // Runs once: the session's end and the destructor both can call it.
  if (released_) return;
  released_ = true;
  if (savePlacement) Storage->SaveFormPlacement(true);
  FinalizeApplication();
  TrayItems.Clear();
  NodeClipboard.Clear();
}

void TVLMNMain::SessionCommitData(QSessionManager& manager) {
  // The data is written while the session manager waits, and release lets it go on.
  SessionEnding();
  manager.release();
}

void TVLMNMain::SessionEnding() {
  Closing = true;
  // A window that was never shown has no placement of its own: what is stored
  // stays.
  if (Storage->Restored()) Storage->SaveFormPlacement(false, true);
  SaveApplicationData();
}

// The rule and key editors: OK enabling, the apostrophe filter, the method
// choice, the key list run and the copy-out only on OK.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "DialogTest.h"
#include "rules/SLRules.h"
#include "ui/dialogs/SLButtonEdit.h"
#include "ui/dialogs/SLHotKeyEdit.h"
#include "ui/dialogs/frmKeys.h"
#include "ui/dialogs/frmPasting.h"
#include "ui/dialogs/frmTracking.h"

namespace {

using Keys = std::vector<std::string>;

// The value goes through EnabledAfterIdle rather than a plain isEnabled, and each test records it
// once per changed control, so the recorded vectors trace step by step when OK turns on.
bool OkEnabled(QWidget* d) {
  return EnabledAfterIdle(Find(d, "cmdOK"));
}

// OK stays off until a field, a condition and a value are all given: the four recorded steps must
// read false, false, false, true. Field index 1 is expected to come back as raCaption and
// condition index 0 as rcEqual.
TEST(TrackingDlg, NewRuleNeedsBothListsAndAValue) {
  TSLTrackingRule rule;
  std::vector<bool> steps;
  QString comboTexts;
  WhenModal([&](QWidget* d) {
    auto* field = Find<QComboBox>(d, "cbField");
    auto* condition = Find<QComboBox>(d, "cbCondition");
    // The condition list's first two texts are taken before anything changes; the expected string
    // must match the dialog's items character for character.
    comboTexts = condition->itemText(0) + "|" + condition->itemText(1);
    steps.push_back(OkEnabled(d));  // nothing chosen
    field->setCurrentIndex(1);
    steps.push_back(OkEnabled(d));
    condition->setCurrentIndex(0);
    steps.push_back(OkEnabled(d));
    // keyClicks types one character at a time, so the filter sees the apostrophe as a typed key:
    // "it's;x" is stored as "its;x", with the semicolon kept.
    QTest::keyClicks(Find(d, "txtValue"), "it's;x");
    steps.push_back(OkEnabled(d));
    // The click happens inside the modal callback, so AddTrackingRuleDlg below returns only after
    // it, with the dialog's result.
    Find<QPushButton>(d, "cmdOK")->click();
  });
  EXPECT_TRUE(AddTrackingRuleDlg(nullptr, rule));
  EXPECT_EQ(steps, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(comboTexts, "Is exacly equal to|Contains");
  EXPECT_EQ(rule.Attribute, raCaption);
  EXPECT_EQ(rule.Comparison, rcEqual);
  EXPECT_EQ(rule.Value, "its;x");
}

// An existing rule with raClassName and rcContains must show as field index 0 and condition index
// 1, the same index mapping the new-rule test relies on.
TEST(TrackingDlg, EditShowsTheRuleAndCancelKeepsIt) {
  TSLTrackingRule rule;
  rule.Attribute = raClassName;
  rule.Comparison = rcContains;
  rule.Value = "Shell_TrayWnd";
  int field = -1, condition = -1;
  QString value;
  WhenModal([&](QWidget* d) {
    field = Find<QComboBox>(d, "cbField")->currentIndex();
    condition = Find<QComboBox>(d, "cbCondition")->currentIndex();
    value = Find<QLineEdit>(d, "txtValue")->text();
    Find<QComboBox>(d, "cbField")->setCurrentIndex(1);
    // Escape cancels after the field was changed to index 1, so the unchanged Attribute below
    // shows the dialog copies back only on OK.
    QTest::keyClick(Find(d, "txtValue"), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditTrackingRuleDlg(nullptr, rule));
  EXPECT_EQ(field, 0);
  EXPECT_EQ(condition, 1);
  EXPECT_EQ(value, "Shell_TrayWnd");
  EXPECT_EQ(rule.Attribute, raClassName);
}

// Fills the four key fields of the keys dialog, then OK.
void FillKeys(QWidget* pastingDlg, std::array<uint16_t, 4> values, bool ok = true) {
  // WhenModal is armed before the button click because the click opens the keys dialog modally and
  // returns only once the callback has closed it.
  WhenModal(
      [values, ok](QWidget* k) {
        for (int i = 0; i < 4; ++i) {
          // The fields are named hkKey1 to hkKey4, so index i addresses hkKey(i+1).
          auto* field = Find<THotKeyEdit>(k, ("hkKey" + std::to_string(i + 1)).c_str());
          field->SetValue(values[i]);
        }
        Find<QPushButton>(k, ok ? "cmdOK" : "cmdCancel")->click();
      },
      pastingDlg);
  Find<TButtonEdit>(pastingDlg, "txtKeyCombination")->Button()->click();
}

// Recorded steps: standard method gives OK; keys method with no key turns it off; one key turns it
// on; all emptied turns it off; switching back to standard disables the key field and turns OK on.
// The final rule is standard with its keys dropped.
TEST(PastingDlg, KeysMethodNeedsAKeyAndStandardDropsThem) {
  TSLPastingRule rule;
  std::vector<bool> steps;
  QString fieldText;
  WhenModal([&](QWidget* d) {
    // Field index 0 and condition index 1 are expected to be stored as raClassName and rcContains.
    Find<QComboBox>(d, "cbField")->setCurrentIndex(0);
    Find<QComboBox>(d, "cbCondition")->setCurrentIndex(1);
    QTest::keyClicks(Find(d, "txtValue"), "xterm");
    steps.push_back(OkEnabled(d));  // standard method
    Find<QRadioButton>(d, "radKeys")->click();
    steps.push_back(OkEnabled(d));        // keys, none chosen
    FillKeys(d, {0x202D, 0, 0x4056, 0});  // Key #1 and #3: one key
    // With keys present the field shows "<key combination>" rather than the keys themselves.
    fieldText = Find<QLineEdit>(d, "txtKeyCombination")->text();
    steps.push_back(OkEnabled(d));
    FillKeys(d, {0, 0, 0, 0});  // all emptied
    steps.push_back(OkEnabled(d));
    FillKeys(d, {0x202D, 0, 0, 0});
    Find<QRadioButton>(d, "radStandard")->click();
    steps.push_back(Find(d, "txtKeyCombination")->isEnabled());
    steps.push_back(OkEnabled(d));
    Find<QPushButton>(d, "cmdOK")->click();
  });
  ASSERT_TRUE(AddPastingRuleDlg(nullptr, rule));
  EXPECT_EQ(steps, (std::vector<bool>{true, false, true, false, false, true}));
  EXPECT_EQ(fieldText, "<key combination>");
  EXPECT_TRUE(rule.Standard);
  EXPECT_TRUE(rule.Keys.empty());
  EXPECT_EQ(rule.Attribute, raClassName);
  EXPECT_EQ(rule.Comparison, rcContains);
  EXPECT_EQ(rule.Value, "xterm");
}

// An existing keys rule opens with its field enabled and showing "<key combination>". The new keys
// are 0x4041, 0x4043, an empty field, then 0x4056.
TEST(PastingDlg, KeysRuleTakesTheRunOfFilledFields) {
  TSLPastingRule rule;
  rule.Attribute = raCaption;
  rule.Comparison = rcEqual;
  rule.Value = "Terminal";
  rule.Standard = false;
  rule.Keys = {"16429"};
  QString shown;
  bool fieldEnabled = false;
  WhenModal([&](QWidget* d) {
    shown = Find<QLineEdit>(d, "txtKeyCombination")->text();
    fieldEnabled = Find(d, "txtKeyCombination")->isEnabled();
    FillKeys(d, {0x4041, 0x4043, 0, 0x4056});
    Idle();
    Find<QPushButton>(d, "cmdOK")->click();
  });
  ASSERT_TRUE(EditPastingRuleDlg(nullptr, rule));
  EXPECT_EQ(shown, "<key combination>");
  EXPECT_TRUE(fieldEnabled);
  EXPECT_FALSE(rule.Standard);
  // Only the run of filled fields before the first empty one is kept, written as decimal strings:
  // 0x4041 is 16449 and 0x4043 is 16451. The 0x4056 in the fourth field, after the gap, is
  // dropped.
  EXPECT_EQ(rule.Keys, (Keys{"16449", "16451"}));
}

TEST(PastingDlg, StandardRuleSwitchedToKeysWaitsForKeys) {
  TSLPastingRule rule;
  rule.Attribute = raCaption;
  rule.Comparison = rcEqual;
  rule.Value = "Terminal";
  // Standard is not set here, and OK starts enabled, so the rule is treated as standard.
  rule.Keys = {"16429"};  // a standard rule's leftover keys are not offered
  bool okBefore = false, okAfter = true, enabled = false;
  QString text = "x";
  WhenModal([&](QWidget* d) {
    // Switching to keys enables the field but shows it empty and turns OK off, because the stored
    // keys are not offered. Cancel must then leave them as they were.
    okBefore = OkEnabled(d);
    Find<QRadioButton>(d, "radKeys")->click();
    enabled = Find(d, "txtKeyCombination")->isEnabled();
    text = Find<QLineEdit>(d, "txtKeyCombination")->text();
    okAfter = OkEnabled(d);
    Find<QPushButton>(d, "cmdCancel")->click();
  });
  EXPECT_FALSE(EditPastingRuleDlg(nullptr, rule));
  EXPECT_TRUE(okBefore);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(okAfter);
  EXPECT_EQ(rule.Keys, Keys{"16429"});
}

TEST(EditKeysDlg, ShowsFourKeepsRunCancelKeepsList) {
  // The dialog has four fields: 16470 (0x4056) and 8237 (0x202D) show as shortcut values and 65
  // and 66 as plain codes. The fifth key is neither shown nor written back on OK.
  Keys keys = {"16470", "8237", "65", "66", "67"};  // five stored
  std::array<uint16_t, 4> shown{};
  WhenModal([&](QWidget* k) {
    for (int i = 0; i < 4; ++i)
      shown[i] = Find<THotKeyEdit>(k, ("hkKey" + std::to_string(i + 1)).c_str())->Value();
    Find<QPushButton>(k, "cmdOK")->click();
  });
  ASSERT_TRUE(EditKeyCombination(nullptr, keys));
  EXPECT_EQ(shown, (std::array<uint16_t, 4>{0x4056, 0x202D, 65, 66}));
  EXPECT_EQ(keys, (Keys{"16470", "8237", "65", "66"}));

  WhenModal([](QWidget* k) {
    // The first field is cleared and then cancelled, so the four keys from the previous OK must
    // stay.
    Find<THotKeyEdit>(k, "hkKey1")->SetValue(0);
    Find<QPushButton>(k, "cmdCancel")->click();
  });
  EXPECT_FALSE(EditKeyCombination(nullptr, keys));
  EXPECT_EQ(keys.size(), 4u);
}

// A hot-key field takes one key with any modifiers from the keyboard;
// Backspace empties it.
TEST(EditKeysDlg, FieldsTakeTypedCombinations) {
  Keys keys;
  WhenModal([](QWidget* k) {
    QTest::keyClick(Find(k, "hkKey1"), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(Find(k, "hkKey2"), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(Find(k, "hkKey3"), Qt::Key_X);
    // Backspace empties the third field, which ends the run: the F5 in the fourth field is not
    // kept. Shift+Insert is stored as 8237 (0x202D) and Ctrl+Alt+V as 49238 (0xC056).
    QTest::keyClick(Find(k, "hkKey3"), Qt::Key_Backspace);
    QTest::keyClick(Find(k, "hkKey4"), Qt::Key_F5);
    EXPECT_EQ(Find<QLineEdit>(k, "hkKey2")->text(), "Ctrl + Alt + V");
    Find<QPushButton>(k, "cmdOK")->click();
  });
  ASSERT_TRUE(EditKeyCombination(nullptr, keys));
  EXPECT_EQ(keys, (Keys{"8237", "49238"}));
}

// The key fields are read-only, and the Windows styles draw a read-only
// field the same with and without the focus: without the caret nothing
// showed which field the keys go to.
TEST(KeyFields, ShowTheFocusInTheWindowsStyle) {
  // The style is declared before the window, so it is destroyed after the widgets that draw with
  // it; setStyle does not take ownership.
  const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(windows, nullptr);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* hotKey = new THotKeyEdit;
  auto* buttonEdit = new TButtonEdit;
  auto* elsewhere = new QLineEdit;
  for (QLineEdit* field : {static_cast<QLineEdit*>(hotKey), static_cast<QLineEdit*>(buttonEdit)}) {
    field->setStyle(windows.get());
    layout->addWidget(field);
  }
  layout->addWidget(elsewhere);
  window.show();
  window.activateWindow();
  // The window must be active for setFocus to give real keyboard focus, which the hasFocus assert
  // checks.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (QLineEdit* field : {static_cast<QLineEdit*>(hotKey), static_cast<QLineEdit*>(buttonEdit)}) {
    // Focus goes to the other line edit first, so the grab below shows the field without focus.
    elsewhere->setFocus();
    const QImage unfocused = field->grab().toImage();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(field->grab().toImage() != unfocused) << field->metaObject()->className();
  }
}

}  // namespace

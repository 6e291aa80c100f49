// The export options dialog alone: its pages, the picture controls, the size list and the
// separator check.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/shell/exchange/TfmExport.h"
#include "main/shell/exchange/tests/ExchangeTestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using ExchangeTest::MessagesOf;
using Kind = Tavo::HeadlessReporter::Kind;

namespace {

QStringList VisiblePages(const TfmExport& ADialog) {
    QStringList pages;
    for (int i = 0; i < ADialog.PageControl->count(); ++i)
        if (ADialog.PageControl->isTabVisible(i)) pages << ADialog.PageControl->tabText(i);
    return pages;
}

struct PreferencesReset {
    ~PreferencesReset() { Tavo::DefaultPreferences().Reset(); }
};

} // namespace

// Without a seismogram window only the solution page shows; the formats follow UseCairo (indexes 0
// and 1 keep their meaning); the picture controls follow the radio choice; the size list sets the
// track bar and its label.
TEST(ExportDialog, SolutionPageFormatsAndPictureControls) {
    PreferencesReset reset;
    for (const bool cairo : {true, false}) {
        SCOPED_TRACE(cairo);
        Tavo::DefaultPreferences().SetChecked("UseCairo", cairo);
        TfmExport dialog(nullptr, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
        EXPECT_EQ(VisiblePages(dialog), QStringList{QStringLiteral("Solution data")});
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabSolutionData);
        EXPECT_FALSE(dialog.ButtonHelp->isEnabled());

        const QList<QAbstractButton*> formats = dialog.FormatItems->buttons();
        ASSERT_EQ(formats.size(), cairo ? 6 : 2);
        EXPECT_EQ(dialog.FormatItems->button(TfmExport::pfBitmap)->text(), QStringLiteral("Bitmapa (*.bmp)"));
        EXPECT_EQ(dialog.FormatItems->button(TfmExport::pfNetPBM)->text(), QStringLiteral("NetPBM (*.ppm)"));
        EXPECT_EQ(dialog.FormatIndex(), TfmExport::pfBitmap);

        // XML is chosen at first: no picture controls.
        EXPECT_TRUE(dialog.ExportSolutionXML->isChecked());
        QWidget* pictureControls[] = {dialog.Format, dialog.SizeListBox, dialog.Size, dialog.Label6, dialog.Label7,
                                      dialog.Label8};
        for (QWidget* control : pictureControls) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        ExchangeTest::ClickButton(dialog.rbTraceNull);
        for (QWidget* control : pictureControls) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_TRUE(dialog.PictureChosen());
        EXPECT_EQ(dialog.SolutionKind(), 2);
        ExchangeTest::ClickButton(dialog.ExportTextTable);
        EXPECT_FALSE(dialog.Size->isEnabled());
        ExchangeTest::ClickButton(dialog.rbDoubleCouple);
        EXPECT_EQ(dialog.SolutionKind(), 3);

        EXPECT_EQ(dialog.Size->value(), 128);
        EXPECT_EQ(dialog.Label8->text(), QStringLiteral("128x128 pixels"));
        QListWidgetItem* item = dialog.SizeListBox->item(3);
        ASSERT_EQ(item->text(), QStringLiteral("768 x 768"));
        QTest::mouseClick(dialog.SizeListBox->viewport(), Qt::LeftButton, {},
                          dialog.SizeListBox->visualItemRect(item).center());
        EXPECT_EQ(dialog.Size->value(), 768);
        EXPECT_EQ(dialog.Label8->text(), QStringLiteral("768x768 pixels"));
        EXPECT_EQ(dialog.PictureSize(), 768);
    }
}

// With a seismogram window the signal and additional pages show, and the rules of the window's
// state enable the network text, the processing table and the markers export.
TEST(ExportDialog, SignalPageFollowsTheSeismogramWindow) {
    struct Case {
        SeismogramExportState State;
        bool NetConfig, Table, Markers;
    };
    const Case cases[] = {
        {{false, 0, "/data/EVENT.MBI"}, false, false, false},
        {{true, 0, "/data/event.mbi"}, true, false, false},
        {{true, 12, "/data/Example.QSF"}, true, true, true},
        {{false, 1, "/data/example.qsf.mbi"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State.SignalFileName);
        TfmExport dialog(nullptr, &c.State);
        dialog.MarkerType->addItems({QStringLiteral("P/PE"), QStringLiteral("S/SE")});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(VisiblePages(dialog), (QStringList{QStringLiteral("Signal data"), QStringLiteral("Additional")}));
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabSignalData);
        EXPECT_TRUE(dialog.ExportSignal->isChecked());
        EXPECT_TRUE(dialog.ExportSignal->isEnabled());
        EXPECT_TRUE(dialog.ExportAllSignals->isEnabled());
        EXPECT_EQ(dialog.ExportNetConfig->isEnabled(), c.NetConfig);
        EXPECT_EQ(dialog.ExportTable->isEnabled(), c.Table);
        EXPECT_EQ(dialog.ExportMarkers->isEnabled(), c.Markers);
        EXPECT_EQ(dialog.MarkerType->currentText(), QStringLiteral("P/PE"));
        EXPECT_TRUE(dialog.AllChannels->isChecked());
        EXPECT_FALSE(dialog.AllChannels->isEnabled());
        EXPECT_FALSE(dialog.ExportHeader->isChecked());
    }
}

// The column separator: a tab by default; the custom field is enabled only while the default is
// off; an empty custom separator is refused when the field is left and when Export is pressed,
// with one warning each time, and the dialog stays open.
TEST(ExportDialog, EmptySeparatorIsRefused) {
    Tavo::ScopedHeadlessReporter reporter;
    const SeismogramExportState state{true, 1, "/data/a.qsf"};
    TfmExport dialog(nullptr, &state);
    ASSERT_TRUE(ExchangeTest::ShowActive(&dialog));
    dialog.PageControl->setCurrentWidget(dialog.TabAdditional);
    EXPECT_EQ(dialog.ColumnSeparator(), "\t");
    EXPECT_FALSE(dialog.Separator->isEnabled());
    ExchangeTest::ClickButton(dialog.DefaultSeparator);
    EXPECT_TRUE(dialog.Separator->isEnabled());
    EXPECT_EQ(dialog.ColumnSeparator(), ";");

    dialog.Separator->setFocus();
    dialog.Separator->lineEdit()->selectAll();
    QTest::keyClicks(dialog.Separator->lineEdit(), QStringLiteral("::"));
    EXPECT_EQ(dialog.ColumnSeparator(), "::");
    dialog.Separator->lineEdit()->clear();
    QTest::keyClick(dialog.Separator->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(MessagesOf(reporter.Get(), Kind::Warning),
              std::vector<std::string>{"You need to place at least one character here."});
    EXPECT_TRUE(dialog.Separator->hasFocus());

    reporter->ClearMessages();
    QTest::mouseClick(dialog.ButtonExport, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(MessagesOf(reporter.Get(), Kind::Warning).size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Confirmed with Enter from the field itself: refused again, once.
    reporter->ClearMessages();
    dialog.Separator->setFocus();
    QTest::keyClick(dialog.Separator->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(MessagesOf(reporter.Get(), Kind::Warning).size(), 1u);
    EXPECT_TRUE(dialog.isVisible());

    // Cancel is no exit that needs a separator.
    reporter->ClearMessages();
    QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
    EXPECT_TRUE(reporter->Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(ExchangeTest::ShowActive(&dialog));

    dialog.Separator->setFocus();
    QTest::keyClicks(dialog.Separator->lineEdit(), QStringLiteral("|"));
    QTest::mouseClick(dialog.ButtonExport, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ColumnSeparator(), "|");
}

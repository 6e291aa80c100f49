// List views that show their sort column: cell colours and the band behind the rows.
#include "main/core/ui/ListViewPainters.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Adds a three-column row with its tick in column 0 and its cut flag stored under ListItemCutRole.
QTreeWidgetItem* Row(QTreeWidget& AView, const QString& ACaption, bool ATicked, bool ACut = false) {
    auto* item = new QTreeWidgetItem(&AView, QStringList{ACaption, QStringLiteral("1"), QStringLiteral("2")});
    item->setCheckState(0, ATicked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, ListItemCutRole, ACut);
    return item;
}

} // namespace

TEST(ListViewPainters, CellColoursFollowSortColumnTickAndCutState) {
    QTreeWidget view;
    view.setColumnCount(3);
    Row(view, QStringLiteral("ticked"), true);
    Row(view, QStringLiteral("unticked"), false);
    Row(view, QStringLiteral("cut"), true, true);
    const QPalette palette = view.palette();
    QAbstractItemModel* model = view.model();
    const QColor silver(192, 192, 192);
    const QColor red(255, 0, 0);

    // Cells of the sort column are silver and all others take the palette's base colour. An
    // unticked row's font is UntickedTextColor in every column. A cut row's font turns red only
    // when MarkCut is on.
    struct Case {
        int Row, Column, SortColumn;
        bool MarkCut;
        QColor Brush, Font;
    } cases[] = {
        {0, 0, 0, false, silver, palette.color(QPalette::Text)},
        {0, 1, 0, false, palette.color(QPalette::Base), palette.color(QPalette::Text)},
        {0, 2, 2, false, silver, palette.color(QPalette::Text)},
        {1, 0, 1, false, palette.color(QPalette::Base), UntickedTextColor()},
        {1, 2, 1, true, palette.color(QPalette::Base), UntickedTextColor()},
        {2, 1, 0, false, palette.color(QPalette::Base), palette.color(QPalette::Text)},
        {2, 1, 0, true, palette.color(QPalette::Base), red},
    };
    for (const Case& c : cases) {
        const ListItemColors colors = SetListItemColors(model->index(c.Row, c.Column), c.SortColumn, c.MarkCut, palette);
        EXPECT_EQ(colors.Brush, c.Brush) << c.Row << "," << c.Column;
        EXPECT_EQ(colors.Font, c.Font) << c.Row << "," << c.Column;
    }
}

TEST(ListViewPainters, BandCoversTheSortColumnOverTheFullHeight) {
    QTreeWidget view;
    view.setColumnCount(3);
    view.header()->resizeSection(0, 50);
    view.header()->resizeSection(1, 30);
    view.header()->resizeSection(2, 40);
    view.resize(300, 200);
    // Magenta marks the pixels the painter leaves alone.
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    // The sections are 50, 30 and 40 wide and the rectangle starts at x 10, so column 1 spans x 60
    // to 89 over the full 40-pixel height. The rest of the rectangle gets the base colour, and x
    // below 10 stays magenta.
    PaintListViewSortColumn(painter, *view.header(), QRect(10, 0, 190, 40), 1, palette);
    painter.end();
    const QColor silver(192, 192, 192);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 0), silver);
    EXPECT_EQ(image.pixelColor(89, 39), silver);
    EXPECT_EQ(image.pixelColor(90, 20), QColor(Qt::white));
}

TEST(ListViewPainters, InstalledViewPaintsTheSortColumnSilver) {
    QTreeWidget view;
    view.setColumnCount(3);
    view.setHeaderHidden(true);
    view.setRootIsDecorated(false);
    view.header()->resizeSection(0, 60);
    view.header()->resizeSection(1, 60);
    view.resize(250, 120);
    Row(view, QStringLiteral("a"), true);
    // Installs a delegate that marks column 1 and cut rows, and returns it.
    SortColumnDelegate* delegate = InstallSortColumnPainting(&view, 1, true);
    EXPECT_EQ(view.itemDelegate(), delegate);
    EXPECT_TRUE(delegate->MarkCut());
    view.show();
    const QImage shot = view.viewport()->grab().toImage();
    // Below the only row: the band of column 1, window colour beside it.
    EXPECT_EQ(shot.pixelColor(90, 100), QColor(192, 192, 192));
    EXPECT_EQ(shot.pixelColor(20, 100), view.palette().color(QPalette::Base));
}

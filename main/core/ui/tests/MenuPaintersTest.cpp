// Owner-drawn menu items: their size, what is painted where, the grey image copies and the style.
#include "main/core/ui/MenuPainters.h"
#include "main/core/ui/OwnerDrawMenuStyle.h"

#include "main/core/platform/ShellServices.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A font sized in pixels and drawn without antialiasing, so text pixels come out in the exact font
// colour that the checks search for.
QFont PixelFont(int APixels) {
    QFont font;
    font.setPixelSize(APixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Six distinct colours, so that each painted part can be told apart.
MenuColors TestColors() {
    return MenuColors{QColor(200, 220, 255), QColor(0, 0, 128), QColor(250, 250, 240),
                      QColor(150, 150, 150), QColor(0, 0, 0),   QColor(220, 200, 180)};
}

// A menu item with no image by default (index -1).
MenuItemView Item(const QString& ACaption, const QString& AShortcut = QString(), int AImage = -1) {
    MenuItemView item;
    item.Caption = ACaption;
    item.Shortcut = AShortcut;
    item.ImageIndex = AImage;
    return item;
}

// Paints one item onto a magenta canvas, so untouched pixels stay recognisable; the default size
// is 160x20.
QImage Paint(const MenuItemView& AItem, MenuDrawState AState, const MenuImageList& AEnabled,
             const MenuImageList& ADisabled, QSize ASize = QSize(160, 20)) {
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setFont(PixelFont(11));
    DrawMenuItem(&AItem, painter, QRect(QPoint(0, 0), ASize), AState, AEnabled, ADisabled, TestColors());
    return image;
}

QImage Solid(QColor AColor, QSize ASize = QSize(16, 16)) {
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(AColor);
    return image;
}

// True if any pixel of the area, edges included, has exactly this colour.
bool AnyPixelOf(const QImage& AImage, const QRect& AArea, QColor AColor) {
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x)
            if (AImage.pixelColor(x, y) == AColor) return true;
    return false;
}

} // namespace

TEST(MenuPainters, MeasureGivesSeparatorsEightHighAndCaptionsFontPlusMargins) {
    const QFont font = PixelFont(11);
    const QFontMetrics metrics(font);
    // Starting both at -1 shows that each call writes both values.
    int width = -1, height = -1;

    MenuItemView separator = Item(QStringLiteral("-"));
    MeasureMenuItem(&separator, font, width, height);
    // A caption of "-" is a separator: no width and a height of 8.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 8);

    MenuItemView plain = Item(QStringLiteral("&Open network"));
    MeasureMenuItem(&plain, font, width, height);
    EXPECT_EQ(height, 19);
    // The ampersand is not measured: the width is the advance of the caption without it, plus 22,
    // and the height is 19 for this 11-pixel font.
    EXPECT_EQ(width, metrics.horizontalAdvance(QStringLiteral("Open network")) + 22);

    MenuItemView withShortcut = Item(QStringLiteral("Save"), QStringLiteral("Ctrl+S"));
    MeasureMenuItem(&withShortcut, font, width, height);
    // A shortcut adds its own advance to the width.
    EXPECT_EQ(width, metrics.horizontalAdvance(QStringLiteral("Save")) + 22 +
                         metrics.horizontalAdvance(QStringLiteral("Ctrl+S")));

    plain.HelpContext = RunTimeItemHelpContext;
    MeasureMenuItem(&plain, font, width, height);
    // Items with RunTimeItemHelpContext are 2 pixels lower, and separators are too (8 down to 6).
    EXPECT_EQ(height, 17);
    separator.HelpContext = RunTimeItemHelpContext;
    MeasureMenuItem(&separator, font, width, height);
    EXPECT_EQ(height, 6);

    width = height = 123;
    // A null item leaves both outputs untouched.
    MeasureMenuItem(nullptr, font, width, height);
    EXPECT_EQ(width, 123);
    EXPECT_EQ(height, 123);
}

TEST(MenuPainters, PlainItemHasBackgroundIconStripAndCaptionInTheEnabledColour) {
    const MenuColors colors = TestColors();
    const QImage image = Paint(Item(QStringLiteral("Open")), {}, {}, {});
    // The icon strip covers x 0 to 20 over the full height, and the item background starts at x
    // 21.
    EXPECT_EQ(image.pixelColor(0, 19), colors.IconBackgroundColor);
    EXPECT_EQ(image.pixelColor(20, 0), colors.IconBackgroundColor);
    EXPECT_EQ(image.pixelColor(21, 0), colors.BackgroundColor);
    EXPECT_EQ(image.pixelColor(159, 19), colors.BackgroundColor);
    // The caption text lies right of the strip; none of it falls in x 0 to 23.
    EXPECT_TRUE(AnyPixelOf(image, QRect(24, 0, 60, 20), colors.EnabledFontColor));
    EXPECT_FALSE(AnyPixelOf(image, QRect(0, 0, 24, 20), colors.EnabledFontColor));
}

TEST(MenuPainters, SelectedItemIsFramedAndFilled) {
    const MenuColors colors = TestColors();
    const QImage image = Paint(Item(QStringLiteral("Open")), MenuDrawFlag::Selected, {}, {});
    // A selected item gets a frame on its outer pixels and a fill inside, both across the whole
    // width.
    EXPECT_EQ(image.pixelColor(0, 0), colors.SelectionFrameColor);
    EXPECT_EQ(image.pixelColor(159, 19), colors.SelectionFrameColor);
    EXPECT_EQ(image.pixelColor(5, 5), colors.SelectionColor);
    EXPECT_EQ(image.pixelColor(150, 10), colors.SelectionColor);
}

// A disabled item takes its image from the disabled list and draws its text and check mark in the
// disabled colour.
TEST(MenuPainters, DisabledCheckedItemTakesTheGreyIconDisabledColourAndABoldV) {
    const MenuColors colors = TestColors();
    const MenuImageList enabled{Solid(Qt::red)};
    const MenuImageList disabled{Solid(QColor(90, 90, 90))};
    const QImage image =
        Paint(Item(QStringLiteral("Open"), QString(), 0), MenuDrawFlag::Disabled | MenuDrawFlag::Checked, enabled,
              disabled);
    // The 16x16 image is drawn with its top left at (2, 1), so it covers up to (17, 16); (1, 1)
    // still shows the strip.
    EXPECT_EQ(image.pixelColor(2, 1), QColor(90, 90, 90));
    EXPECT_EQ(image.pixelColor(17, 16), QColor(90, 90, 90));
    EXPECT_EQ(image.pixelColor(1, 1), colors.IconBackgroundColor);
    EXPECT_TRUE(AnyPixelOf(image, QRect(24, 0, 60, 20), colors.DisabledFontColor));
    EXPECT_FALSE(AnyPixelOf(image, QRect(24, 0, 136, 20), colors.EnabledFontColor));
    // The check mark sits at the right, ending 4 pixels before the edge.
    EXPECT_TRUE(AnyPixelOf(image, QRect(140, 0, 16, 20), colors.DisabledFontColor));
    EXPECT_FALSE(AnyPixelOf(image, QRect(156, 0, 4, 20), colors.DisabledFontColor));

    const QImage enabledImage = Paint(Item(QStringLiteral("Open"), QString(), 0), {}, enabled, disabled);
    EXPECT_EQ(enabledImage.pixelColor(2, 1), QColor(Qt::red));
    // The same item, enabled and unchecked, takes the red image from the enabled list and draws no
    // mark at the right.
    EXPECT_FALSE(AnyPixelOf(enabledImage, QRect(140, 0, 20, 20), colors.EnabledFontColor));
}

TEST(MenuPainters, ImageIndexOutsideTheListDrawsNoIcon) {
    const MenuColors colors = TestColors();
    // Index 3 lies outside a one-image list, so no image is drawn and the strip shows through.
    const QImage image = Paint(Item(QStringLiteral("Open"), QString(), 3), {}, {Solid(Qt::red)}, {});
    EXPECT_EQ(image.pixelColor(2, 1), colors.IconBackgroundColor);
}

TEST(MenuPainters, ShortcutIsRightAlignedTwoPixelsFromTheEdge) {
    const MenuColors colors = TestColors();
    const QImage image = Paint(Item(QStringLiteral("S"), QStringLiteral("Ctrl+S")), {}, {}, {});
    // The shortcut text ends before x 158, 2 pixels short of the right edge.
    EXPECT_TRUE(AnyPixelOf(image, QRect(120, 0, 38, 20), colors.EnabledFontColor));
    EXPECT_FALSE(AnyPixelOf(image, QRect(158, 0, 2, 20), colors.EnabledFontColor));
}

TEST(MenuPainters, SeparatorIsAGreyLineAtHalfHeight) {
    const MenuColors colors = TestColors();
    // A selected separator shows no selection; it stays a line over the background.
    const QImage image = Paint(Item(QStringLiteral("-")), MenuDrawFlag::Selected, {}, {}, QSize(100, 8));
    const QColor grey(128, 128, 128);
    // The line sits at y 4 of the 8-pixel item and runs from x 24 to 95, 4 pixels short of the
    // right edge, while the strip stays at the left.
    EXPECT_EQ(image.pixelColor(24, 4), grey);
    EXPECT_EQ(image.pixelColor(95, 4), grey);
    EXPECT_EQ(image.pixelColor(96, 4), colors.BackgroundColor);
    EXPECT_EQ(image.pixelColor(23, 4), colors.BackgroundColor);
    EXPECT_EQ(image.pixelColor(10, 4), colors.IconBackgroundColor);
    // The pixel above the line, at y 3, is background.
    EXPECT_EQ(image.pixelColor(50, 3), colors.BackgroundColor);
}

TEST(MenuPainters, NullItemPaintsNothing) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawMenuItem(nullptr, painter, image.rect(), MenuDrawFlag::Selected, {}, {}, TestColors());
    painter.end();
    // A null item must not draw even the selection frame.
    EXPECT_FALSE(AnyPixelOf(image, image.rect(), TestColors().SelectionFrameColor));
}

TEST(MenuPainters, GreyCopiesLiftEachPartBy48AndTakeTheMean) {
    // Each channel is raised by 48, capped at 255, and the three are averaged. For example, (10,
    // 20, 30) becomes 58, 68, 78 with a mean of 68, and (250, 0, 100) becomes 255, 48, 148, whose
    // mean of 451/3 is 150.
    struct Case {
        QColor In;
        int Grey;
    } cases[] = {
        {QColor(0, 0, 0), 48}, {QColor(255, 255, 255), 255}, {QColor(10, 20, 30), 68}, {QColor(250, 0, 100), 150},
    };
    for (const Case& c : cases) {
        MenuImageList out;
        // Converts a 1x1 image into an empty list.
        MakeGrayImageList({Solid(c.In, QSize(1, 1))}, out);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].pixelColor(0, 0), QColor(c.Grey, c.Grey, c.Grey)) << c.In.name().toStdString();
    }
}

TEST(MenuPainters, GreyCopiesCoverEveryPixelAndAreAppended) {
    QImage source(16, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) source.setPixelColor(x, y, QColor(x * 15, y * 7, 0));
    // The list already holds one image, so the grey copies go after it.
    MenuImageList out{Solid(Qt::blue)};
    MakeGrayImageList({source, source}, out);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].pixelColor(0, 0), QColor(Qt::blue));
    int converted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The expected grey for every pixel of the 16x32 gradient, computed with the same rule
            // and integer division.
            const int r = qMin(x * 15 + 48, 255), g = qMin(y * 7 + 48, 255), b = 48;
            const int mean = (r + g + b) / 3;
            converted += out[1].pixelColor(x, y) == QColor(mean, mean, mean);
        }
    }
    // All 16 x 32 = 512 pixels of the first copy match.
    EXPECT_EQ(converted, 512);
}

TEST(MenuPainters, StyleSizesItemsAndDrawsRunTimeItemsLower) {
    const MenuImageList enabled{Solid(Qt::red)};
    MenuImageList disabled;
    // The disabled images are grey copies of the enabled ones, as a caller would prepare them.
    MakeGrayImageList(enabled, disabled);
    OwnerDrawMenuStyle style(&enabled, &disabled);
    QMenu menu;
    menu.setFont(PixelFont(11));
    // Items are made through CreateOwnerDrawMenuItem, and the image index and help context travel
    // as action properties.
    QAction* normal = CreateOwnerDrawMenuItem(&menu);
    normal->setText(QStringLiteral("Normal"));
    normal->setProperty(ImageIndexProperty, 0);
    QAction* plugin = CreateOwnerDrawMenuItem(&menu);
    plugin->setText(QStringLiteral("Plug-in"));
    plugin->setProperty(HelpContextProperty, RunTimeItemHelpContext);
    menu.addAction(normal);
    menu.addSeparator();
    menu.addAction(plugin);
    QMenu* sub = menu.addMenu(QStringLiteral("More"));
    // The submenu already exists when the style is applied, and it gets the style too.
    ApplyOwnerDrawStyle(&menu, &style);
    EXPECT_EQ(menu.style(), &style);
    EXPECT_EQ(sub->style(), &style);
    // As MeasureMenuItem gives, the run-time item is 2 pixels lower than the normal one, and the
    // separator is 8 high.
    EXPECT_EQ(menu.actionGeometry(normal).height() - menu.actionGeometry(plugin).height(), 2)
        << menu.actionGeometry(normal).height() << " " << menu.actionGeometry(plugin).height();
    EXPECT_EQ(menu.actionGeometry(menu.actions().at(1)).height(), 8);
    // Grabbing renders the whole menu through the style's drawing.
    EXPECT_FALSE(menu.grab().isNull());
}

TEST(MenuPainters, StyleLeavesTheWidestCaptionClearOfTheCheckMarkAndItsShortcut) {
    // With no image lists given, the style still lays out the captions.
    OwnerDrawMenuStyle style(nullptr, nullptr);
    const QString caption = QStringLiteral("Show cardinal axes of the solution");
    // One menu per item: each is then the widest of its menu.
    QMenu checkedMenu;
    QMenu shortcutMenu;
    QAction* checked = CreateOwnerDrawMenuItem(&checkedMenu);
    checked->setText(caption);
    checked->setCheckable(true);
    checked->setChecked(true);
    checkedMenu.addAction(checked);
    QAction* withShortcut = CreateOwnerDrawMenuItem(&shortcutMenu);
    withShortcut->setText(caption);
    withShortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
    shortcutMenu.addAction(withShortcut);
    for (QMenu* menu : {&checkedMenu, &shortcutMenu}) {
        menu->setFont(PixelFont(13));
        ApplyOwnerDrawStyle(menu, &style);
    }
    const QFontMetrics metrics(PixelFont(13));
    QFont bold = PixelFont(13);
    bold.setBold(true);
    // Where the caption ends, counting from the left edge at which the style starts captions.
    const int captionEnd = MenuLayout::CaptionLeft + metrics.horizontalAdvance(caption);
    const int markWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("V"));
    // The menu must be wide enough for the caption to end before the bold V check mark, which sits
    // CheckRightGap from the right edge.
    EXPECT_LT(captionEnd, checkedMenu.actionGeometry(checked).width() - MenuLayout::CheckRightGap - markWidth);
    // The shortcut is measured as the platform shows it, and the menu must leave room for that
    // text as well.
    const int shortcutWidth = metrics.horizontalAdvance(withShortcut->shortcut().toString(QKeySequence::NativeText));
    EXPECT_LT(captionEnd,
              shortcutMenu.actionGeometry(withShortcut).width() - MenuLayout::ShortcutRightGap - shortcutWidth);
}

// CurrentMenuColors reads the installed preferences on every call, so a change shows at the next
// draw without setting the style again.
TEST(MenuPainters, ColoursAreReadFromThePreferencesAtEachDraw) {
    Tavo::HeadlessShellServices preferences;
    Tavo::ShellServices* previous = Tavo::InstallShellServices(&preferences);
    preferences.Colours.Background = 0x0000FF; // red in the low byte
    preferences.Colours.IconBackground = 0xFF0000;
    EXPECT_EQ(CurrentMenuColors().BackgroundColor, QColor(255, 0, 0));
    // IconBackground 0xFF0000 has its set byte at the top, which gives (0, 0, 255).
    EXPECT_EQ(CurrentMenuColors().IconBackgroundColor, QColor(0, 0, 255));
    preferences.Colours.Background = 0x00FF00;
    EXPECT_EQ(CurrentMenuColors().BackgroundColor, QColor(0, 255, 0));
    // Restores the previous services, so later tests do not see these colours.
    Tavo::InstallShellServices(previous);
}

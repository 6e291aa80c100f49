#pragma once
// Owner-drawn menus: items measured and painted with the six menu colours of the preferences, an icon
// strip on the left, the caption, the shortcut on the right and a bold "V" as check mark. Menus get
// the look through OwnerDrawMenuStyle (OwnerDrawMenuStyle.h); the routines here do the measuring
// and painting and can be used on any painter.
#include <QAction>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

// The colours the preferences choose for menus.
struct MenuColors {
    QColor SelectionColor;      // fill of the selected item
    QColor SelectionFrameColor; // frame of the selected item
    QColor BackgroundColor;     // menu background
    QColor DisabledFontColor;   // caption of disabled items
    QColor EnabledFontColor;    // caption of enabled items
    QColor IconBackgroundColor; // strip behind icons and check marks
};

// The colours the preferences hold now (read at every draw through the shell services).
MenuColors CurrentMenuColors();

// Image lists of owner-drawn menus: one for enabled items and a grey copy for disabled ones.
using MenuImageList = QList<QImage>;

// Action properties read by the painters.
inline constexpr const char* HelpContextProperty = "HelpContext"; // int
inline constexpr const char* ImageIndexProperty = "ImageIndex";   // int, -1 or missing for no icon
// Help context of the items added at run time (plug-in entries, channel menus): drawn 2 pixels lower.
inline constexpr int RunTimeItemHelpContext = 65535;

// What the painters need of one menu item.
struct MenuItemView {
    QString Caption; // "-" for a separator
    QString Shortcut; // display text such as "Ctrl+S"; empty for none
    int ImageIndex = -1;
    int HelpContext = 0;

    bool IsSeparator() const { return Caption == QLatin1String("-"); }
    static MenuItemView FromAction(const QAction& AAction);
};

enum class MenuDrawFlag { Selected = 1, Disabled = 2, Checked = 4 };
Q_DECLARE_FLAGS(MenuDrawState, MenuDrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(MenuDrawState)

// Layout of an item, in pixels.
namespace MenuLayout {
inline constexpr int IconStripWidth = 21;
inline constexpr int IconLeft = 2;
inline constexpr int IconTop = 1;
inline constexpr int CaptionLeft = 24;
inline constexpr int ShortcutRightGap = 2;
inline constexpr int CheckRightGap = 4;
inline constexpr int SeparatorHeight = 8;
inline constexpr int ExtraHeight = 8;
inline constexpr int ExtraWidth = 22;
inline constexpr int RunTimeItemShrink = 2;
} // namespace MenuLayout

// Size of an item; nothing for a null item.
void MeasureMenuItem(const MenuItemView* AItem, const QFont& AFont, int& AWidth, int& AHeight);

// Paints an item into the rectangle; a null item paints nothing. The painter's state is restored.
void DrawMenuItem(const MenuItemView* AItem, QPainter& ACanvas, const QRect& ARect, MenuDrawState AState,
                  const MenuImageList& AEnabledImages, const MenuImageList& ADisabledImages,
                  const MenuColors& AColors);
void DrawMenuItem(const MenuItemView* AItem, QPainter& ACanvas, const QRect& ARect, MenuDrawState AState,
                  const MenuImageList& AEnabledImages, const MenuImageList& ADisabledImages);

// Appends to the destination a grey copy of every source image: each colour part lifted by 48
// (at most 255) and the pixel set to the mean grey. The destination is not cleared first.
void MakeGrayImageList(const MenuImageList& ASource, MenuImageList& ADestination);

// A new menu item owned by the owner, for menus drawn by OwnerDrawMenuStyle.
QAction* CreateOwnerDrawMenuItem(QObject* AOwner);

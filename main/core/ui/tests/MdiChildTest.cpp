/*
 * Checks the MDI child helpers. WindowKindOf reads a sub-window's kind from an MdiChild widget
 * that AddMdiChild wrapped. A permanent sub-window minimises instead of closing until
 * AllowPermanentClose is called. PlaceInFreeArea and AddMdiChild keep every window inside the
 * area's viewport.
 */
#include "main/core/ui/MdiChild.h"
#include "main/core/ui/WorkArea.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <gtest/gtest.h>

namespace {

// A widget that is also an MdiChild and reports the kind it was built with.
class KindChild : public QWidget, public MdiChild {
public:
    explicit KindChild(WindowKind AKind) : FKind(AKind) {}
    WindowKind Kind() const override { return FKind; }

private:
    WindowKind FKind;
};

} // namespace

TEST(MdiChild, KindsOfChildrenAndOfOtherWidgets) {
    QMdiArea area;
    QMdiSubWindow* network = AddMdiChild(new KindChild(wkNetwork), &area);
    // A widget that is not an MdiChild has the kind wkNone, and so does a null sub-window.
    QMdiSubWindow* plain = AddMdiChild(new QWidget, &area);
    EXPECT_EQ(WindowKindOf(network), wkNetwork);
    EXPECT_EQ(WindowKindOf(plain), wkNone);
    EXPECT_EQ(WindowKindOf(nullptr), wkNone);
}

TEST(MdiChild, APermanentChildMinimisesOnCloseUntilAllowedToClose) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QMdiSubWindow* window = AddMdiChild(new KindChild(wkProcessing), &area);
    MakePermanent(window);
    // The QPointer turns null once the sub-window is deleted, which tells a real close from a
    // minimise.
    QPointer<QMdiSubWindow> guard(window);
    EXPECT_TRUE(IsClosingBlocked(window));
    window->close();
    // Runs pending deferred deletions now, so a window scheduled for deletion is gone before the
    // guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(window->isMinimized());
    AllowPermanentClose(window);
    EXPECT_FALSE(IsClosingBlocked(window));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(MdiChild, AWindowLargerThanTheAreaOrPlacedOffItLiesWhollyInsideIt) {
    QMdiArea area;
    area.resize(700, 450);
    area.show();
    const QRect room = area.viewport()->rect();
    struct Case {
        QSize Size;
        QPoint Position;
    };
    // A window larger than the 700x450 area, one placed past its lower right corner, and one too
    // tall placed above and left of it.
    const Case cases[] = {{{1000, 600}, {0, 0}}, {{300, 200}, {600, 400}}, {{300, 900}, {-50, -20}}};
    for (const Case& c : cases) {
        QMdiSubWindow* window = AddMdiChild(new KindChild(wkSolution), &area);
        window->setGeometry(QRect(c.Position, c.Size));
        PlaceInFreeArea(window);
        EXPECT_TRUE(room.contains(window->geometry())) << c.Size.width() << "x" << c.Size.height();
        // A window that fits keeps its size; only a larger one is shrunk.
        if (c.Size.width() <= room.width() && c.Size.height() <= room.height()) {
            EXPECT_EQ(window->size(), c.Size);
        }
    }
    QWidget* big = new KindChild(wkGraph);
    big->resize(2000, 1500);
    // AddMdiChild also places a 2000x1500 widget inside the viewport.
    EXPECT_TRUE(room.contains(AddMdiChild(big, &area)->geometry()));
}

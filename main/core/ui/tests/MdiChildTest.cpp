#include "main/core/ui/MdiChild.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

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
    QPointer<QMdiSubWindow> guard(window);
    EXPECT_TRUE(IsClosingBlocked(window));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(window->isMinimized());
    AllowPermanentClose(window);
    EXPECT_FALSE(IsClosingBlocked(window));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

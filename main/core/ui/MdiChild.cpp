/*
 * Finds the MdiChild behind a sub-window, puts widgets into the MDI area and keeps permanent
 * sub-windows from closing. Permanence is a child QObject of the sub-window that also acts as its
 * event filter, found again by its object name. Its Blocked flag decides whether a close event is
 * swallowed and turned into minimising. AllowPermanentClose clears the flag, after which the close
 * goes through and WA_DeleteOnClose deletes the window.
 */
#include "main/core/ui/MdiChild.h"

#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/WorkArea.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// FilterOf finds the filter among the sub-window's children by this name and static_casts it, so
// no other child may carry this name.
const char* const PermanentFilterName = "PermanentCloseFilter";

// Turns the close of a permanent sub-window into minimising it while closing is blocked.
class PermanentCloseFilter : public QObject {
public:
    // The sub-window is the filter's parent, so the filter is deleted with it.
    explicit PermanentCloseFilter(QMdiSubWindow* AWindow) : QObject(AWindow) {
        setObjectName(QLatin1String(PermanentFilterName));
    }
    bool Blocked = true;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::Close || !Blocked) return false;
        // Ignoring the event and returning true stops the close; the window is minimised instead.
        AEvent->ignore();
        if (auto* window = qobject_cast<QMdiSubWindow*>(AWatched)) window->showMinimized();
        return true;
    }
};

PermanentCloseFilter* FilterOf(const QMdiSubWindow* AWindow) {
    if (!AWindow) return nullptr;
    for (QObject* child : AWindow->children())
        if (child->objectName() == QLatin1String(PermanentFilterName)) return static_cast<PermanentCloseFilter*>(child);
    return nullptr;
}

} // namespace

MdiChild::~MdiChild() = default;

MdiChild* MdiChildOf(const QMdiSubWindow* AWindow) {
    if (!AWindow) return nullptr;
    // The widget inside the sub-window is tried first; a sub-window class that itself derives from
    // MdiChild is the second case.
    if (auto* child = dynamic_cast<MdiChild*>(AWindow->widget())) return child;
    return dynamic_cast<MdiChild*>(const_cast<QMdiSubWindow*>(AWindow));
}

WindowKind WindowKindOf(const QMdiSubWindow* AWindow) {
    const MdiChild* child = MdiChildOf(AWindow);
    return child ? child->Kind() : wkNone;
}

QMdiSubWindow* AddMdiChild(QWidget* AChild, QMdiArea* AArea) {
    QMdiArea* area = AArea ? AArea : CurrentMainWindow().MdiArea();
    // With no area at all, the widget becomes a top-level window that deletes itself when closed.
    if (!area) {
        AChild->setAttribute(Qt::WA_DeleteOnClose);
        AChild->show();
        return nullptr;
    }
    QMdiSubWindow* window = area->addSubWindow(AChild);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(AChild->windowIcon());
    AChild->show();
    window->show();
    PlaceInFreeArea(window);
    PlaceWhenRestored(window);
    return window;
}

void MakePermanent(QMdiSubWindow* AWindow) {
    // A second call on a window that is already permanent installs no second filter.
    if (!AWindow || FilterOf(AWindow)) return;
    AWindow->installEventFilter(new PermanentCloseFilter(AWindow));
}

void AllowPermanentClose(QMdiSubWindow* AWindow) {
    if (PermanentCloseFilter* filter = FilterOf(AWindow)) filter->Blocked = false;
}

bool IsClosingBlocked(const QMdiSubWindow* AWindow) {
    const PermanentCloseFilter* filter = FilterOf(AWindow);
    return filter && filter->Blocked;
}

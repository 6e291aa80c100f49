#pragma once
// The main window's own icons, drawn in code so that they stay sharp at every size and need no
// picture files. Each command of the action table names one; menus paint the enabled image list
// and a grey copy of it (MakeGrayImageList).
#include <QIcon>
#include <QImage>
#include <QList>

enum class MainIcon : int {
    None = -1,
    Open, Save, Print, PrintSetup, Export, Import, Quit, Preferences,
    Arrange, TileHorizontal, TileVertical, Cascade, FullScreen, NetworkWindow, ProcessingWindow,
    Properties, ZoomIn, ZoomOut, Jackknife, SendSelection, Velocity, Displacement, BothGraphs,
    Stretch, Shrink, NoStretch, RemoveSelection, Polarity, StationsNS, StationsEW, StationsZZ,
    First, Previous, Next, Last, PreviousFast, NextFast, RemoveMarker, DepthTest,
    NetCopy, NetReload, NetRemove, RemoveSelected, RemoveAll, RemoveFinished,
    ShowSolution, TextSolution, Covariance,
    ShowStations, NodalPlanes, Axes, CenterCross, StationLabels, Wulff, Schmidt, LowerHemisphere, UpperHemisphere,
    GraphProperties, GeneralProperties, LeftAxis, BottomAxis, Table,
    Help, Website, HomePage, Update, About, Welcome,
    TimeWider, TimeNarrower, TimeFastForward, TimeFastBackward, TimeForward, TimeBackward, First5, First10,
    FreeMarker, CreateSelection, SurroundSelection, Filter, SmtL1, SmtL2, WindowList,
    Count
};

// The icon drawn at APixels × APixels (transparent background).
QImage DrawMainIcon(MainIcon AIcon, int APixels);
// The icon at the sizes menus and tool bars use.
QIcon MainIconSet(MainIcon AIcon);
// Every icon at 16 pixels in enum order: the enabled image list of the owner-drawn menus.
QList<QImage> MainImageList();

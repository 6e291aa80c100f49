#include "main/results/output/tests/OutputTestSupport.h"

#include "main/core/preferences/Preferences.h"
#include "main/core/ui/FileDialogs.h"
#include "main/engine/SMTThread.h"
#include "main/engine/ThreadItem.h"
#include "main/engine/tests/JobTestFixtures.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace Tavo;

namespace OutputTests {

namespace {

// Event fields shared by every builder, so all test jobs carry the same header data.
void SetCommonFields(SMTThreadStruct& AJob) {
    AJob.MBIFilename = "/data/events/EVENT.MBI";
    AJob.ThreadID = "0001:0001";
    AJob.Operator = "Operator";
    AJob.Date = "2024-03-05";
    AJob.X = 1000;
    AJob.Y = 2000;
    AJob.Z = 1000;
    AJob.Data = 45356;
    AJob.Czas = 0.5;
    AJob.PlusColor = 0x0000FF;  // red
    AJob.MinusColor = 0xFF0000; // blue
    AJob.PlusSymbol = 0;
    AJob.MinusSymbol = 0;
}

} // namespace

std::unique_ptr<SMTThreadStruct> EngineJob(std::int8_t ANorm, bool AJackknife, const std::vector<double>& AOffsets,
                                           int AStations, int ADepthLines) {
    ThreadItem item;
    item.Job = std::make_unique<SMTThreadStruct>();
    SMTThreadStruct& job = *item.Job;
    SetCommonFields(job);
    job.NormType = ANorm;
    job.JacknifeTest = AJackknife;
    job.st = job.dc = job.ax = 1;
    job.ShowCenter = 1;
    job.wu = 1;
    // One station set feeds the nominal input and, cut to its first ADepthLines stations, each
    // depth variant.
    const std::vector<Testing::Station> stations = Testing::SpreadStations(AStations, 3);
    job.NominalInput = Testing::BuildInput(stations, Testing::DoubleCouple(30, 50, 80, 1e13), 0.02, 5);
    job.AddParams = JobTests::MakeAddDatas(job.NominalInput);
    // Every offset is recorded in DepthOffsets, but inputs are built only for the first
    // MaxDepthVariants; later ones are skipped by the continue.
    job.DepthTest = !AOffsets.empty();
    for (std::size_t k = 0; k < AOffsets.size(); ++k) {
        job.DepthOffsets.push_back(AOffsets[k]);
        if (k >= std::size_t(SMTThreadStruct::MaxDepthVariants)) continue;
        // With the defaults of 10 stations and 8 lines each variant gets 8 stations; min keeps the
        // subset inside the list when ADepthLines exceeds AStations.
        const std::vector<Testing::Station> subset(stations.begin(), stations.begin() + std::min(ADepthLines, AStations));
        // Variant k turns the strike by 15 degrees per step (k = 0 uses 45, k = 1 uses 60), and
        // its last argument differs per variant as 9 + k.
        job.DepthInputs[k] = Testing::BuildInput(subset, Testing::DoubleCouple(30 + 15.0 * double(k + 1), 50, 80, 1e13),
                                                 0.02, 9 + std::uint32_t(k));
        job.DepthAddDatas[k] = JobTests::MakeAddDatas(job.DepthInputs[k]);
    }
    // The item is put in the running state before Execute; any end state but completion aborts the
    // test program instead of returning a half-filled job.
    item.SetState(JobRunning);
    SMTThread::Execute(&item);
    if (item.GetState() != JobCompleted) std::abort();
    // The job is moved out of the item that owned it during the run.
    return std::move(item.Job);
}

std::unique_ptr<SMTThreadStruct> ExampleStationsJob() {
    struct Place {
        const char* Name;
        double X, Y, Z; // east, north, up of the station, m
    };
    const Place places[] = {
        {"RUD01", 1200, 300, 0},   {"RUD02", 800, 1500, 10},   {"RUD03", -400, 2100, 5},
        {"RUD04", -1700, 900, 0},  {"RUD05", -2300, -600, 12}, {"RUD06", -1100, -1900, 8},
        {"RUD07", 300, -2600, 0},  {"RUD08", 1800, -1400, 4},  {"RUD09", 2900, 200, 15},
        {"RUD10", 2200, 2400, 6},  {"RUD11", -3100, 2500, 3},  {"RUD12", 3500, -3000, 9},
    };
    constexpr double Deg = 180.0 / 3.14159265358979323846;
    std::vector<Testing::Station> stations;
    for (const Place& p : places) {
        // The source lies 800 m below the stations' zero level, so up is the vertical distance
        // from source to station.
        const double up = p.Z + 800;
        // Azimuth is atan2(east, north), clockwise from north; e.g. RUD01: horizontal 1237 m, up
        // 800 m, azimuth 76.0°, take-off 180 - 57.1 = 122.9°, distance 1473 m.
        const double horizontal = std::hypot(p.X, p.Y);
        // Straight rays up from the source: take-off angles from the downward vertical above 90.
        stations.push_back({std::atan2(p.X, p.Y) * Deg, 180 - std::atan2(horizontal, up) * Deg,
                            std::hypot(horizontal, up), 2900, 5000});
    }
    ThreadItem item;
    item.Job = std::make_unique<SMTThreadStruct>();
    SMTThreadStruct& job = *item.Job;
    SetCommonFields(job);
    job.NormType = 1;
    job.st = job.dc = job.ax = 1;
    job.ShowStationNames = true;
    job.NominalInput = Testing::BuildInput(stations, Testing::DoubleCouple(30, 60, 90, 1e13), 0.02, 5);
    // Names are set by position, stopping when either the input lines or the twelve places run
    // out.
    for (std::size_t k = 0; k < job.NominalInput.InputData.size() && k < std::size(places); ++k)
        job.NominalInput.InputData[k].name = places[k].Name;
    job.AddParams = JobTests::MakeAddDatas(job.NominalInput);
    item.SetState(JobRunning);
    SMTThread::Execute(&item);
    if (item.GetState() != JobCompleted) std::abort();
    return std::move(item.Job);
}

std::unique_ptr<SMTThreadStruct> TensorJob(const double AM[6], const std::vector<Ray>& ARays) {
    auto job = std::make_unique<SMTThreadStruct>();
    SetCommonFields(*job);
    job->NormType = 1;
    job->st = job->dc = job->ax = 0;
    job->ShowCenter = 0;
    job->ShowStationNames = false;
    FaultSolution s;
    // The six elements fill the upper triangle of the 1-based M and are mirrored, so M is
    // symmetric: element 1 goes to M[1][2] and M[2][1].
    const int index[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}};
    for (int e = 0; e < 6; ++e) {
        s.M[index[e][0]][index[e][1]] = AM[e];
        s.M[index[e][1]][index[e][0]] = AM[e];
    }
    s.Classification = "Strike-slip";
    job->FullSolutions = {s};
    job->TraceNullSolutions = {s};
    job->DoubleCoupleSolutions = {s};
    job->SolutionTypes = {"N"};
    job->SolutionDescriptions = {"--------"};
    job->RelativeDepths = {0};
    // Station arrays are 1-based: the first ray goes to index 1 and Count ends equal to the number
    // of rays; with no rays Count is left as constructed.
    int k = 0;
    for (const Ray& ray : ARays) {
        ++k;
        // GA holds each ray as north, east, down in columns 1 to 3.
        job->AddParams.GA[k][1] = ray.North;
        job->AddParams.GA[k][2] = ray.East;
        job->AddParams.GA[k][3] = ray.Down;
        job->AddParams.U[k] = ray.U;
        job->AddParams.Names[k] = "S" + std::to_string(k);
        job->AddParams.Count = k;
        // A matching input line per station keeps NominalInput in step with AddParams: the same
        // names S1, S2, ..., with the amplitude as displacement.
        SMTInputLine line;
        line.name = "S" + std::to_string(k);
        line.marker = "P/Pe";
        line.displacement = ray.U;
        job->NominalInput.AddLine(line);
    }
    return job;
}

FakeMainWindow::FakeMainWindow() : FArea(std::make_unique<QMdiArea>()) {
    FArea->resize(1300, 720);
    FArea->show();
    for (const TfmOutput::ViewCommand& command : TfmOutput::ViewCommands()) {
        auto* action = new QAction(FArea.get());
        action->setObjectName(command.ActionName);
        action->setText(command.ActionName);
        action->setCheckable(true);
        const int tag = command.Tag;
        // The active result window is looked up when the action fires; nothing happens when there
        // is none.
        QObject::connect(action, &QAction::triggered, FArea.get(), [this, tag] {
            if (TfmOutput* window = ActiveResultWindow()) window->UpdateOutput(tag);
        });
        FActions[command.ActionName] = action;
    }
    // The replaced link is kept so the destructor can reinstall it.
    FPrevious = InstallMainWindowLink(this);
}

FakeMainWindow::~FakeMainWindow() {
    InstallMainWindowLink(FPrevious);
    FArea->closeAllSubWindows();
}

QAction* FakeMainWindow::Action(const QString& AName) {
    auto found = FActions.find(AName);
    return found == FActions.end() ? nullptr : found->second;
}

void FakeMainWindow::Trigger(int ATag) {
    // at() cannot miss: the constructor made one action per ViewCommand name. Every command
    // carrying the tag is triggered.
    for (const TfmOutput::ViewCommand& command : TfmOutput::ViewCommands())
        if (command.Tag == ATag) FActions.at(command.ActionName)->trigger();
}

TfmOutput* FakeMainWindow::ActiveResultWindow() const {
    QMdiSubWindow* sub = FArea->activeSubWindow();
    // When the area has no active sub window, the last one in its list stands in.
    if (!sub && !FArea->subWindowList().isEmpty()) sub = FArea->subWindowList().last();
    return sub ? qobject_cast<TfmOutput*>(sub->widget()) : nullptr;
}

// Installs itself as the print dialog factory and keeps the one it replaced for the destructor.
PdfPrintDialogs::PdfPrintDialogs(const std::string& APdf, bool AConfirm)
    : FPdf(APdf), FConfirm(AConfirm), FPrevious(InstallPrintDialogs(this)) {}

PdfPrintDialogs::PdfPrintDialogs(const std::string& APdf, QPageSize::PageSizeId APaper)
    : FPdf(APdf), FConfirm(true), FPaper(APaper), FPrevious(InstallPrintDialogs(this)) {}

PdfPrintDialogs::~PdfPrintDialogs() { InstallPrintDialogs(FPrevious); }

bool PdfPrintDialogs::ExecPrintDialog(QPrinter& APrinter, QWidget*) {
    // Asked counts the requests; the printer is then turned into a PDF writer on FPdf at 300 dpi.
    ++Asked;
    APrinter.setOutputFormat(QPrinter::PdfFormat);
    if (FPaper) APrinter.setPageSize(QPageSize(*FPaper));
    // An office printer's resolution keeps the balls small enough for the sanitizer build.
    APrinter.setResolution(300);
    APrinter.setOutputFileName(QString::fromStdString(FPdf));
    // Returning false lets a test answer as a cancelled dialog.
    return FConfirm;
}

std::string PdfText(const std::string& APdf) {
    QProcess process;
    process.start("pdftotext", {"-layout", QString::fromStdString(APdf), "-"});
    // Empty output when pdftotext cannot start, runs past 60 s or exits with an error.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::string();
    return process.readAllStandardOutput().toStdString();
}

PdfPage PdfWords(const std::string& APdf) {
    PdfPage page;
    QProcess process;
    process.start("pdftotext", {"-bbox", QString::fromStdString(APdf), "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return page;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression size(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    if (const QRegularExpressionMatch m = size.match(html); m.hasMatch()) {
        page.Width = m.captured(1).toDouble();
        page.Height = m.captured(2).toDouble();
    }
    const QRegularExpression word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        page.Words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                              m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return page;
}

FileDialogScope::FileDialogScope(const std::string& APath) : Path(APath) {
    // The answer captures this, so the scope must outlive any dialog shown while it is installed.
    InstallFileDialogAnswer([this](QFileDialog& ADialog) {
        ++Shown;
        Title = ADialog.windowTitle();
        Folder = ADialog.directory().absolutePath();
        // value(0) gives an empty string when nothing is preselected; an empty Path returns no
        // files, which answers as Cancel.
        FileName = ADialog.selectedFiles().value(0);
        return Path.empty() ? QStringList() : QStringList{QString::fromStdString(Path)};
    });
}

FileDialogScope::~FileDialogScope() { InstallFileDialogAnswer(nullptr); }

namespace {
// Red, green and blue are compared separately within the tolerance; alpha is ignored.
bool Near(QRgb A, QRgb B, int ATolerance) {
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}
} // namespace

Quadrants CountColour(const QImage& AImage, QRgb AColour, int ATolerance) {
    Quadrants q;
    // Pixels on the centre row or column count in no quadrant; rows grow downward, so y < cy is
    // north. In a 300-pixel picture cx = cy = 150 and pixel (200, 100) counts as NE.
    const int cx = AImage.width() / 2, cy = AImage.height() / 2;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            if (x == cx || y == cy || !Near(AImage.pixel(x, y), AColour, ATolerance)) continue;
            if (y < cy)
                (x > cx ? q.NE : q.NW)++;
            else
                (x > cx ? q.SE : q.SW)++;
        }
    return q;
}

bool HasColour(const QImage& AImage, QRgb AColour, int ATolerance) {
    // Stops at the first matching pixel; a picture without one is scanned in full.
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (Near(AImage.pixel(x, y), AColour, ATolerance)) return true;
    return false;
}

// Resets the shared default preferences, so a preference set in one test does not carry into the
// next.
PreferencesScope::~PreferencesScope() { DefaultPreferences().Reset(); }

} // namespace OutputTests

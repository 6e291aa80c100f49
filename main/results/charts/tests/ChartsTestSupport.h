#pragma once
// Helpers of the plot window tests: depth-test jobs run by the engine, and a hand on modal dialogs.
#include "main/engine/SMTThread.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ChartsTests {

// Depth offsets of the test jobs, not in depth order, so that the lines must sort their points.
inline const std::vector<double> TestOffsets = {150.0, -100.0, 50.0};

// An L2 job of eight stations with a depth test of the three offsets, run by the engine's
// numerical core; with AJackknife each run also has its jackknife runs.
inline std::unique_ptr<Tavo::SMTThreadStruct> RunDepthTestJob(bool AJackknife) {
    Tavo::ThreadItem item;
    item.Job = std::make_unique<Tavo::SMTThreadStruct>();
    Tavo::SMTThreadStruct& job = *item.Job;
    job.NormType = 1;
    job.JacknifeTest = AJackknife;
    job.NominalInput = Tavo::JobTests::MakeInput(8, 1);
    job.DepthTest = true;
    job.DepthOffsets = TestOffsets;
    for (std::size_t k = 0; k < TestOffsets.size(); ++k) job.DepthInputs[k] = Tavo::JobTests::MakeInput(8, int(k) + 2);
    item.SetState(Tavo::JobRunning);
    Tavo::SMTThread::Execute(&item);
    return std::move(item.Job);
}

// The jobs are computed once per process.
inline const Tavo::SMTThreadStruct& DepthTestJob(bool AJackknife) {
    static const std::unique_ptr<Tavo::SMTThreadStruct> plain = RunDepthTestJob(false);
    static const std::unique_ptr<Tavo::SMTThreadStruct> jackknife = RunDepthTestJob(true);
    return AJackknife ? *jackknife : *plain;
}

// Runs AAction on the modal dialog as soon as it is shown (polling, since the dialog starts its
// own event loop); gives up after about five seconds and closes whatever modal window is open.
inline void OnModal(std::function<void(QWidget*)> AAction) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AAction] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 500) return;
        timer->stop();
        timer->deleteLater();
        if (modal) AAction(modal);
    });
    timer->start(10);
}

} // namespace ChartsTests

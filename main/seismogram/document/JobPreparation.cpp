#include "main/seismogram/document/JobPreparation.h"

#include "main/core/lists/NumberList.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/document/PathParts.h"
#include "main/seismogram/document/SeismogramProperties.h"
#include "main/seismogram/document/SignalFile.h"

namespace Tavo {

namespace {

// Puts the definition's [Info] Z back as it was when the guard was made, and hides the busy box,
// however the depth loop ends. The trial depths are no change of the user's: the document reports a
// change only when the definition does not end as it began.
class DepthRestore {
public:
    explicit DepthRestore(SignalFile& ADocument)
        : FDocument(ADocument), FExisted(ADocument.Definition().ValueExists("Info", "Z")),
          FText(ADocument.ReadString("Info", "Z", std::string())) {
        FDocument.HoldChanges();
    }
    ~DepthRestore() {
        try {
            if (FExisted)
                FDocument.WriteString("Info", "Z", FText);
            else
                FDocument.WriteFloat("Info", "Z", 0);
        } catch (...) {
            // A write of a key that was read a moment ago cannot be refused; nothing may leave here.
        }
        try {
            FDocument.ReleaseChanges();
        } catch (...) {
            // The owner's change handling failed; the definition itself is as it should be.
        }
        HideProcessing();
    }
    DepthRestore(const DepthRestore&) = delete;
    DepthRestore& operator=(const DepthRestore&) = delete;

private:
    SignalFile& FDocument;
    bool FExisted;
    std::string FText;
};

// Step 5 of the preparation: the depth offsets and one input per trial depth.
void PrepareDepthTest(SMTThreadStruct& AJob, SignalFile& ADocument) {
    ShowProcessing(DepthTestBusyText(1), "Processing...");
    DepthRestore restore(ADocument);
    bool ok = false;
    std::vector<double> depths = ParseNumberList(CurrentPreferences().Text("Depths"), ok);
    if (!ok) {
        AJob.DepthTest = false;
        ShowError(DepthListErrorText);
    }
    if (depths.size() > static_cast<std::size_t>(SMTThreadStruct::MaxDepthVariants)) {
        ShowWarning(TooManyDepthsText(depths.size()));
        depths.resize(SMTThreadStruct::MaxDepthVariants);
    }
    AJob.DepthOffsets = depths;
    const double z0 = ADocument.ReadFloat("Info", "Z", 0);
    for (std::size_t i = 0; i < depths.size(); ++i) {
        ADocument.WriteFloat("Info", "Z", z0 + depths[i]);
        SetProcessingText(DepthTestBusyText(static_cast<int>(i) + 1));
        SMTInputData trial;
        ADocument.BuildSMTInput(trial);
        ADocument.FillAddDatas(AJob.DepthInputs[i], AJob.DepthAddDatas[i], trial);
    }
}

} // namespace

std::string DepthTestBusyText(int AStep) {
    return "Preparing input data for the depth test (" + FormatFloat("0", AStep) + "/" + IntToStr(DepthTestSteps) +
           ")";
}

std::string TooManyDepthsText(std::size_t ACount) {
    return "The depth test takes at most " + IntToStr(SMTThreadStruct::MaxDepthVariants) + " depths; " +
           IntToStr(static_cast<long long>(ACount) - SMTThreadStruct::MaxDepthVariants) +
           " more given in the preferences are left out.";
}

void FillJobRecord(SMTThreadStruct& AJob, const SignalFile& ADocument, const SeismogramPropertiesValues& AProperties,
                   const Preferences& APreferences) {
    auto flag = [&](const char* AControl) { return APreferences.Checked(AControl) ? 1 : 0; };
    // The event location first: a text that is no number refuses the job before anything else.
    AJob.X = StrToFloatAnySeparator(AProperties.X);
    AJob.Y = StrToFloatAnySeparator(AProperties.Y);
    AJob.Z = StrToFloatAnySeparator(AProperties.Z);
    AJob.MBIFilename = FileNameOf(ADocument.GetFileName());
    AJob.ReverseOrientation = APreferences.Checked("ReverseOrientation");
    AJob.ReverseX = APreferences.Checked("ReverseX");
    AJob.ReverseY = APreferences.Checked("ReverseY");
    AJob.Longitude = ADocument.GetLongitude();
    AJob.Latitude = ADocument.GetLatitude();
    AJob.Depth = ADocument.GetDepth();
    AJob.wu = APreferences.Integer("wu");
    AJob.st = flag("st");
    AJob.ax = flag("ax");
    AJob.dc = flag("dc");
    AJob.QualityFactorType = APreferences.Integer("qf") + 1;
    AJob.ShowCenter = flag("ShowCenter");
    AJob.ShowStationNames = APreferences.Checked("ShowStationNames");
    AJob.PlusSymbol = APreferences.Integer("PlusSymbol");
    AJob.MinusSymbol = APreferences.Integer("MinusSymbol");
    AJob.PlusColor = APreferences.Integer("PlusColor");
    AJob.MinusColor = APreferences.Integer("MinusColor");
    AJob.Data = ADocument.GetDate();
    AJob.Czas = ADocument.GetTime();
    AJob.Operator = AProperties.Operator;
    AJob.Date = AProperties.ModificationDate;
    AJob.ReversePolarization = AProperties.ReversePolarization;
    AJob.Network.Assign(ADocument.GetNetwork());
    AJob.DBSFile.clear();
    ADocument.ReadSectionValues("Description", AJob.DBSFile);
}

std::unique_ptr<SMTThreadStruct> PrepareSMTJobRecord(SignalFile& ADocument,
                                                     const SeismogramPropertiesValues& AProperties,
                                                     const InversionJobOptions& AOptions) {
    auto job = std::make_unique<SMTThreadStruct>();
    const int usable = ADocument.PrepareInversionInput(job->NominalInput, job->AddParams);
    job->DepthTest = AOptions.DepthTest;
    if (job->DepthTest) PrepareDepthTest(*job, ADocument);
    if (usable < MinimumUsablePicks) {
        ShowWarning(InsufficientMarkersText);
        return nullptr;
    }
    job->BuildINP();
    job->NormType = AOptions.L2 ? 1 : 0;
    job->ThreadID = AOptions.ThreadID;
    FillJobRecord(*job, ADocument, AProperties, CurrentPreferences());
    job->JacknifeTest = AOptions.JacknifeTest;
    return job;
}

} // namespace Tavo

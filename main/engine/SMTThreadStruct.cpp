/*
 * Copies a whole job record, field by field, into an existing one. Input sets, additional data and
 * the network go through their own Assign, and every other field is assigned directly. The
 * target's ErrorFlag and StatusText are not copied.
 */
#include "main/engine/SMTThreadStruct.h"

namespace Tavo {

void SMTThreadStruct::Assign(const SMTThreadStruct& ASource)
{
    if (this == &ASource)
        return;
    ReverseOrientation = ASource.ReverseOrientation;
    ReverseX = ASource.ReverseX;
    ReverseY = ASource.ReverseY;
    ReversePolarization = ASource.ReversePolarization;
    NominalInput.Assign(ASource.NominalInput);
    // All MaxDepthVariants slots are copied, including those beyond the number of depth offsets.
    for (int k = 0; k < MaxDepthVariants; ++k)
        DepthInputs[k].Assign(ASource.DepthInputs[k]);
    AddParams.Assign(ASource.AddParams);
    for (int k = 0; k < MaxDepthVariants; ++k)
        DepthAddDatas[k].Assign(ASource.DepthAddDatas[k]);
    DepthOffsets = ASource.DepthOffsets;
    Date = ASource.Date;
    Operator = ASource.Operator;
    Description = ASource.Description;
    ThreadID = ASource.ThreadID;
    MBIFilename = ASource.MBIFilename;
    ShowCenter = ASource.ShowCenter;
    ShowStationNames = ASource.ShowStationNames;
    PlusColor = ASource.PlusColor;
    MinusColor = ASource.MinusColor;
    PlusSymbol = ASource.PlusSymbol;
    MinusSymbol = ASource.MinusSymbol;
    wu = ASource.wu;
    dc = ASource.dc;
    ax = ASource.ax;
    st = ASource.st;
    QualityFactorType = ASource.QualityFactorType;
    NormType = ASource.NormType;
    X = ASource.X;
    Y = ASource.Y;
    Z = ASource.Z;
    Longitude = ASource.Longitude;
    Latitude = ASource.Latitude;
    Depth = ASource.Depth;
    Data = ASource.Data;
    Czas = ASource.Czas;
    // Through Assign the target gets its own network copy.
    Network.Assign(ASource.Network);
    Wynik = ASource.Wynik;
    DBSFile = ASource.DBSFile;
    CovFile = ASource.CovFile;
    INPFile = ASource.INPFile;
    // The six result lists are copied together, so they keep the same, equal lengths as in the
    // source.
    SolutionTypes = ASource.SolutionTypes;
    SolutionDescriptions = ASource.SolutionDescriptions;
    FullSolutions = ASource.FullSolutions;
    TraceNullSolutions = ASource.TraceNullSolutions;
    DoubleCoupleSolutions = ASource.DoubleCoupleSolutions;
    RelativeDepths = ASource.RelativeDepths;
    DepthTest = ASource.DepthTest;
    JacknifeTest = ASource.JacknifeTest;
}

} // namespace Tavo

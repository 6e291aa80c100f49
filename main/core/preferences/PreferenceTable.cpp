/*
 * Describes each stored preference, and each control the preferences reach, as one ordered table.
 * A row gives the section and value name, the value kind, the default as text and the control
 * name. Spin, real and position rows may add a range. Rows whose section and value name are empty
 * give a default to controls that are never written. Several value names differ from their control
 * names (LoadMap for MapFile, Tomography's Filename, Enabled and Enabled1D for VelocityModelFile,
 * UseModel and UseModel1D), so the two kinds of name are not interchangeable.
 */
#include "main/core/preferences/PreferenceTable.h"

namespace Tavo {

namespace {

using K = PreferenceKind;

// Section, value name, kind, default, control, spin range. A control whose value name is empty is
// not stored. Spin boxes take their value only through their arrows; a stored value outside the
// range is brought into it.
const std::vector<PreferenceSetting> Table = {
    // Globals (the feature switches take effect at the next start)
    {"Globals", "FeatureTomography", K::Bool, "0", "FeatureTomography"},
    {"Globals", "FeatureSpectralAnalysis", K::Bool, "0", "FeatureSpectralAnalysis"},
    // Directory
    {"Directory", "InputDirectory", K::Path, "", "InputDirectory"},
    {"Directory", "OutputDirectory", K::Path, "", "OutputDirectory"},
    {"Directory", "NetworkDirectory", K::Path, "", "NetworkDirectory"},
    {"Directory", "ExportDirectory", K::Path, "", "ExportDirectory"},
    {"Directory", "PDFPath", K::Text, "", "PDFPath"},
    // NetConfig
    {"NetConfig", "ChCount", K::Int, "32", "ChCount"},
    {"NetConfig", "FRate", K::Int, "500", "FRate"},
    {"NetConfig", "DefaultOperator", K::Text, "Default", "DefaultOperator"},
    {"NetConfig", "V", K::Int, "5000", "V"},
    {"NetConfig", "Va", K::Int, "5900", "Va"},
    {"NetConfig", "Vb", K::Int, "5600", "Vb"},
    {"NetConfig", "AdditionalVADistance", K::Int, "300", "AdditionalVADistance"},
    {"NetConfig", "AdditionalVBDistance", K::Int, "500", "AdditionalVBDistance"},
    {"NetConfig", "aa", K::Int, "64", "aa"},
    {"NetConfig", "bb", K::Int, "72", "bb"},
    {"NetConfig", "dp", K::Int, "-4", "dp"},
    {"NetConfig", "dd", K::Int, "40", "dd"},
    {"NetConfig", "Q", K::Int, "400", "Q"},
    {"NetConfig", "Qa", K::Int, "400", "Qa"},
    {"NetConfig", "Qb", K::Int, "400", "Qb"},
    {"NetConfig", "UseQ", K::Bool, "0", "UseQ"},
    {"NetConfig", "UseQa", K::Bool, "0", "UseQa"},
    {"NetConfig", "UseQb", K::Bool, "0", "UseQb"},
    // Map
    {"Map", "ReverseOrientation", K::Bool, "0", "ReverseOrientation"},
    {"Map", "ReverseX", K::Bool, "0", "ReverseX"},
    {"Map", "ReverseY", K::Bool, "0", "ReverseY"},
    {"Map", "ShowStationsName", K::Bool, "1", "ShowStationsName"},
    {"Map", "ShowDistance", K::Bool, "1", "ShowDistance"},
    {"Map", "ShowCheckedStationOnly", K::Bool, "0", "ShowCheckedStationsOnly"},
    {"Map", "ShowRays", K::Bool, "1", "ShowRays"},
    {"Map", "MapExactness", K::Spin, "2", "MapExactness", {1, 10, 1, 0}},
    {"Map", "BorderFitting", K::Index, "1", "BorderFitting"},
    {"Map", "LoadMap", K::File, "", "MapFile"},
    // Seismograms
    {"Seismograms", "ZakresPomiarowy", K::Int, "5000", "ZakresPomiarowy"},
    {"Seismograms", "MagnificationFactorX", K::Spin, "20", "MagnificationFactorX", {1, 50, 1, 0}},
    {"Seismograms", "MagnificationFactorY", K::Spin, "20", "MagnificationFactorY", {1, 50, 1, 0}},
    {"Seismograms", "DateAxis", K::Bool, "0", "DateAxis"},
    {"Seismograms", "SamplesAxis", K::Bool, "0", "SamplesAxis"},
    {"Seismograms", "ShowReport", K::Bool, "0", "ShowReport"},
    {"Seismograms", "JacknifeTest", K::Bool, "0", "JacknifeTest"},
    {"Seismograms", "DepthTest", K::Bool, "0", "DepthTest"},
    {"Seismograms", "Depths", K::Text, "-60.0|-50.0|-40.0|-30.0|-20.0|-10.0|10.0|20.0|30.0|40.0|50.0|60.0", "Depths"},
    {"Seismograms", "CommandLine", K::Text, "LGCD_VOLTAGE_RANGE=5000;", "CommandLine"},
    {"Seismograms", "PWaveName", K::Text, "Po", "PWaveName"},
    {"Seismograms", "PWaveVelocity", K::Real, "5600", "PWaveVelocity", {10, 10000, 100, 0}},
    {"Seismograms", "PSRatio", K::Real, "1.73", "PSRatio", {1, 4, 0.01, 2}},
    {"Seismograms", "MultipleChannelPicking", K::Bool, "0", "MultipleChannelPicking"},
    {"Seismograms", "RemoveMean", K::Bool, "0", "RemoveMean"},
    {"Seismograms", "RemoveTrend", K::Bool, "0", "RemoveTrend"},
    {"Seismograms", "MovingAverageFilter", K::Bool, "0", "MovingAverageFilter"},
    {"Seismograms", "MAvFilterLength", K::Spin, "50", "MAvFilterLength", {5, 500, 5, 0}},
    {"Seismograms", "HPFilter", K::Bool, "0", "HPFilter"},
    {"Seismograms", "HPOrder", K::Spin, "2", "HPOrder", {1, 20, 1, 0}},
    {"Seismograms", "HPCutoff", K::Real, "1.0", "HPCutoff", {0.01, 1000000, 1, 2}},
    {"Seismograms", "HPTwoPass", K::Bool, "1", "HPTwoPass"},
    {"Seismograms", "LPFilter", K::Bool, "0", "LPFilter"},
    {"Seismograms", "LPOrder", K::Spin, "2", "LPOrder", {1, 20, 1, 0}},
    {"Seismograms", "LPCutoff", K::Real, "60.0", "LPCutoff", {0.01, 1000000, 1, 2}},
    {"Seismograms", "LPTwoPass", K::Bool, "1", "LPTwoPass"},
    {"Seismograms", "AmplificationFactor", K::Real, "1.00", "AmplificationFactor", {0, 1000000, 1, 4}},
    {"Seismograms", "TimeWindowZoom", K::Spin, "10", "TimeWindowZoom", {1, 30, 1, 0}},
    {"Seismograms", "TimeWindowForwardFast", K::Spin, "8", "TimeWindowForwardFast", {1, 30, 1, 0}},
    {"Seismograms", "TimeWindowForwardSlow", K::Spin, "2", "TimeWindowForwardSlow", {1, 30, 1, 0}},
    // Seismogram (singular)
    {"Seismogram", "TreatAsL", K::Bool, "0", "TreatAsL"},
    // Other
    {"Other", "AutoViewResult", K::Bool, "1", "AutoViewResult"},
    {"Other", "OldStyleMenu", K::Bool, "0", "OldStyleMenu"},
    {"Other", "GraphColor", K::Colour, "16777215", "GraphColor"},
    {"Other", "PlotColor", K::Colour, "8388608", "PlotColor"},
    {"Other", "ZoomColor", K::Colour, "32768", "ZoomColor"},
    {"Other", "MarkerColor", K::Colour, "255", "MarkerColor"},
    {"Other", "SolutionColor", K::Colour, "8421504", "SolutionColor"},
    {"Other", "SolutionColorPrinter", K::Colour, "12632256", "SolutionColorPrinter"},
    {"Other", "AxesColor", K::Colour, "0", "AxesColor"},
    {"Other", "SelectionColor", K::Colour, "16771030", "SelectionColor"},
    {"Other", "SelectionFrameColor", K::Colour, "16711680", "SelectionFrameColor"},
    {"Other", "BackgroundColor", K::Colour, "16777215", "BackgroundColor"},
    {"Other", "DisabledFontColor", K::Colour, "12632256", "DisabledFontColor"},
    {"Other", "EnabledFontColor", K::Colour, "0", "EnabledFontColor"},
    {"Other", "IconBackgroundColor", K::Colour, "14737632", "IconBackgroundColor"},
    // ParFile: the beach-ball drawing
    {"ParFile", "qf", K::Index, "1", "qf"},
    {"ParFile", "wu", K::Index, "0", "wu"},
    {"ParFile", "st", K::Bool, "1", "st"},
    {"ParFile", "ax", K::Bool, "1", "ax"},
    {"ParFile", "dc", K::Bool, "1", "dc"},
    {"ParFile", "ShowStationNames", K::Bool, "1", "ShowStationNames"},
    {"ParFile", "ShowCenter", K::Bool, "1", "ShowCenter"},
    {"ParFile", "PlusSymbol", K::Index, "2", "PlusSymbol"},
    {"ParFile", "MinusSymbol", K::Index, "2", "MinusSymbol"},
    {"ParFile", "PlusColor", K::Colour, "255", "PlusColor"},
    {"ParFile", "MinusColor", K::Colour, "16711680", "MinusColor"},
    // MarkerProperties
    {"MarkerProperties", "UseKeyboardShortcuts", K::Bool, "1", "UseKeyboardShortcuts"},
    {"MarkerProperties", "AICBefore", K::Spin, "250", "AICBefore", {20, 1000, 5, 0}},
    {"MarkerProperties", "AICAfter", K::Spin, "100", "AICAfter", {20, 1000, 5, 0}},
    {"MarkerProperties", "AICShift", K::Spin, "4", "AICShift", {2, 20, 1, 0}},
    // Tomography
    {"Tomography", "Filename", K::File, "", "VelocityModelFile"},
    {"Tomography", "Enabled", K::Bool, "0", "UseModel"},
    {"Tomography", "Enabled1D", K::Bool, "0", "UseModel1D"},
    {"Tomography", "DepthData", K::Text, "0.00|3.00|8.00|20.00|22.00", "DepthData"},
    {"Tomography", "VelocityData", K::Text, "4.10|5.47|5.75|6.02|7.90", "VelocityData"},
    // Cairo
    {"Cairo", "UseCairo", K::Bool, "0", "UseCairo"},
    // Advanced
    {"Advanced", "MaxCircleRadius", K::Spin, "16000", "MaxCircleRadius", {10, 100000, 10, 1}},
    {"Advanced", "MinCircleRadius", K::Spin, "2000", "MinCircleRadius", {10, 100000, 10, 0}},
    {"Advanced", "RadiusStep", K::Spin, "2000", "RadiusStep", {10, 100000, 10, 0}},
    {"Advanced", "MarginValue", K::Real, "0.05", "MarginValue", {0, 0.3, 0.01, 2}},
    {"Advanced", "IgnoreAOI", K::Bool, "0", "IgnoreAOI"},
    {"Advanced", "IgnoreQSF12", K::Bool, "0", "IgnoreQSF12"},
    {"Advanced", "UpdateMessage", K::Bool, "0", "UpdateMessage"},
    {"Advanced", "AdditionalStats", K::Bool, "1", "AdditionalStats"},
    {"Advanced", "SuppressHighAOI", K::Bool, "0", "SuppressHighAOI"},
    {"Advanced", "Density", K::Int, "2900", "Density"},
    {"Advanced", "DoNotSelect", K::Bool, "0", "DoNotSelect"},
    {"Advanced", "LoadDlls", K::Bool, "0", "LoadDlls"},
    {"Advanced", "InMemoryScale", K::Position, "1", "InMemoryScale", {1, 8, 1, 0}},
    {"Advanced", "DefaultFontName", K::Text, "Arial CE", "DefaultFontName"},
    {"Advanced", "UpdateChannelStatus", K::Index, "2", "UpdateChannelStatus"},
    {"Advanced", "DefaultMargin", K::Real, "0.5", "DefaultMargin"},
    {"Advanced", "Force8Bit", K::Bool, "0", "Force8Bit"},
    {"Advanced", "SMTHints", K::Bool, "1", "SMTHints"},
    {"Advanced", "ShowVersionInfo", K::Bool, "1", "ShowVersionInfo"},
    {"Advanced", "Antialiasing", K::Bool, "0", "Antialiasing"},
    {"Advanced", "AskSurroundSelection", K::Bool, "0", "AskSurroundSelection"},
    {"Advanced", "ForceReadLoc", K::Bool, "0", "ForceReadLoc"},
    {"Advanced", "AutosaveMarkers", K::Bool, "0", "AutosaveMarkers"},
    // Controls that are never stored. The three channel-status radio buttons mirror
    // UpdateChannelStatus (2 ticks the third).
    {"", "", K::Bool, "0", "ChannelDefaultStatus1"},
    {"", "", K::Bool, "0", "ChannelDefaultStatus2"},
    {"", "", K::Bool, "1", "ChannelDefaultStatus3"},
    // Colours of the deviation bars of the spectral output list.
    {"", "", K::Colour, "11579647", "VPlusColor"},
    {"", "", K::Colour, "16756912", "VMinusColor"},
};

} // namespace

// Returns the table by reference, in source order grouped by section; the vector is built at
// static initialisation and never changes.
const std::vector<PreferenceSetting>& PreferenceSettings() { return Table; }

// Linear search by exact, case-sensitive control name that returns the first matching row. It also
// finds rows that are never stored, whose value name is empty. Every row has a control name, so an
// empty AControl finds nothing. The pointer refers into the static vector.
const PreferenceSetting* FindPreferenceByControl(std::string_view AControl) {
    for (const PreferenceSetting& setting : Table)
        if (setting.Control == AControl) return &setting;
    return nullptr;
}

} // namespace Tavo

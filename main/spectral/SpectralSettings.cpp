/*
 * Describes each spectral-analysis setting once, as a table entry holding its store key, XML param
 * name, frame control, kind, range, step, the settings-element version that brought it in, and a
 * member pointer to exactly one SpectralSettings field. Clamping, loading from and saving to the
 * settings store, writing the XML element and importing it all walk that one table and branch on
 * whichever member pointer is set. Adding an entry to BuildTable is enough to carry a new field
 * through every path, and the entry order is the order of params in the XML element. Loading
 * clamps every number into range, while importing clamps reals but rejects integers that fall
 * outside their range.
 */
#include "main/spectral/SpectralSettings.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/spectral/SpectralFiles.h"

#include <cmath>
#include <filesystem>

namespace Tavo {

// The section name under which LoadSpectralSettings and SaveSpectralSettings read and write every
// key of the table.
const char* const SpectralSettingsSection = "SpectralAnalysis";
const char* const SpectralSettingsFileName = "spectral_analysis_settings.xml";
// One text per IntegrateAfter value, indexed 0 .. 5, which matches the range given to that field's
// table entry.
const char* const IntegrateAfterNames[6] = {"immediately (before 1)",       "after component correction (after 1)",
                                            "after mean removal (after 2)", "after trend removal (after 3)",
                                            "after taper (after 4)",        "after cosine taper (after 5)"};

namespace {

using S = SpectralSettings;
using K = SpectralSettingKind;

// Each builder fills exactly one of the four member pointers and leaves the rest null, which is
// what lets every loop below test the pointers one by one without checking Kind.
SpectralSettingInfo B(const char* AKey, const char* AXml, const char* AControl, bool S::*AField,
                      double AVersion = 1.0) {
    // A bool gets range 0 .. 1 with step 1, which Clamp never uses. Version defaults to 1.0 so
    // that older options are always read on import, and only options given 1.1 or 1.2 can be
    // skipped.
    return {AKey, AXml, AControl, K::Bool, 0, 1, 1, AVersion, AField, nullptr, nullptr, nullptr};
}
SpectralSettingInfo I(const char* AKey, const char* AXml, const char* AControl, K AKind, int S::*AField,
                      double AMin, double AMax) {
    // Integers always carry version 1.0, so ImportSpectralSettings always reads them and never
    // resets them. Kind tells a drop-down index apart from a spin-edit count.
    return {AKey, AXml, AControl, AKind, AMin, AMax, 1, 1.0, nullptr, AField, nullptr, nullptr};
}
SpectralSettingInfo R(const char* AKey, const char* AXml, const char* AControl, double S::*AField, double AMin,
                      double AMax, double AStep) {
    // The step is the spin-edit increment, and only Minimum and Maximum are used by ClampReal.
    return {AKey, AXml, AControl, K::Real, AMin, AMax, AStep, 1.0, nullptr, nullptr, AField, nullptr};
}
SpectralSettingInfo T(const char* AKey, const char* AXml, const char* AControl, std::string S::*AField) {
    // Texts are stamped version 1.2, so an imported element of version 1.0 or 1.1 resets them to
    // their defaults instead of reading them. The range of 0 .. 0 is never consulted, because
    // Clamp skips text fields.
    return {AKey, AXml, AControl, K::Text, 0, 0, 0, 1.2, nullptr, nullptr, nullptr, AField};
}

// The order here is the param order of the XML element. Changing it changes the files that are
// written, while import looks params up by name.
std::vector<SpectralSettingInfo> BuildTable() {
    return {
        B("RemoveMean", "remove_mean", "cbRemoveMean", &S::RemoveMean),
        B("RemoveMeanDisplacement", "remove_mean_displacement", "cbRemoveMeanDisplacement",
          &S::RemoveMeanDisplacement),
        B("MaximizeGraph", "maximize_graph", "cbMaximizeGraph", &S::MaximizeGraph),
        B("XLinearScale", "x_linear_scale", "cbXLinearScale", &S::XLinearScale),
        B("YLinearScale", "y_linear_scale", "cbYLinearScale", &S::YLinearScale),
        B("ShowDisplacement", "show_displacement", "cbShowDisplacement", &S::ShowDisplacement),
        B("EqualAxes", "equal_axes", "cbEqualAxes", &S::EqualAxes),
        B("OmegaLines", "omega_lines", "cbOmegaLines", &S::OmegaLines),
        B("Detrend", "detrend", "cbDetrend", &S::Detrend),
        B("UseTaper", "use_taper", "cbUseTaper", &S::UseTaper),
        B("UseTaperDisplacement", "use_taper_displacement", "cbUseTaperDisplacement", &S::UseTaperDisplacement),
        B("DetrendDisplacement", "detrend_displacement", "cbDetrendDisplacement", &S::DetrendDisplacement),
        B("ExportInputIntegratedWaveform", "export_input_integrated_waveform", "cbExportInputIntegratedWaveform",
          &S::ExportInputIntegratedWaveform),
        B("ExportInputWaveform", "export_input_waveform", "cbExportInputWaveform", &S::ExportInputWaveform),
        B("ExportDisplacementSpectrum", "export_displacement_spectrum", "cbExportDisplacementSpectrum",
          &S::ExportDisplacementSpectrum),
        B("ExportVelocitySpectrum", "export_velocity_spectrum", "cbExportVelocitySpectrum",
          &S::ExportVelocitySpectrum),
        B("CorrectAttenuation", "correct_attenuation", "cbCorrectAttenuation", &S::CorrectAttenuation),
        B("ShowCornerFrequency", "show_corner_frequency", "cbShowCornerFrequency", &S::ShowCornerFrequency),
        B("ShowSpectralLevel", "show_spectral_level", "cbShowSpectralLevel", &S::ShowSpectralLevel),
        B("LockAnalysis", "lock_analysis", "cbLockAnalysis", &S::LockAnalysis),
        B("CheckedOnly", "checked_only", "cbCheckedOnly", &S::CheckedOnly),
        B("CurrentOnly", "current_only", "cbCurrentOnly", &S::CurrentOnly),
        B("LockedOnly", "locked_only", "cbLockedOnly", &S::LockedOnly),
        B("ExportBrisuta", "export_brisuta", "cbExportBrisuta", &S::ExportBrisuta),
        B("UseCutoffFrequency", "use_cutoff_frequency", "cbUseCutoffFrequency", &S::UseCutoffFrequency),
        B("UseMadariaga", "use_madariaga", "cbUseMadariaga", &S::UseMadariaga),
        B("CosineTaper", "cosine_taper", "cbCosineTaper", &S::CosineTaper),
        B("CosineTaperDisplacement", "cosine_taper_displacement", "cbCosineTaperDisplacement",
          &S::CosineTaperDisplacement),
        B("SingleComponentCorrection", "single_component_correction", "cbSingleComponentCorrection",
          &S::SingleComponentCorrection),
        B("DynamicLength", "dynamic_length", "cbDynamicLength", &S::DynamicLength),

        R("Percentage", "percentage", "sePercentage", &S::Percentage, 0, 1, 0.05),
        R("PercentageDisplacement", "percentage_displacement", "sePercentageDisplacement",
          &S::PercentageDisplacement, 0, 1, 0.05),
        R("QualityFactor", "quality_factor", "seQualityFactor", &S::QualityFactor, 0, 1000, 20),
        R("QualityFactorS", "quality_factor_s", "seQualityFactorS", &S::QualityFactorS, 0, 1000, 20),
        R("QualityFactorP", "quality_factor_p", "seQualityFactorP", &S::QualityFactorP, 0, 1000, 20),
        R("Velocity", "velocity", "seVelocity", &S::Velocity, 1, 10000, 20),
        R("VelocityP", "velocity_p", "seVelocityP", &S::VelocityP, 1, 10000, 20),
        R("VelocityS", "velocity_s", "seVelocityS", &S::VelocityS, 1, 10000, 20),
        R("Density", "density", "seDensity", &S::Density, 1, 10000, 20),
        R("VelocityInSource", "velocity_in_source", "seVelocityInSource", &S::VelocityInSource, 1, 10000, 20),
        R("VelocityInSourceS", "velocity_in_source_s", "seVelocityInSourceS", &S::VelocityInSourceS, 1, 10000, 20),
        R("VelocityInSourceP", "velocity_in_source_p", "seVelocityInSourceP", &S::VelocityInSourceP, 1, 10000, 20),
        // The frame's control names cross over: seRc holds the free-surface correction and
        // seFc* the radiation corrections.
        R("Fc", "fc", "seRc", &S::Fc, 0, 2, 0.1),
        R("Rc", "rc", "seFc", &S::Rc, 0, 1, 0.01),
        R("RcS", "rcs", "seFcS", &S::RcS, 0, 1, 0.01),
        R("RcP", "rcp", "seFcP", &S::RcP, 0, 1, 0.01),
        R("Sc", "sc", "seSc", &S::Sc, 0, 2, 0.1),
        R("RadiusDefault", "radius_default", "seRadiusDefault", &S::RadiusDefault, 0, 10, 0.01),
        R("RadiusP", "radius_p", "seRadiusP", &S::RadiusP, 0, 10, 0.01),
        R("RadiusS", "radius_s", "seRadiusS", &S::RadiusS, 0, 10, 0.01),
        R("CutoffFrequency", "cutoff_frequency", "seCutoffFrequency", &S::CutoffFrequency, 0, 10000000, 2),

        I("TaperType", "taper_type", "cbTaperType", K::Index, &S::TaperType, 0, 5),
        I("TaperTypeDisplacement", "taper_type_displacement", "cbTaperTypeDisplacement", K::Index,
          &S::TaperTypeDisplacement, 0, 5),
        I("CosineTaperLength", "cosine_taper_length", "seCosineTaperLength", K::Integer, &S::CosineTaperLength, 1,
          255),
        I("CosineTaperLengthDisplacement", "cosine_taper_length_displacement", "seCosineTaperLengthDisplacement",
          K::Integer, &S::CosineTaperLengthDisplacement, 1, 255),
        I("FFTLengthExponent", "fft_length_exponent", "seFFTLengthExponent", K::Integer, &S::FFTLengthExponent, 6,
          18),
        I("IntegrateAfter", "integrate_after", "cbIntegrateAfter", K::Index, &S::IntegrateAfter, 0, 5),

        B("ExportRawInputWaveform", "export_input_waveform_raw", "cbExportRawInputWaveform",
          &S::ExportRawInputWaveform, 1.1),
        B("ExportSettings", "export_settings", "cbExportSettings", &S::ExportSettings, 1.1),
        B("UseMarkerColours", "use_marker_colours", "cbUseMarkerColours", &S::UseMarkerColours, 1.2),
        B("FixedX", "fixedx", "cbFixedX", &S::FixedX, 1.2),
        B("FixedY", "fixedy", "cbFixedY", &S::FixedY, 1.2),
        T("XMin", "xmin", "edXMin", &S::XMin),
        T("XMax", "xmax", "edXMax", &S::XMax),
        T("YMin", "ymin", "edYMin", &S::YMin),
        T("YMax", "ymax", "edYMax", &S::YMax),
    };
}

// The default settings, for reals that must fall back to theirs.
const SpectralSettings& Defaults() {
    // A function-local static is built on first use and then shared, so ClampReal and
    // ImportSpectralSettings compare against one unchanging default object.
    static const SpectralSettings defaults;
    return defaults;
}

// Clamps a real into its entry's Minimum .. Maximum range. For example, QualityFactor 1500 becomes
// 1000 and Percentage -0.2 becomes 0.
double ClampReal(const SpectralSettingInfo& AInfo, double AValue) {
    // NaN and infinities are caught before fmin/fmax, which would otherwise quietly pass an
    // infinity through as a bound or drop a NaN. Such a value takes the field's default, so an
    // infinite Velocity becomes 5700.
    if (!std::isfinite(AValue)) return Defaults().*AInfo.RealField;
    return std::fmin(std::fmax(AValue, AInfo.Minimum), AInfo.Maximum);
}

int ClampInt(const SpectralSettingInfo& AInfo, int AValue) {
    // The bounds are stored as doubles and cast back to int. For example, FFTLengthExponent 20
    // becomes 18 and 3 becomes 6.
    if (AValue < AInfo.Minimum) return int(AInfo.Minimum);
    if (AValue > AInfo.Maximum) return int(AInfo.Maximum);
    return AValue;
}

} // namespace

const std::vector<SpectralSettingInfo>& SpectralSettingTable() {
    // The table is built once, on first call, and handed out by reference, so every caller shares
    // the same entries in the same order.
    static const std::vector<SpectralSettingInfo> table = BuildTable();
    return table;
}

// Only integer and real fields are touched; bools and texts pass through as they are.
void SpectralSettings::Clamp() {
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        if (info.IntField) this->*info.IntField = ClampInt(info, this->*info.IntField);
        if (info.RealField) this->*info.RealField = ClampReal(info, this->*info.RealField);
    }
}

// Each read gets the field's current default as its fallback, so a key that is missing leaves the
// default in place.
SpectralSettings LoadSpectralSettings(const SettingsStore& AStore) {
    SpectralSettings s;
    const char* section = SpectralSettingsSection;
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        if (info.BoolField) s.*info.BoolField = AStore.ReadBool(section, info.Key, s.*info.BoolField);
        if (info.IntField) s.*info.IntField = AStore.ReadInteger(section, info.Key, s.*info.IntField);
        // The quality factors too are read as reals: an imported 412.5 must come back as it was.
        if (info.RealField) s.*info.RealField = AStore.ReadFloat(section, info.Key, s.*info.RealField);
        // Texts are taken as stored; no check is made that they parse as numbers.
        if (info.TextField) s.*info.TextField = AStore.ReadString(section, info.Key, s.*info.TextField);
    }
    // Clamping happens after every read, so a store holding out-of-range values still yields
    // settings inside every control's range.
    s.Clamp();
    return s;
}

// The writes go through a SettingsBatch, and Commit is reached only after all of them succeed. An
// OrvException from any write skips Commit and returns false, while exceptions of other types
// escape this function.
bool SaveSpectralSettings(SettingsStore& AStore, const SpectralSettings& ASettings) {
    const char* section = SpectralSettingsSection;
    try {
        SettingsBatch batch(AStore);
        for (const SpectralSettingInfo& info : SpectralSettingTable()) {
            if (info.BoolField) AStore.WriteBool(section, info.Key, ASettings.*info.BoolField);
            if (info.IntField) AStore.WriteInteger(section, info.Key, ASettings.*info.IntField);
            if (info.RealField) AStore.WriteFloat(section, info.Key, ASettings.*info.RealField);
            if (info.TextField) AStore.WriteString(section, info.Key, ASettings.*info.TextField);
        }
        batch.Commit();
        return true;
    } catch (const Orvanda::OrvException&) {
        return false;
    }
}

// The cursor is saved because XMLAddChild leaves it on the new element, which is where the
// attributes and params that follow are added. Restoring it means the caller's later additions
// land beside this element, not inside it.
XMLNode WriteSpectralSettingsXML(XMLExporter& ADoc, const SpectralSettings& ASettings) {
    const XMLNode parent = ADoc.CurrentNode;
    const XMLNode element = XMLAddChild(ADoc, "settings");
    XMLAddAttribute(ADoc, "module", "spectral_analysis");
    // This version is what ImportSpectralSettings compares against each entry's Version when
    // deciding which params to expect.
    XMLAddAttribute(ADoc, "version", "1.2");
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        if (info.BoolField) XMLAddBoolParam(ADoc, info.XmlName, ASettings.*info.BoolField);
        if (info.IntField) XMLAddIntegerParam(ADoc, info.XmlName, ASettings.*info.IntField);
        if (info.RealField) XMLAddFloatParam(ADoc, info.XmlName, ASettings.*info.RealField);
        if (info.TextField) XMLAddTextParam(ADoc, info.XmlName, ASettings.*info.TextField);
    }
    ADoc.CurrentNode = parent;
    return element;
}

// The whole document is built in memory and turned into text before WriteSpectralFile is called,
// so a failure while building never touches the file. Only OrvException is turned into false.
bool ExportSpectralSettings(const std::string& AFileName, const SpectralSettings& ASettings) {
    try {
        XMLExporter doc;
        XMLWriteHeader(doc, "settings");
        doc.AddSection("data");
        WriteSpectralSettingsXML(doc, ASettings);
        WriteSpectralFile(AFileName, doc.ToText());
        return true;
    } catch (const Orvanda::OrvException&) {
        return false;
    }
}

// The two checks that return false come before any param is read. Errors raised after that are not
// caught here, so they reach the caller while ASettings is still untouched.
bool ImportSpectralSettings(const std::string& AFileName, SpectralSettings& ASettings) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(AFileName, error)) return false;
    XMLExporter doc;
    if (!doc.Open(AFileName, "settings")) return false;
    if (XMLGetAttribute(doc, "module") != "spectral_analysis") return false;
    // The element's own version decides which of the newer params must be present.
    const double version = XMLReadVersion(doc);

    // Read into a copy so that a failure half-way changes nothing.
    SpectralSettings s = ASettings;
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        // The epsilon lets a version read back as a value like 1.1999999 still count as 1.2. For
        // example, a 1.1 file reads ExportRawInputWaveform and ExportSettings (1.1 > 1.1 + 1e-9 is
        // false) but resets the 1.2 options.
        if (info.Version > 1.0 && info.Version > version + 1e-9) {
            // Options added after the element's version take their defaults.
            if (info.BoolField) s.*info.BoolField = false;
            if (info.TextField) s.*info.TextField = Defaults().*info.TextField;
            continue;
        }
        if (info.BoolField) s.*info.BoolField = XMLReadBoolParam(doc, info.XmlName);
        // Reals are clamped rather than rejected, so an out-of-range quality factor is still
        // imported, pulled back to the nearest bound.
        if (info.RealField) s.*info.RealField = ClampReal(info, XMLReadFloatParam(doc, info.XmlName));
        if (info.TextField) s.*info.TextField = XMLReadTextParam(doc, info.XmlName);
        if (info.IntField) {
            const int value = XMLReadIntegerParam(doc, info.XmlName);
            // Integers are rejected, unlike reals: a value that clamping would change throws an
            // out-of-range error naming the param and its bounds. For example, an IntegrateAfter
            // of 7 against the range 0 .. 5.
            if (value != ClampInt(info, value))
                throw Orvanda::OrvEOutOfRange(("Value " + IntToStr(value) + " of <" + info.XmlName +
                                               "> is out of range " + IntToStr(int(info.Minimum)) + ".." +
                                               IntToStr(int(info.Maximum)) + ".")
                                                  .c_str());
            s.*info.IntField = value;
        }
    }
    // ASettings is written only here, after every param has been read, so any throw above leaves
    // the caller's settings exactly as they were.
    ASettings = s;
    return true;
}

} // namespace Tavo

// The selection and source-parameter records and their XML forms.
#include "main/spectral/Selection.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <sstream>

using namespace Tavo;

namespace {

// The document's text parsed again.
pugi::xml_document Parse(const XMLExporter& ADoc) {
    // If loading fails, EXPECT_TRUE records it and the empty document is still returned. Later
    // child() and attribute() calls then give null nodes with empty values, so the checks fail
    // instead of crashing.
    pugi::xml_document doc;
    const std::string text = ADoc.ToText();
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
    return doc;
}

// Finds the first `param` child whose name attribute matches. If there is none, pugixml hands back
// a null node, whose value() is an empty string, so a missing parameter shows up as a mismatch
// against "".
std::string Param(pugi::xml_node AElement, const char* AName) {
    return AElement.find_child_by_attribute("param", "name", AName).attribute("value").value();
}

// The numbers of a `vector` element, one per text line.
std::vector<double> Numbers(pugi::xml_node AVector) {
    std::vector<double> values;
    // child_value() is the element's first text child; extraction splits on any whitespace and
    // stops at the first token that is not a number.
    std::istringstream in(AVector.child_value());
    for (double v; in >> v;) values.push_back(v);
    return values;
}

// Names come in document order, so comparing them checks both which optional parts were written
// and where they sit.
std::vector<std::string> ChildNames(pugi::xml_node AElement) {
    std::vector<std::string> names;
    for (pugi::xml_node child : AElement.children()) names.push_back(child.name());
    return names;
}

// Each field gets a distinct value so it can be recognised in the XML. The three time samples and
// two spectral points reappear later as the length attributes 3 and 2 of the waveform and spectrum
// elements.
Selection Sample() {
    Selection s;
    s.FileName = "event.mbi";
    s.Channel = 5;
    s.Serial = 7;
    s.Name = "Selection05:08";
    s.Length = 3;
    s.SampleRate = 500;
    s.Locked = true;
    s.Distance = 1234.5;
    s.PathQualityFactor = 412.5;
    s.AttenuationCorrected = true;
    s.StartMarker.Name = "P";
    s.StartTime = 1.25;
    s.EndMarker.Name = "Pend";
    s.EndTime = 1.254;
    s.TimeAxis = {1.25, 1.252, 1.254};
    s.RawVelocity = {1, 2, 3};
    s.VelocityTrace = {4, 5, 6};
    s.DisplacementTrace = {7, 8, 9};
    s.VelocityFrequencies = {0, 10};
    s.VelocityAmplitudes = {0.5, 0.25};
    s.DisplacementFrequencies = {0, 10};
    s.DisplacementAmplitudes = {0.125, 0.0625};
    s.Final.corner_frequency = 4.5;
    s.Final.moment_magnitude = 1.5;
    return s;
}

} // namespace

// A default SourceParameters writes version 1.1 and eleven params in a fixed order, all "0" except
// index 5, moment_magnitude, which is "-100". A default Selection starts checked, unlocked and
// with both spectra empty.
TEST(SelectionRecord, NewRecordsHoldTheirStartValues) {
    XMLExporter doc;
    SourceParameters().WriteXML(doc);
    const auto xml = Parse(doc);
    const pugi::xml_node p = xml.child("tavo").child("source_parameters");
    EXPECT_STREQ(p.attribute("version").value(), "1.1");
    const char* order[] = {"j",      "k",      "corner_frequency", "spectral_level", "seismic_moment",
                           "moment_magnitude", "energy", "radius", "stress_drop", "apparent_stress",
                           "average_displacement"};
    std::size_t i = 0;
    for (pugi::xml_node param : p.children("param")) {
        // Stops before indexing past `order` if more params are written than names are listed.
        ASSERT_LT(i, std::size(order));
        EXPECT_STREQ(param.attribute("name").value(), order[i]);
        EXPECT_STREQ(param.attribute("value").value(), i == 5 ? "-100" : "0");
        ++i;
    }
    // Catches the opposite case, fewer params than names.
    EXPECT_EQ(i, std::size(order));

    const Selection s;
    EXPECT_TRUE(s.Checked);
    EXPECT_FALSE(s.Locked);
    EXPECT_EQ(s.GetSpectrumLength(false), 0u);
    EXPECT_EQ(s.GetSpectrumLength(true), 0u);
    EXPECT_EQ(s.GetFrequencies(true), nullptr);
}

// The second SetSpectrum must replace the first, not append to it: the 16-point FFT leaves 8 bins
// with a step of 100/16 = 6.25 Hz. The expected 0.01 at bin 3 equals the impulse height 1 divided
// by the rate 100.
TEST(SelectionRecord, SpectraAreReplacedAndCheckedForLength) {
    Selection s;
    Orvanda::fft_data first, second;
    const double samples[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    Orvanda::AmplitudeSpectrum(samples, 8, 8, 100, first);
    Orvanda::AmplitudeSpectrum(samples, 8, 16, 100, second);
    s.SetSpectrum(first, true);
    s.SetSpectrum(second, true);
    ASSERT_EQ(s.GetSpectrumLength(true), 8u);
    EXPECT_EQ(s.GetFrequencies(true)[1], 100.0 / 16);
    EXPECT_EQ(s.GetAmplitudes(true)[3], 0.01);
    // Setting the spectrum for true leaves the false one untouched and empty.
    EXPECT_EQ(s.GetSpectrumLength(false), 0u);
    s.VelocityFrequencies.push_back(1);
    // Growing VelocityFrequencies without VelocityAmplitudes makes the lengths disagree, and
    // GetSpectrumLength(false) throws instead of returning either size.
    EXPECT_THROW(s.GetSpectrumLength(false), Orvanda::OrvEOperationAborted);
}

// The three points fit Mw = (log10 M0 − 9.1) / 1.5; for example 10^13 gives (13 − 9.1) / 1.5 =
// 2.6.
TEST(SelectionRecord, MomentMagnitude) {
    EXPECT_NEAR(Selection::CalcMw(std::pow(10.0, 9.1)), 0.0, 1e-12);
    EXPECT_NEAR(Selection::CalcMw(std::pow(10.0, 10.6)), 1.0, 1e-12);
    EXPECT_NEAR(Selection::CalcMw(1e13), 2.6, 1e-12);
}

// The same sample is written with all five flags off, then on. The input and output parts appear
// either way; waveforms and spectra appear only with the flags on.
TEST(SelectionRecord, XmlWithAllOptionalPartsOffAndOn) {
    const Selection s = Sample();
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        XMLExporter doc;
        const XMLNode before = doc.CurrentNode;
        s.WriteXML(doc, all, all, all, all, all);
        // WriteXML must leave the exporter's current node where it found it, so later writes do
        // not nest inside the selection.
        EXPECT_EQ(doc.CurrentNode, before);
        const auto xml = Parse(doc);
        const pugi::xml_node sel = xml.child("tavo").child("selection");
        // The id comes from Serial (7), not from Channel (5).
        EXPECT_STREQ(sel.attribute("id").value(), "7");
        EXPECT_STREQ(sel.attribute("locked").value(), "true");
        EXPECT_STREQ(sel.attribute("checked").value(), "true");
        EXPECT_STREQ(sel.attribute("name").value(), "Selection05:08");
        EXPECT_STREQ(sel.attribute("version").value(), "1.0");

        const pugi::xml_node input = sel.child("input");
        EXPECT_EQ(Param(input, "distance"), "1234.5");
        EXPECT_EQ(Param(input, "samplerate"), "500");
        EXPECT_EQ(Param(input, "qualityfactor"), "412.5");
        EXPECT_EQ(Param(input, "correct_for_attenuation"), "true");
        // Sample never sets this flag, so "false" is the default value.
        EXPECT_EQ(Param(input, "use_cutoff_frequency"), "false");
        std::vector<std::string> markerTimes;
        for (pugi::xml_node m : input.children("marker")) markerTimes.push_back(m.attribute("time").value());
        // The markers carry StartTime and then EndTime, in that order.
        EXPECT_EQ(markerTimes, (std::vector<std::string>{"1.25", "1.254"}));

        std::vector<std::string> stages;
        for (pugi::xml_node p : sel.child("output").children("source_parameters"))
            stages.push_back(std::string(p.attribute("domain").value()) + "/" + p.attribute("stage").value());
        EXPECT_EQ(stages, (std::vector<std::string>{"time/final", "frequency/final",
                                                    "frequency/before_attenuation_correction"}));
        // The second stage, frequency/final, is the one that carries Final, here corner frequency
        // 4.5.
        EXPECT_EQ(Param(sel.child("output").child("source_parameters").next_sibling(), "corner_frequency"), "4.5");

        if (!all) {
            EXPECT_EQ(ChildNames(sel), (std::vector<std::string>{"input", "output"}));
            continue;
        }
        EXPECT_EQ(ChildNames(sel), (std::vector<std::string>{"input", "output", "waveform", "waveform", "waveform",
                                                             "spectrum", "spectrum"}));
        std::vector<std::string> kinds;
        for (pugi::xml_node w = sel.child("output").next_sibling(); w; w = w.next_sibling())
            kinds.push_back(std::string(w.attribute("type").value()) + "/" + w.attribute("subtype").value() + "/" +
                            w.attribute("length").value() + "/" + w.attribute("sample_rate").value());
        // The three waveforms have length 3 and rate 500. The two spectra have length 2 and no
        // sample_rate attribute, so it reads as an empty string.
        EXPECT_EQ(kinds, (std::vector<std::string>{"velocity/raw/3/500", "velocity/input/3/500",
                                                   "displacement/input/3/500", "velocity/input/2/",
                                                   "displacement/input/2/"}));
        // The first waveform is the raw velocity: a time vector in seconds, then the amplitudes of
        // RawVelocity.
        const pugi::xml_node raw = sel.child("waveform");
        const pugi::xml_node time = raw.child("vector");
        EXPECT_STREQ(time.attribute("type").value(), "time");
        EXPECT_STREQ(time.attribute("unit").value(), "s");
        const pugi::xml_node amplitude = time.next_sibling("vector");
        EXPECT_STREQ(amplitude.attribute("unit").value(), "m/s");
        EXPECT_EQ(Numbers(amplitude), (std::vector<double>{1, 2, 3}));
        const pugi::xml_node spectrum = sel.child("spectrum");
        EXPECT_STREQ(spectrum.child("vector").attribute("unit").value(), "Hz");
        // pugixml converts a null attribute to false, so this checks that the second spectrum
        // vector has no unit at all.
        EXPECT_FALSE(spectrum.child("vector").next_sibling("vector").attribute("unit"));
    }
}

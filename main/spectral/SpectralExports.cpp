// The spectral module's two exports: the result lists as text, and every analysed selection as an
// XML document of the program with the optional text table beside it.
#include "main/spectral/SpectralExports.h"
#include "main/spectral/frameFFTSpectrumThread.h"

#include "main/core/OrvException.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"
#include "main/spectral/SpectralFiles.h"

#include <algorithm>

namespace Tavo {

// Columns ending in "_raw" come from the BeforeCorrection stage and the unsuffixed ones from
// Final; this order must match the cells in SpectralTableLine.
const char* const SpectralTableHeader =
    "id;channel;distance;velocity;q;k_raw;j_raw;Omega_raw;Fc_raw;k;j;Omega;Fc;Wave;Seismic Moment;Mw;"
    "Radiated Energy;Source radius;Stress Drop;Apparent Stress";

// Example: "event.v2.seed" becomes "event.v2.xml", since only the text after the last "." is
// dropped.
std::string OfferedResultFileName(const std::string& AFirstFileName, bool AAnyListed) {
    if (!AAnyListed) return "output.xml";
    const std::size_t dot = AFirstFileName.rfind('.');
    return (dot == std::string::npos ? std::string() : AFirstFileName.substr(0, dot)) + ".xml";
}

std::string SpectralTableLine(const Selection& ASelection, int AId) {
    const Selection& s = ASelection;
    const SourceParameters& b = s.BeforeCorrection;
    const SourceParameters& f = s.Final;
    // Cells follow the header order. Any wave type other than wtPrimary, including the default, is
    // written as "S". Distance, velocity and Q are rounded to whole numbers.
    const std::string cells[] = {FormatFloat("###0", AId),
                                 FormatFloat("##0", s.Channel),
                                 FormatFloat("####0", s.Distance),
                                 FormatFloat("####0", s.VelocityInSource),
                                 FormatFloat("####0", s.PathQualityFactor),
                                 FormatFloat("0.00E+00", b.k),
                                 FormatFloat("0.00E+00", b.j),
                                 FormatFloat("0.00E+00", b.spectral_level),
                                 FormatFloat("###0.0", b.corner_frequency),
                                 FormatFloat("0.00E+00", f.k),
                                 FormatFloat("0.00E+00", f.j),
                                 FormatFloat("0.00E+00", f.spectral_level),
                                 FormatFloat("###0.0", f.corner_frequency),
                                 s.WaveType() == wtPrimary ? "P" : "S",
                                 FormatFloat("0.00E+00", f.seismic_moment),
                                 FormatFloat("0.00E+00", f.moment_magnitude),
                                 FormatFloat("0.00E+00", f.energy),
                                 FormatFloat("0.00E+00", f.radius),
                                 FormatFloat("0.00E+00", f.stress_drop),
                                 FormatFloat("0.00E+00", f.apparent_stress)};
    std::string line;
    // Puts ";" before every cell except the first, so the line has no trailing separator.
    for (const std::string& cell : cells) line += (line.empty() ? "" : ";") + cell;
    return line;
}

// The search for ".xml" starts after the last "/", so a folder name is never cut. Example:
// "/out/run.xml" gives "/out/run-spekt.txt" and "a.xml.bak" gives "a-spekt.txt". A name without
// ".xml" keeps its whole text.
std::string frameFFTSpectrumThread::TableFileName(const std::string& AXmlFileName) {
    const std::size_t slash = AXmlFileName.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t xml = AXmlFileName.find(".xml", nameStart);
    const std::string stem = xml == std::string::npos ? AXmlFileName : AXmlFileName.substr(0, xml);
    return stem + "-spekt.txt";
}

// Only OrvException becomes false; other exceptions propagate to the caller.
bool frameFFTSpectrumThread::ExportTXT(const std::string& AFileName) const {
    try {
        WriteSpectralFile(AFileName, FOutput.Text());
        return true;
    } catch (const Orvanda::OrvException&) {
        return false;
    }
}

bool frameFFTSpectrumThread::ExportXML(const std::string& AFileName) const {
    const SpectralSettings& o = FSettings;
    try {
        XMLExporter doc;
        XMLWriteHeader(doc, "selections");
        const XMLNode data = doc.AddSection("data");
        // The settings section is written only when ExportSettings is set.
        if (o.ExportSettings) {
            doc.AddContents("settings");
            WriteSpectralSettingsXML(doc, o);
        }
        const XMLNode selections = XMLAddChild(doc, "selections", data);
        // One `exported` element is written for each optional section, true or false, whether or
        // not that section is included.
        const std::pair<const char*, bool> exported[] = {{"velocity_waveform_raw", o.ExportRawInputWaveform},
                                                         {"velocity_waveform", o.ExportInputWaveform},
                                                         {"displacement_waveform", o.ExportInputIntegratedWaveform},
                                                         {"velocity_spectrum", o.ExportVelocitySpectrum},
                                                         {"displacement_spectrum", o.ExportDisplacementSpectrum}};
        for (const auto& [section, flag] : exported) {
            const XMLNode element = XMLAddChild(doc, "exported", selections);
            XMLAddAttribute(doc, "section", section, element);
            XMLAddAttribute(doc, "exported", flag ? "true" : "false", element);
        }

        // Every distinct name once, exactly as sent; the order ignores letter case.
        std::vector<std::string> names;
        // Names are compared exactly, so names that differ only in letter case stay separate
        // files.
        for (const auto& s : FProcessed)
            if (std::find(names.begin(), names.end(), s->FileName) == names.end()) names.push_back(s->FileName);
        // Case-folded keys decide the order; exact comparison breaks ties, which keeps the sort
        // deterministic for names that fold equal.
        std::sort(names.begin(), names.end(), [](const std::string& A, const std::string& B) {
            const std::string a = FoldCase(A), b = FoldCase(B);
            return a != b ? a < b : A < B;
        });

        std::string table;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const XMLNode file = XMLAddChild(doc, "file", selections);
            XMLAddAttribute(doc, "name", names[i], file);
            // Within a file, selections keep FProcessed order. Each one is written under the
            // `selectiongroup` for its channel, which is found or created under the file.
            for (const auto& s : FProcessed) {
                if (s->FileName != names[i]) continue;
                XMLFindOrAddChild(doc, "selectiongroup", "channel", FormatFloat("0", s->Channel), file);
                s->WriteXML(doc, o.ExportInputWaveform, o.ExportInputIntegratedWaveform, o.ExportVelocitySpectrum,
                            o.ExportDisplacementSpectrum, o.ExportRawInputWaveform);
                if (o.ExportBrisuta) {
                    // The header is added with the first line, so with no processed selection the
                    // table stays empty. Lines end with CRLF.
                    if (table.empty()) table = std::string(SpectralTableHeader) + "\r\n";
                    // The id is the file's 1-based position, so every selection from the same file
                    // gets the same id.
                    table += SpectralTableLine(*s, int(i) + 1) + "\r\n";
                }
            }
        }

        // The XML is written before the table. If the table write throws, the result is false even
        // though the XML file already exists.
        WriteSpectralFile(AFileName, doc.ToText());
        if (o.ExportBrisuta) WriteSpectralFile(TableFileName(AFileName), table);
        return true;
    } catch (const Orvanda::OrvException&) {
        return false;
    }
}

} // namespace Tavo

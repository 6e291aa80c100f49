#pragma once
// What the base layer needs of the application shell: the working folders and other settings the
// user edits in the preferences (read at the moment of use), and the settings writer. The shell
// installs its implementation at start-up; until then (and in tests and tools) a headless default
// with settable values answers.
#include <cstdint>
#include <string>

namespace Tavo {

// Colours as 0x00BBGGRR values.
struct MenuColours {
    std::uint32_t Selection = 16771030;      // pale blue
    std::uint32_t SelectionFrame = 16711680; // blue
    std::uint32_t Background = 16777215;     // white
    std::uint32_t DisabledFont = 12632256;   // silver
    std::uint32_t EnabledFont = 0;           // black
    std::uint32_t IconBackground = 14737632; // light grey
};

class ShellServices {
public:
    virtual ~ShellServices();
    // The user's output folder (solution files), exactly as typed; may be empty.
    virtual std::string OutputDirectory() const = 0;
    // The user's input folder (waveform files), exactly as typed; may be empty.
    virtual std::string InputDirectory() const = 0;
    // The user's network-configuration folder, exactly as typed; may be empty.
    virtual std::string NetworkDirectory() const = 0;
    // The user's export folder, exactly as typed; may be empty.
    virtual std::string ExportDirectory() const = 0;
    // Full path of the PDF viewer named in the preferences.
    virtual std::string PDFPath() const = 0;
    // Puts a new PDF viewer path into the preferences (saved by SaveSettings).
    virtual void SetPDFPath(const std::string& APath) = 0;
    // The menu colours chosen in the preferences.
    virtual MenuColours MenuColoursInUse() const = 0;
    // Writes every setting of the preferences to the settings store.
    virtual void SaveSettings() = 0;
    // Hands a local document's path or a web address to the desktop's opener. False when it could
    // not be handed over (no opener, or it did not start); what the opener does with it next is not
    // known here. The default starts xdg-open without a shell; the program's own services use the
    // windowing system's handlers, and tests replace it.
    virtual bool OpenWithDesktop(const std::string& ATarget);
};

// The default without a shell: plain values that tests and tools may set.
class HeadlessShellServices : public ShellServices {
public:
    std::string OutputDirectory() const override { return Output; }
    std::string InputDirectory() const override { return Input; }
    std::string NetworkDirectory() const override { return Network; }
    std::string ExportDirectory() const override { return Export; }
    std::string PDFPath() const override { return PdfViewer; }
    void SetPDFPath(const std::string& APath) override { PdfViewer = APath; }
    MenuColours MenuColoursInUse() const override { return Colours; }
    void SaveSettings() override { ++SaveCount; }

    std::string Output, Input, Network, Export, PdfViewer;
    MenuColours Colours;
    int SaveCount = 0;
};

// The services in use: the ones installed last, or the process's headless default.
ShellServices& CurrentShellServices();
// Installs services (not owned); null goes back to the headless default. Returns the previous
// ones (null when the default was in use).
ShellServices* InstallShellServices(ShellServices* AServices);
// The process's headless default (for tests that set its values).
HeadlessShellServices& DefaultShellServices();

} // namespace Tavo

#pragma once
// The live settings of the preferences window as the rest of the program reads them: by the
// objectName of the control, at the moment of use, never cached. The window installs itself at
// start-up; until then (and in tests and tools) headless preferences answer with the defaults of
// the preference table, and tests may set any value.
//
// An unknown control name throws OrvEWrongOperation naming it, so a misspelt name fails loudly.
#include <map>
#include <string>
#include <string_view>

namespace Tavo {

class MapBase;
class VelocityModelBase;

class Preferences {
public:
    virtual ~Preferences();
    // A check box (or radio button) is ticked; for numeric settings, the number is not 0.
    virtual bool Checked(std::string_view AControl) const = 0;
    // The number of a spin box, a number edit, a radio group index or a colour (0x00BBGGRR).
    // An edit whose text is not a number answers 0.
    virtual double Number(std::string_view AControl) const = 0;
    // The text of an edit (or a number as it is shown). "VelocityModelFile" and "MapFile" answer
    // the full paths of the loaded velocity model and map overlay (empty when none is loaded).
    virtual std::string Text(std::string_view AControl) const = 0;
    // The loaded ray-tracing table (1-D velocity model) or null when none is loaded.
    virtual const VelocityModelBase* VelocityModel() const = 0;
    // The loaded map overlay or null when none is loaded.
    virtual const MapBase* MapOverlay() const = 0;

    // The number truncated to an int within its range (NaN gives 0).
    int Integer(std::string_view AControl) const;
};

// Values held in memory, seeded from the preference table's defaults.
class HeadlessPreferences : public Preferences {
public:
    HeadlessPreferences();
    bool Checked(std::string_view AControl) const override;
    double Number(std::string_view AControl) const override;
    std::string Text(std::string_view AControl) const override;
    const VelocityModelBase* VelocityModel() const override { return Model; }
    const MapBase* MapOverlay() const override { return Map; }

    // Sets a control's text (its stored form: "1"/"0" for check boxes). Unknown names throw.
    void Set(std::string_view AControl, std::string_view AText);
    void Set(std::string_view AControl, double AValue);
    void SetChecked(std::string_view AControl, bool AChecked);
    // Back to the table's defaults.
    void Reset();

    const VelocityModelBase* Model = nullptr; // not owned
    const MapBase* Map = nullptr;             // not owned

private:
    const std::string& Value(std::string_view AControl) const;
    std::map<std::string, std::string, std::less<>> FValues;
};

// The preferences in use: the ones installed last, or the process's headless preferences.
Preferences& CurrentPreferences();
// Installs preferences (not owned); null goes back to the headless ones. Returns the previous
// ones (null when the headless ones were in use).
Preferences* InstallPreferences(Preferences* APreferences);
// The process's headless preferences (tests set their values and call Reset between cases).
HeadlessPreferences& DefaultPreferences();

} // namespace Tavo

/*
 * Answers preference reads from the installed preferences object, or else from a headless one
 * created on first use that holds every table setting as its stored text, keyed by control name.
 * Headless reads convert that text on each call, so a value given with Set is seen by the next
 * read. Installing and reading share one atomic pointer, so a swap is seen by the next
 * CurrentPreferences call.
 */
#include "main/core/preferences/Preferences.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/IntegerRange.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/PreferenceTable.h"

#include <atomic>

namespace Tavo {

namespace {
// The preferences installed last; null means the headless ones answer.
std::atomic<Preferences*> GInstalled{nullptr};
} // namespace

Preferences::~Preferences() = default;

// Goes through the virtual Number, so an installed window and the headless preferences share this
// one conversion.
int Preferences::Integer(std::string_view AControl) const { return TruncateToInt(Number(AControl)); }

HeadlessPreferences::HeadlessPreferences() { Reset(); }

void HeadlessPreferences::Reset() {
    // Clearing first drops values tests have set; if the table named one control twice, emplace
    // would keep the first entry's default.
    FValues.clear();
    for (const PreferenceSetting& setting : PreferenceSettings())
        FValues.emplace(std::string(setting.Control), std::string(setting.Default));
    // The model and map pointers are cleared too, so a loaded model does not carry over into the
    // next test case.
    Model = nullptr;
    Map = nullptr;
}

const std::string& HeadlessPreferences::Value(std::string_view AControl) const {
    auto it = FValues.find(AControl);
    if (it == FValues.end())
        throw Orvanda::OrvEWrongOperation(
            ("Preferences: there is no setting named \"" + std::string(AControl) + "\".").c_str());
    return it->second;
}

bool HeadlessPreferences::Checked(std::string_view AControl) const {
    double value = 0;
    // A text that does not convert counts as unticked, the same as "0"; "2" or "0.5" count as
    // ticked.
    return TryStrToFloatAnySeparator(Value(AControl), value) && value != 0;
}

double HeadlessPreferences::Number(std::string_view AControl) const {
    double value = 0;
    return TryStrToFloatAnySeparator(Value(AControl), value) ? value : 0;
}

std::string HeadlessPreferences::Text(std::string_view AControl) const { return Value(AControl); }

void HeadlessPreferences::Set(std::string_view AControl, std::string_view AText) {
    // The lookup throws for an unknown name before anything is written, so Set never adds a key.
    Value(AControl); // refuses unknown names
    FValues.find(AControl)->second = std::string(AText);
}

// FloatToStr gives a text form that Number reads back with either decimal separator.
void HeadlessPreferences::Set(std::string_view AControl, double AValue) { Set(AControl, FloatToStr(AValue)); }

void HeadlessPreferences::SetChecked(std::string_view AControl, bool AChecked) { Set(AControl, AChecked ? "1" : "0"); }

HeadlessPreferences& DefaultPreferences() {
    // Never destroyed, so code running during static destruction still finds it.
    static HeadlessPreferences* preferences = new HeadlessPreferences();
    return *preferences;
}

Preferences& CurrentPreferences() {
    Preferences* installed = GInstalled.load();
    return installed ? *installed : DefaultPreferences();
}

Preferences* InstallPreferences(Preferences* APreferences) { return GInstalled.exchange(APreferences); }

} // namespace Tavo

// Moving the preferences between the settings store and the window's controls, driven by the
// preference table. Every value is an independent read: one that is missing, empty (for numbers)
// or does not convert takes its default, and the rest load. A save first checks the integer fields
// and writes nothing when one holds no integer; otherwise every value is written in one batch, of
// which the store puts the values that changed into the file.
#include "main/shell/preferences/TfmPreferences.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/ColorPickButton.h"
#include "main/core/ui/MainWindowLink.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

using Tavo::PreferenceKind;
using Tavo::PreferenceSetting;

namespace {

std::string Trimmed(const QString& AText) { return AText.trimmed().toStdString(); }

} // namespace

void TfmPreferences::SetSettingsFile(std::string AFileName) {
    FStoreFile = std::move(AFileName);
    FOwnStore.reset();
}

namespace {

// What the store has to say about its file (a copy set aside), each once.
void ShowStoreNotices(Tavo::SettingsStore& AStore) {
    for (const std::string& notice : AStore.TakeNotices()) Tavo::ShowWarning(notice);
}

} // namespace

// The settings store. A file that cannot be read or does not parse has been moved aside by the
// store (so that no save replaces it) and an empty store opened in its place; the user is told
// where the file is kept. Null when the file could not even be moved.
Tavo::SettingsStore* TfmPreferences::OpenStore() {
    const std::string file = FStoreFile.empty() ? Tavo::SettingsStore::DefaultFileName() : FStoreFile;
    Tavo::SettingsStore* store = nullptr;
    try {
        if (FStoreFile.empty()) {
            store = &Tavo::Settings();
        } else {
            if (!FOwnStore) FOwnStore = Tavo::SettingsStore::Open(FStoreFile);
            store = FOwnStore.get();
        }
    } catch (const Orvanda::OrvException& e) {
        const std::string why = dynamic_cast<const Orvanda::OrvEConversionError*>(&e)
                                    ? std::string(e.Message())
                                    : "The settings file " + file + " cannot be read (" + e.Message() + ").";
        Tavo::ShowWarning(why + " The program runs with the default settings, which cannot be saved.");
        return nullptr;
    }
    ShowStoreNotices(*store);
    return store;
}

void TfmPreferences::SetToDefault(const PreferenceSetting& ASetting) {
    ApplyStoredText(ASetting, std::string(ASetting.Default));
}

void TfmPreferences::LoadSetting(const PreferenceSetting& ASetting, const Tavo::SettingsStore& AStore) {
    const bool present = AStore.ValueExists(ASetting.Section, ASetting.Key);
    std::string text = present ? AStore.ReadString(ASetting.Section, ASetting.Key, "") : std::string();
    // An empty number counts as missing (an empty real reads 0, an empty text is empty).
    if (!present || (text.empty() && Tavo::IsNumberPreference(ASetting.Kind)))
        SetToDefault(ASetting);
    else
        ApplyStoredText(ASetting, text);
}

// Puts a stored text into the setting's control; a text that does not convert gives the default.
void TfmPreferences::ApplyStoredText(const PreferenceSetting& ASetting, const std::string& AText) {
    const std::string name(ASetting.Control);
    QObject* control = Control(name);
    auto fallBack = [&] {
        if (AText != ASetting.Default) SetToDefault(ASetting);
    };
    int integer = 0;
    switch (ASetting.Kind) {
    case PreferenceKind::Bool:
        if (!Tavo::TryStrToInt(AText, integer)) return fallBack();
        Button(name)->setChecked(integer != 0);
        return;
    case PreferenceKind::Int:
        if (!Tavo::TryStrToInt(AText, integer)) return fallBack();
        Edit(name)->setText(QString::number(integer));
        return;
    case PreferenceKind::Spin:
    case PreferenceKind::Position:
        if (!Tavo::TryStrToInt(AText, integer)) return fallBack();
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(integer);
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(control))
            real->setValue(integer);
        return;
    case PreferenceKind::Real: {
        double value = 0;
        if (!Tavo::TryStrToFloatAnySeparator(AText, value) || !std::isfinite(value)) return fallBack();
        if (auto* real = qobject_cast<QDoubleSpinBox*>(control))
            real->setValue(value);
        else
            Edit(name)->setText(QString::fromStdString(Tavo::FloatToStr(value)));
        return;
    }
    case PreferenceKind::Index: {
        if (!Tavo::TryStrToInt(AText, integer)) return fallBack();
        // A number that names no item leaves the group as it is.
        if (QAbstractButton* item = qobject_cast<QButtonGroup*>(control)->button(integer)) item->setChecked(true);
        return;
    }
    case PreferenceKind::Colour: {
        std::int64_t colour = 0;
        if (!Tavo::TryStrToInt64(AText, colour) || colour < 0 || colour > 0xFFFFFF) return fallBack();
        qobject_cast<ColorPickButton*>(control)->SetColor(static_cast<Tavo::TColor>(colour));
        return;
    }
    case PreferenceKind::Text:
    case PreferenceKind::Path: {
        if (AText.size() > Tavo::MaxPreferenceTextLength) return fallBack();
        const std::string text = ASetting.Kind == PreferenceKind::Path ? Tavo::CollapseBackslashes(AText) : AText;
        Edit(name)->setText(QString::fromStdString(text));
        return;
    }
    case PreferenceKind::File:
        if (AText.size() > Tavo::MaxPreferenceTextLength) return fallBack();
        (name == "MapFile" ? MapFile : VelocityModelFile) = AText;
        return;
    }
}

// The text a setting's control stores (integer fields are checked before a save starts).
std::string TfmPreferences::StoredText(const PreferenceSetting& ASetting) const {
    const std::string name(ASetting.Control);
    QObject* control = Control(name);
    switch (ASetting.Kind) {
    case PreferenceKind::Bool: return Button(name)->isChecked() ? "1" : "0";
    case PreferenceKind::Int: return Tavo::IntToStr(Tavo::StrToInt(Trimmed(Edit(name)->text())));
    case PreferenceKind::Spin:
    case PreferenceKind::Position:
        if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) return Tavo::IntToStr(std::trunc(real->value()));
        return Tavo::IntToStr(qobject_cast<QSpinBox*>(control)->value());
    case PreferenceKind::Real:
        if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) return Tavo::FloatToStr(real->value());
        return Edit(name)->text().toStdString();
    case PreferenceKind::Index:
        if (name == "UpdateChannelStatus") return Tavo::IntToStr(GetChannelDefaultStatus());
        return Tavo::IntToStr(qobject_cast<QButtonGroup*>(control)->checkedId());
    case PreferenceKind::Colour: return Tavo::IntToStr(qobject_cast<ColorPickButton*>(control)->Color());
    case PreferenceKind::Text: return Edit(name)->text().toStdString();
    case PreferenceKind::Path: return Tavo::CollapseBackslashes(Edit(name)->text().toStdString());
    case PreferenceKind::File: return name == "MapFile" ? MapFile : VelocityModelFile;
    }
    return std::string();
}

void TfmPreferences::LoadSettings() {
    Tavo::SettingsStore* store = OpenStore();
    if (!store) {
        // Nothing can be read: the defaults, and GeneralData as for a fresh account.
        if (!FEmptyStore) FEmptyStore = std::make_unique<Tavo::SettingsStore>(std::string());
        store = FEmptyStore.get();
    }
    Tavo::LoadGeneralData(*store, Tavo::GlobalGeneralData);
    for (const PreferenceSetting& setting : Tavo::PreferenceSettings())
        if (!setting.Key.empty()) LoadSetting(setting, *store);
    // The change events ran while loading, but not for a box whose state did not change.
    Tavo::ReverseOrientation = Button("ReverseOrientation")->isChecked();
    UpdateVelocityModelControls();
    if (store == FEmptyStore.get()) return;
    // A store that cannot be written is said once, here; each later save that fails says why again.
    if (const std::string problem = store->WriteProblem(); !problem.empty())
        Tavo::ShowWarning(Tavo::SettingsCannotBeSavedText(*store, problem));
    else
        TrySaveSettings();
}

bool TfmPreferences::CheckIntegerFields() {
    for (const PreferenceSetting& setting : Tavo::PreferenceSettings()) {
        if (setting.Kind != PreferenceKind::Int || setting.Key.empty()) continue;
        QLineEdit* edit = Edit(setting.Control);
        int value = 0;
        if (Tavo::TryStrToInt(Trimmed(edit->text()), value)) continue;
        Tavo::ShowWarning("The field \"" + std::string(setting.Control) + "\" holds \"" +
                          Tavo::ShortenedForMessage(edit->text().toStdString()) +
                          "\", which is not an integer number. The settings have not been saved.");
        ShowControl(edit);
        return false;
    }
    return true;
}

void TfmPreferences::SaveSettings() { TrySaveSettings(); }

bool TfmPreferences::TrySaveSettings(bool AWaitForLock) {
    if (!CheckIntegerFields()) return false;
    Tavo::SettingsStore* store = OpenStore();
    if (!store) return false; // the user has been told why
    try {
        Tavo::SettingsBatch batch(*store);
        store->WriteString("", "Codename", "x86");
        Tavo::SaveGeneralDataVersion(*store, Tavo::GlobalGeneralData);
        store->WriteString("Directory", "Plugins", Tavo::GetDirectory(Tavo::dkPlugins) + "/");
        store->WriteString("Directory", "Updates", Tavo::GetDirectory(Tavo::dkUpdates) + "/");
        for (const PreferenceSetting& setting : Tavo::PreferenceSettings())
            if (!setting.Key.empty()) store->WriteString(setting.Section, setting.Key, StoredText(setting));
        if (AWaitForLock)
            batch.Save();
        else
            batch.Commit();
    } catch (const Orvanda::OrvException& e) {
        Tavo::ShowWarning(Tavo::SettingsKeptText(e.Message()));
        return false;
    }
    ShowStoreNotices(*store);
    CurrentMainWindow().UpdateTimeWindowCaptions();
    return true;
}

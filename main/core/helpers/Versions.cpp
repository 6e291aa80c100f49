/*
 * Version numbers and the FileInfo stamp of project files. A version packs into one int,
 * major*65536 + minor*256 + release. Versions are parsed from dotted texts and from module file
 * names, and are written into an IniFile's FileInfo section. When a .qci or .qcf file is opened,
 * its stamp is compared with BuildVersion, and the caller gets a result plus a message to show.
 */
#include "main/core/helpers/Versions.h"

#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Md5.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {

std::int32_t PackVersion(std::int32_t AMajor, std::int32_t AMinor, std::int32_t ARelease) {
    // The sum is formed unsigned, so large or negative parts wrap instead of overflowing a signed
    // int. Minor and release keep their own fields only below 256. For example, 4.0.1 packs to
    // 262145.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(AMajor) * 65536u + static_cast<std::uint32_t>(AMinor) * 256u +
                                     static_cast<std::uint32_t>(ARelease));
}

std::int32_t BuildVersion() {
    return PackVersion(BuildInfo::MajorVersion, BuildInfo::MinorVersion, BuildInfo::Release);
}

void ParseVersion(std::string_view AText, std::int32_t& AMajor, std::int32_t& AMinor, std::int32_t& ARelease) {
    // A part that is missing is an empty text, which does not convert.
    auto before = [](std::string_view s) {
        std::size_t p = s.find('.');
        return p == std::string_view::npos ? std::string_view() : s.substr(0, p);
    };
    auto after = [](std::string_view s) {
        std::size_t p = s.find('.');
        return p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
    };
    // With "3.9.2": before gives "3", rest is "9.2", before(rest) gives "9" and after(rest) gives
    // "2".
    const int major = StrToInt(before(AText));
    std::string_view rest = after(AText);
    const int minor = StrToInt(before(rest));
    const int release = StrToInt(after(rest));
    // The outputs are assigned only after all three conversions, so if StrToInt throws, the
    // caller's values stay as they were.
    AMajor = major;
    AMinor = minor;
    ARelease = release;
}

ModuleFileInfo ParseModuleFileName(std::string_view AName) {
    ModuleFileInfo info;
    // For "tavo-4.0.1-en.dll" the result is extension ".dll", language "en" (two characters after
    // the last hyphen), base name "tavo" and version text "4.0.1".
    const std::size_t dot = AName.rfind('.');
    // The extension keeps its dot; a name without a dot gives the whole name.
    info.Extension = std::string(dot == std::string_view::npos ? AName : AName.substr(dot));
    const std::size_t lastHyphen = AName.rfind('-');
    info.Language = std::string(AName.substr(lastHyphen == std::string_view::npos ? 0 : lastHyphen + 1, 2));
    const std::size_t firstHyphen = AName.find('-');
    if (firstHyphen != std::string_view::npos) {
        info.BaseName = std::string(AName.substr(0, firstHyphen));
        const std::size_t next = AName.find('-', firstHyphen + 1);
        info.VersionText = std::string(AName.substr(firstHyphen + 1, next == std::string_view::npos
                                                                          ? std::string_view::npos
                                                                          : next - firstHyphen - 1));
    }
    ParseVersion(info.VersionText, info.Major, info.Minor, info.Release);
    // Kind is chosen by substrings anywhere in the name, and "qpl" is tested before "2sig", so a
    // name holding both gets kind 1.
    if (AName.find("qpl") != std::string_view::npos) {
        info.Kind = 1;
        info.ListIcon = 0;
    } else {
        info.Kind = AName.find("2sig") != std::string_view::npos ? 2 : 3;
        info.ListIcon = -1;
    }
    return info;
}

void WriteFileInfo(IniFile& AIni) {
    AIni.WriteString("FileInfo", "Generator", BuildInfo::Generator);
    AIni.WriteString("FileInfo", "Version", BuildInfo::VersionText);
    AIni.WriteInteger("FileInfo", "MajorVersion", BuildInfo::MajorVersion);
    AIni.WriteInteger("FileInfo", "MinorVersion", BuildInfo::MinorVersion);
    AIni.WriteInteger("FileInfo", "Release", BuildInfo::Release);
}

bool CheckFileInfoVersion(const std::string& AFileName, bool ANotifyOlder, std::string& AMessage) {
    const std::size_t dot = AFileName.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : AFileName.substr(dot);
    // Files with any other extension are not opened and pass the check.
    if (ext != ".qci" && ext != ".qcf") return true;
    try {
        IniFile ini(AFileName);
        const int version = PackVersion(ini.ReadInteger("FileInfo", "MajorVersion", 0),
                                        ini.ReadInteger("FileInfo", "MinorVersion", 0),
                                        ini.ReadInteger("FileInfo", "Release", 0));
        // A zero version alone does not reject a file: if its Generator mentions Tavo, it goes on
        // to the comparison below.
        if (version == 0 && ini.ReadString("FileInfo", "Generator", "").find("Tavo") == std::string::npos) {
            AMessage = "An error occured. This file is not a valid TAVO file. If you are sure, that it is a "
                       "TAVO-readable file, please contact author.";
            return false;
        }
        // Files of this or a newer version pass without a message. An older file sets a message
        // only when ANotifyOlder is set, and passes either way.
        if (version < BuildVersion() && ANotifyOlder) {
            AMessage = "This file was created with the older version of TAVO. This is only a notification message, "
                       "you need not take any further actions.";
            return true;
        }
        return true;
    } catch (const Orvanda::OrvException&) {
        AMessage = "An unexpected error has occured while reading of file attributes.";
        return false;
    }
}

std::optional<std::string> FileMD5(const std::string& AFileName) { return CalcFileMD5(AFileName); }

} // namespace Tavo

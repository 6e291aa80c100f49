#pragma once
// Network templates: named sets of the channels' Checked and Polarity states, one file
// "<name>.nettemplate" each in the repository folder (the document writes and reads their content).
// A name must be a plain file name: nothing is read, written or deleted outside that folder.
#include <string>
#include <vector>

namespace Tavo {

inline constexpr const char* NetTemplateExtension = ".nettemplate";

// The user's texts.
inline constexpr const char* NoTemplateNameText = "You must specified a template name.";
inline constexpr const char* NoTemplateNameToRemoveText = "You must specified the name of a template.";
inline constexpr const char* NoSuchTemplateText = "The template you have specified does not exist.";
inline constexpr const char* TemplateExistsText = "The template with the same name exists, replace?";
std::string BadTemplateNameText(const std::string& AName);
std::string RemoveTemplateQuestion(const std::string& APath);

// The file of a template in the repository folder; empty when the name is empty or not a plain
// file name (a folder in it, "." or "..").
std::string NetTemplatePath(const std::string& AName);

// The names of the templates in the repository folder (file names cut before the first
// ".nettemplate"), sorted. A missing folder is created and lists nothing.
std::vector<std::string> ListNetTemplates();

} // namespace Tavo

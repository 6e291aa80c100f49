#pragma once
// The files the export command writes itself. Every file is written whole to a temporary file
// beside the target and renamed over it only when complete, so a failed export leaves no partial
// file and the old file as it was; failures throw Orvanda::OrvEIOError naming the file.
#include <QImage>

#include <string>
#include <vector>

// Text lines as UTF-8, each ended by LF.
void WriteTextLines(const std::string& AFileName, const std::vector<std::string>& ALines);
// The report lines without their "@" markup codes, as WriteTextLines writes them.
void WriteReportLines(const std::string& AFileName, const std::vector<std::string>& ALines);

// A Windows bitmap file of the picture.
void WriteBitmapFile(const std::string& AFileName, const QImage& AImage);

// The plain-text portable pixmap ("P3"): "P3", the width and height, "255", then one line per
// pixel row from the top holding red, green and blue of each pixel from the left, each number
// followed by one blank.
std::string NetPBMText(const QImage& AImage);
void WriteNetPBMFile(const std::string& AFileName, const QImage& AImage);

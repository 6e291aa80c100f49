#pragma once
// The shared helper routines in one include: number reading, versions and the "FileInfo" check,
// number lists, unit texts, text padding and markup, paths, and starting other programs.
#include "main/core/helpers/TextHelpers.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/helpers/Versions.h"
#include "main/core/lists/NumberList.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/Process.h"

#pragma once

#include "support/paperprinter.h"

// The label tests print on paper the test keeps.
using InstalledRecorder = testsupport::InstalledPaperPrinter;

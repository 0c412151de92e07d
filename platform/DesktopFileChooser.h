#pragma once

#include "app/FileChoice.h"

#include <string>
#include <vector>

// The desktop's file chooser (GtkFileChooserNative, through the desktop
// portal where there is one), shown by the main thread for the calling
// window, which waits for the answer as it does for an alert.
class DesktopFileChooser {
public:
	static std::vector<std::string> Run(const FileChoice& choice);
};
